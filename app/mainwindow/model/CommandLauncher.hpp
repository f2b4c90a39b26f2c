#pragma once
// The command launcher's table, filter and selection model.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "services/preferences/AppPreferences.hpp"
#include "support/Enum.hpp"

namespace ovra {

// Declaration order differs from the table order of the launcher's list.
enum class CommandLauncherAction {
    showGallery,
    showSaved,
    showTimeline,
    showGraph,
    openSettings,
    useSystemAppearance,
    useLightAppearance,
    useDarkAppearance,
    showWallpaperPanel,
};

template <>
struct EnumTraits<CommandLauncherAction> {
    static constexpr std::array<std::pair<CommandLauncherAction, std::string_view>, 9> cases{{
        {CommandLauncherAction::showGallery, "showGallery"},
        {CommandLauncherAction::showSaved, "showSaved"},
        {CommandLauncherAction::showTimeline, "showTimeline"},
        {CommandLauncherAction::showGraph, "showGraph"},
        {CommandLauncherAction::openSettings, "openSettings"},
        {CommandLauncherAction::useSystemAppearance, "useSystemAppearance"},
        {CommandLauncherAction::useLightAppearance, "useLightAppearance"},
        {CommandLauncherAction::useDarkAppearance, "useDarkAppearance"},
        {CommandLauncherAction::showWallpaperPanel, "showWallpaperPanel"},
    }};
};

struct CommandLauncherItem {
    CommandLauncherAction action;
    std::string title;
    std::string subtitle;
    std::string systemImage;
    std::vector<std::string> keywords;

    bool operator==(const CommandLauncherItem&) const = default;
};

// The display names of the appearances and the title pattern of the appearance
// commands, both taken from the string table of the current language.
struct CommandLauncherAppearanceTexts {
    std::map<AppearancePreference, std::string> names;
    std::function<std::string(const std::string& name)> useAppearanceTitle;
};

namespace CommandLauncherCatalog {
// The entries the launcher always lists, in the command registry's launcher
// order. A name missing from the map counts as "".
std::vector<CommandLauncherItem> items(AppLanguage language, const CommandLauncherAppearanceTexts& appearance);
}  // namespace CommandLauncherCatalog

// The action that applies an appearance preference.
CommandLauncherAction appearanceAction(AppearancePreference preference);

struct CommandLauncherState {
    std::string query;
    std::optional<CommandLauncherAction> selection;

    // Case- and accent-folded, trimmed; the same in every locale.
    static std::string normalized(std::string_view text);

    std::vector<CommandLauncherItem> filteredItems(const std::vector<CommandLauncherItem>& items) const;
    std::optional<CommandLauncherAction> selectedAction(const std::vector<CommandLauncherItem>& items) const;
    CommandLauncherState movingSelection(int step, const std::vector<CommandLauncherItem>& items) const;
    CommandLauncherState selecting(CommandLauncherAction action, const std::vector<CommandLauncherItem>& items) const;
    // The state after the search text changed: the highlight stays while visible.
    CommandLauncherState withQuery(std::string newQuery, const std::vector<CommandLauncherItem>& items) const;

    bool operator==(const CommandLauncherState&) const = default;
};

// Texts of the launcher palette itself.
struct CommandLauncherTexts {
    static std::string_view searchPlaceholder(AppLanguage language);
    static std::string_view noCommandsTitle(AppLanguage language);
    static std::string_view noCommandsDescription(AppLanguage language);
    static std::string_view navigateHint(AppLanguage language);
    static std::string_view runHint(AppLanguage language);
    static std::string_view closeHint(AppLanguage language);
    static std::string_view currentSelection(AppLanguage language);
    static std::string_view accessibleName(AppLanguage language);
    // The menu item: "Close Command Launcher" while open, else "Open Command Launcher…".
    static std::string_view menuTitle(bool presented, AppLanguage language);
};

}  // namespace ovra
