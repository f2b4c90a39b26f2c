/*
 * Drives the Xfce backend through a live settings store: a test puts properties in place over
 * D-Bus, asks the backend for its desktops or has it write a picture, then reads the store back.
 * The fixture's `set` and `get` go round the backend, so what it reports and what it stored are
 * checked by separate paths. Tests that need existing backdrops call `seed` first; leaving it out
 * gives the fresh profile. Backend answers are futures, which `desktops` and `write` finish on the
 * event loop before taking the result.
 */
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "services/wallpaper/XfceDesktopPictureBackend.hpp"
#include "services/wallpaper/WallpaperTestSupport.hpp"

namespace ovra {
namespace {

using namespace ovra::fixtures;

const QString channel = "xfce4-desktop";

// For ("HDMI-1", 1) this gives /backdrop/screen0/monitorHDMI-1/workspace1/last-image. The
// backend's desktop ids are the same path behind "xfce:", which the tests below rely on.
QString key(const QString& monitor, int workspace) {
    return QString("/backdrop/screen0/monitor%1/workspace%2/last-image").arg(monitor).arg(workspace);
}

// Talks to the real xfconfd, started by the private bus on first use.
class XfceDesktop : public ::testing::Test {
protected:
    // Declared before `xfce`, so it is destroyed after the backend that was given its connection.
    PrivateSessionBus bus;
    QTemporaryDir root;
    // Counted from 0, like the workspaces in the keys. The backend gets it through a lambda that
    // reads this member at the time of the call.
    int workspace = 1;
    QString picture;
    std::unique_ptr<XfceDesktopPictureBackend> xfce;

    void SetUp() override {
        // The skip leaves SetUp early and gtest then doesn't run the test body, so the null `xfce`
        // is not touched.
        if (!bus.isRunning()) GTEST_SKIP() << "dbus-daemon missing";
        // Spaces, quotes and a backslash in the name: the path has to pass through the store
        // unaltered, or the comparisons with `picture` fail.
        picture = writeImage(solidImage(8, 8, Qt::red), root.filePath("new \"one\" \\.jpg"), "JPEG");
        xfce = std::make_unique<XfceDesktopPictureBackend>(
            bus.connection(), XfceDesktopPictureBackend::Environment{[this] { return workspace; },
                                                                     [] {
                                                                         return QStringList{"HDMI-1", "DP-2"};
                                                                     }});
    }

