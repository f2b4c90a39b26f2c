#include "support/File.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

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

}  // namespace ovra
