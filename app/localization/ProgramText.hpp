#pragma once
// Texts about the program itself rather than a screen: its command-line
// description and what the privacy setting says in a build that sends no
// usage data. English and Japanese.

#include <QString>
#include <QStringList>

#include "catalog/AppLanguage.hpp"

namespace ovra::ProgramText {

// One line for "ovra --help".
QString commandLineDescription(AppLanguage language);
// "ovra: " + one of these, then the hint, for a wrong command line.
QString unknownOption(AppLanguage language, const QString& option);
QString unknownArgument(AppLanguage language, const QString& argument);
QString commandLineHelpHint(AppLanguage language);
// The About window.
QString aboutMenuItem(AppLanguage language);
QString aboutTitle(AppLanguage language);
QString aboutVersion(AppLanguage language, const QString& version, const QString& build);
QString aboutLicence(AppLanguage language);
QString aboutDataTitle(AppLanguage language);
// One line per source of data, with its licence.
QStringList aboutDataSources(AppLanguage language);
QString aboutLibrariesTitle(AppLanguage language);
// One line per library, with its licence.
QStringList aboutLibraries(AppLanguage language);
QString aboutClose(AppLanguage language);
// Shown instead of the usage-sharing switch when nothing can be sent.
QString noUsageData(AppLanguage language);

}  // namespace ovra::ProgramText
