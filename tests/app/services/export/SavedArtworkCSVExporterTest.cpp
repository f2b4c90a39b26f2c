// The CSV export into the download folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "fastimagepipeline/CancellationError.hpp"
#include "services/export/SavedArtworkCSVExporter.hpp"
#include "services/locale/TimeZoneCalendar.hpp"

namespace ovra {
namespace {

// Each test gets one artwork in a catalog and a temporary directory of its own, which is removed
// with its contents afterwards.
class Export : public ::testing::Test {
protected:
    Export() {
        Artwork a;
        a.id = "a1";
        a.title = "Irises";
        a.artistId = "vg";
        catalog = ArtworkCatalog::make({a}, {}, {});
        value.catalog = catalog;
        // A raw pointer into the catalog's storage, which the shared pointers in the fixture and
        // in `value` keep alive.
        value.artworks = {&catalog->artworks()[0]};
        // The calendar turns the instant into the day used in the file name.
        value.calendar = std::make_shared<TimeZoneCalendar>("Asia/Tokyo");
        value.exportedAt = Instant(std::chrono::milliseconds(1741147200000));  // 5 March 2025, 13:00 in Tokyo
    }
    // This subfolder is not created here, so a test can tell whether the exporter made it.
    QString folder() const { return dir.path() + QStringLiteral("/Downloads"); }
    // An unreadable file gives empty bytes, so a missing export fails the check for its byte order
    // mark.
    QByteArray read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    std::shared_ptr<const ArtworkCatalog> catalog;
    SavedArtworkCSVExport value;
};

TEST_F(Export, LandsInTheFolderWithTheDatedNameAndOneByteOrderMark) {
    SavedArtworkCSVExporter exporter([this] { return folder(); });
    // result() blocks until the export has ended, so the file can be read straight away.
    const QString path = exporter.exportFile(value, {}).result();
    EXPECT_EQ(path, folder() + QStringLiteral("/ovra-saved-artworks-2025-03-05.csv"));
    const QByteArray bytes = read(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the mark itself and looks for a second one in the rest.
    EXPECT_FALSE(bytes.mid(3).contains("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("Irises"));

    // The same day replaces that file.
    value.artworks.clear();
    // The export instant is unchanged, so the name is the same and the earlier file must be
    // overwritten.
    EXPECT_EQ(exporter.exportFile(value, {}).result(), path);
    const QByteArray header = read(path);
    EXPECT_FALSE(header.contains("Irises"));
    EXPECT_EQ(header.count('\n') <= 1, true) << "an empty list writes the header only";
    // One entry means that no numbered copy or temporary file was left beside it.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);
}

TEST_F(Export, ACancelledExportWritesNothing) {
    SavedArtworkCSVExporter exporter([this] { return folder(); });
    std::stop_source stop;
    // Requested before the export starts, so the outcome does not depend on timing.
    stop.request_stop();
    // waitForFinished() rethrows the exception stored in the future.
    EXPECT_THROW(exporter.exportFile(value, stop.get_token()).waitForFinished(), CancellationError);
    EXPECT_FALSE(QDir(folder()).exists());
}

TEST_F(Export, AFolderThatCannotBeMadeFails) {
    // A regular file takes the folder's name, so the directory cannot be created.
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SavedArtworkCSVExporter exporter([this] { return folder(); });
    EXPECT_THROW(exporter.exportFile(value, {}).waitForFinished(), std::system_error);
}

TEST_F(Export, TheDownloadFolderFollowsTheUserDirectories) {
    // A null array means unset and an empty one means set to nothing; the restoring code at the
    // end keeps the two apart.
    const QByteArray saved = qgetenv("XDG_DOWNLOAD_DIR");
    qputenv("XDG_DOWNLOAD_DIR", folder().toUtf8());
    EXPECT_EQ(SavedArtworkCSVExporter::downloadsDirectory(), folder());
    // A relative value must not be handed back as the folder.
    qputenv("XDG_DOWNLOAD_DIR", "relative/path");
    EXPECT_NE(SavedArtworkCSVExporter::downloadsDirectory(), QStringLiteral("relative/path"));
    if (saved.isNull())
        qunsetenv("XDG_DOWNLOAD_DIR");
    else
        qputenv("XDG_DOWNLOAD_DIR", saved);
}

}  // namespace
}  // namespace ovra
