#pragma once
// What assistive technology reads of the timeline canvas: one accessible
// child per row, moment button and chapter header button in view, each a
// button that can be pressed.

namespace ovra {

namespace TimelineCanvasAccessibility {
// Installs the canvas's accessibility factory once per process.
void install();
}  // namespace TimelineCanvasAccessibility

}  // namespace ovra
