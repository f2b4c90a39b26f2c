// The general settings as a screen reader meets them over AT-SPI: the
// "Toggle" action of the "Launch at login" check box applies the setting (the
// autostart entry is written), and the language picker is named by its label
// in either language, not by the choice it shows. Runs under Xvfb on a
// private session bus (its own ctest entry); elsewhere it skips.

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "localization/L10n.hpp"
#include "services/login/LaunchAtLoginService.hpp"
#include "settings/GeneralSettingsPane.hpp"
#include "settings/SettingsFixtures.hpp"
#include "state/AppState.hpp"
#include "support/AtspiBus.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

using atspi::Node;

struct Control {
    QString role;
    QString name;
    Node node;
};

class Probe : public atspi::Bus {
public:
    using atspi::Bus::Bus;

    // The index of the named action, if the node has it.
    std::optional<int> action(const Node& node, const QString& wanted) const {
        auto count = call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                          {atspi::kAction, QStringLiteral("NActions")});
        const int n = count.arguments().isEmpty() ? 0 : count.arguments().at(0).value<QDBusVariant>().variant().toInt();
        for (int i = 0; i < n; ++i) {
            auto reply = call(node, atspi::kAction, QStringLiteral("GetName"), {i});
            if (reply.arguments().value(0).toString() == wanted) return i;
        }
        return std::nullopt;
    }

    // The check boxes and combo boxes of every application on the bus.
    std::vector<Control> controls() const {
        std::vector<Control> found;
        std::vector<Node> level = applications();
        // A node can be reached twice (a window is a child of the root and
        // of its parent): each is listed once, so that it is toggled once.
        std::set<std::pair<QString, QString>> seen;
        for (int depth = 0; depth < 12 && !level.empty(); ++depth) {
            std::vector<Node> next;
            for (const auto& node : level) {
                for (const auto& child : children(node)) {
                    if (!seen.insert({child.service, child.path}).second) continue;
                    const QString r = text(child, QStringLiteral("GetRoleName"));
                    if (r == QStringLiteral("check box") || r == QStringLiteral("combo box"))
                        found.push_back({r, property(child, QStringLiteral("Name")), child});
                    next.push_back(child);
                }
            }
            level = std::move(next);
        }
        return found;
    }
};

// Runs `work` with a probe on the accessibility bus, on a thread of its own;
// the GUI thread keeps answering meanwhile.
std::string withProbe(const std::function<void(Probe&)>& work) {
    return atspi::onAccessibilityBus(QStringLiteral("settings-atspi"), [&](QDBusConnection bus) {
        Probe probe(std::move(bus));
        work(probe);
    });
}

TEST(SettingsAtspi, ToggleAppliesTheSettingAndPickersAreNamedByTheirLabels) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        GTEST_SKIP() << "needs an X server and a private session bus";

    QTemporaryDir config;
    auto backend = std::make_shared<XdgAutostartBackend>(config.path() + QStringLiteral("/home"),
                                                         QStringList{config.path() + QStringLiteral("/xdg")},
                                                         QStringLiteral("/usr/bin/ovra"));
    fixtures::SettingsWorld w;
    w.launchService = std::make_shared<LaunchAtLoginService>(
        backend, [] { return AppLanguage::english; },
        [](AppLanguage language, std::exception_ptr failure) { return L10n(language).errorDescription(failure); });
    AppState& state = w.make();
    GeneralSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.sharedLaunchAtLogin(), &w.tray);
    pane.resize(620, 520);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));

    const auto namesOf = [](const std::vector<Control>& controls) {
        std::map<QString, QString> byName;
        for (const Control& c : controls) byName[c.name] = c.role;
        return byName;
    };
    std::vector<Control> english;
    std::string failure = withProbe([&](Probe& probe) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            english = probe.controls();
            if (!english.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        for (const Control& c : english) {
            if (c.name != QStringLiteral("Launch at login")) continue;
            if (const auto toggle = probe.action(c.node, QStringLiteral("Toggle")))
                probe.call(c.node, atspi::kAction, QStringLiteral("DoAction"), {*toggle});
        }
    });
    ASSERT_EQ(failure, "");
    const auto englishNames = namesOf(english);
    EXPECT_EQ(englishNames.count(QStringLiteral("Language")), 1u);
    EXPECT_EQ(englishNames.count(QStringLiteral("Appearance")), 1u);
    ASSERT_EQ(englishNames.count(QStringLiteral("Launch at login")), 1u);
    // The toggle reached the service: the autostart entry is there.
    EXPECT_TRUE(fixtures::waitFor([&] { return QFile::exists(backend->userEntryPath()); }, 10000));

    state.preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    std::vector<Control> japanese;
    failure = withProbe([&](Probe& probe) { japanese = probe.controls(); });
    ASSERT_EQ(failure, "");
    const auto japaneseNames = namesOf(japanese);
    EXPECT_EQ(japaneseNames.count(QStringLiteral("言語")), 1u);
    EXPECT_EQ(japaneseNames.count(QStringLiteral("外観")), 1u);
}

}  // namespace
}  // namespace ovra
