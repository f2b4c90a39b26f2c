#pragma once
// The command launcher's table, filter and selection model.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "ui/model/CommandRegistry.hpp"

namespace ovra {

struct CommandLauncherItem {
    CommandId command;
    std::string title;
    std::string subtitle;
    std::string systemImage;
    std::vector<std::string> keywords;

    bool operator==(const CommandLauncherItem&) const = default;
};

namespace CommandLauncherCatalog {
// The entries of the registry's launcher list, in its order, that `listed`
// keeps (every one without it).
std::vector<CommandLauncherItem> items(AppLanguage language, const std::function<bool(CommandId)>& listed = {});
}  // namespace CommandLauncherCatalog

struct CommandLauncherState {
    std::string query;
    std::optional<CommandId> selection;

    // Case- and accent-folded, trimmed; the same in every locale.
    static std::string normalized(std::string_view text);

    std::vector<CommandLauncherItem> filteredItems(const std::vector<CommandLauncherItem>& items) const;
    std::optional<CommandId> selectedCommand(const std::vector<CommandLauncherItem>& items) const;
    CommandLauncherState movingSelection(int step, const std::vector<CommandLauncherItem>& items) const;
    CommandLauncherState selecting(CommandId command, const std::vector<CommandLauncherItem>& items) const;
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
    static std::string_view accessibleName(AppLanguage language);
};

}  // namespace ovra
