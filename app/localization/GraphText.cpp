#include "localization/GraphText.hpp"

namespace ovra {

const std::array<GraphTextEntry, 31>& graphTextTable() {
    static const std::array<GraphTextEntry, 31> table{{
        {GraphText::movementPill, "Movement", "流派"},
        {GraphText::artistPill, "Artist", "画家"},
        {GraphText::relationshipPill, "Relationship", "関係"},
        {GraphText::clearFilters, "Clear filters", "フィルターを解除"},
        {GraphText::allMovements, "All movements", "すべての流派"},
        {GraphText::allRelationships, "All relationships", "すべての関係"},
        {GraphText::searchArtists, "Search artists", "画家を検索"},
        {GraphText::noMatches, "No matches", "候補が見つかりません"},
        {GraphText::mapLabel, "Artist graph", "画家の相関図"},
        {GraphText::zoomLabel, "Graph zoom", "相関図の拡大率"},
        {GraphText::zoomIn, "Zoom in on graph", "相関図を拡大"},
        {GraphText::zoomOut, "Zoom out of graph", "相関図を縮小"},
        {GraphText::loadFailedTitle, "The artist graph could not be loaded", "画家の相関図を読み込めませんでした"},
        {GraphText::loadFailedDescription, "The art-history data of this installation is missing or damaged.",
         "このインストールの美術史データが見つからないか、壊れています。"},
        {GraphText::back, "Back", "戻る"},
        {GraphText::hideDetails, "Hide details", "詳細を隠す"},
        {GraphText::previous, "Previous", "前へ"},
        {GraphText::next, "Next", "次へ"},
        {GraphText::previousHelp, "Previous (←)", "前へ (←)"},
        {GraphText::nextHelp, "Next (→)", "次へ (→)"},
        {GraphText::viewArtwork, "View artwork", "作品を見る"},
        {GraphText::artistConnections, "Artist connections", "画家とのつながり"},
        {GraphText::choosePainterToReach, "Choose a painter to reach", "たどり着きたい画家を選ぶ"},
        {GraphText::timelineLink, "Timeline", "年表"},
        {GraphText::timelineLinkHelp, "See timeline", "年表を見る"},
        {GraphText::openSource, "Open source", "出典を開く"},
        {GraphText::traceALink, "Trace a link", "つながりをたどる"},
        {GraphText::noLinkLeadsOn, "No recorded link leads on from here yet.",
         "この画家からたどれる相手はまだいません。"},
        {GraphText::shiftClickHint, "Or Shift-click another painter on the map.",
         "相関図でほかの画家を Shift＋クリックしても、たどれます。"},
        {GraphText::walkStepByStep, "Walk it step by step", "一歩ずつたどる"},
        {GraphText::traceToAnotherPainter, "Trace to another painter", "別の画家までたどる"},
    }};
    return table;
}

const char* graphText(GraphText id, AppLanguage language) {
    const GraphTextEntry& entry = graphTextTable()[static_cast<std::size_t>(id)];
    return language == AppLanguage::japanese ? entry.japanese : entry.english;
}

std::string graphStepCount(std::int64_t steps, AppLanguage language) {
    if (language == AppLanguage::japanese) return std::to_string(steps) + "歩";
    return steps == 1 ? std::string("1 step") : std::to_string(steps) + " steps";
}

}  // namespace ovra
