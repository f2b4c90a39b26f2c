#include "localization/AppText.hpp"

namespace ovra {

namespace {

constexpr auto appTextRows = std::to_array<TextRow<AppText>>({
    {AppText::tabGallery, {"Gallery", "ギャラリー"}},
    {AppText::tabArtHistory, {"Art History", "美術史"}},
    {AppText::tabSaved, {"Saved", "保存"}},
    {AppText::tabSavedMenu, {"Saved", "保存した作品"}},
    {AppText::tabGalleryHelp,
     {"Click again to clear the search and filters and start over",
      "もう一度クリックすると、検索と絞り込みを解除して最初に戻ります"}},
    {AppText::appearance, {"Appearance", "外観"}},
    {AppText::settings, {"Settings", "設定"}},
    {AppText::menuSettings, {"Settings…", "設定…"}},
    {AppText::menuApp, {"&Ovra", "Ovra(&O)"}},
    {AppText::menuEdit, {"&Edit", "編集(&E)"}},
    {AppText::menuView, {"&View", "表示(&V)"}},
    {AppText::commandFocusSearch, {"Focus Search Field", "検索欄に移動"}},
    {AppText::commandFind, {"Find", "検索"}},
    {AppText::commandShowWallpaperPanel, {"Show Wallpaper Panel", "壁紙パネルを表示"}},
    {AppText::commandNextArtwork, {"Next Artwork", "次の作品に替える"}},
    {AppText::commandOpenOvra, {"Open Ovra", "Ovraを開く"}},
    {AppText::commandQuit, {"Quit Ovra", "Ovraを終了"}},
    {AppText::aboutOvra, {"About Ovra", "Ovraについて"}},
    {AppText::commandCloseWindow, {"Close Window", "ウィンドウを閉じる"}},
    {AppText::commandEnterFullScreen, {"Enter Full Screen", "フルスクリーンにする"}},
    {AppText::commandExitFullScreen, {"Exit Full Screen", "フルスクリーンを終了"}},
    {AppText::commandToggleFullScreen, {"Toggle Full Screen", "フルスクリーンの切り替え"}},
    {AppText::commandUseSystemAppearance, {"Use System Appearance", "外観を「システム」に変更"}},
    {AppText::commandUseLightAppearance, {"Use Light Appearance", "外観を「ライト」に変更"}},
    {AppText::commandUseDarkAppearance, {"Use Dark Appearance", "外観を「ダーク」に変更"}},
    {AppText::keywordsSystemAppearance, {"appearance|theme|system", "外観|テーマ"}},
    {AppText::keywordsLightAppearance, {"appearance|theme|light", "外観|テーマ"}},
    {AppText::keywordsDarkAppearance, {"appearance|theme|dark", "外観|テーマ"}},
    {AppText::wallpaper, {"Wallpaper", "壁紙"}},
    {AppText::launcherNavigate, {"Navigate", "移動"}},
    {AppText::launcherShowGallery, {"Show Gallery", "ギャラリーを表示"}},
    {AppText::launcherShowTimeline, {"Show Artist Timeline", "画家の年表を表示"}},
    {AppText::launcherShowGraph, {"Show Artist Graph", "画家の相関図を表示"}},
    {AppText::launcherShowSaved, {"Show Saved Artworks", "保存した作品を表示"}},
    {AppText::launcherOpenSettings, {"Open Settings", "設定を開く"}},
    {AppText::launcherApplication, {"Application", "アプリケーション"}},
    {AppText::launcherWindow, {"Window", "ウィンドウ"}},
    {AppText::launcherSearchPlaceholder, {"Search commands", "コマンドを検索"}},
    {AppText::launcherNoCommandsTitle, {"No commands found", "コマンドが見つかりません"}},
    {AppText::launcherNoCommandsDescription, {"Try a different search.", "別のキーワードで検索してください。"}},
    {AppText::launcherRunHint, {"Run", "実行"}},
    {AppText::launcherAccessibleName, {"Command Launcher", "コマンドランチャー"}},
    {AppText::launcherCloseMenu, {"Close Command Launcher", "コマンドランチャーを閉じる"}},
    {AppText::launcherOpenMenu, {"Open Command Launcher…", "コマンドランチャーを開く…"}},
    {AppText::launcherWallpaperPanelWord, {"desktop", "壁紙"}},
    {AppText::keywordsGallery, {"gallery|browse|explore", "ギャラリー|作品|閲覧"}},
    {AppText::keywordsTimeline, {"timeline|history|art history|artists", "年表|美術史|画家|つながり"}},
    {AppText::keywordsGraph,
     {"graph|network|map|relationships|connections|artists|art history", "相関図|美術史|関係|画家|つながり|グラフ"}},
    {AppText::keywordsSaved, {"saved|likes|favorites", "保存|お気に入り"}},
    {AppText::keywordsSettings, {"settings|preferences", "設定"}},
    {AppText::keywordsWallpaperPanel, {"wallpaper|panel|tray|next", "パネル"}},
    {AppText::keywordsCloseWindow, {"close|window|hide", "閉じる|ウィンドウ"}},
    {AppText::keywordsFullScreen, {"full screen|fullscreen|window", "全画面|フルスクリーン|ウィンドウ"}},
    {AppText::galleryExplore, {"Explore artworks", "作品を探索"}},
    {AppText::gallerySearchResults, {"Search results", "検索結果"}},
    {AppText::galleryFiltered, {"Filtered", "絞り込み結果"}},
    {AppText::galleryTryOther,
     {"Try a different movement, theme, or artist.", "別の流派・テーマ・画家で試してください。"}},
    {AppText::galleryNoMatchingArtworks, {"No matching artworks", "該当する作品がありません"}},
    {AppText::gallerySearchPlaceholder, {"Search title or artist", "タイトル・画家名で検索"}},
    {AppText::gallerySearch, {"Search", "検索"}},
    {AppText::galleryClearSearch, {"Clear search", "検索をクリア"}},
    {AppText::galleryClearAll, {"Clear all", "すべてクリア"}},
    {AppText::savedEmptyTitle, {"No saved artworks yet", "保存した作品はまだありません"}},
    {AppText::savedEmptyDescription,
     {"Click the heart on any piece to save it here.",
      "作品のハートをクリックすると、保存した作品がここに表示されます。"}},
    {AppText::facetTheme, {"Theme", "テーマ"}},
    {AppText::facetAttributes, {"Attributes", "アトリビュート"}},
    {AppText::facetMovement, {"Movement", "流派"}},
    {AppText::facetColor, {"Color", "色"}},
    {AppText::facetArtist, {"Artist", "画家"}},
    {AppText::categoryObjects, {"Objects", "持ちもの"}},
    {AppText::categoryCreatures, {"Creatures", "生きもの"}},
    {AppText::categoryNature, {"Nature & Plants", "自然と植物"}},
    {AppText::filterFitsScreen, {"Fits your screen", "最適サイズ"}},
    {AppText::filterWithGuide, {"With guide", "ガイドあり"}},
    {AppText::filterWithGuideHelp, {"Show artworks with a guide", "ガイド付きの作品だけを表示"}},
    {AppText::artistSearchPlaceholder, {"Search artists", "画家を検索"}},
    {AppText::suggestionTitle, {"Title", "作品"}},
    {AppText::suggestionMuseum, {"Museum", "美術館"}},
    {AppText::suggestionsNone, {"No matches", "候補が見つかりません"}},
    {AppText::backFurtherHint, {"Right-click to go back further", "右クリックで、さらに前の作品にも戻れます"}},
    {AppText::seeTimeline, {"See timeline", "年表を見る"}},
    {AppText::seeGraph, {"See graph", "相関図を見る"}},
    {AppText::sourceLabel, {"Source", "出典"}},
    {AppText::close, {"Close", "閉じる"}},
    {AppText::clearFilters, {"Clear filters", "フィルターを解除"}},
    {AppText::allMovements, {"All movements", "すべての流派"}},
    {AppText::hideDetails, {"Hide details", "詳細を隠す"}},
    {AppText::viewArtwork, {"View artwork", "作品を見る"}},
    {AppText::artistConnections, {"Artist connections", "画家とのつながり"}},
    {AppText::openSource, {"Open source", "出典を開く"}},
    {AppText::detailExploreDetails, {"Explore details", "作品の細部を覗く"}},
    {AppText::detailShowOnMap, {"Show on Map", "地図で見る"}},
    {AppText::detailWorkContextTitle, {"Background of this work", "作品の背景"}},
    {AppText::artHistoryViewTimeline, {"Timeline", "年表"}},
    {AppText::artHistoryViewGraph, {"Graph", "相関図"}},
    {AppText::artHistoryViewLabel, {"View", "表示"}},
    {AppText::titleOpeningMark, {"", "《"}},
    {AppText::titleClosingMark, {"", "》"}},
    {AppText::listSeparator, {", ", "、"}},
});
static_assert(textRowsInOrder(appTextRows, AppText::listSeparator));

}  // namespace

template <>
std::span<const TextRow<AppText>> textRows<AppText>() {
    return appTextRows;
}

std::string artistArtworkCount(std::int64_t count, AppLanguage language) {
    return language == AppLanguage::japanese ? "Ovraに" + std::to_string(count) + "作品"
                                             : std::to_string(count) + " in Ovra";
}

std::string showArtistArtworks(const std::string& artist, AppLanguage language) {
    return language == AppLanguage::japanese ? artist + "の作品をギャラリーで表示"
                                             : "Show artworks by " + artist + " in Gallery";
}

}  // namespace ovra
