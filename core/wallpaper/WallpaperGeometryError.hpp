#pragma once
// Raised when a crop rectangle or a screen size cannot be turned into whole
// pixels: a non-finite component, or a value outside its range.

#include <stdexcept>
#include <string>

namespace ovra {

class WallpaperGeometryError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace ovra
