#include "mainwindow/model/CommandLauncher.hpp"

#include "ui/model/CommandRegistry.hpp"
#include "support/Text.hpp"
#include "localization/AppText.hpp"

namespace ovra {

std::vector<CommandLauncherItem> CommandLauncherCatalog::items(AppLanguage language,
                                                               const std::function<bool(CommandId)>& listed) {
    std::vector<CommandLauncherItem> out;
    out.reserve(CommandRegistry::placements(CommandPlace::launcher).size());
    for (const CommandPlacement& entry : CommandRegistry::placements(CommandPlace::launcher)) {
        if (listed && !listed(entry.id)) continue;
        const CommandDefinition& command = CommandRegistry::definition(entry.id);
        const CommandLauncherEntry& launcher = *command.launcher;
        std::vector<std::string> keywords = textKeywords(launcher.keywords);
        if (launcher.ownLanguageWord) keywords.emplace_back(localized(*launcher.ownLanguageWord, language));
        out.push_back({command.id, localized(launcher.title.value_or(command.title), language),
                       localized(launcher.subtitle, language), std::string(command.icon), std::move(keywords)});
    }
    return out;
}

std::string CommandLauncherState::normalized(std::string_view text) {
    return text::trimWhitespace(text::searchFold(text));
}

std::vector<CommandLauncherItem> CommandLauncherState::filteredItems(
    const std::vector<CommandLauncherItem>& items) const {
    const std::string needle = normalized(query);
    if (needle.empty()) return items;
    std::vector<CommandLauncherItem> out;
    for (const auto& item : items) {
        // Fields are joined by a line break, so a query never runs across two.
        std::string haystack = item.title + "\n" + item.subtitle;
        for (const auto& keyword : item.keywords) haystack += "\n" + keyword;
        if (normalized(haystack).find(needle) != std::string::npos) out.push_back(item);
    }
    return out;
}

namespace {

std::optional<CommandId> selectedIn(const std::optional<CommandId>& selection,
                                    const std::vector<CommandLauncherItem>& filtered) {
    if (selection) {
        for (const auto& item : filtered) {
            if (item.command == *selection) return selection;
        }
    }
    if (filtered.empty()) return std::nullopt;
    return filtered.front().command;
}

}  // namespace

std::optional<CommandId> CommandLauncherState::selectedCommand(const std::vector<CommandLauncherItem>& items) const {
    return selectedIn(selection, filteredItems(items));
}

CommandLauncherState CommandLauncherState::movingSelection(int step,
                                                           const std::vector<CommandLauncherItem>& items) const {
    const auto filtered = filteredItems(items);
    if (step == 0 || filtered.empty()) return *this;
    const auto current = selectedIn(selection, filtered);
    long long index = 0;
    for (std::size_t i = 0; i < filtered.size(); ++i) {
        if (current && filtered[i].command == *current) index = static_cast<long long>(i);
    }
    const auto count = static_cast<long long>(filtered.size());
    const long long next = ((index + step) % count + count) % count;
    return {query, filtered[static_cast<std::size_t>(next)].command};
}

CommandLauncherState CommandLauncherState::selecting(CommandId command,
                                                     const std::vector<CommandLauncherItem>& items) const {
    for (const auto& item : filteredItems(items)) {
        if (item.command == command) return {query, command};
    }
    return *this;
}

CommandLauncherState CommandLauncherState::withQuery(std::string newQuery,
                                                     const std::vector<CommandLauncherItem>& items) const {
    CommandLauncherState next{std::move(newQuery), selection};
    next.selection = next.selectedCommand(items);
    return next;
}

std::string_view CommandLauncherTexts::searchPlaceholder(AppLanguage l) {
    return localized(AppText::launcherSearchPlaceholder, l);
}
std::string_view CommandLauncherTexts::noCommandsTitle(AppLanguage l) {
    return localized(AppText::launcherNoCommandsTitle, l);
}
std::string_view CommandLauncherTexts::noCommandsDescription(AppLanguage l) {
    return localized(AppText::launcherNoCommandsDescription, l);
}
std::string_view CommandLauncherTexts::navigateHint(AppLanguage l) { return localized(AppText::launcherNavigate, l); }
std::string_view CommandLauncherTexts::runHint(AppLanguage l) { return localized(AppText::launcherRunHint, l); }
std::string_view CommandLauncherTexts::closeHint(AppLanguage l) { return localized(AppText::close, l); }
std::string_view CommandLauncherTexts::accessibleName(AppLanguage l) {
    return localized(AppText::launcherAccessibleName, l);
}

}  // namespace ovra
