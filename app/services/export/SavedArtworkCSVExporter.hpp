#pragma once
// Writes the liked artworks as a CSV file into the user's download folder.

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/Artwork.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "wallpaper/Calendar.hpp"

namespace ovra {

// What one export writes; built by the application state.
struct SavedArtworkCSVExport {
    std::vector<const Artwork*> artworks;  // into `catalog`, which they keep alive
    std::shared_ptr<const ArtworkCatalog> catalog;
    AppLanguage language = AppLanguage::english;
    Instant exportedAt;
    std::shared_ptr<const Calendar> calendar;

    // "ovra-saved-artworks-YYYY-MM-DD.csv" by the calendar's day of the
    // export, or "ovra-saved-artworks.csv" when the calendar cannot tell.
    QString filename() const;
    // The CSV text in UTF-8 with exactly one byte-order mark at the start.
    QByteArray data() const;
};

class SavedArtworkCSVExporting {
public:
    virtual ~SavedArtworkCSVExporting() = default;
    // The absolute path of the written file. Fails with CancellationError when
    // `stop` was requested before the file was written, or with the error of
    // the folder or the write; no partial file is left behind.
    virtual QFuture<QString> exportFile(SavedArtworkCSVExport value, std::stop_token stop) = 0;
};

class SavedArtworkCSVExporter final : public SavedArtworkCSVExporting {
public:
    // Returns the folder to write into, or throws.
    using DirectoryProvider = std::function<QString()>;

    explicit SavedArtworkCSVExporter(DirectoryProvider directoryProvider);
    ~SavedArtworkCSVExporter() override;

    // The user's download folder ($XDG_DOWNLOAD_DIR, else ~/Downloads).
    static QString downloadsDirectory();

    QFuture<QString> exportFile(SavedArtworkCSVExport value, std::stop_token stop) override;
    // The export itself, on the calling thread.
    QString write(const SavedArtworkCSVExport& value, std::stop_token stop);

private:
    DirectoryProvider directoryProvider_;
    QThreadPool queue_;
};

}  // namespace ovra
