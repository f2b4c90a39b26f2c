/*
 * Holds the English and Japanese wording behind the UiText ids and hands it to the generic lookups
 * as a span. localized(UiText::panelMore, true) goes through bilingual(), which calls
 * textRows<UiText>(), takes element 3 and returns its Japanese pointer. No text is copied on the
 * way, so the pointers stay valid for the whole run, and there is no order of calls to keep.
 */
#include "localization/UiText.hpp"

namespace ovra {

namespace {

// Rows move only together with their ids in UiText.hpp. Long texts are split into adjacent
// literals, which the compiler joins with nothing between them: the English usage note keeps the
// space after "is" inside the quotes, while the Japanese one breaks inside a word and needs none.
// The id, not the wording, identifies a row: panelLess and dismissMessage share 閉じる but differ in
// English. supportPostText has a blank line in English only, so its line count depends on the
// language.
constexpr auto uiTextRows = std::to_array<TextRow<UiText>>({
    {UiText::panelSave, {"Save", "保存する"}},
    {UiText::panelRemoveFromSaved, {"Remove from Saved", "保存を解除"}},
    {UiText::panelOpenGallery, {"Open Gallery Window", "ギャラリーウィンドウを開く"}},
    {UiText::panelMore, {"more", "続きを読む"}},
    {UiText::panelLess, {"less", "閉じる"}},
    {UiText::panelEmptyTitle, {"No wallpaper set yet", "壁紙はまだ設定されていません"}},
    {UiText::panelEmptyDescription,
     {"Open the gallery to pick your first piece.", "ギャラリーを開いて最初の一枚を選びましょう。"}},
    {UiText::panelUnknownYear, {"Year unknown", "制作年不明"}},
    {UiText::tabGeneral, {"General", "一般"}},
    {UiText::tabStorage, {"Storage", "ストレージ"}},
    {UiText::tabUpdates, {"Updates", "アップデート"}},
    {UiText::tabSupport, {"Support", "サポート"}},
    {UiText::generalLanguage, {"Language", "言語"}},
    {UiText::generalOpacity, {"App Opacity", "アプリの不透明度"}},
    {UiText::generalStartup, {"Startup", "起動"}},
    {UiText::generalLaunchAtLogin, {"Launch at login", "ログイン時にOvraを起動"}},
    {UiText::generalTray, {"System Tray", "システムトレイ"}},
    {UiText::generalShowTrayIcon, {"Show icon in the system tray", "システムトレイにアイコンを表示"}},
    {UiText::generalNoTrayNote,
     {"This desktop shows no tray icons; open the panel from the main window.",
      "このデスクトップにはトレイアイコンが表示されません。パネルはメインウィンドウから開けます。"}},
    {UiText::generalTrayRestartNote,
     {"Restart Ovra to show the tray icon.", "トレイアイコンを表示するには、Ovraを再起動してください。"}},
    {UiText::generalTextSize, {"Text size", "文字サイズ"}},
    {UiText::generalPanelTextSize, {"Panel Text Size", "パネルの文字サイズ"}},
    {UiText::generalPrivacy, {"Privacy", "プライバシー"}},
    {UiText::generalShareUsage, {"Share anonymous usage data", "匿名の利用状況データを送信"}},
    {UiText::generalShareUsageDescription,
     {"Counts which features are used to help improve Ovra. No account, device identifier, or artwork title is "
      "sent.",
      "どの機能が使われているかを匿名で集計し、Ovraの改善に役立てます。アカウント、端末の識別子、作品名は送信しませ"
      "ん。"}},
    {UiText::generalPrivacyPolicy, {"Privacy Policy", "プライバシーポリシー"}},
    {UiText::wallpaperApplyTo, {"Apply to", "適用先"}},
    {UiText::wallpaperAutoRotate, {"Auto-rotate", "自動切り替え"}},
    {UiText::wallpaperChange, {"Change wallpaper", "壁紙の切り替え"}},
    {UiText::wallpaperDailyDescription,
     {"A new work arrives each morning after 4 a.m.", "毎朝4時を過ぎると、新しい作品に替わります。"}},
    {UiText::wallpaperPickFrom, {"Pick from", "選択元"}},
    {UiText::wallpaperSourceRecommended, {"Recommended for today", "本日のおすすめ"}},
    {UiText::wallpaperSourceMovement, {"A specific movement", "特定の流派"}},
    {UiText::wallpaperSourceEntireCatalog, {"Entire catalog", "カタログ全体"}},
    {UiText::wallpaperShuffle, {"Shuffle gallery daily", "ギャラリーを毎日並べ替える"}},
    {UiText::wallpaperShuffleDescription,
     {"Like a daily rehang: the wall changes every day.", "展示替えのように、作品の並びが日ごとに変わります。"}},
    {UiText::wallpaperContent, {"Content", "表示する作品"}},
    {UiText::wallpaperShowSensitive, {"Show sensitive artworks", "センシティブな作品を表示"}},
    {UiText::wallpaperShowSensitiveDescription,
     {"Includes nudes and graphic violence in the gallery, search, and wallpaper rotation.",
      "裸体や流血を描いた作品を、ギャラリーや検索、壁紙の自動切り替えに含めます。"}},
    {UiText::storageSavedArtworks, {"Your saved artworks", "保存した作品のリスト"}},
    {UiText::storageExport, {"Export…", "書き出す…"}},
    {UiText::storageExported, {"Exported to Downloads", "ダウンロードフォルダに書き出しました"}},
    {UiText::storageExportDescription,
     {"Export a CSV to your Downloads folder.", "CSVをダウンロードフォルダに書き出せます。"}},
    {UiText::storageCachedImages, {"Cached images", "キャッシュされた画像"}},
    {UiText::storageAutoClear, {"Automatically clear cache", "キャッシュを自動的に整理"}},
    {UiText::storageClear, {"Clear…", "削除…"}},
    {UiText::storageClearing, {"Clearing…", "削除中…"}},
    {UiText::storageCacheCleared, {"Cache cleared", "キャッシュを削除しました"}},
    {UiText::supportFeedback, {"Feedback", "フィードバック"}},
    {UiText::supportSendFeedback, {"Send Feedback…", "フィードバックを送る…"}},
    {UiText::supportFeedbackDescription,
     {"Report a bug or request a feature.", "不具合の報告や機能の要望を送れます。"}},
    {UiText::supportSpreadTheWord, {"Spread the Word", "Ovraを広める"}},
    {UiText::supportCopyLink, {"Copy Link", "リンクをコピー"}},
    {UiText::supportLinkCopied, {"Link copied", "リンクをコピーしました"}},
    {UiText::supportPostOnX, {"Post on X", "Xでポスト"}},
    {UiText::supportShareDescription,
     {"Enjoying Ovra? Share it with someone.", "Ovraを気に入ったら、ぜひ共有してください。"}},
    {UiText::supportPostText,
     {"A masterpiece on your desktop.\n\nOvra turns public-domain masterpieces into desktop wallpapers.",
      "あなたのデスクトップに、小さな美術館を。"}},
    {UiText::updatesVersion, {"Version", "バージョン"}},
    {UiText::updatesCheckNow, {"Check Now…", "今すぐ確認…"}},
    {UiText::updatesAutoCheck, {"Automatically check for updates", "アップデートを自動的に確認"}},
    {UiText::updatesAutoDownload,
     {"Automatically download and install updates", "アップデートを自動的にダウンロードしてインストール"}},
    {UiText::dismissMessage, {"Dismiss", "閉じる"}},
});
// Compares each id with its index, then the row count with dismissMessage + 1, which is 61 + 1 =
// 62. An id appended after dismissMessage has to be named here instead: otherwise the table passes
// without its row, and a lookup of the new id reads past the end. The wording isn't examined, so a
// row with its Japanese text left out would compile and hold a null pointer.
static_assert(textRowsInOrder(uiTextRows, UiText::dismissMessage));

}  // namespace

// TextTable.hpp only declares the general template, so without this specialisation a lookup of a
// UiText id would not link.
template <>
std::span<const TextRow<UiText>> textRows<UiText>() {
    // The array converts to a pointer and a length of 62, still valid after the return because the
    // table has static storage.
    return uiTextRows;
}

}  // namespace ovra
