/*
 * Exposes the graph map to assistive technology through Qt's accessibility factory mechanism.
 * install() registers factory(), which wraps a graph surface in a canvas interface; that interface
 * offers the surface's accessible elements as children. A child stores only its element's
 * identifier and asks the surface for the element at each query, so it follows changes of the
 * scene and turns invalid once its element is gone. Child interfaces are kept in one collection
 * keyed by identifier, which is pruned when the children are counted.
 */
#include "arthistory/graph/ArtistGraphAccessibility.hpp"

#include <QAccessibleWidget>
#include <QPointer>

#include <string>

#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "ui/CanvasAccessibility.hpp"

namespace ovra {

namespace {

class ElementAccessible final : public CanvasAccessibleItem {
public:
    ElementAccessible(ArtistGraphSurface* surface, std::string identifier, QAccessibleInterface* parent)
        : CanvasAccessibleItem(parent), surface_(surface), identifier_(std::move(identifier)) {}

    // Looked up anew on each call, since the scene can replace its elements between two queries.
    // Null when the surface has been destroyed or no longer has the identifier; callers must test
    // for it.
    const ArtistGraphAccessibilityElement* element() const {
        return surface_ ? surface_->accessibleElement(identifier_) : nullptr;
    }
    bool isValid() const override { return element() != nullptr; }
    QString text(QAccessible::Text t) const override {
        const auto* e = element();
        if (!e) return {};
        switch (t) {
        case QAccessible::Name: return QString::fromStdString(e->label);
        // Buttons carry no value on the bus; the value travels as the description.
        case QAccessible::Value:
        case QAccessible::Description: return QString::fromStdString(e->value);
        default: return {};
        }
    }
    QRect rect() const override {
        const auto* e = element();
        if (!e) return {};
        // Rounds outward to whole pixels so the frame is fully covered: x 10.4 with width 20.2
        // ends at 30.6 and becomes x 10 with width 21.
        const QRect local = QRectF(e->frame.x, e->frame.y, e->frame.width, e->frame.height).toAlignedRect();
        return QRect(surface_->mapToGlobal(local.topLeft()), local.size());
    }
    // A missing element is reported as invisible and unselected rather than read.
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto* e = element();
        s.invisible = e == nullptr;
        s.selectable = true;
        s.selected = e && e->selected;
        return s;
    }

protected:
    void press() override {
        if (surface_ && isValid()) surface_->pressElement(identifier_);
    }

private:
    QPointer<ArtistGraphSurface> surface_;
    std::string identifier_;
};

class SurfaceAccessible final : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(ArtistGraphSurface* surface) : QAccessibleWidget(surface, QAccessible::Canvas) {}

    // The cast holds because the constructor accepts nothing but an ArtistGraphSurface.
    ArtistGraphSurface* surface() const { return static_cast<ArtistGraphSurface*>(widget()); }

    // The map's value is its summary (how many painters and lines it shows),
    // which the widget keeps as its description.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override {
        // Elements gone from the scene take their interfaces with them.
        children_.prune([this](const std::string& id) { return surface()->accessibleElement(id) != nullptr; });
        return static_cast<int>(surface()->accessibleElements().size());
    }
    QAccessibleInterface* child(int index) const override {
        const auto& elements = surface()->accessibleElements();
        if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return nullptr;
        return elementInterface(elements[static_cast<std::size_t>(index)].identifier);
    }
    // Must use the same list as child(), so that an index found here leads back to the same
    // element.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return children_.indexOf(child, surface()->accessibleElements(),
                                 [](const ArtistGraphAccessibilityElement& e) { return e.identifier; });
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = surface()->mapFromGlobal(QPoint(x, y));
        const auto& elements = surface()->accessibleElements();
        // Artists are listed after regions and drawn above them: the last hit wins.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            if (it->frame.containsPoint({static_cast<double>(local.x()), static_cast<double>(local.y())}))
                return elementInterface(it->identifier);
        }
        return nullptr;
    }

private:
    QAccessibleInterface* elementInterface(const std::string& id) const {
        // The children take a non-const parent, while Qt asks for them through const methods.
        return children_.get(
            id, [&] { return new ElementAccessible(surface(), id, const_cast<SurfaceAccessible*>(this)); });
    }

    // Mutable because const queries create and prune child interfaces.
    mutable CanvasAccessibleChildren<std::string> children_;
};

}  // namespace

// Null for any other object tells Qt that this factory does not handle it.
QAccessibleInterface* ArtistGraphAccessibility::factory(const QString&, QObject* object) {
    if (auto* surface = qobject_cast<ArtistGraphSurface*>(object)) return new SurfaceAccessible(surface);
    return nullptr;
}

void ArtistGraphAccessibility::install() {
    // The static's initializer runs once however often install() is called, so the factory is
    // registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&ArtistGraphAccessibility::factory);
        return true;
    }();
    (void)installed;
}

}  // namespace ovra
