/*
 * Works out where the keyboard focus goes on the timeline canvas when an arrow key is pressed. The
 * current target's kind picks the rule, and small helpers sort or scan the rows and labels passed
 * in for that one call. Nothing is kept between calls: a target is found again each time by its
 * identifiers, not by a position, so a target that has since disappeared is handled where it is
 * looked up.
 */
#include "arthistory/timeline/model/TimelineCanvasKeyboard.hpp"

#include <algorithm>

namespace ovra::TimelineCanvasKeyboard {

namespace {

// Rows in reading order.
std::vector<const TimelineRowPresentation*> readingOrder(const std::vector<TimelineRowPresentation>& rows) {
    // The result points into rows, so it is valid only while that vector lives unchanged.
    std::vector<const TimelineRowPresentation*> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(&row);
    std::stable_sort(out.begin(), out.end(), [](const auto* a, const auto* b) {
        // Centres are compared exactly. Rows share a line only when their centerY values are
        // equal; a tiny difference would order them by height instead of by start.
        if (a->centerY != b->centerY) return a->centerY < b->centerY;
        return a->startX < b->startX;
    });
    return out;
}

// An artist's moment labels from leading to trailing.
std::vector<const ArtHistoryTimelineMomentLabel*> momentsOf(const std::vector<ArtHistoryTimelineMomentLabel>& labels,
                                                            const std::string& artistID) {
    std::vector<const ArtHistoryTimelineMomentLabel*> out;
    for (const auto& label : labels)
        if (label.artistID == artistID) out.push_back(&label);
    // Labels on the same anchor keep the layout's order, so Left and Right walk them in the same
    // sequence on every call.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto* a, const auto* b) { return a->placement.anchorX < b->placement.anchorX; });
    return out;
}

// Steps through the flat reading order, so the neighbour may sit in the same lane. With A at
// height 20 and start 100, B at 20 and 300, and C at 60 and 50, the order is A, B, C: Down from A
// reaches B, and Up from A reaches the first chapter header.
std::optional<TimelineCanvasKeyTarget> rowStep(const std::vector<TimelineRowPresentation>& rows,
                                               const std::vector<TimelineChapterHeaderButton>& chapters,
                                               const std::string& artistID, int step) {
    const auto order = readingOrder(rows);
    const auto at = std::find_if(order.begin(), order.end(), [&](const auto* r) { return r->artistID == artistID; });
    if (at == order.end()) return std::nullopt;
    // The iterator difference is signed, so a step up from the first row gives -1 and not a huge
    // index.
    const auto index = at - order.begin() + step;
    if (index < 0) {
        if (chapters.empty()) return std::nullopt;
        return TimelineCanvasKeyTarget::chapter(chapters.front().chapterID);
    }
    if (index >= std::ptrdiff_t(order.size())) return std::nullopt;
    return TimelineCanvasKeyTarget::row(order[std::size_t(index)]->artistID);
}

// Finds the nearest row of the same lane on the side of the step, in one pass and without sorting.
// From a start of 300 among 100, 300, 500 and 700, step 1 keeps the smallest later start, 500, and
// step -1 the largest earlier one, 100.
std::optional<TimelineCanvasKeyTarget> laneStep(const std::vector<TimelineRowPresentation>& rows,
                                                const std::string& artistID, int step) {
    const auto self = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.artistID == artistID; });
    if (self == rows.end()) return std::nullopt;
    const TimelineRowPresentation* best = nullptr;
    for (const auto& row : rows) {
        if (row.lane != self->lane || row.artistID == artistID) continue;
        const bool after = row.startX > self->startX;
        if ((step > 0) != after) continue;
        if (!best || (step > 0 ? row.startX < best->startX : row.startX > best->startX)) best = &row;
    }
    if (!best) return std::nullopt;
    return TimelineCanvasKeyTarget::row(best->artistID);
}

}  // namespace

