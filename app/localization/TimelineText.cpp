/*
 * Keeps the timeline's wording in a table of its own and searches it by id, instead of using the
 * indexed lookup of TextTable.hpp. timelineText() walks the rows and copies the text in the chosen
 * language into a string, while timelineTextTable() exposes the same rows for reading as a whole.
 */
#include "localization/TimelineText.hpp"

#include <array>
#include <utility>

namespace ovra {

namespace {
// The length 30 is written here, in timelineTextTable() and in the header, so a new id changes all
// three. Too many rows don't compile; too few leave trailing entries with id 0 (hideDetails) and
// null texts.
constexpr std::array<TimelineTextEntry, 30> table{{
    {TimelineText::hideDetails, "Hide details", "詳細を隠す"},
    {TimelineText::movement, "Movement", "流派"},
    {TimelineText::allMovements, "All movements", "すべての流派"},
    {TimelineText::artist, "Artist", "画家"},
    {TimelineText::searchArtists, "Search artists", "画家を検索"},
    {TimelineText::noMatches, "No matches", "候補が見つかりません"},
    {TimelineText::event, "Event", "出来事"},
    {TimelineText::eventArtwork, "Artwork", "作品"},
    {TimelineText::eventLife, "Life", "人生"},
    {TimelineText::eventPlace, "Place", "場所"},
    {TimelineText::clearFilters, "Clear filters", "フィルターを解除"},
    {TimelineText::zoomLabel, "Timeline zoom", "時間軸の拡大率"},
    {TimelineText::zoomIn, "Zoom in on timeline", "時間軸を拡大"},
    {TimelineText::zoomOut, "Zoom out of timeline", "時間軸を縮小"},
    {TimelineText::viewArtwork, "View artwork", "作品を見る"},
    {TimelineText::keyMoments, "Key moments", "主な出来事"},
    {TimelineText::artistConnections, "Artist connections", "画家とのつながり"},
    {TimelineText::seeGraph, "See graph", "相関図を見る"},
    {TimelineText::connection, "Connection", "出会い・共演"},
    {TimelineText::openSource, "Open source", "出典を開く"},
    {TimelineText::historicalSources, "Historical sources for this period", "歴史資料で見る時代背景"},
    {TimelineText::whatChanged, "What changed", "変化"},
    {TimelineText::howToLook, "How to look", "作品の見方"},
    {TimelineText::turningPoints, "Turning points", "この時代の転換点"},
    {TimelineText::readSourceEssay, "Read the source essay", "出典の解説を読む"},
    {TimelineText::loadFailed, "The art-history timeline couldn't be loaded.", "美術史の年表を読み込めませんでした。"},
    {TimelineText::history, "History", "歴史解説"},
    {TimelineText::yearsInView, "Years in view", "表示中の年代"},
    {TimelineText::exploreEra, "Explore this era", "時代を読む"},
    {TimelineText::timelinePosition, "Timeline position", "時間軸の位置"},
}};
}  // namespace

const std::array<TimelineTextEntry, 30>& timelineTextTable() { return table; }

std::string timelineText(TimelineText text, AppLanguage language) {
    for (const TimelineTextEntry& entry : table) {
        // The first match wins, so timelineText() would never reach a later duplicate.
        if (entry.text == text) return language == AppLanguage::japanese ? entry.japanese : entry.english;
    }
    // An id without a row gives an empty string, not an error.
    return {};
}

}  // namespace ovra
