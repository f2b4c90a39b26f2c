#pragma once
// Moving the keyboard focus over the canvas's buttons: lifespan rows in
// reading order (top to bottom, then leading to trailing), the moment
// buttons along an expanded row, and the chapter header buttons above.
//
// Up and Down step between rows (from a moment, between the rows around its
// artist's); Up from the first row reaches the chapter headers, Down from a
// header the first row. Right enters a row's moments (or, without any, the
// next row of its lane), Left and Right walk along them, and Left from the
// first moment returns to the row.

#include <optional>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimelineMomentReference.hpp"
#include "arthistory/timeline/model/TimelineCanvasPresentation.hpp"

namespace ovra {

struct TimelineCanvasKeyTarget {
    enum class Kind { row, moment, chapter };
    Kind kind = Kind::row;
    std::string artistID;  // row and moment
    std::optional<ArtHistoryTimelineMomentReference> moment;
    std::string chapterID;

    static TimelineCanvasKeyTarget row(std::string artistID) { return {Kind::row, std::move(artistID), {}, {}}; }
    static TimelineCanvasKeyTarget momentOf(std::string artistID, ArtHistoryTimelineMomentReference moment) {
        return {Kind::moment, std::move(artistID), std::move(moment), {}};
    }
    static TimelineCanvasKeyTarget chapter(std::string chapterID) {
        return {Kind::chapter, {}, {}, std::move(chapterID)};
    }
    bool operator==(const TimelineCanvasKeyTarget&) const = default;
};

enum class TimelineCanvasKeyMove { up, down, left, right };

namespace TimelineCanvasKeyboard {

// The target a move reaches; none when there is nowhere to go (the focus
// then stays). `rows` are the canvas's rows, `labels` the layout's moment
// labels, `chapters` the header buttons in order.
std::optional<TimelineCanvasKeyTarget> move(const std::vector<TimelineRowPresentation>& rows,
                                            const std::vector<ArtHistoryTimelineMomentLabel>& labels,
                                            const std::vector<TimelineChapterHeaderButton>& chapters,
                                            const TimelineCanvasKeyTarget& from, TimelineCanvasKeyMove move);

// Whether a target still exists on the canvas.
bool exists(const std::vector<TimelineRowPresentation>& rows, const std::vector<ArtHistoryTimelineMomentLabel>& labels,
            const std::vector<TimelineChapterHeaderButton>& chapters, const TimelineCanvasKeyTarget& target);

}  // namespace TimelineCanvasKeyboard

}  // namespace ovra