bool exists(const std::vector<TimelineRowPresentation>& rows, const std::vector<ArtHistoryTimelineMomentLabel>& labels,
            const std::vector<TimelineChapterHeaderButton>& chapters, const TimelineCanvasKeyTarget& target) {
    switch (target.kind) {
    case TimelineCanvasKeyTarget::Kind::row:
        return std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.artistID == target.artistID; });
    case TimelineCanvasKeyTarget::Kind::moment:
        // The reference is optional, so it is tested before it is read. The artist has to match
        // too: the same moment under another artist's label is a different target.
        return target.moment && std::any_of(labels.begin(), labels.end(), [&](const auto& l) {
                   return l.artistID == target.artistID && l.placement.id == *target.moment;
               });
    case TimelineCanvasKeyTarget::Kind::chapter:
        return std::any_of(chapters.begin(), chapters.end(),
                           [&](const auto& c) { return c.chapterID == target.chapterID; });
    }
    return false;
}

// Sends each kind of target to its own rule. A chapter or row that can't be found gives none,
// while a moment that can't be found falls back to its artist's row.
std::optional<TimelineCanvasKeyTarget> move(const std::vector<TimelineRowPresentation>& rows,
                                            const std::vector<ArtHistoryTimelineMomentLabel>& labels,
                                            const std::vector<TimelineChapterHeaderButton>& chapters,
                                            const TimelineCanvasKeyTarget& from, TimelineCanvasKeyMove move) {
    using Kind = TimelineCanvasKeyTarget::Kind;
    switch (from.kind) {
    case Kind::chapter: {
        const auto at = std::find_if(chapters.begin(), chapters.end(),
                                     [&](const auto& c) { return c.chapterID == from.chapterID; });
        if (at == chapters.end()) return std::nullopt;
        if (move == TimelineCanvasKeyMove::left && at != chapters.begin())
            return TimelineCanvasKeyTarget::chapter(std::prev(at)->chapterID);
        if (move == TimelineCanvasKeyMove::right && std::next(at) != chapters.end())
            return TimelineCanvasKeyTarget::chapter(std::next(at)->chapterID);
        if (move == TimelineCanvasKeyMove::down) {
            // The rows are sorted here because their input order need not be the reading order.
            // Without rows, Down falls through to none, as Up does.
            const auto order = readingOrder(rows);
            if (!order.empty()) return TimelineCanvasKeyTarget::row(order.front()->artistID);
        }
        return std::nullopt;
    }
    case Kind::row:
        switch (move) {
        case TimelineCanvasKeyMove::up: return rowStep(rows, chapters, from.artistID, -1);
        case TimelineCanvasKeyMove::down: return rowStep(rows, chapters, from.artistID, 1);
        case TimelineCanvasKeyMove::right: {
            // Whether the artist has labels in the layout decides between its moments and the
            // lane, so the row's expansion is not asked for separately.
            const auto moments = momentsOf(labels, from.artistID);
            if (!moments.empty())
                return TimelineCanvasKeyTarget::momentOf(from.artistID, moments.front()->placement.id);
            return laneStep(rows, from.artistID, 1);
        }
        case TimelineCanvasKeyMove::left: return laneStep(rows, from.artistID, -1);
        }
        return std::nullopt;
    case Kind::moment: {
        // Up and Down need only the artist, so they come before the moment is looked up and still
        // work when its label is gone.
        if (move == TimelineCanvasKeyMove::up) return rowStep(rows, chapters, from.artistID, -1);
        if (move == TimelineCanvasKeyMove::down) return rowStep(rows, chapters, from.artistID, 1);
        const auto moments = momentsOf(labels, from.artistID);
        const auto at = std::find_if(moments.begin(), moments.end(),
                                     [&](const auto* l) { return from.moment && l->placement.id == *from.moment; });
        // The label has gone, for instance because the row was collapsed, so the focus lands on
        // the artist's row, whichever of Left or Right was pressed.
        if (at == moments.end()) return TimelineCanvasKeyTarget::row(from.artistID);
        if (move == TimelineCanvasKeyMove::left) {
            if (at == moments.begin()) return TimelineCanvasKeyTarget::row(from.artistID);
            return TimelineCanvasKeyTarget::momentOf(from.artistID, (*std::prev(at))->placement.id);
        }
        // Only Right is left here. The last moment is the end of the walk; it does not go on to
        // the next row of the lane.
        if (std::next(at) == moments.end()) return std::nullopt;
        return TimelineCanvasKeyTarget::momentOf(from.artistID, (*std::next(at))->placement.id);
    }
    }
    return std::nullopt;
}

}  // namespace ovra::TimelineCanvasKeyboard
