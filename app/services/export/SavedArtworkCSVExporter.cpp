#include "services/export/SavedArtworkCSVExporter.hpp"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "catalog/ArtworkCSVExport.hpp"
#include "fastimagepipeline/CancellationError.hpp"
#include "services/workers/WorkerPools.hpp"

namespace ovra {

namespace {

[[noreturn]] void throwFileError(const QString& path) {
    int code = errno;
    if (code == 0) code = EIO;
    throw std::system_error(code, std::generic_category(), path.toStdString());
}

}  // namespace

QString SavedArtworkCSVExport::filename() const {
    const auto fields = calendar ? calendar->fields(exportedAt) : std::nullopt;
    if (!fields || fields->year < 0 || fields->year > 9999) return QStringLiteral("ovra-saved-artworks.csv");
    char name[64];
    std::snprintf(name, sizeof name, "ovra-saved-artworks-%04d-%02d-%02d.csv", int(fields->year), int(fields->month),
                  int(fields->day));
    return QString::fromLatin1(name);
}

QByteArray SavedArtworkCSVExport::data() const {
    static const QByteArray bom("\xEF\xBB\xBF");
    QByteArray text;
    if (catalog) text = QByteArray::fromStdString(ArtworkCSVExport::csv(artworks, *catalog, language));
    while (text.startsWith(bom)) text.remove(0, bom.size());
    return bom + text;
}

SavedArtworkCSVExporter::SavedArtworkCSVExporter(DirectoryProvider directoryProvider)
    : directoryProvider_(std::move(directoryProvider)) {
    WorkerPools::configure(queue_, Worker::savedArtworkExport);
}

SavedArtworkCSVExporter::~SavedArtworkCSVExporter() { queue_.waitForDone(); }

QString SavedArtworkCSVExporter::downloadsDirectory() {
    // The environment's setting first, then the user directories file.
    const QString fromEnvironment = qEnvironmentVariable("XDG_DOWNLOAD_DIR");
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment)) return fromEnvironment;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) throw std::system_error(ENOENT, std::generic_category(), "no download folder");
    return folder;
}

QString SavedArtworkCSVExporter::write(const SavedArtworkCSVExport& value, std::stop_token stop) {
    if (stop.stop_requested()) throw CancellationError();
    const QString folder = directoryProvider_();
    errno = 0;
    if (!QDir().mkpath(folder)) throwFileError(folder);
    if (stop.stop_requested()) throw CancellationError();

    const QString path = QDir(folder).absoluteFilePath(value.filename());
    const QByteArray bytes = value.data();
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) throwFileError(path);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throwFileError(path);
    }
    if (!file.commit()) throwFileError(path);
    return path;
}

QFuture<QString> SavedArtworkCSVExporter::exportFile(SavedArtworkCSVExport value, std::stop_token stop) {
    // The promise carries the error itself, not wrapped.
    return QtConcurrent::run(&queue_, [this, value = std::move(value), stop](QPromise<QString>& promise) {
        try {
            promise.addResult(write(value, stop));
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

}  // namespace ovra
