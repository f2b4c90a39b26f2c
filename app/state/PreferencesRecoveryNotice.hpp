#pragma once
// What the user is told, once, when the settings file was found damaged at
// start: how many likes and other settings could still be read and where
// the damaged copy was kept, in the user's language.

#include <QString>

#include <optional>

#include "catalog/AppLanguage.hpp"

namespace ovra {

class PreferencesDatabase;

// None when the file was whole.
std::optional<QString> preferencesRecoveryNotice(const PreferencesDatabase& database, AppLanguage language);

}  // namespace ovra
