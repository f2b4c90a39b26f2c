#pragma once
// The crop dialog's texts in English and Japanese, in one place.

#include <QString>

#include "catalog/AppLanguage.hpp"

namespace ovra::CropSelectionTexts {

QString title(AppLanguage language);
QString cancel(AppLanguage language);
QString useThisArea(AppLanguage language);
QString alreadyFits(const QString& artworkTitle, AppLanguage language);

}  // namespace ovra::CropSelectionTexts
