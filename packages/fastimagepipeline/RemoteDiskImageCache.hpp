#pragma once
// Encoded image files in one folder, with an "index.json" recording each
// key's file name, size, time of last use and, for thumbnails, average colour.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "fastimagepipeline/RemoteImageDiskCaching.hpp"

namespace ovra {

class RemoteDiskImageCache final : public RemoteImageDiskCaching {
public:
    // Seconds since 2001-01-01 00:00:00 UTC.
    using Clock = std::function<double()>;
    static double systemNow();

    struct Entry {
        std::string relativePath;
        std::int64_t byteSize = 0;
        double lastAccessed = 0;
        std::optional<std::string> averageColorHex;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // <caches or temporary folder>/<namespace>/ImageCache
    static std::filesystem::path resolvedRootDirectory(const std::optional<std::filesystem::path>& cacheDirectory,
                                                       const std::filesystem::path& temporaryDirectory,
                                                       std::string_view cacheNamespace);
    // The user's cache folder, named after the application's desktop file
    // name, or "FastImagePipeline" when it has none.
    static std::filesystem::path defaultRoot();

    // Creates the folder when needed and loads the index; never fails. An
    // unreadable index gives an empty cache and leaves the folder untouched.
    explicit RemoteDiskImageCache(std::filesystem::path rootDirectory, Clock now = systemNow);
    // Writes an index change that a store left pending.
    ~RemoteDiskImageCache() override;
    RemoteDiskImageCache(const RemoteDiskImageCache&) = delete;
    RemoteDiskImageCache& operator=(const RemoteDiskImageCache&) = delete;

    // Stores within this many seconds of the last index write leave the
    // index file to the next write.
    static constexpr double storeSaveInterval = 1.0;

    const std::filesystem::path& rootDirectory() const { return rootDirectory_; }
    const std::filesystem::path& indexFileURL() const { return indexFileURL_; }

    std::optional<std::filesystem::path> fileURL(const RemoteImageCacheKey& key) override;
    std::optional<std::string> averageColorHex(const std::string& itemID,
                                               const RemoteImageRendition& thumbnailRendition) override;
    std::filesystem::path store(const QByteArray& data, const RemoteImageCacheKey& key, bool storesAverageColor,
                                std::stop_token stop = {}) override;
    void remove(const RemoteImageCacheKey& key) override;
    void removeAll() override;
    // Trims every rendition over its budget, then deletes files of the cache's
    // own name form that no entry refers to, then saves the index.
    void evictIfNeeded(const RemoteImageCachePolicy& policy, const RemoteImageCacheContext& context) override;

    // Writes the index file now if a store left a change pending.
    void flush() override;

    // A copy of the in-memory index.
    std::unordered_map<std::string, Entry> entries() const;

    // File name of a key: lower-case SHA-256 hex of its text form + ".img".
    static std::string fileName(const RemoteImageCacheKey& key);
    static bool isSafeRelativePath(std::string_view path);
    // "#RRGGBB" of the image's average colour, or nothing when it is no image.
    static std::optional<std::string> averageColorHex(const QByteArray& imageData);

private:
    std::optional<std::filesystem::path> safeFileURL(const std::string& relativePath) const;
    static bool isOwnedFile(const std::filesystem::path& file);
    void deleteFile(const std::string& relativePath) const;
    void loadIndex();
    void saveIndex();

    std::filesystem::path rootDirectory_;
    std::filesystem::path indexFileURL_;
    Clock now_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> index_;
    bool indexDirty_ = false;
    double lastIndexSave_ = -std::numeric_limits<double>::infinity();
};

}  // namespace ovra