    // Blocks for up to 10 s. A failure comes back as a reply of type ErrorMessage, not as an
    // exception, so callers look at the type.
    QDBusMessage call(const char* method, const QVariantList& arguments) {
        auto message = QDBusMessage::createMethodCall("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", method);
        message.setArguments(arguments);
        return bus.connection().call(message, QDBus::Block, 10000);
    }
    // The value is wrapped in a QDBusVariant so that it travels as a D-Bus variant rather than as
    // a bare string or number. A failed assertion leaves only this helper; the test body goes on.
    void set(const QString& property, const QVariant& value) {
        const auto reply = call("SetProperty", {channel, property, QVariant::fromValue(QDBusVariant(value))});
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
    // An error reply, as for a property that doesn't exist, becomes an invalid QVariant, so a test
    // can also check that a key is absent.
    QVariant get(const QString& property) {
        const auto reply = call("GetProperty", {channel, property});
        if (reply.type() == QDBusMessage::ErrorMessage) return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    void seed() {
        // Two monitors with three workspaces each make six desktops, and workspace 1, the current
        // one, has a neighbour on either side.
        for (const char* monitor : {"HDMI-1", "DP-2"})
            for (int w = 0; w < 3; ++w) set(key(monitor, w), "/usr/share/backgrounds/xfce/default.svg");
    }
    std::vector<DesktopPicture> desktops(DesktopScope scope) {
        auto future = xfce->desktops(scope);
        waitFor(future);
        return async::take(future);
    }
    std::vector<DesktopWriteOutcome> write(const std::vector<DesktopPicture>& targets) {
        QStringList ids;
        for (const auto& d : targets) ids << d.id;
        auto future = xfce->setPicture(picture, ids);
        waitFor(future);
        return async::take(future);
    }
};

TEST_F(XfceDesktop, AllDesktopsIsEveryWorkspaceOfEveryMonitorAndCurrentIsOneWorkspace) {
    seed();
    set("/backdrop/screen0/monitorHDMI-1/workspace0/image-style", 3);  // other keys are ignored
    // 2 monitors x 3 workspaces; counting the image-style key as a desktop would give 7.
    EXPECT_EQ(desktops(DesktopScope::allDesktops).size(), 6u);
    const auto current = desktops(DesktopScope::currentDesktop);
    ASSERT_EQ(current.size(), 2u);
    for (const auto& d : current) {
        EXPECT_EQ(d.workspace, "1");
        EXPECT_EQ(d.picturePath, "/usr/share/backgrounds/xfce/default.svg");
    }

    const auto outcomes = write(current);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const auto& o : outcomes) EXPECT_TRUE(o.written) << o.error.toStdString();
    for (const char* monitor : {"HDMI-1", "DP-2"}) {
        for (int w = 0; w < 3; ++w) {
            // Workspaces 0 and 2 keep the default, so a write to the current scope must not spill
            // over to its neighbours.
            EXPECT_EQ(get(key(monitor, w)).toString(), w == 1 ? picture : "/usr/share/backgrounds/xfce/default.svg")
                << monitor << w;
        }
    }
    // These desktops already had a picture, so the write adds no style; compare the fresh profile
    // below, where it does.
    EXPECT_EQ(get("/backdrop/screen0/monitorHDMI-1/workspace1/image-style"), QVariant());  // untouched

    const auto everywhere = write(desktops(DesktopScope::allDesktops));
    EXPECT_EQ(everywhere.size(), 6u);
    for (const auto& d : desktops(DesktopScope::allDesktops)) EXPECT_EQ(d.picturePath, picture) << d.id.toStdString();
}

TEST_F(XfceDesktop, SingleWorkspaceModeUsesOnlyItsWorkspace) {
    seed();
    set("/backdrop/single-workspace-mode", true);
    set("/backdrop/single-workspace-number", 2);
    // The environment still says workspace 1, so finding "2" in both scopes shows that the stored
    // mode wins over the current workspace.
    for (auto scope : {DesktopScope::allDesktops, DesktopScope::currentDesktop}) {
        const auto found = desktops(scope);
        ASSERT_EQ(found.size(), 2u);
        for (const auto& d : found) EXPECT_EQ(d.workspace, "2");
    }
}

TEST_F(XfceDesktop, AFreshProfileGetsTheKeysXfdesktopReadsZoomed) {
    // Nothing is seeded, so the two desktops come from the environment: its monitor names, in
    // their order, and its current workspace.
    const auto fresh = desktops(DesktopScope::allDesktops);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[0].id, "xfce:" + key("HDMI-1", 1));
    // The desktop is listed although no picture is stored for it yet.
    EXPECT_FALSE(fresh[0].picturePath);
    const auto outcomes = write(fresh);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].written && outcomes[1].written);
    EXPECT_EQ(get(key("DP-2", 1)).toString(), picture);
    EXPECT_EQ(get("/backdrop/screen0/monitorDP-2/workspace1/image-style").toInt(),
              XfceDesktopPictureBackend::zoomedImageStyle);
}

TEST_F(XfceDesktop, ReportsAPictureSetByAnotherProgram) {
    seed();
    std::vector<std::pair<QString, QString>> reports;
    QObject::connect(xfce.get(), &DesktopPictureBackend::desktopsChanged,
                     [&](const QString& id, const QString& path) { reports.emplace_back(id, path); });
    desktops(DesktopScope::allDesktops);  // answered, so the subscription is in place
    set(key("DP-2", 0), "/home/someone/own.png");
    // The store took it, so its change signal is on the way.
    ASSERT_EQ(get(key("DP-2", 0)).toString(), "/home/someone/own.png");
    const std::pair expected(QString("xfce:" + key("DP-2", 0)), QString("/home/someone/own.png"));
    // Searches all reports so far, since signals for other keys, or repeats, may come before or
    // after the expected one.
    auto reported = [&] { return std::find(reports.begin(), reports.end(), expected) != reports.end(); };
    waitUntil(xfce.get(), &DesktopPictureBackend::desktopsChanged, reported);
    EXPECT_TRUE(reported());
}

TEST_F(XfceDesktop, SettingsStayInsideTheTemporaryHome) {
    const QString realFile = QDir::homePath() + "/.config/xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml";
    const QFileInfo before(realFile);
    seed();
    write(desktops(DesktopScope::allDesktops));
    const QFileInfo after(realFile);
    EXPECT_EQ(after.exists(), before.exists());
    if (before.exists()) {
        EXPECT_EQ(after.lastModified(), before.lastModified());
    }
    // Only the bus works with the temporary home; the test process keeps its own.
    EXPECT_NE(bus.home(), QDir::homePath());
}

}  // namespace
}  // namespace ovra
