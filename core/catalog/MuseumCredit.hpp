#pragma once
// The museum line of an artwork's credits.

#include <string>
#include <string_view>

#include "catalog/AppLanguage.hpp"
#include "catalog/Museum.hpp"

namespace ovra {

// `name` is the museum's name in the language, as the catalog gives it.
// English: the name, city and country joined with ", " (empty parts left out).
// Japanese: the name followed by the Japanese country in full-width
// parentheses, unless the name already holds it or the country has no
// Japanese rendering.
std::string museumCredit(const Museum& museum, std::string_view name, AppLanguage language);

}  // namespace ovra
