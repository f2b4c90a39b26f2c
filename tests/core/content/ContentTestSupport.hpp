#pragma once
// Helpers shared by the curated content tests.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "support/OvraCoreResources.hpp"

namespace ovra::fixtures {

inline std::filesystem::path contentFixture(const std::string& name) {
    return std::filesystem::path(OVRA_TESTS_DIR) / "core" / "content" / "fixtures" / name;
}

inline ResourceBundle contentBundle(const std::string& name) { return ResourceBundle(contentFixture(name)); }

// A bundle in a fresh temporary folder whose files exist but cannot be read:
// each is a link to this process's memory file, whose first page is never
// mapped, so reading fails with an input/output error (even for root).
class UnreadableBundle {
public:
    explicit UnreadableBundle(const std::vector<std::string>& fileNames) {
        static std::atomic<int> counter{0};
        directory_ = std::filesystem::temp_directory_path() /
                     ("ovra-unreadable-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(directory_);
        for (const std::string& name : fileNames) {
            std::filesystem::create_symlink("/proc/self/mem", directory_ / name);
        }
    }
    ~UnreadableBundle() {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    UnreadableBundle(const UnreadableBundle&) = delete;
    UnreadableBundle& operator=(const UnreadableBundle&) = delete;

    ResourceBundle bundle() const { return ResourceBundle(directory_); }

private:
    std::filesystem::path directory_;
};

}  // namespace ovra::fixtures
