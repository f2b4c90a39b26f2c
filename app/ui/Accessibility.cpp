/*
 * Gives assistive technology its own view of some widgets. The static setters mark a widget with
 * dynamic properties, and a factory registered with Qt reads these marks to choose the interface
 * class. The interfaces read the properties afresh at each query, so a later change needs only a
 * new property value and an event. Combo boxes carry no mark; a second factory recognises them by
 * class.
 */
#include "ui/Accessibility.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>

#include <QAccessible>
#include <QAccessibleWidget>

namespace ovra {

namespace {

// Two properties, because a container that is shown at the moment still needs the special
// interface in order to be hidden later.
constexpr auto hiddenProperty = "ovraAccessibilityHidden";
constexpr auto containerProperty = "ovraAccessibilityContainer";

// While hidden, all the child queries agree that there is nothing inside: a count of 0, null
// children and index -1. The widget itself stays in the tree, marked invisible, and nothing
// changes on screen.
class HideableContainer : public QAccessibleWidget {
public:
    explicit HideableContainer(QWidget* w) : QAccessibleWidget(w, QAccessible::Pane) {}
    bool hiddenNow() const { return widget()->property(hiddenProperty).toBool(); }
    int childCount() const override { return hiddenNow() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return hiddenNow() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return hiddenNow() ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return hiddenNow() ? nullptr : QAccessibleWidget::childAt(x, y);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (hiddenNow()) s.invisible = true;
        return s;
    }
};

constexpr auto selectableProperty = "ovraAccessibleSelectable";
constexpr auto selectedProperty = "ovraAccessibleSelected";

class SelectableItem : public QAccessibleWidget {
public:
    explicit SelectableItem(QWidget* w) : QAccessibleWidget(w, QAccessible::PageTab) {
        // Makes the item count as the controller of objects connected to this signal when Qt works
        // out relations.
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = widget()->property(selectedProperty).toBool();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            if (!name.isEmpty()) return name;
            // Without a name of its own, a button is announced by its caption.
            if (auto* b = qobject_cast<QAbstractButton*>(widget())) return b->text();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // click() already ignores a disabled button, so no check is needed here.
            if (auto* b = qobject_cast<QAbstractButton*>(widget())) b->click();
        }
    }
};

// Keeps name and value apart. A box named "Language" that shows "English" reports both; without a
// name, "English" serves as the name as well.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    // The cast holds because the constructor accepts nothing but a combo box.
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? box()->currentText() : name;
        }
        case QAccessible::Value: return box()->currentText();
        default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view() && box()->view()->isVisible();
        return s;
    }
    // The list of choices, as Qt's own combo box reports it.
    int childCount() const override { return box()->view() ? 1 : 0; }
    // The list view is the one child, always at index 0, and indexOfChild() must give the same
    // answer in reverse.
    QAccessibleInterface* child(int index) const override {
        return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && box()->view() && child->object() == box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        // showPopup() is called directly and skips the input handling that would stop a disabled
        // widget, so the check is made here.
        if (!widget()->isEnabled()) return;
        if (name == showMenuAction() || name == pressAction()) box()->showPopup();
    }
};

QAccessibleInterface* comboFactory(const QString& className, QObject* object) {
    // Qt asks with the object's own class name first and then with those of its base classes, so a
    // subclass is still caught when its base name comes up. Editable boxes get null and are left
    // to the other factories.
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    if (!box || box->isEditable()) return nullptr;
    return new NamedComboBox(box);
}

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // The class name is ignored because the mark decides. A widget carrying both marks is treated
    // as a container.
    if (widget && widget->property(containerProperty).toBool()) return new HideableContainer(widget);
    if (widget && widget->property(selectableProperty).toBool()) return new SelectableItem(widget);
    return nullptr;
}

}  // namespace

void AccessibilityHidden::install() {
    // The static local runs the registration once, however often the setters call this.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void AccessibilityHidden::setHidden(QWidget* container, bool hidden) {
    install();
    // Set even when the state stays the same. Qt keeps an interface once it is made, so the mark
    // should be there before the widget is first queried.
    container->setProperty(containerProperty, true);
    // A property never set reads as false, so a first call with false only marks the container and
    // sends no event.
    if (container->property(hiddenProperty).toBool() == hidden) return;
    container->setProperty(hiddenProperty, hidden);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(container, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

bool AccessibilityHidden::isHidden(const QWidget* container) { return container->property(hiddenProperty).toBool(); }

}  // namespace ovra

namespace ovra {

void AccessibilitySelection::setSelected(QWidget* item, bool selected) {
    AccessibilityHidden::install();
    item->setProperty(selectableProperty, true);
    // The validity test lets a first call with false through, so the value is stored and announced
    // once; a second call with false returns here.
    if (item->property(selectedProperty).toBool() == selected && item->property(selectedProperty).isValid()) return;
    item->setProperty(selectedProperty, selected);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // The event names the flag that changed, not its new value, so it is true for deselection
        // as well. The value comes from state().
        changed.selected = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    }
}

bool AccessibilitySelection::isSelected(const QWidget* item) { return item->property(selectedProperty).toBool(); }

}  // namespace ovra

namespace ovra {

// No setter calls this, so it has to be called before the combo boxes are first queried.
void AccessibleComboBox::install() {
    static const bool installed = [] {
        QAccessible::installFactory(comboFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace ovra
