#pragma once
// Accessibility the widgets do not report on their own: containers that stay
// visible but leave the tree (a tab under the launcher or the detail overlay
// reports no children while marked), and the selected state of tab-like items.

#include <QWidget>

namespace ovra {

namespace AccessibilityHidden {
// Installs the accessibility factory once.
void install();
// Marks or unmarks a container; a marked container reports no children.
void setHidden(QWidget* container, bool hidden);
bool isHidden(const QWidget* container);
}  // namespace AccessibilityHidden

namespace AccessibilitySelection {
// Reports the widget as a selectable tab, selected or not. Call before the
// widget is first shown.
void setSelected(QWidget* item, bool selected);
bool isSelected(const QWidget* item);
}  // namespace AccessibilitySelection

}  // namespace ovra
