#pragma once
// Texts about the program itself rather than a screen: its command-line
// description and what the privacy setting says in a build that sends no
// usage data. English and Japanese.

#include <QString>

#include "catalog/AppLanguage.hpp"

namespace ovra::ProgramText {

// One line for "ovra --help".
QString commandLineDescription(AppLanguage language);
// Shown instead of the usage-sharing switch when nothing can be sent.
QString noUsageData(AppLanguage language);

}  // namespace ovra::ProgramText
