#pragma once
// Where the canvas goes after a change of what it holds (a filter, a zoom
// step, an arrival from the graph, a jump of the scrollbar), so that the
// reader stays on something: a focus or selection that is still shown is
// kept in view, clear of the panel; otherwise the view stays where it is
// when rows remain there, else it moves to the nearest rows.

#include <optional>
#include <vector>

#include "arthistory/timeline/model/TimelineCanvasPresentation.hpp"

namespace ovra {

namespace TimelineKeptPlace {

inline constexpr double horizontalClearance = 32;
inline constexpr double verticalClearance = 20;
// How much of a focus wider than the view must show for it to count as in view.
inline constexpr double wideFocusShown = 120;

// The part of the body the reader sees, in document coordinates: the
// viewport less the panel's width.
struct View {
    double x = 0, y = 0, width = 0, height = 0;
};

// New scroll origins; an absent one stays as it is.
struct Place {
    std::optional<double> x;
    std::optional<double> y;
    bool operator==(const Place&) const = default;
};

// `focus` is the rectangle of the focused or selected element when it is
// still on the canvas. With `mayMoveX` false (the reader chose the
// horizontal place) the focus is not followed and only the vertical origin
// moves, unless no row lies in the visible years at all.
Place keep(const std::vector<TimelineRowPresentation>& rows, const std::optional<TimelineCanvasRect>& focus,
           const View& view, bool mayMoveX = true);

// Whether some row's bar lies in the view.
bool showsRow(const std::vector<TimelineRowPresentation>& rows, const View& view);

}  // namespace TimelineKeptPlace

}  // namespace ovra
