#include "localization/AppText.hpp"

#include <algorithm>
#include <string_view>

namespace ovra {

const std::array<AppTextEntry, 77>& appTextTable() {
    static const std::array<AppTextEntry, 77> table{{
        {AppText::tabGallery, "Gallery", "ギャラリー"},
        {AppText::tabArtHistory, "Art History", "美術史"},
        {AppText::tabSaved, "Saved", "保存"},
        {AppText::tabSavedMenu, "Saved", "保存した作品"},
        {AppText::tabGalleryHelp, "Click again to clear the search and filters and start over",
         "もう一度クリックすると、検索と絞り込みを解除して最初に戻ります"},
        {AppText::placeholderSaved, "Saved Artworks", "保存した作品"},
        {AppText::placeholderTimeline, "Artist Timeline", "画家の年表"},
        {AppText::placeholderGraph, "Artist Graph", "画家の相関図"},
        {AppText::placeholderDescription, "This screen is not available yet.", "この画面はまだ用意されていません。"},
        {AppText::appearance, "Appearance", "外観"},
        {AppText::settings, "Settings", "設定"},
        {AppText::menuSettings, "Settings…", "設定…"},
        {AppText::menuEdit, "&Edit", "編集"},
        {AppText::menuView, "&View", "表示"},
        {AppText::launcherNavigate, "Navigate", "移動"},
        {AppText::launcherShowGallery, "Show Gallery", "ギャラリーを表示"},
        {AppText::launcherShowTimeline, "Show Artist Timeline", "画家の年表を表示"},
        {AppText::launcherShowGraph, "Show Artist Graph", "画家の相関図を表示"},
        {AppText::launcherShowSaved, "Show Saved Artworks", "保存した作品を表示"},
        {AppText::launcherOpenSettings, "Open Settings", "設定を開く"},
        {AppText::launcherApplication, "Application", "アプリケーション"},
        {AppText::launcherSearchPlaceholder, "Search commands", "コマンドを検索"},
        {AppText::launcherNoCommandsTitle, "No commands found", "コマンドが見つかりません"},
        {AppText::launcherNoCommandsDescription, "Try a different search.", "別のキーワードで検索してください。"},
        {AppText::launcherRunHint, "Run", "実行"},
        {AppText::launcherCloseHint, "Close", "閉じる"},
        {AppText::launcherCurrentSelection, "Current selection", "現在の選択"},
        {AppText::launcherAccessibleName, "Command Launcher", "コマンドランチャー"},
        {AppText::launcherCloseMenu, "Close Command Launcher", "コマンドランチャーを閉じる"},
        {AppText::launcherOpenMenu, "Open Command Launcher…", "コマンドランチャーを開く…"},
        {AppText::launcherWallpaperPanelWord, "desktop", "壁紙"},
        {AppText::keywordsGallery, "gallery|browse|explore", "ギャラリー|作品|閲覧"},
        {AppText::keywordsTimeline, "timeline|history|art history|artists", "年表|美術史|画家|つながり"},
        {AppText::keywordsGraph, "graph|network|map|relationships|connections|artists|art history",
         "相関図|美術史|関係|画家|つながり|グラフ"},
        {AppText::keywordsSaved, "saved|likes|favorites", "保存|お気に入り"},
        {AppText::keywordsSettings, "settings|preferences", "設定"},
        {AppText::keywordsAppearance, "appearance|theme", "外観|テーマ"},
        {AppText::keywordsWallpaperPanel, "wallpaper|panel|tray|next", "パネル"},
        {AppText::galleryExplore, "Explore artworks", "作品を探索"},
        {AppText::gallerySearchResults, "Search results", "検索結果"},
        {AppText::galleryFiltered, "Filtered", "絞り込み結果"},
        {AppText::galleryTryOther, "Try a different movement, theme, or artist.",
         "別の流派・テーマ・画家で試してください。"},
        {AppText::galleryNoMatchingArtworks, "No matching artworks", "該当する作品がありません"},
        {AppText::gallerySearchPlaceholder, "Search title or artist", "タイトル・画家名で検索"},
        {AppText::gallerySearch, "Search", "検索"},
        {AppText::galleryClearSearch, "Clear search", "検索をクリア"},
        {AppText::galleryClearAll, "Clear all", "すべてクリア"},
        {AppText::savedEmptyTitle, "No saved artworks yet", "保存した作品はまだありません"},
        {AppText::savedEmptyDescription, "Click the heart on any piece to save it here.",
         "作品のハートをクリックすると、保存した作品がここに表示されます。"},
        {AppText::facetTheme, "Theme", "テーマ"},
        {AppText::facetAttributes, "Attributes", "アトリビュート"},
        {AppText::facetMovement, "Movement", "流派"},
        {AppText::facetColor, "Color", "色"},
        {AppText::facetArtist, "Artist", "画家"},
        {AppText::categoryObjects, "Objects", "持ちもの"},
        {AppText::categoryCreatures, "Creatures", "生きもの"},
        {AppText::categoryNature, "Nature & Plants", "自然と植物"},
        {AppText::filterFitsScreen, "Fits your screen", "最適サイズ"},
        {AppText::filterWithGuide, "With guide", "ガイドあり"},
        {AppText::filterWithGuideHelp, "Show artworks with a guide", "ガイド付きの作品だけを表示"},
        {AppText::artistSearchPlaceholder, "Search artists", "画家を検索"},
        {AppText::suggestionTitle, "Title", "作品"},
        {AppText::suggestionMuseum, "Museum", "美術館"},
        {AppText::suggestionsNone, "No matches", "候補が見つかりません"},
        {AppText::backFurtherHint, "Right-click to go back further", "右クリックで、さらに前の作品にも戻れます"},
        {AppText::seeTimeline, "See timeline", "年表を見る"},
        {AppText::seeGraph, "See graph", "相関図を見る"},
        {AppText::sourceLabel, "Source", "出典"},
        {AppText::detailExploreDetails, "Explore details", "作品の細部を覗く"},
        {AppText::detailShowOnMap, "Show on Map", "地図で見る"},
        {AppText::detailWorkContextTitle, "Background of this work", "作品の背景"},
        {AppText::artHistoryViewTimeline, "Timeline", "年表"},
        {AppText::artHistoryViewGraph, "Graph", "相関図"},
        {AppText::artHistoryViewLabel, "View", "表示"},
        {AppText::titleOpeningMark, "", "《"},
        {AppText::titleClosingMark, "", "》"},
        {AppText::listSeparator, ", ", "、"},
    }};
    return table;
}

const AppTextEntry& appTextEntry(AppText id) { return appTextTable()[static_cast<std::size_t>(id)]; }

const char* appText(AppText id, AppLanguage language) { return appText(id, language == AppLanguage::japanese); }

const char* appText(AppText id, bool japanese) {
    const AppTextEntry& entry = appTextEntry(id);
    return japanese ? entry.japanese : entry.english;
}

std::vector<std::string> appTextKeywords(AppText id) {
    std::vector<std::string> words;
    for (const std::string_view list :
         {std::string_view(appTextEntry(id).english), std::string_view(appTextEntry(id).japanese)}) {
        std::size_t start = 0;
        while (start < list.size()) {
            const std::size_t end = std::min(list.find('|', start), list.size());
            words.emplace_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    return words;
}

}  // namespace ovra
