// The disk cache's index file. Whatever the index says, no file outside the
// cache folder is handed out or deleted, and an index the cache writes reads
// back to the same entries.

#include <fstream>

#include "FuzzSupport.hpp"
#include "fastimagepipeline/RemoteDiskImageCache.hpp"
#include "fastimagepipeline/RemoteImageCacheContext.hpp"
#include "fastimagepipeline/RemoteImageCachePolicy.hpp"

using namespace ovra;
namespace fs = std::filesystem;

namespace {

class Disposable final : public RemoteImageCacheContext {
public:
    RemoteImageCacheImportance importance(const RemoteImageCacheKey&) const override {
        return RemoteImageCacheImportance::disposable;
    }
};

void write(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path outer = fuzz::scratchFolder("disk-cache");
    const fs::path root = outer / "ImageCache";
    const fs::path sentinel = outer / "outside.img";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root);
    write(sentinel, "keep");
    write(root / "index.json", fuzz::bytes(data, size));
    write(root / "0000.img", "cached");

    const auto clock = [] { return 1000.0; };
    std::unordered_map<std::string, RemoteDiskImageCache::Entry> entries;
    {
        RemoteDiskImageCache cache(root, clock);
        entries = cache.entries();
        for (const auto& [text, entry] : entries) {
            fuzz::require(RemoteDiskImageCache::isSafeRelativePath(entry.relativePath), "entries name plain files");
            const auto key = RemoteImageCacheKey::fromStringValue(text);
            if (!key) continue;
            if (const auto file = cache.fileURL(*key)) {
                fuzz::require(fs::weakly_canonical(*file).parent_path() == fs::weakly_canonical(root),
                              "a cached file lies in the cache folder");
            }
        }
        // Nothing over budget: only stray files go, and the index is written.
        cache.evictIfNeeded(RemoteImageCachePolicy({}, std::numeric_limits<std::int64_t>::max()), Disposable{});
        entries = cache.entries();
    }
    {
        RemoteDiskImageCache reread(root, clock);
        fuzz::require(reread.entries() == entries, "a written index reads back to the same entries");
        reread.evictIfNeeded(RemoteImageCachePolicy({}, 0), Disposable{});
        reread.removeAll();
    }
    fuzz::require(fs::exists(sentinel), "no file outside the cache folder is deleted");
    return 0;
}
