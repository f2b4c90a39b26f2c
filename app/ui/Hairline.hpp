#pragma once
// The kit's one-pixel divider between the parts of a sheet or card, in the
// theme's primary colour at 10 %.

class QFrame;
class QWidget;

namespace ovra::Hairline {

QFrame* make(QWidget* parent);

}  // namespace ovra::Hairline
