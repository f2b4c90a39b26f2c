#include "fastimagepipeline/RemoteDiskImageCache.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <stdexcept>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <system_error>
#include <unordered_set>

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStandardPaths>
#include <QVariant>

#include "fastimagepipeline/CancellationError.hpp"
#include "fastimagepipeline/RemoteImageCacheEviction.hpp"
#include "fastimagepipeline/RemoteImageDecoder.hpp"

namespace fs = std::filesystem;

namespace ovra {

namespace {

// 2001-01-01 00:00:00 UTC in Unix time.
constexpr double referenceDateUnixSeconds = 978307200.0;

// Writes `data` to a fresh temporary file beside `target` and renames it into
// place, so that a reader sees the old file or the whole new one. The rename
// replaces a symbolic link at `target` itself, never what it points to.
void writeAtomically(const fs::path& target, const char* data, std::size_t size) {
    std::string pattern = target.string() + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            ::unlink(pattern.c_str());
            throw std::system_error(error, std::generic_category(), "cannot write " + pattern);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 || ::rename(pattern.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        throw std::system_error(error, std::generic_category(), "cannot replace " + target.string());
    }
}

bool isOwnFileName(std::string_view name) {
    if (name.size() != 68 || !name.ends_with(".img")) return false;
    for (std::size_t i = 0; i < 64; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// A JSON string literal of valid UTF-8 text; throws on anything else.
void appendJSONString(std::string& out, std::string_view text) {
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (QString::fromUtf8(bytes).toUtf8() != bytes) throw std::invalid_argument("not UTF-8");
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// The shortest text that reads back to the same double.
void appendJSONNumber(std::string& out, double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// An entry as written by saveIndex(); nothing when a field is missing or of
// the wrong type (an integer field takes integer literals only).
std::optional<RemoteDiskImageCache::Entry> decodeEntry(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue path = object.value(QLatin1String("relativePath"));
    const QJsonValue size = object.value(QLatin1String("byteSize"));
    const QJsonValue accessed = object.value(QLatin1String("lastAccessed"));
    const QJsonValue color = object.value(QLatin1String("averageColorHex"));
    if (!path.isString() || !accessed.isDouble()) return std::nullopt;
    if (size.toVariant().typeId() != QMetaType::LongLong) return std::nullopt;
    if (!color.isUndefined() && !color.isNull() && !color.isString()) return std::nullopt;
    RemoteDiskImageCache::Entry entry;
    entry.relativePath = path.toString().toStdString();
    entry.byteSize = size.toInteger();
    entry.lastAccessed = accessed.toDouble();
    if (color.isString()) entry.averageColorHex = color.toString().toStdString();
    return entry;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return std::numeric_limits<std::int64_t>::max();
    return sum;
}

}  // namespace

double RemoteDiskImageCache::systemNow() {
    using namespace std::chrono;
    const double unixSeconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return unixSeconds - referenceDateUnixSeconds;
}

fs::path RemoteDiskImageCache::resolvedRootDirectory(const std::optional<fs::path>& cacheDirectory,
                                                     const fs::path& temporaryDirectory,
                                                     std::string_view cacheNamespace) {
    const fs::path base = cacheDirectory ? *cacheDirectory : temporaryDirectory;
    return base / fs::path(std::string(cacheNamespace)) / "ImageCache";
}

fs::path RemoteDiskImageCache::defaultRoot() {
    std::optional<fs::path> caches;
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericCacheLocation);
    if (!locations.isEmpty()) caches = fs::path(locations.first().toStdString());
    const QString name = QGuiApplication::desktopFileName();
    const std::string cacheNamespace = name.isEmpty() ? std::string("FastImagePipeline") : name.toStdString();
    return resolvedRootDirectory(caches, fs::temp_directory_path(), cacheNamespace);
}

RemoteDiskImageCache::RemoteDiskImageCache(fs::path rootDirectory, Clock now)
    : rootDirectory_(std::move(rootDirectory)), indexFileURL_(rootDirectory_ / "index.json"), now_(std::move(now)) {
    std::error_code ignored;
    fs::create_directories(rootDirectory_, ignored);
    loadIndex();
}

void RemoteDiskImageCache::loadIndex() {
    QFile file(QString::fromStdString(indexFileURL_.string()));
    if (!file.open(QIODevice::ReadOnly)) return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return;
    // One bad entry makes the whole index unreadable.
    std::unordered_map<std::string, Entry> loaded;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        auto entry = decodeEntry(it.value());
        if (!entry) return;
        loaded.insert_or_assign(it.key().toStdString(), std::move(*entry));
    }
    for (auto& [key, entry] : loaded) {
        if (isSafeRelativePath(entry.relativePath) && entry.byteSize >= 0) index_.emplace(key, std::move(entry));
    }
}

RemoteDiskImageCache::~RemoteDiskImageCache() { flush(); }

void RemoteDiskImageCache::flush() {
    std::lock_guard lock(mutex_);
    if (indexDirty_) saveIndex();
}

void RemoteDiskImageCache::saveIndex() {
    // Written member by member: building one ordered JSON object would look up
    // every key in a list, which is quadratic in the number of entries.
    try {
        std::string text;
        text.reserve(index_.size() * 160 + 2);
        text += '{';
        bool first = true;
        for (const auto& [key, entry] : index_) {
            if (!first) text += ',';
            first = false;
            appendJSONString(text, key);
            text += R"(:{"relativePath":)";
            appendJSONString(text, entry.relativePath);
            text += R"(,"byteSize":)";
            text += std::to_string(entry.byteSize);
            text += R"(,"lastAccessed":)";
            appendJSONNumber(text, entry.lastAccessed);
            if (entry.averageColorHex) {
                text += R"(,"averageColorHex":)";
                appendJSONString(text, *entry.averageColorHex);
            }
            text += '}';
        }
        text += '}';
        writeAtomically(indexFileURL_, text.data(), text.size());
        indexDirty_ = false;
        lastIndexSave_ = now_();
    } catch (const std::exception&) {
        indexDirty_ = true;
        // The in-memory index stays the authority until a later save succeeds.
    }
}

bool RemoteDiskImageCache::isSafeRelativePath(std::string_view path) {
    if (path.empty() || path == "." || path == "..") return false;
    if (path.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return path.ends_with(".img");
}

// Entry names are single file names (no separators, no "." or ".."), so the
// path always lies directly in the root folder; no resolving is needed.
std::optional<fs::path> RemoteDiskImageCache::safeFileURL(const std::string& relativePath) const {
    if (!isSafeRelativePath(relativePath)) return std::nullopt;
    return rootDirectory_ / relativePath;
}

// A plain file, not a link: a link placed in the folder could lead anywhere.
bool RemoteDiskImageCache::isOwnedFile(const fs::path& file) {
    std::error_code error;
    return fs::symlink_status(file, error).type() == fs::file_type::regular;
}

void RemoteDiskImageCache::deleteFile(const std::string& relativePath) const {
    if (const auto url = safeFileURL(relativePath)) {
        std::error_code ignored;
        fs::remove(*url, ignored);  // removes a link itself, never its target
    }
}

std::string RemoteDiskImageCache::fileName(const RemoteImageCacheKey& key) {
    const std::string text = key.stringValue();
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                                                       QCryptographicHash::Sha256)
                                  .toHex();
    return digest.toStdString() + ".img";
}

std::optional<fs::path> RemoteDiskImageCache::fileURL(const RemoteImageCacheKey& key) {
    const std::string text = key.stringValue();
    std::optional<fs::path> url;
    {
        std::lock_guard lock(mutex_);
        const auto found = index_.find(text);
        if (found == index_.end()) return std::nullopt;
        found->second.lastAccessed = now_();
        url = safeFileURL(found->second.relativePath);
    }
    // The file is looked at outside the lock, so lookups of other keys never
    // wait for the file system.
    if (url && isOwnedFile(*url)) return url;
    // Missing or not a plain file: looked at again under the lock, since a
    // store may have written the file meanwhile.
    std::lock_guard lock(mutex_);
    const auto found = index_.find(text);
    if (found == index_.end()) return std::nullopt;
    url = safeFileURL(found->second.relativePath);
    if (url && isOwnedFile(*url)) return url;
    index_.erase(found);
    saveIndex();
    return std::nullopt;
}

std::optional<std::string> RemoteDiskImageCache::averageColorHex(const std::string& itemID,
                                                                 const RemoteImageRendition& thumbnailRendition) {
    const std::string text = RemoteImageCacheKey{itemID, thumbnailRendition, 0}.stringValue();
    std::lock_guard lock(mutex_);
    const auto found = index_.find(text);
    if (found == index_.end()) return std::nullopt;
    return found->second.averageColorHex;
}

fs::path RemoteDiskImageCache::store(const QByteArray& data, const RemoteImageCacheKey& key, bool storesAverageColor,
                                     std::stop_token stop) {
    if (stop.stop_requested()) throw CancellationError();
    const std::string text = key.stringValue();
    const std::string name = fileName(key);
    const fs::path url = rootDirectory_ / name;
    // The colour is worked out before taking the lock: it touches no state.
    std::optional<std::string> color;
    if (storesAverageColor) color = averageColorHex(data);

    std::lock_guard lock(mutex_);
    // A clear that ran while this store waited for the lock has requested its
    // stop; checking again here keeps the cleared cache empty.
    if (stop.stop_requested()) throw CancellationError();
    writeAtomically(url, data.constData(), static_cast<std::size_t>(data.size()));
    const auto found = index_.find(text);
    if (found != index_.end() && found->second.relativePath != name) deleteFile(found->second.relativePath);
    const double now = now_();
    index_.insert_or_assign(text, Entry{name, static_cast<std::int64_t>(data.size()), now, std::move(color)});
    // A burst of stores writes the index once a second at most; any other
    // change, flush() and the destructor write what is still pending.
    if (now - lastIndexSave_ >= storeSaveInterval || now < lastIndexSave_) {
        saveIndex();
    } else {
        indexDirty_ = true;
    }
    return url;
}

void RemoteDiskImageCache::remove(const RemoteImageCacheKey& key) {
    std::lock_guard lock(mutex_);
    const auto found = index_.find(key.stringValue());
    if (found == index_.end()) return;
    const std::string relativePath = found->second.relativePath;
    index_.erase(found);
    deleteFile(relativePath);
    saveIndex();
}

void RemoteDiskImageCache::removeAll() {
    std::lock_guard lock(mutex_);
    index_.clear();
    std::error_code error;
    for (fs::directory_iterator it(rootDirectory_, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);  // does not follow links
    }
    saveIndex();
}

void RemoteDiskImageCache::evictIfNeeded(const RemoteImageCachePolicy& policy, const RemoteImageCacheContext& context) {
    std::lock_guard lock(mutex_);
    // Only texts in the canonical form take part; "a#b#+7" names the same key
    // as "a#b#7" and must not count that entry twice.
    std::unordered_map<std::string, std::vector<RemoteImageCacheKey>> groups;
    for (const auto& [text, entry] : index_) {
        auto key = RemoteImageCacheKey::fromStringValue(text);
        if (!key || key->stringValue() != text) continue;
        groups[key->rendition.rawValue].push_back(std::move(*key));
    }
    for (auto& [rendition, keys] : groups) {
        const std::int64_t budget = policy.maxBytes(RemoteImageRendition{rendition});
        std::int64_t total = 0;
        for (const auto& key : keys) {
            const std::int64_t size = index_.at(key.stringValue()).byteSize;
            total = saturatingAdd(total, size < 0 ? 0 : size);
        }
        if (total <= (budget < 0 ? 0 : budget)) continue;

        std::vector<RemoteImageCacheEvictionEntry> entries;
        entries.reserve(keys.size());
        for (auto& key : keys) {
            const Entry& entry = index_.at(key.stringValue());
            const auto importance = context.importance(key);
            entries.push_back({std::move(key), entry.byteSize, entry.lastAccessed, importance});
        }
        for (const auto& key : RemoteImageCacheEviction::keysToRemove(entries, budget)) {
            const auto found = index_.find(key.stringValue());
            if (found == index_.end()) continue;
            deleteFile(found->second.relativePath);
            index_.erase(found);
        }
    }

    // Files of our own name form that no entry refers to are left over from an
    // index that could not be read or saved; without this they would never go.
    std::unordered_set<std::string> referenced;
    for (const auto& [text, entry] : index_) referenced.insert(entry.relativePath);
    std::error_code error;
    for (fs::directory_iterator it(rootDirectory_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isOwnFileName(name) || referenced.contains(name)) continue;
        std::error_code ignored;
        if (it->is_symlink(ignored) || it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
    saveIndex();
}

std::unordered_map<std::string, RemoteDiskImageCache::Entry> RemoteDiskImageCache::entries() const {
    std::lock_guard lock(mutex_);
    return index_;
}

std::optional<std::string> RemoteDiskImageCache::averageColorHex(const QByteArray& imageData) {
    const auto source = RemoteImageSource::fromData(imageData);
    if (!source) return std::nullopt;
    QImage image;
    try {
        image = RemoteImageDecoder::thumbnail(*source, 16);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const qsizetype pixels = static_cast<qsizetype>(image.width()) * image.height();
    if (pixels <= 0) return std::nullopt;
    std::uint64_t sums[3] = {0, 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            for (int c = 0; c < 3; ++c) sums[c] += line[x * 4 + c];
        }
    }
    char text[8];
    const auto mean = [&](int c) { return static_cast<unsigned>((sums[c] + pixels / 2) / pixels); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", mean(0), mean(1), mean(2));
    return std::string(text);
}

}  // namespace ovra
