#include "localization/GraphText.hpp"

namespace ovra {

namespace {

constexpr auto graphTextRows = std::to_array<TextRow<GraphText>>({
    {GraphText::relationshipPill, {"Relationship", "関係"}},
    {GraphText::allRelationships, {"All relationships", "すべての関係"}},
    {GraphText::mapLabel, {"Artist graph", "画家の相関図"}},
    {GraphText::zoomLabel, {"Graph zoom", "相関図の拡大率"}},
    {GraphText::zoomIn, {"Zoom in on graph", "相関図を拡大"}},
    {GraphText::zoomOut, {"Zoom out of graph", "相関図を縮小"}},
    {GraphText::loadFailedTitle, {"The artist graph could not be loaded", "画家の相関図を読み込めませんでした"}},
    {GraphText::loadFailedDescription,
     {"The art-history data of this installation is missing or damaged.",
      "このインストールの美術史データが見つからないか、壊れています。"}},
    {GraphText::back, {"Back", "戻る"}},
    {GraphText::previous, {"Previous", "前へ"}},
    {GraphText::next, {"Next", "次へ"}},
    {GraphText::previousHelp, {"Previous (←)", "前へ (←)"}},
    {GraphText::nextHelp, {"Next (→)", "次へ (→)"}},
    {GraphText::choosePainterToReach, {"Choose a painter to reach", "たどり着きたい画家を選ぶ"}},
    {GraphText::traceALink, {"Trace a link", "つながりをたどる"}},
    {GraphText::noLinkLeadsOn,
     {"No recorded link leads on from here yet.", "この画家からたどれる相手はまだいません。"}},
    {GraphText::shiftClickHint,
     {"Or Shift-click another painter on the map.", "相関図でほかの画家を Shift＋クリックしても、たどれます。"}},
    {GraphText::walkStepByStep, {"Walk it step by step", "一歩ずつたどる"}},
    {GraphText::traceToAnotherPainter, {"Trace to another painter", "別の画家までたどる"}},
    {GraphText::legendName, {"Line styles", "線の種類"}},
    {GraphText::legendSolid, {"Crossed paths", "直接の交流"}},
    {GraphText::legendDashed, {"Influence", "影響"}},
    {GraphText::legendDotted, {"Parallel paths", "対比"}},
});
static_assert(textRowsInOrder(graphTextRows, GraphText::legendDotted));

}  // namespace

template <>
std::span<const TextRow<GraphText>> textRows<GraphText>() {
    return graphTextRows;
}

std::string graphStepCount(std::int64_t steps, AppLanguage language) {
    if (language == AppLanguage::japanese) return std::to_string(steps) + "歩";
    return steps == 1 ? std::string("1 step") : std::to_string(steps) + " steps";
}

}  // namespace ovra
