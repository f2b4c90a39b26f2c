// Launch at login as an XDG autostart entry, in temporary config folders.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "localization/L10n.hpp"
#include "services/login/LaunchAtLoginService.hpp"

namespace ovra {
namespace {

// Exercises launch at login against real desktop entry files, with one temporary folder standing
// in for both the user's and the system's configuration. The fixture builds backends over these
// folders and a service on top of a backend, so separate objects share their state through the
// files on disk. Tests change the state through the service or by writing entries by hand, then
// look at the reported state and the file contents. Other tests cover Exec quoting and the move of
// an entry from its earlier file name.
QString q(const char* text) { return QString::fromUtf8(text); }

// A failed ASSERT here leaves this helper but not the calling test, which goes on with the file
// missing or unchanged.
void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST(DesktopEntryExec, ReservedCharactersAreQuotedAndEscaped) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // Two layers of escaping add up. Inside quotes a dollar sign, quote or backslash gets a
    // backslash, and the desktop file's string format then doubles that backslash. So one
    // backslash in a path becomes four, and a dollar sign gets two in front. A percent sign is
    // doubled because a single one starts a field code, and that alone calls for no quotes.
    const Case cases[] = {
        {"/opt/ovra/ovra", "/opt/ovra/ovra"},
        {"ovra", "ovra"},
        {"/home/me/My Apps/Ovra.AppImage", "\"/home/me/My Apps/Ovra.AppImage\""},
        {"/tmp/100%/ovra", "/tmp/100%%/ovra"},
        {"/tmp/$HOME/ovra", "\"/tmp/\\\\$HOME/ovra\""},
        {"/tmp/say \"hi\"/ovra", "\"/tmp/say \\\\\"hi\\\\\"/ovra\""},
        {"/tmp/back\\slash", "\"/tmp/back\\\\\\\\slash\""},
    };
    for (const Case& c : cases) EXPECT_EQ(desktopEntryExecArgument(q(c.path)).toStdString(), c.exec) << c.path;
}

class Autostart : public ::testing::Test {
protected:
    QString home() const { return dir.path() + q("/config"); }
    QString system() const { return dir.path() + q("/xdg"); }
    // The default program has a space in its path, so entries written with it need a quoted Exec
    // value. A new backend sees what an earlier one wrote, since both use the same folders.
    XdgAutostartBackend backend(QString program = q("/home/me/My Apps/ovra")) {
        return XdgAutostartBackend(home(), {system()}, std::move(program));
    }
    LaunchAtLoginService service(QString program = q("/home/me/My Apps/ovra")) {
        // The language is read through a callback on the fixture, so a test can change it after
        // the service is built. The callback holds this, so the service must not outlive the
        // fixture.
        return LaunchAtLoginService(
            std::make_shared<XdgAutostartBackend>(backend(std::move(program))), [this] { return language; },
            [](AppLanguage language, std::exception_ptr failure) { return L10n(language).errorDescription(failure); });
    }
    QTemporaryDir dir;
    AppLanguage language = AppLanguage::english;
};

TEST_F(Autostart, EnablingAndDisablingRoundTrips) {
    auto launch = service();
    EXPECT_FALSE(launch.currentEnabledState());
    EXPECT_EQ(launch.setEnabled(true).result(), (LaunchAtLoginUpdateResult{true, std::nullopt}));
    EXPECT_TRUE(launch.currentEnabledState());
    const QString entry = backend().userEntryPath();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The newlines on both sides make this match the whole Exec line, not a part of a longer one.
    EXPECT_TRUE(file.readAll().contains("\nExec=\"/home/me/My Apps/ovra\"\n"));
    file.close();

    // Already enabled: nothing is written again.
    const QDateTime written = QFileInfo(entry).lastModified();
    // Without write permission an ordinary user cannot open the entry for writing in place, and
    // the unchanged time below speaks against a replaced file.
    QFile::setPermissions(entry, QFileDevice::ReadOwner);
    EXPECT_EQ(launch.setEnabled(true).result(), (LaunchAtLoginUpdateResult{true, std::nullopt}));
    EXPECT_EQ(QFileInfo(entry).lastModified(), written);

    EXPECT_EQ(launch.setEnabled(false).result(), (LaunchAtLoginUpdateResult{false, std::nullopt}));
    // With no system entry to override, switching off deletes the user's file instead of leaving a
    // hiding one behind.
    EXPECT_FALSE(QFileInfo::exists(entry));
}

TEST_F(Autostart, TheWrittenEntryValidates) {
    const QString validator = QStandardPaths::findExecutable(q("desktop-file-validate"));
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    // One path combines a space, a dollar sign, a percent sign and double quotes, so an
    // independent tool judges the escaping rules together.
    auto launch = service(q("/tmp/odd $dir/100% \"x\"/ovra"));
    ASSERT_TRUE(launch.setEnabled(true).result().isEnabled);
    QProcess process;
    process.start(validator, {backend().userEntryPath()});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
}

TEST_F(Autostart, ASystemEntryCountsAndIsHiddenForThisUser) {
    writeFile(system() + q("/autostart/app.ovra.Ovra.desktop"),
              "[Desktop Entry]\nType=Application\nName=Ovra\nExec=ovra\n");
    auto launch = service();
    EXPECT_TRUE(launch.currentEnabledState());
    // Deleting a user entry would not help here, as the system entry would still start the
    // program. A user entry of the same file name takes precedence, so it is written with
    // Hidden=true.
    EXPECT_EQ(launch.setEnabled(false).result(), (LaunchAtLoginUpdateResult{false, std::nullopt}));
    QFile file(backend().userEntryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Hidden=true"));
    // Enabling must also undo the hiding entry left by the step before.
    EXPECT_EQ(launch.setEnabled(true).result(), (LaunchAtLoginUpdateResult{true, std::nullopt}));
}

TEST_F(Autostart, EntriesSwitchedOffDoNotCount) {
    // Each text fails for one reason: the Hidden key, the GNOME switch, a type other than
    // Application, or a missing Desktop Entry group. The system folder holds no entry, so nothing
    // else affects the answer.
    const char* entries[] = {
        "[Desktop Entry]\nType=Application\nExec=ovra\nHidden=true\n",
        "[Desktop Entry]\nType=Application\nExec=ovra\nX-GNOME-Autostart-enabled=false\n",
        "[Desktop Entry]\nType=Link\nExec=ovra\n",
        "[Other]\nType=Application\n",
    };
    for (const char* entry : entries) {
        writeFile(backend().userEntryPath(), entry);
        EXPECT_FALSE(backend().isRegistered()) << entry;
    }
}

TEST_F(Autostart, AFolderThatCannotBeWrittenGivesASentenceAndTheRealState) {
    // A plain file where the autostart folder should be.
    writeFile(home() + q("/autostart"), "not a folder");
    auto launch = service();
    for (AppLanguage l : {AppLanguage::english, AppLanguage::japanese}) {
        // The same service is kept for both passes, so the message has to follow the language at
        // the time of the failure.
        language = l;
        const LaunchAtLoginUpdateResult result = launch.setEnabled(true).result();
        EXPECT_FALSE(result.isEnabled);
        ASSERT_TRUE(result.errorMessage);
        EXPECT_FALSE(result.errorMessage->contains(home())) << "no raw path or exception text";
        // Both sides are booleans: the message must start with one of the two Japanese openings
        // exactly when the language is Japanese.
        EXPECT_EQ(result.errorMessage->startsWith(q("問題")) || result.errorMessage->startsWith(q("書き込む")),
                  l == AppLanguage::japanese);
    }
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// A missing file reads as empty, which matches the table below, where empty text stands for no
// entry.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(Autostart, AnEntryUnderTheEarlierNameIsMovedNotLost) {
    const QByteArray enabled = "[Desktop Entry]\nType=Application\nName=Ovra\nExec=/opt/ovra/bin/ovra\nIcon=ovra\n";
    const QByteArray hiding = "[Desktop Entry]\nType=Application\nName=Ovra\nHidden=true\n";
    const QByteArray current = "[Desktop Entry]\nType=Application\nName=Ovra\nExec=ovra\nIcon=app.ovra.Ovra\n";
    struct Case {
        const char* name;
        QByteArray legacy;    // empty: none
        QByteArray existing;  // the entry under the current name; empty: none
        QByteArray expected;  // under the current name afterwards
        bool registered;
    };
    // The Exec line of the moved entry stays as it was while Icon changes, so a program path the
    // user already had is kept. When both entries exist, the current one is left untouched and the
    // earlier one goes.
    const Case cases[] = {
        {"an enabled entry keeps its program and gets the new icon name",
         enabled,
         {},
         "[Desktop Entry]\nType=Application\nName=Ovra\nExec=/opt/ovra/bin/ovra\nIcon=app.ovra.Ovra\n",
         true},
        {"an entry that hides a system entry keeps hiding it", hiding, {}, hiding, false},
        {"with both, the current one stands", enabled, current, current, true},
        {"nothing to move", {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This removes the temporary folder itself along with the files of the previous case, so
        // it has to be created again.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        auto autostart = backend();
        if (!c.legacy.isEmpty()) writeFile(autostart.legacyUserEntryPath(), c.legacy);
        if (!c.existing.isEmpty()) writeFile(autostart.userEntryPath(), c.existing);
        // A hiding entry hides the system's entry.
        if (c.expected == hiding) writeFile(system() + q("/autostart/app.ovra.Ovra.desktop"), current);
        // The result tells whether an earlier entry was found, so it is true even when that entry
        // is dropped in favour of the current one.
        EXPECT_EQ(autostart.migrateLegacyEntry(), !c.legacy.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(autostart.legacyUserEntryPath()));
        EXPECT_EQ(readFile(autostart.userEntryPath()), c.expected);
        EXPECT_EQ(autostart.isRegistered(), c.registered);
    }
}

}  // namespace
}  // namespace ovra
