#pragma once

#include <filesystem>
#include <string>

#include "support/PaddedBytes.hpp"

namespace ovra {

// The whole content of a file; throws std::system_error (with the path in
// its message) when it cannot be opened or read.
std::string readFile(const std::filesystem::path& path);

// The same content in a buffer of the file's size followed by the padding a
// parser may read past the end, read in one pass; same errors as readFile.
PaddedBytes readPaddedFile(const std::filesystem::path& path);

}  // namespace ovra
