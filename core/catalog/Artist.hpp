#pragma once
// One artist of the catalog, with English texts; Japanese texts come from the
// language overlay through the catalog.

#include <cstdint>
#include <optional>
#include <string>

#include "catalog/ClosedRange.hpp"
#include "catalog/DayDate.hpp"
#include "support/Url.hpp"

namespace ovra {

struct Artist {
    std::string id;
    std::string name;
    std::optional<std::string> wikidataID;
    std::optional<std::string> nationality;
    std::optional<DayDate> birthDate;
    std::optional<DayDate> deathDate;
    std::string bio;
    std::optional<Url> bioSourceURL;

    // Birth year to death year, when both dates are known and the death year
    // is not before the birth year.
    std::optional<ClosedRange<std::int64_t>> lifespanYears() const;

    // "1701 – 1765", "b. 1701", "d. 1765" or "" (the same in both languages).
    std::string lifespan() const;

    bool operator==(const Artist&) const = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::Artist> {
    std::size_t operator()(const ovra::Artist& artist) const noexcept;
};
