#pragma once

#include <filesystem>
#include <string>

namespace ovra {

// The whole content of a file; throws std::system_error (with the path in
// its message) when it cannot be opened or read.
std::string readFile(const std::filesystem::path& path);

}  // namespace ovra
