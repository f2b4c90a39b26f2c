#include "gallery/GalleryCanvasAccessibility.hpp"

#include <QAccessibleWidget>
#include <QPointer>

#include <string>

#include "catalog/Artwork.hpp"
#include "gallery/GalleryScrollView.hpp"
#include "ui/CanvasAccessibility.hpp"

namespace ovra {

namespace {

class CardAccessible final : public CanvasAccessibleItem {
public:
    CardAccessible(GalleryScrollView* view, std::string id, QAccessibleInterface* parent)
        : CanvasAccessibleItem(parent), view_(view), id_(std::move(id)) {}

    bool isValid() const override { return view_ && view_->card(id_); }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Description)) return {};
        return t == QAccessible::Name ? view_->cardLabel(id_) : QString();
    }
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = view_->cardFrame(id_).toAlignedRect();
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = false;
        s.invisible = !isValid();
        return s;
    }

protected:
    void press() override {
        if (isValid()) view_->activateCard(id_);
    }

private:
    QPointer<GalleryScrollView> view_;
    std::string id_;
};

class CanvasAccessible final : public QAccessibleWidget {
public:
    explicit CanvasAccessible(QWidget* canvas) : QAccessibleWidget(canvas, QAccessible::Grouping) {}

    GalleryScrollView* view() const { return qobject_cast<GalleryScrollView*>(widget()->parentWidget()); }

    int childCount() const override {
        const auto* v = view();
        if (!v) return QAccessibleWidget::childCount();
        // Cards scrolled away take their interfaces with them.
        children_.prune([v](const std::string& id) { return v->card(id) != nullptr; });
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
        if (!children_.holds(child)) return QAccessibleWidget::indexOfChild(child);
        const auto ids = view() ? view()->mountedIDs() : std::vector<std::string>{};
        const int index = children_.indexOf(child, ids, [](const std::string& id) { return id; });
        return index < 0 ? -1 : QAccessibleWidget::childCount() + index;
    }

private:
    QAccessibleInterface* cardInterface(const std::string& id) const {
        return children_.get(id, [&] { return new CardAccessible(view(), id, const_cast<CanvasAccessible*>(this)); });
    }

    mutable CanvasAccessibleChildren<std::string> children_;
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
