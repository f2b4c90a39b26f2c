#include "gallery/GalleryCanvasAccessibility.hpp"

#include <QAccessibleWidget>
#include <QPointer>

#include <map>
#include <string>

#include "catalog/Artwork.hpp"
#include "gallery/GalleryScrollView.hpp"

namespace ovra {

namespace {

class CardAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardAccessible(GalleryScrollView* view, std::string id, QAccessibleInterface* parent)
        : view_(view), id_(std::move(id)), parent_(parent) {}

    bool isValid() const override { return view_ && view_->card(id_); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_ ? parent_->window() : nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Description)) return {};
        return t == QAccessible::Name ? view_->cardLabel(id_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = view_->cardFrame(id_).toAlignedRect();
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = false;
        s.invisible = !isValid();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) view_->activateCard(id_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<GalleryScrollView> view_;
    std::string id_;
    QAccessibleInterface* parent_;
};

class CanvasAccessible final : public QAccessibleWidget {
public:
    explicit CanvasAccessible(QWidget* canvas) : QAccessibleWidget(canvas, QAccessible::Grouping) {}
    ~CanvasAccessible() override {
        for (auto& [id, child] : children_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
    }

    GalleryScrollView* view() const { return qobject_cast<GalleryScrollView*>(widget()->parentWidget()); }

    int childCount() const override {
        const auto* v = view();
        if (!v) return QAccessibleWidget::childCount();
        // Cards scrolled away take their interfaces with them.
        for (auto it = children_.begin(); it != children_.end();) {
            if (v->card(it->first)) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(it->second));
            it = children_.erase(it);
        }
        return QAccessibleWidget::childCount() + int(v->mountedCount());
    }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        auto* v = view();
        if (!v) return nullptr;
        const auto ids = v->mountedIDs();
        const std::size_t i = std::size_t(index - widgets);
        if (i >= ids.size()) return nullptr;
        return cardInterface(ids[i]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [id, known] : children_) {
            if (known != child) continue;
            const auto ids = view() ? view()->mountedIDs() : std::vector<std::string>{};
            for (std::size_t i = 0; i < ids.size(); ++i)
                if (ids[i] == id) return QAccessibleWidget::childCount() + int(i);
            return -1;
        }
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QAccessibleInterface* cardInterface(const std::string& id) const {
        auto found = children_.find(id);
        if (found != children_.end()) return found->second;
        auto* made = new CardAccessible(view(), id, const_cast<CanvasAccessible*>(this));
        QAccessible::registerAccessibleInterface(made);
        children_.emplace(id, made);
        return made;
    }

    mutable std::map<std::string, QAccessibleInterface*> children_;
};

}  // namespace

QAccessibleInterface* GalleryCanvasAccessibility::factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->objectName() == QLatin1String("gallery.canvas") &&
        qobject_cast<GalleryScrollView*>(widget->parentWidget()))
        return new CanvasAccessible(widget);
    return nullptr;
}

void GalleryCanvasAccessibility::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&GalleryCanvasAccessibility::factory);
        return true;
    }();
    (void)installed;
}

}  // namespace ovra
