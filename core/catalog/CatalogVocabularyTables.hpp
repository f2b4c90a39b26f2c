#pragma once
// The fixed English-to-Japanese word tables behind CatalogVocabulary. Keys
// are trimmed and lower-case.

#include <span>
#include <utility>

namespace ovra::vocabulary {

using Entry = std::pair<const char*, const char*>;

std::span<const Entry> mediumEntries();
std::span<const Entry> nationalityEntries();
std::span<const Entry> countryEntries();

}  // namespace ovra::vocabulary
