/*
 * Presents each widget that implements AccessibleViewport to assistive technology as a single
 * graphic. install registers the factory with Qt; when Qt asks for a widget's interface, the
 * factory makes an adapter that forwards the value, the action names and the actions to the
 * viewport.
 */
#include "viewers/ViewerAccessibility.hpp"

#include <QAccessibleWidget>
#include <QWidget>

namespace ovra {

namespace {

class ViewportAccessible final : public QAccessibleWidget {
public:
    ViewportAccessible(QWidget* widget, AccessibleViewport* viewport)
        : QAccessibleWidget(widget, QAccessible::Graphic), viewport_(viewport) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return viewport_->accessibleValue();
        return QAccessibleWidget::text(t);
    }
    // Reporting no children keeps any child widgets out of the tree, so the viewport stays one
    // element.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QStringList actionNames() const override {
        QStringList names{increaseAction(), decreaseAction()};
        names << viewport_->accessibleActionNames();
        return names;
    }
    void doAction(const QString& name) override {
        if (!widget()->isEnabled()) return;
        viewport_->doAccessibleAction(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    AccessibleViewport* viewport_;
};

}  // namespace

QAccessibleInterface* ViewerAccessibility::factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // The cross-cast finds the interface on a widget that inherits both types; null for other
    // widgets lets Qt go on to its other factories.
    if (auto* viewport = dynamic_cast<AccessibleViewport*>(widget)) return new ViewportAccessible(widget, viewport);
    return nullptr;
}

void ViewerAccessibility::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&ViewerAccessibility::factory);
        return true;
    }();
    (void)installed;
}

}  // namespace ovra
