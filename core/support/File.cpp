#include "support/File.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include <sys/stat.h>

namespace ovra {

std::string readFile(const std::filesystem::path& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    std::string content;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        content.append(buffer, n);
        if (n < sizeof buffer) {
            if (std::ferror(file.get())) {
                throw std::system_error(errno ? errno : EIO, std::generic_category(), "cannot read " + path.string());
            }
            break;
        }
    }
    return content;
}

PaddedBytes readPaddedFile(const std::filesystem::path& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    struct stat info {};
    const bool sized = fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0;
    // One byte more than the size shows a file that grew meanwhile.
    PaddedBytes bytes(sized ? static_cast<std::size_t>(info.st_size) + 1 : std::size_t{1} << 16);
    std::size_t filled = 0;
    for (;;) {
        filled += std::fread(bytes.data() + filled, 1, bytes.size() - filled, file.get());
        if (filled < bytes.size()) {
            if (std::ferror(file.get())) {
                throw std::system_error(errno ? errno : EIO, std::generic_category(), "cannot read " + path.string());
            }
            break;
        }
        PaddedBytes larger(bytes.size() * 2);
        std::memcpy(larger.data(), bytes.data(), filled);
        bytes = std::move(larger);
    }
    bytes.truncate(filled);
    return bytes;
}

}  // namespace ovra
