#include "localization/TimelineText.hpp"

namespace ovra {

namespace {

constexpr auto timelineTextRows = std::to_array<TextRow<TimelineText>>({
    {TimelineText::event, {"Event", "出来事"}},
    {TimelineText::eventArtwork, {"Artwork", "作品"}},
    {TimelineText::eventLife, {"Life", "人生"}},
    {TimelineText::eventPlace, {"Place", "場所"}},
    {TimelineText::zoomLabel, {"Timeline zoom", "時間軸の拡大率"}},
    {TimelineText::zoomIn, {"Zoom in on timeline", "時間軸を拡大"}},
    {TimelineText::zoomOut, {"Zoom out of timeline", "時間軸を縮小"}},
    {TimelineText::keyMoments, {"Key moments", "主な出来事"}},
    {TimelineText::connection, {"Connection", "出会い・共演"}},
    {TimelineText::historicalSources, {"Historical sources for this period", "歴史資料で見る時代背景"}},
    {TimelineText::whatChanged, {"What changed", "変化"}},
    {TimelineText::howToLook, {"How to look", "作品の見方"}},
    {TimelineText::turningPoints, {"Turning points", "この時代の転換点"}},
    {TimelineText::readSourceEssay, {"Read the source essay", "出典の解説を読む"}},
    {TimelineText::loadFailed,
     {"The art-history timeline couldn't be loaded.", "美術史の年表を読み込めませんでした。"}},
    {TimelineText::history, {"History", "歴史解説"}},
    {TimelineText::yearsInView, {"Years in view", "表示中の年代"}},
    {TimelineText::exploreEra, {"Explore this era", "時代を読む"}},
    {TimelineText::timelinePosition, {"Timeline position", "時間軸の位置"}},
});
static_assert(textRowsInOrder(timelineTextRows, TimelineText::timelinePosition));

}  // namespace

template <>
std::span<const TextRow<TimelineText>> textRows<TimelineText>() {
    return timelineTextRows;
}

}  // namespace ovra
