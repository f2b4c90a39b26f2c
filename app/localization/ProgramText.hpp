#pragma once
// Texts about the program itself rather than a screen: its command-line
// description and what the privacy setting says in a build that sends no
// usage data.

#include "localization/TextTable.hpp"

namespace ovra {

enum class ProgramText {
    // One line for "ovra --help".
    commandLineDescription,
    // Shown instead of the usage-sharing switch when nothing can be sent.
    noUsageData,
};

template <>
std::span<const TextRow<ProgramText>> textRows<ProgramText>();

}  // namespace ovra
