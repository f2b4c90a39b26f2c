#include "arthistory/timeline/TimelineCanvasAccessibility.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "ui/CanvasAccessibility.hpp"

namespace ovra {

namespace {

class ItemAccessible final : public CanvasAccessibleItem {
public:
    ItemAccessible(TimelineCanvasView* view, QString key, QAccessibleInterface* parent)
        : CanvasAccessibleItem(parent), view_(view), key_(std::move(key)) {}
    std::optional<TimelineCanvasView::AccessibleItem> item() const {
        if (!view_) return std::nullopt;
        for (auto& candidate : view_->accessibleItems()) {
            if (keyOf(candidate) == key_) return candidate;
        }
        return std::nullopt;
    }
    static QString keyOf(const TimelineCanvasView::AccessibleItem& item) {
        if (item.target.moment) {
            return QString::fromStdString(item.target.artistID + "|" + item.target.moment->id) +
                   (item.target.moment->kind == ArtHistoryTimelineMomentReference::Kind::event ? "|e" : "|c");
        }
        return QString::fromStdString(item.target.artistID);
    }
    bool isValid() const override { return item().has_value(); }
    QString text(QAccessible::Text t) const override {
        const auto found = item();
        if (!found) return {};
        if (t == QAccessible::Name || t == QAccessible::Help) return found->name;
        return {};
    }
    QRect rect() const override {
        const auto found = item();
        if (!found || !view_) return {};
        const QRect local = found->rect.toAlignedRect();
        return QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto found = item();
        s.invisible = !found;
        s.selectable = true;
        s.selected = found && found->selected;
        return s;
    }

protected:
    void press() override {
        if (const auto found = item(); found && view_) view_->activate(found->target);
    }

private:
    QPointer<TimelineCanvasView> view_;
    QString key_;
};

class CanvasAccessible final : public QAccessibleWidget {
public:
    explicit CanvasAccessible(TimelineCanvasView* canvas) : QAccessibleWidget(canvas, QAccessible::Grouping) {}
    TimelineCanvasView* view() const { return static_cast<TimelineCanvasView*>(widget()); }
    int childCount() const override { return int(view()->accessibleItems().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto items = view()->accessibleItems();
        if (index < 0 || index >= int(items.size())) return nullptr;
        const QString key = ItemAccessible::keyOf(items[std::size_t(index)]);
        return children_.get(key, [&] { return new ItemAccessible(view(), key, const_cast<CanvasAccessible*>(this)); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return children_.indexOf(child, view()->accessibleItems(), &ItemAccessible::keyOf);
    }

private:
    mutable CanvasAccessibleChildren<QString> children_;
};

QAccessibleInterface* canvasAccessibleFactory(const QString&, QObject* object) {
    if (auto* canvas = qobject_cast<TimelineCanvasView*>(object)) return new CanvasAccessible(canvas);
    return nullptr;
}

}  // namespace

namespace TimelineCanvasAccessibility {
void install() {
    static const bool installed = [] {
        QAccessible::installFactory(&canvasAccessibleFactory);
        return true;
    }();
    (void)installed;
}
}  // namespace TimelineCanvasAccessibility

}  // namespace ovra
