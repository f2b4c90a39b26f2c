// The About window: what it names, in both languages, and how it closes.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "settings/AboutWindow.hpp"
#include "settings/SettingsFixtures.hpp"

using namespace ovra;
using ovra::fixtures::SettingsWorld;

namespace {

QString labelText(QWidget& root, const char* name) {
    auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

}  // namespace

TEST(AboutWindow, NamesTheVersionLicenceDataSourcesAndLibrariesInTheLanguage) {
    SettingsWorld w;
    AppState& state = w.make();
    state.preferenceOptions().languagePreference.set(LanguagePreference::english);
    AboutWindow about(state);
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Ovra"));
    EXPECT_EQ(labelText(about, "about.version"),
              QStringLiteral("Version " OVRA_APPLICATION_VERSION " (" OVRA_BUILD_NUMBER ")"));
    EXPECT_TRUE(labelText(about, "about.licence").contains(QStringLiteral("MIT")));
    const QString data = labelText(about, "about.data");
    for (const char* source : {"Wikimedia Commons", "Natural Earth", "OpenStreetMap", "ODbL", "public domain"})
        EXPECT_TRUE(data.contains(QLatin1String(source))) << source;
    const QString libraries = labelText(about, "about.libraries");
    for (const char* library : {"Qt: LGPL-3.0", "ICU: Unicode License", "simdjson: Apache-2.0", "nlohmann-json: MIT",
                                "libjpeg-turbo:", "libavif: BSD-2-Clause"})
        EXPECT_TRUE(libraries.contains(QLatin1String(library))) << library;

    state.preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Ovraについて"));
    EXPECT_TRUE(labelText(about, "about.version").startsWith(QStringLiteral("バージョン ")));
    EXPECT_TRUE(labelText(about, "about.data").contains(QStringLiteral("ウィキメディア・コモンズ")));
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("about.close"))->text(), QStringLiteral("閉じる"));
}

TEST(AboutWindow, EscapeCtrlWAndCloseEachCloseIt) {
    SettingsWorld w;
    AppState& state = w.make();
    AboutWindow about(state);
    const auto closers = std::vector<std::function<void()>>{
        [&] { QTest::keyClick(&about, Qt::Key_Escape); },
        [&] { QTest::keyClick(&about, Qt::Key_W, Qt::ControlModifier); },
        [&] { about.findChild<QPushButton*>(QStringLiteral("about.close"))->click(); },
    };
    for (std::size_t i = 0; i < closers.size(); ++i) {
        about.show();
        ASSERT_TRUE(about.isVisible());
        closers[i]();
        EXPECT_FALSE(about.isVisible()) << i;
    }
}
