/*
 * Stores the viewer wording and answers textRows<ViewerText>(), the one call the shared templates
 * make to reach it. The id becomes an index, the index picks a Bilingual, and the language picks
 * one of its two pointers: lookLeft is 8, so Japanese gives 左側を見る. The rows are constants, so
 * several threads can read them at once.
 */
#include "localization/ViewerText.hpp"

namespace ovra {

namespace {

// Even the English texts hold characters outside ASCII, such as ×, · and the curved apostrophe in
// "Couldn’t", so they must be decoded as UTF-8; a Latin-1 reading would garble them. A new row
// belongs at its id's place within its group, not at the end.
constexpr auto viewerTextRows = std::to_array<TextRow<ViewerText>>({
    {ViewerText::zoomIn, {"Zoom in", "拡大"}},
    {ViewerText::zoomOut, {"Zoom out", "縮小"}},
    {ViewerText::openImageSource, {"Open image source", "資料の出典を開く"}},
    {ViewerText::monocularHint,
     {"Drag to move · Pinch or Ctrl-scroll to zoom", "ドラッグで移動 · ピンチ／Ctrl＋スクロールで拡大・縮小"}},
    {ViewerText::resetToTwice, {"Reset to 2×", "2倍に戻す"}},
    {ViewerText::couldntLoadImage, {"Couldn’t load image", "画像を読み込めませんでした"}},
    {ViewerText::artworkThroughMonocular, {"Artwork through monocular", "単眼鏡で見る作品"}},
    {ViewerText::monocularAccessibleHelp,
     {"Swipe up or down to change zoom. Use actions to move around the artwork.",
      "上下スワイプで拡大率を変更できます。アクションから表示位置も移動できます。"}},
    {ViewerText::lookLeft, {"Look left", "左側を見る"}},
    {ViewerText::lookRight, {"Look right", "右側を見る"}},
    {ViewerText::lookUp, {"Look up", "上側を見る"}},
    {ViewerText::lookDown, {"Look down", "下側を見る"}},
    {ViewerText::seeItInWorksSameMovement, {"See it in works — Same movement", "作品で見る — 同じ美術運動"}},
    {ViewerText::seeItInWorksConnected,
     {"See it in works — Connected to this context", "作品で見る — この背景とのつながり"}},
    {ViewerText::thisWork, {"This work", "この作品"}},
    {ViewerText::sources, {"Sources", "出典"}},
    {ViewerText::attributeGuide, {"Attribute guide", "アトリビュート解説"}},
    {ViewerText::guideNotWritten,
     {"No notes have been written for this one yet.", "この項目の解説はまだ書かれていません。"}},
    {ViewerText::whatToLookFor, {"What to look for", "何が見えるか"}},
    {ViewerText::whatItUsuallyMeans, {"What it usually means", "何を意味するか"}},
    {ViewerText::whereItComesFrom, {"Where it comes from", "どこから来たか"}},
    {ViewerText::whoIsKnownByIt, {"Who is known by it", "これで見分けられる人物"}},
    {ViewerText::tryAgain, {"Try again", "再試行"}},
    {ViewerText::descriptionAndSource, {"Description and source", "説明と出典"}},
    {ViewerText::fitWholeImage, {"Fit whole image", "全体を表示"}},
    {ViewerText::inspectorHint,
     {"Pinch or Ctrl-scroll to zoom, drag to move", "ピンチ／Ctrl＋スクロールで拡大、ドラッグで移動"}},
    {ViewerText::backToImage, {"Back to image", "画像に戻る"}},
    {ViewerText::loadingDetailedImage, {"Loading detailed image", "高解像度画像を読み込み中"}},
    {ViewerText::detailedImageLoaded, {"Detailed image loaded", "高解像度画像を表示済み"}},
    {ViewerText::couldntLoadTheDetailedImage,
     {"Couldn’t load the detailed image", "高解像度画像を読み込めませんでした"}},
    {ViewerText::viewLeftArea, {"View left area", "左の部分を見る"}},
    {ViewerText::viewRightArea, {"View right area", "右の部分を見る"}},
    {ViewerText::viewUpperArea, {"View upper area", "上の部分を見る"}},
    {ViewerText::viewLowerArea, {"View lower area", "下の部分を見る"}},
    {ViewerText::enlargeDocument, {"Enlarge document", "資料画像を拡大"}},
    {ViewerText::historicalImageLoaded, {"Historical image loaded", "資料画像を表示済み"}},
    {ViewerText::historicalImageUnavailable, {"Historical image unavailable", "資料画像を表示できません"}},
    {ViewerText::historicalImageLoading, {"Historical image loading", "資料画像を読み込み中"}},
    {ViewerText::coordinates, {"Coordinates", "位置情報"}},
    {ViewerText::mapPicturesNeedNetwork,
     {"Map pictures need a network connection", "地図の画像にはネットワーク接続が必要です"}},
});
// Swapping two rows, say lookUp (10) and lookDown (11), stops the build at index 10.
// mapPicturesNeedNetwork is 39, so the count must be 40, and a new final id takes its place here.
static_assert(textRowsInOrder(viewerTextRows, ViewerText::mapPicturesNeedNetwork));

}  // namespace

template <>
std::span<const TextRow<ViewerText>> textRows<ViewerText>() {
    // Hands out a view, not a copy. bilingual() indexes it without a bounds check, so it relies on
    // the count asserted above.
    return viewerTextRows;
}

}  // namespace ovra
