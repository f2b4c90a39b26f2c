#pragma once

#include <cstdint>

#include "catalog/ClosedRange.hpp"

namespace ovra {

// A closed range of years, both bounds included.
using YearRange = ClosedRange<std::int64_t>;

}  // namespace ovra
