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

namespace AccessibleComboBox {
// Combo boxes report their accessible name (their label's text) as their
// name and their chosen item as their value. Qt's own reports the chosen
// item as the name on Linux, so a screen reader would announce "English"
// rather than "Language". Call before the first combo box is shown.
void install();
}  // namespace AccessibleComboBox

}  // namespace ovra
