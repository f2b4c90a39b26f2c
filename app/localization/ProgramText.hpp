#pragma once
// Texts about the program itself rather than a screen: its command line, the
// About window and what the privacy setting says in a build that sends no
// usage data.

#include "localization/TextTable.hpp"

namespace ovra {

enum class ProgramText {
    // One line for "ovra --help".
    commandLineDescription,
    // "ovra: " + one of these (%1: what was given), then the hint, for a
    // wrong command line.
    unknownOption,
    unknownArgument,
    commandLineHelpHint,
    // The About window (its title is the About command's, in AppText).
    // %1: the version, %2: the build number.
    aboutVersion,
    aboutLicence,
    aboutDataTitle,
    // One line per source of data, with its licence.
    aboutDataCommons,
    aboutDataNaturalEarth,
    aboutDataOpenStreetMap,
    aboutLibrariesTitle,
    // A library and its licence: %1 the library, %2 the licence.
    aboutLibrary,
    // Shown instead of the usage-sharing switch when nothing can be sent.
    noUsageData,
};

template <>
std::span<const TextRow<ProgramText>> textRows<ProgramText>();

}  // namespace ovra
