#pragma once
// Shared pieces of the fuzz harnesses. A harness feeds one input to a loader,
// swallows the errors the loader documents, and aborts through `require` when
// a property that must hold for every accepted input does not.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace ovra::fuzz {

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

// A fresh, empty folder of this process under the temporary folder, removed
// when the process ends normally. Call it once per name (keep the result in a
// function-local static).
inline std::filesystem::path scratchFolder(const std::string& name) {
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static std::vector<std::unique_ptr<Folder>> folders;
    auto folder = std::make_unique<Folder>();
    folder->path = std::filesystem::temp_directory_path() / ("ovra-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(folder->path, ignored);
    std::filesystem::create_directories(folder->path);
    folders.push_back(std::move(folder));
    return folders.back()->path;
}

}  // namespace ovra::fuzz
