#include "mainwindow/model/CommandLauncher.hpp"

#include "mainwindow/model/CommandRegistry.hpp"
#include "support/Text.hpp"
#include "localization/AppText.hpp"

namespace ovra {

namespace {

std::string nameOf(const CommandLauncherAppearanceTexts& appearance, AppearancePreference preference) {
    const auto found = appearance.names.find(preference);
    return found == appearance.names.end() ? std::string() : found->second;
}

CommandLauncherItem appearanceItem(CommandLauncherAction action, AppearancePreference preference, std::string_view raw,
                                   std::string_view symbol, bool ja, const CommandLauncherAppearanceTexts& appearance) {
    const std::string name = nameOf(appearance, preference);
    const std::string title = appearance.useAppearanceTitle ? appearance.useAppearanceTitle(name) : name;
    std::vector<std::string> keywords = appTextKeywords(AppText::keywordsAppearance);
    keywords.emplace_back(raw);
    keywords.push_back(name);
    return {action, title, appText(AppText::appearance, ja), std::string(symbol), std::move(keywords)};
}

}  // namespace

std::vector<CommandLauncherItem> CommandLauncherCatalog::items(AppLanguage language,
                                                               const CommandLauncherAppearanceTexts& appearance) {
    const bool ja = language == AppLanguage::japanese;
    const std::string navigate = appText(AppText::launcherNavigate, ja);
    const auto show = [&](CommandLauncherAction action, AppText title, std::string_view symbol, AppText keywords) {
        return CommandLauncherItem{action, appText(title, ja), navigate, std::string(symbol),
                                   appTextKeywords(keywords)};
    };
    std::vector<CommandLauncherItem> out;
    out.reserve(CommandRegistry::placements(CommandPlace::launcher).size());
    // In the registry's launcher order; the wallpaper panel's entry is the
    // window's to add, while it offers the panel.
    for (const CommandPlacement& entry : CommandRegistry::placements(CommandPlace::launcher)) {
        const auto action = CommandRegistry::definition(entry.id).launcherAction;
        if (!action) continue;
        switch (*action) {
        case CommandLauncherAction::showGallery:
            out.push_back(
                show(*action, AppText::launcherShowGallery, "photo.on.rectangle.angled", AppText::keywordsGallery));
            break;
        case CommandLauncherAction::showTimeline:
            out.push_back(
                show(*action, AppText::launcherShowTimeline, "calendar.day.timeline.left", AppText::keywordsTimeline));
            break;
        case CommandLauncherAction::showGraph:
            out.push_back(show(*action, AppText::launcherShowGraph, "point.3.connected.trianglepath.dotted",
                               AppText::keywordsGraph));
            break;
        case CommandLauncherAction::showSaved:
            out.push_back(show(*action, AppText::launcherShowSaved, "heart", AppText::keywordsSaved));
            break;
        case CommandLauncherAction::openSettings:
            out.push_back({*action, appText(AppText::launcherOpenSettings, ja),
                           appText(AppText::launcherApplication, ja), "gearshape",
                           appTextKeywords(AppText::keywordsSettings)});
            break;
        case CommandLauncherAction::useSystemAppearance:
            out.push_back(appearanceItem(*action, AppearancePreference::system, "system", "circle.lefthalf.filled", ja,
                                         appearance));
            break;
        case CommandLauncherAction::useLightAppearance:
            out.push_back(appearanceItem(*action, AppearancePreference::light, "light", "sun.max", ja, appearance));
            break;
        case CommandLauncherAction::useDarkAppearance:
            out.push_back(appearanceItem(*action, AppearancePreference::dark, "dark", "moon", ja, appearance));
            break;
        case CommandLauncherAction::showWallpaperPanel: break;
        }
    }
    return out;
}

CommandLauncherAction appearanceAction(AppearancePreference preference) {
    switch (preference) {
    case AppearancePreference::system: return CommandLauncherAction::useSystemAppearance;
    case AppearancePreference::light: return CommandLauncherAction::useLightAppearance;
    case AppearancePreference::dark: return CommandLauncherAction::useDarkAppearance;
    }
    return CommandLauncherAction::useSystemAppearance;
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

std::optional<CommandLauncherAction> selectedIn(const std::optional<CommandLauncherAction>& selection,
                                                const std::vector<CommandLauncherItem>& filtered) {
    if (selection) {
        for (const auto& item : filtered) {
            if (item.action == *selection) return selection;
        }
    }
    if (filtered.empty()) return std::nullopt;
    return filtered.front().action;
}

}  // namespace

std::optional<CommandLauncherAction> CommandLauncherState::selectedAction(
    const std::vector<CommandLauncherItem>& items) const {
    return selectedIn(selection, filteredItems(items));
}

CommandLauncherState CommandLauncherState::movingSelection(int step,
                                                           const std::vector<CommandLauncherItem>& items) const {
    const auto filtered = filteredItems(items);
    if (step == 0 || filtered.empty()) return *this;
    const auto current = selectedIn(selection, filtered);
    long long index = 0;
    for (std::size_t i = 0; i < filtered.size(); ++i) {
        if (current && filtered[i].action == *current) index = static_cast<long long>(i);
    }
    const auto count = static_cast<long long>(filtered.size());
    const long long next = ((index + step) % count + count) % count;
    return {query, filtered[static_cast<std::size_t>(next)].action};
}

CommandLauncherState CommandLauncherState::selecting(CommandLauncherAction action,
                                                     const std::vector<CommandLauncherItem>& items) const {
    for (const auto& item : filteredItems(items)) {
        if (item.action == action) return {query, action};
    }
    return *this;
}

CommandLauncherState CommandLauncherState::withQuery(std::string newQuery,
                                                     const std::vector<CommandLauncherItem>& items) const {
    CommandLauncherState next{std::move(newQuery), selection};
    next.selection = next.selectedAction(items);
    return next;
}

std::string_view CommandLauncherTexts::searchPlaceholder(AppLanguage l) {
    return appText(AppText::launcherSearchPlaceholder, l);
}
std::string_view CommandLauncherTexts::noCommandsTitle(AppLanguage l) {
    return appText(AppText::launcherNoCommandsTitle, l);
}
std::string_view CommandLauncherTexts::noCommandsDescription(AppLanguage l) {
    return appText(AppText::launcherNoCommandsDescription, l);
}
std::string_view CommandLauncherTexts::navigateHint(AppLanguage l) { return appText(AppText::launcherNavigate, l); }
std::string_view CommandLauncherTexts::runHint(AppLanguage l) { return appText(AppText::launcherRunHint, l); }
std::string_view CommandLauncherTexts::closeHint(AppLanguage l) { return appText(AppText::launcherCloseHint, l); }
std::string_view CommandLauncherTexts::currentSelection(AppLanguage l) {
    return appText(AppText::launcherCurrentSelection, l);
}
std::string_view CommandLauncherTexts::accessibleName(AppLanguage l) {
    return appText(AppText::launcherAccessibleName, l);
}
std::string_view CommandLauncherTexts::menuTitle(bool presented, AppLanguage l) {
    if (presented) return appText(AppText::launcherCloseMenu, l);
    return appText(AppText::launcherOpenMenu, l);
}

}  // namespace ovra
