/*
 * Supplies the wording of the artist graph in both languages. Fixed texts sit in one table with a
 * row per GraphText value, which the textRows specialization hands to the shared text lookup.
 * Texts that depend on a number, a name or a connection kind are built by the free functions,
 * which keep no state and return a fresh UTF-8 std::string. The Japanese branches often need no
 * plural form, while the English ones treat a single step apart.
 */
#include "localization/GraphText.hpp"

namespace ovra {

namespace {

// The array takes its length from the rows, so a new text needs no count changed, only a row in
// the place its enumerator has in GraphText.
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
// The last enumerator is named by hand. A text added after legendDotted must replace it here, or
// the check is made against the wrong end of the enum.
static_assert(textRowsInOrder(graphTextRows, GraphText::legendDotted));

}  // namespace

template <>
std::span<const TextRow<GraphText>> textRows<GraphText>() {
    // The table has static storage, so the returned span stays valid for the whole run and nothing
    // is copied.
    return graphTextRows;
}

std::string graphStepCount(std::int64_t steps, AppLanguage language) {
    if (language == AppLanguage::japanese) return std::to_string(steps) + "歩";
    // Only exactly 1 takes the singular: 0 gives "0 steps".
    return steps == 1 ? std::string("1 step") : std::to_string(steps) + " steps";
}

std::string graphKindName(ArtHistoryTimelineConnectionKind kind, AppLanguage language) {
    const bool ja = language == AppLanguage::japanese;
    using K = ArtHistoryTimelineConnectionKind;
    switch (kind) {
    case K::circle: return ja ? "同じグループ" : "Shared circle";
    case K::exhibition: return ja ? "同じ展覧会" : "Shared exhibition";
    case K::friendship: return ja ? "交友" : "Friendship";
    case K::influence: return ja ? "影響" : "Influence";
    case K::mentorship: return ja ? "師弟" : "Teacher and pupil";
    case K::parallel: return ja ? "対比" : "Parallel paths";
    case K::rivalry: return ja ? "競い合い" : "Rivalry";
    }
    // Reached only by a value that matches no case, which gets an empty name. With no default
    // above, compilers can warn when a new kind lacks a name.
    return {};
}

std::string graphPathTitle(const std::string& from, const std::string& to, AppLanguage language) {
    return language == AppLanguage::japanese ? from + "から" + to + "へ" : from + " to " + to;
}

// One step means the two painters are linked with nobody in between, so it reads as a direct
// connection and not as a distance.
std::string graphPathLength(std::int64_t steps, AppLanguage language) {
    if (language == AppLanguage::japanese)
        return steps == 1 ? std::string("直接つながっている") : std::to_string(steps) + "歩でつながる";
    return steps == 1 ? std::string("Directly connected") : std::to_string(steps) + " steps apart";
}

std::string graphAllConnectionsBetween(std::int64_t count, AppLanguage language) {
    return language == AppLanguage::japanese ? "この二人のつながりをすべて見る（" + std::to_string(count) + "件）"
                                             : "See all " + std::to_string(count) + " connections between them";
}

}  // namespace ovra
