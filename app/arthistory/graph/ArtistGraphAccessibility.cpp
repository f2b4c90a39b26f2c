#include "arthistory/graph/ArtistGraphAccessibility.hpp"

#include <QAccessibleWidget>
#include <QPointer>

#include <map>
#include <string>

#include "arthistory/graph/ArtistGraphSurface.hpp"

namespace ovra {

namespace {

class ElementAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ElementAccessible(ArtistGraphSurface* surface, std::string identifier, QAccessibleInterface* parent)
        : surface_(surface), identifier_(std::move(identifier)), parent_(parent) {}

    const std::string& identifier() const { return identifier_; }

    const ArtistGraphAccessibilityElement* element() const {
        return surface_ ? surface_->accessibleElement(identifier_) : nullptr;
    }
    bool isValid() const override { return element() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_ ? parent_->window() : nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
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
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const auto* e = element();
        if (!e) return {};
        const QRect local = QRectF(e->frame.x, e->frame.y, e->frame.width, e->frame.height).toAlignedRect();
        return QRect(surface_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto* e = element();
        s.invisible = e == nullptr;
        s.selectable = true;
        s.selected = e && e->selected;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && surface_ && isValid()) surface_->pressElement(identifier_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<ArtistGraphSurface> surface_;
    std::string identifier_;
    QAccessibleInterface* parent_;
};

class SurfaceAccessible final : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(ArtistGraphSurface* surface) : QAccessibleWidget(surface, QAccessible::Canvas) {}
    ~SurfaceAccessible() override {
        for (auto& [id, child] : children_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
    }

    ArtistGraphSurface* surface() const { return static_cast<ArtistGraphSurface*>(widget()); }

    // The map's value is its summary (how many painters and lines it shows),
    // which the widget keeps as its description.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override {
        const auto& elements = surface()->accessibleElements();
        // Elements gone from the scene take their interfaces with them.
        for (auto it = children_.begin(); it != children_.end();) {
            if (surface()->accessibleElement(it->first)) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(it->second));
            it = children_.erase(it);
        }
        return static_cast<int>(elements.size());
    }
    QAccessibleInterface* child(int index) const override {
        const auto& elements = surface()->accessibleElements();
        if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return nullptr;
        return elementInterface(elements[static_cast<std::size_t>(index)].identifier);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& elements = surface()->accessibleElements();
        for (const auto& [id, known] : children_) {
            if (known != child) continue;
            for (std::size_t i = 0; i < elements.size(); ++i)
                if (elements[i].identifier == id) return static_cast<int>(i);
            return -1;
        }
        return -1;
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
        auto found = children_.find(id);
        if (found != children_.end()) return found->second;
        auto* made = new ElementAccessible(surface(), id, const_cast<SurfaceAccessible*>(this));
        QAccessible::registerAccessibleInterface(made);
        children_.emplace(id, made);
        return made;
    }

    mutable std::map<std::string, QAccessibleInterface*> children_;
};

}  // namespace

QAccessibleInterface* ArtistGraphAccessibility::factory(const QString&, QObject* object) {
    if (auto* surface = qobject_cast<ArtistGraphSurface*>(object)) return new SurfaceAccessible(surface);
    return nullptr;
}

void ArtistGraphAccessibility::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&ArtistGraphAccessibility::factory);
        return true;
    }();
    (void)installed;
}

}  // namespace ovra
