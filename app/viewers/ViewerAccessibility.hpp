#pragma once
// Screen readers see a zoomable viewport as one image with a spoken value
// (its zoom), an adjustable action (increase and decrease zoom) and named
// actions to look around. Viewports implement AccessibleViewport; the
// factory answers for every widget that does.

#include <QString>
#include <QStringList>

class QAccessibleInterface;
class QObject;

namespace ovra {

class AccessibleViewport {
public:
    virtual ~AccessibleViewport() = default;
    virtual QString accessibleValue() const = 0;
    // Named actions after increase and decrease, in the order to offer them.
    virtual QStringList accessibleActionNames() const = 0;
    // `name` is one of the names above, or QAccessibleActionInterface's
    // increase or decrease action.
    virtual void doAccessibleAction(const QString& name) = 0;
};

namespace ViewerAccessibility {
// Installed once per process.
void install();
QAccessibleInterface* factory(const QString& className, QObject* object);
}  // namespace ViewerAccessibility

}  // namespace ovra
