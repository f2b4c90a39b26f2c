#pragma once
// Fixed texts drawn on the artist graph's map itself: the key of its line
// styles. English and Japanese.

#include <QString>

#include "catalog/AppLanguage.hpp"

namespace ovra::GraphMapText {

// The key's accessibility name.
QString legendName(AppLanguage language);
// The words beside the solid, dashed and dotted samples.
QString legendSolid(AppLanguage language);
QString legendDashed(AppLanguage language);
QString legendDotted(AppLanguage language);

}  // namespace ovra::GraphMapText
