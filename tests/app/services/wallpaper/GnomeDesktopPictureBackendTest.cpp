/*
 * Exercises the GNOME backend, which keeps the desktop picture as file URIs in the settings schema
 * `org.gnome.desktop.background`. Most tests use an in-memory store, so the settings of the person
 * running them stay untouched; one writes a keyfile that the `gsettings` tool then reads back.
 * Writes and listings return futures, so a test first waits for the result and then takes the
 * outcome or the error out of it.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "services/wallpaper/GnomeDesktopPictureBackend.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"
#include "services/wallpaper/WallpaperTestSupport.hpp"

namespace ovra {
namespace {

using namespace ovra::fixtures;

// A picture whose path holds a space, a quote and a backslash.
QString awkwardPicture(const QTemporaryDir& root) {
    QDir().mkpath(root.filePath("my \"pictures\" \\ here"));
    return writeImage(solidImage(8, 8, Qt::red), root.filePath("my \"pictures\" \\ here/pic ture.jpg"), "JPEG");
}

TEST(GnomeDesktopPicture, WritesBothPictureKeysAndMakesAnInvisiblePictureVisible) {
    // Without the installed schema there are no keys to write to, so the test is skipped instead
    // of failing.
    if (!GnomeDesktopPictureBackend::schemaInstalled()) GTEST_SKIP() << "gsettings-desktop-schemas missing";
    QTemporaryDir root;
    const QString picture = awkwardPicture(root);

    struct Case {
        const char* before;
        const char* after;
    };
    // With "none" GNOME draws no picture at all, so that value has to become "zoom" for the new
    // picture to show. "scaled" and "zoom" already show it and are kept as the user set them.
    for (const Case& c : {Case{"none", "zoom"}, Case{"scaled", "scaled"}, Case{"zoom", "zoom"}}) {
        GnomeDesktopPictureBackend gnome(GnomeSettingsStore{GnomeSettingsStore::Kind::memory, {}, {}});
        ASSERT_TRUE(gnome.available());
        gnome.setStringValue("picture-options", c.before);
        auto written = gnome.setPicture(picture, {"gnome"});
        // The settings store is waited for off the calling (GUI) thread.
        EXPECT_FALSE(written.isFinished());
        waitFor(written);
        ASSERT_EQ(async::take(written), (std::vector<DesktopWriteOutcome>{{"gnome", true, {}}}));
        const QString uri = gnome.stringValue("picture-uri");
        EXPECT_EQ(uri, QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded));
        EXPECT_TRUE(uri.startsWith("file:///")) << uri.toStdString();
        // These characters must arrive percent-encoded, for example a space as %20. The next check
        // decodes the URI again and must get the original path.
        EXPECT_FALSE(uri.contains(' ') || uri.contains('"') || uri.contains('\\')) << uri.toStdString();
        EXPECT_EQ(QUrl(uri).toLocalFile(), picture);
        EXPECT_EQ(gnome.stringValue("picture-uri-dark"), uri);
        EXPECT_EQ(gnome.stringValue("picture-options"), c.after);

        // One global desktop, whatever the scope.
        for (auto scope : {DesktopScope::allDesktops, DesktopScope::currentDesktop}) {
            // The picture comes back as a plain path under the fixed id "gnome", with the screen
            // and activity fields left empty.
            auto desktops = gnome.desktops(scope);
            waitFor(desktops);
            EXPECT_EQ(async::take(desktops), (std::vector<DesktopPicture>{{"gnome", {}, {}, picture}}));
        }
    }
}

TEST(GnomeDesktopPicture, AMissingFileIsRefusedBeforeAnythingIsWritten) {
    if (!GnomeDesktopPictureBackend::schemaInstalled()) GTEST_SKIP() << "gsettings-desktop-schemas missing";
    GnomeDesktopPictureBackend gnome(GnomeSettingsStore{GnomeSettingsStore::Kind::memory, {}, {}});
    // Kept to show at the end that the refused call did not touch the key.
    const QString before = gnome.stringValue("picture-uri");
    auto written = gnome.setPicture("/nonexistent/wallpaper-X.jpg", {"gnome"});
    waitFor(written);
    try {
        async::take(written);
        FAIL() << "a missing file was accepted";
    } catch (const DesktopPictureError& e) {
        EXPECT_EQ(e.kind(), DesktopPictureError::Kind::fileMissing);
    }
    EXPECT_EQ(gnome.stringValue("picture-uri"), before);
}

TEST(GnomeDesktopPicture, AnotherProgramReadsWhatWasWritten) {
    if (!GnomeDesktopPictureBackend::schemaInstalled()) GTEST_SKIP() << "gsettings-desktop-schemas missing";
    QTemporaryDir root;
    const QString picture = awkwardPicture(root);
    const QString config = root.filePath("config");
    // The file lies where GLib's keyfile backend looks below XDG_CONFIG_HOME, so the tool started
    // later finds it without being given a path.
    GnomeDesktopPictureBackend gnome(
        GnomeSettingsStore{GnomeSettingsStore::Kind::keyfile, config + "/glib-2.0/settings/keyfile", {}});
    auto written = gnome.setPicture(picture, {"gnome"});
    waitFor(written);
    // The write has to be complete before the other process starts, or it could read the old
    // value.
    ASSERT_EQ(async::take(written).size(), 1u);

    QProcess gsettings;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables are needed: the first makes the tool read a keyfile instead of the session's
    // usual store, the second points it at the folder written above.
    environment.insert("GSETTINGS_BACKEND", "keyfile");
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("HOME", root.path());
    gsettings.setProcessEnvironment(environment);
    for (const char* key : {"picture-uri", "picture-uri-dark"}) {
        gsettings.start("gsettings", {"get", "org.gnome.desktop.background", key});
        ASSERT_TRUE(gsettings.waitForFinished(10000));
        // `gsettings get` prints a string in single quotes followed by a newline, so the quotes
        // are added to the expected text and the newline is trimmed from the output.
        const QString expected = "'" + QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded) + "'";
        EXPECT_EQ(QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed(), expected) << key;
    }
}

TEST(GnomeDesktopPicture, AMissingSchemaMakesTheBackendUnavailableWithoutAborting) {
    QTemporaryDir noSchemas;
    // The third field names the folder to search for schemas. An empty folder gives the same
    // result as a system without the schema, even where it is installed.
    GnomeDesktopPictureBackend gnome(GnomeSettingsStore{GnomeSettingsStore::Kind::memory, {}, noSchemas.path()});
    EXPECT_FALSE(gnome.available());
    QTemporaryDir root;
    const QString picture = writeImage(solidImage(8, 8, Qt::red), root.filePath("p.jpg"), "JPEG");
    auto written = gnome.setPicture(picture, {"gnome"});
    auto desktops = gnome.desktops(DesktopScope::allDesktops);
    waitFor(written);
    waitFor(desktops);
    // Neither call throws by itself. The error travels inside the future and is rethrown here to
    // check its type.
    for (auto error : {failureOf(written), failureOf(desktops)}) {
        ASSERT_TRUE(error);
        EXPECT_THROW(std::rethrow_exception(error), DesktopPictureUnavailableError);
    }
}

TEST(GnomeDesktopPicture, ReportsAPictureSetByAnotherProgram) {
    if (!GnomeDesktopPictureBackend::schemaInstalled()) GTEST_SKIP() << "gsettings-desktop-schemas missing";
    GnomeDesktopPictureBackend gnome(GnomeSettingsStore{GnomeSettingsStore::Kind::memory, {}, {}});
    QString reportedId, reportedPath;
    QObject::connect(&gnome, &DesktopPictureBackend::desktopsChanged, [&](const QString& id, const QString& path) {
        reportedId = id;
        reportedPath = path;
    });
    gnome.setStringValue("picture-uri", "file:///usr/share/backgrounds/other%20one.png");
    // The signal may already have arrived during `setStringValue`. Waiting without this test would
    // then wait for a second signal that nobody sends.
    if (reportedId.isEmpty()) waitForSignal(&gnome, &DesktopPictureBackend::desktopsChanged);
    EXPECT_EQ(reportedId, "gnome");
    // The reported value is a local path, so %20 from the URI has become a space again.
    EXPECT_EQ(reportedPath, "/usr/share/backgrounds/other one.png");
}

}  // namespace
}  // namespace ovra
