#include "mainwindow/model/CommandLauncher.hpp"

#include "support/Text.hpp"

namespace ovra {

namespace {

std::string nameOf(const CommandLauncherAppearanceTexts& appearance, AppearancePreference preference) {
    const auto found = appearance.names.find(preference);
    return found == appearance.names.end() ? std::string() : found->second;
}

CommandLauncherItem appearanceItem(CommandLauncherAction action, AppearancePreference preference,
                                   std::string_view raw, std::string_view symbol, bool ja,
                                   const CommandLauncherAppearanceTexts& appearance) {
    const std::string name = nameOf(appearance, preference);
    const std::string title = appearance.useAppearanceTitle ? appearance.useAppearanceTitle(name) : name;
    return {action, title, ja ? "外観" : "Appearance", std::string(symbol),
            {"appearance", "theme", "外観", "テーマ", std::string(raw), name}};
}

}  // namespace

std::vector<CommandLauncherItem> CommandLauncherCatalog::items(AppLanguage language,
                                                               const CommandLauncherAppearanceTexts& appearance) {
    const bool ja = language == AppLanguage::japanese;
    const std::string navigate = ja ? "移動" : "Navigate";
    std::vector<CommandLauncherItem> out;
    out.reserve(8);
    out.push_back({CommandLauncherAction::showGallery, ja ? "ギャラリーを表示" : "Show Gallery", navigate,
                   "photo.on.rectangle.angled", {"gallery", "browse", "explore", "ギャラリー", "作品", "閲覧"}});
    out.push_back({CommandLauncherAction::showTimeline, ja ? "画家の年表を表示" : "Show Artist Timeline", navigate,
                   "calendar.day.timeline.left",
                   {"timeline", "history", "art history", "artists", "年表", "美術史", "画家", "つながり"}});
    out.push_back({CommandLauncherAction::showGraph, ja ? "画家の相関図を表示" : "Show Artist Graph", navigate,
                   "point.3.connected.trianglepath.dotted",
                   {"graph", "network", "map", "relationships", "connections", "artists", "art history", "相関図",
                    "美術史", "関係", "画家", "つながり", "グラフ"}});
    out.push_back({CommandLauncherAction::showSaved, ja ? "保存した作品を表示" : "Show Saved Artworks", navigate, "heart",
                   {"saved", "likes", "favorites", "保存", "お気に入り"}});
    out.push_back({CommandLauncherAction::openSettings, ja ? "設定を開く" : "Open Settings",
                   ja ? "アプリケーション" : "Application", "gearshape", {"settings", "preferences", "設定"}});
    out.push_back(appearanceItem(CommandLauncherAction::useSystemAppearance, AppearancePreference::system, "system",
                                 "circle.lefthalf.filled", ja, appearance));
    out.push_back(appearanceItem(CommandLauncherAction::useLightAppearance, AppearancePreference::light, "light",
                                 "sun.max", ja, appearance));
    out.push_back(appearanceItem(CommandLauncherAction::useDarkAppearance, AppearancePreference::dark, "dark", "moon",
                                 ja, appearance));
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

std::vector<CommandLauncherItem> CommandLauncherState::filteredItems(const std::vector<CommandLauncherItem>& items) const {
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

std::optional<CommandLauncherAction> CommandLauncherState::selectedAction(const std::vector<CommandLauncherItem>& items) const {
    return selectedIn(selection, filteredItems(items));
}

CommandLauncherState CommandLauncherState::movingSelection(int step, const std::vector<CommandLauncherItem>& items) const {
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

CommandLauncherState CommandLauncherState::selecting(CommandLauncherAction action, const std::vector<CommandLauncherItem>& items) const {
    for (const auto& item : filteredItems(items)) {
        if (item.action == action) return {query, action};
    }
    return *this;
}

CommandLauncherState CommandLauncherState::withQuery(std::string newQuery, const std::vector<CommandLauncherItem>& items) const {
    CommandLauncherState next{std::move(newQuery), selection};
    next.selection = next.selectedAction(items);
    return next;
}

std::string_view CommandLauncherTexts::searchPlaceholder(AppLanguage l) {
    return l == AppLanguage::japanese ? "コマンドを検索" : "Search commands";
}
std::string_view CommandLauncherTexts::noCommandsTitle(AppLanguage l) {
    return l == AppLanguage::japanese ? "コマンドが見つかりません" : "No commands found";
}
std::string_view CommandLauncherTexts::noCommandsDescription(AppLanguage l) {
    return l == AppLanguage::japanese ? "別のキーワードで検索してください。" : "Try a different search.";
}
std::string_view CommandLauncherTexts::navigateHint(AppLanguage l) {
    return l == AppLanguage::japanese ? "移動" : "Navigate";
}
std::string_view CommandLauncherTexts::runHint(AppLanguage l) { return l == AppLanguage::japanese ? "実行" : "Run"; }
std::string_view CommandLauncherTexts::closeHint(AppLanguage l) {
    return l == AppLanguage::japanese ? "閉じる" : "Close";
}
std::string_view CommandLauncherTexts::currentSelection(AppLanguage l) {
    return l == AppLanguage::japanese ? "現在の選択" : "Current selection";
}
std::string_view CommandLauncherTexts::accessibleName(AppLanguage l) {
    return l == AppLanguage::japanese ? "コマンドランチャー" : "Command Launcher";
}
std::string_view CommandLauncherTexts::menuTitle(bool presented, AppLanguage l) {
    if (presented) return l == AppLanguage::japanese ? "コマンドランチャーを閉じる" : "Close Command Launcher";
    return l == AppLanguage::japanese ? "コマンドランチャーを開く…" : "Open Command Launcher…";
}

}  // namespace ovra
