#pragma once
// The bilingual message shown when applying a wallpaper failed, by the kind
// of error.

#include <QString>

#include <exception>

#include "catalog/AppLanguage.hpp"

namespace ovra {

QString wallpaperApplyFailedMessage(const std::exception_ptr& error, AppLanguage language);

}  // namespace ovra
