#pragma once
// The keyboard on the timeline canvas and the place it keeps: which row,
// moment or chapter button the keyboard is on, how the arrows move it (in
// view, clear of the panel), what Return and Space press, the focus ring,
// and where the view goes after a change of what the canvas holds.

#include <QRectF>

#include <optional>
#include <vector>

#include "arthistory/ArtHistoryTimelineFocus.hpp"
#include "arthistory/timeline/model/TimelineCanvasKeyboard.hpp"
#include "arthistory/timeline/model/TimelineKeptPlace.hpp"

class QFocusEvent;
class QKeyEvent;

namespace ovra {

class TimelineCanvasView;

class TimelineCanvasKeyFocus {
public:
    explicit TimelineCanvasKeyFocus(TimelineCanvasView& view) : v_(view) {}

    // True when the key was the canvas's (arrows, Return, Space).
    bool keyPress(QKeyEvent* event);
    void focusIn(QFocusEvent* event);
    // A press of the pointer: the focus ring waits for the keyboard.
    void pointerPressed();

    void keepPlace(const ArtHistoryTimelineFocus& focus, bool mayMoveX);
    bool showsAnyRow() const;
    std::optional<QRectF> focusRect(const ArtHistoryTimelineFocus& focus) const;
    void setKeyTarget(std::optional<TimelineCanvasKeyTarget> target, bool reveal = true);
    QRectF focusRingRect() const;
    std::optional<TimelineCanvasKeyTarget> firstKeyTarget() const;

private:
    TimelineKeptPlace::View keptView() const;
    std::optional<QRectF> targetRect(const TimelineCanvasKeyTarget& target) const;
    void applyPlace(const TimelineKeptPlace::Place& place);

    TimelineCanvasView& v_;
    // The ring shows once the keyboard has reached or moved the focus, not
    // after a click (as buttons show theirs).
    bool ringShown_ = false;
};

}  // namespace ovra
