/*
 * Gives Qt's accessibility layer a tree for the canvas, worked out from a list made on demand. The
 * factory wraps a canvas in an accessible group, which asks accessibleItems() for what is in view
 * and hands out children by index. A child keeps just a key and looks itself up in a fresh list
 * for its name, place, state and press, so its answers follow the present scroll and layout. The
 * list's order is the child numbering, and the key focus code announces focus by the same index.
 * The canvas's tooltip text is worked out here too, from a hit test.
 */
#include "arthistory/timeline/TimelineCanvasAccessibility.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include "arthistory/timeline/TimelineCanvasPainter.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "localization/TimelineText.hpp"
#include "ui/CanvasAccessibility.hpp"

namespace ovra {

namespace {

// Holds no copy of the item it speaks for: assistive technology may keep this object while the
// canvas scrolls or is destroyed. The guarded pointer turns null with the canvas, and a key no
// longer in the list makes the object invalid until that key is listed again.
class ItemAccessible final : public CanvasAccessibleItem {
public:
    ItemAccessible(TimelineCanvasView* view, QString key, QAccessibleInterface* parent)
        : CanvasAccessibleItem(parent), view_(view), key_(std::move(key)) {}
    std::optional<TimelineCanvasView::AccessibleItem> item() const {
        if (!view_) return std::nullopt;
        // The list is returned by value and lives until the loop ends; the match is copied out, so
        // no reference into it escapes. Each query walks the list afresh.
        for (auto& candidate : view_->accessibleItems()) {
            if (keyOf(candidate) == key_) return candidate;
        }
        return std::nullopt;
    }
    // A moment's key joins artist, moment and kind: event "m7" of artist "a1" gives "a1|m7|e", and
    // a connection with the same id ends in "|c". A row's key is the artist's id alone. The text
    // must stay the same between calls, since both the child cache and item() compare it.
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
    // The item's rect is in canvas coordinates. It is rounded outwards to whole pixels first, and
    // then only its corner is mapped to the screen, so the size stays as rounded.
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
        s.focusable = true;
        s.focused = found && found->focused;
        return s;
    }

protected:
    // Looks the item up again before acting, so a press on something that has since left the view
    // does nothing. The target goes to the same activate() that the canvas's Return and Space keys
    // use.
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
    // The index counts into the list as it is now, so the same number can mean another item after
    // a scroll. The cache is asked by key, not by index, and the lambda makes the child object for
    // it. The const_cast is needed because a child takes a non-const parent while Qt declares
    // child() const.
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

// Returning null for other objects lets Qt go on to its other factories.
QAccessibleInterface* canvasAccessibleFactory(const QString&, QObject* object) {
    if (auto* canvas = qobject_cast<TimelineCanvasView*>(object)) return new CanvasAccessible(canvas);
    return nullptr;
}

}  // namespace

// Order matters: rows, then moment buttons, then chapter headers. A position in this list is the
// child index used by child() and by the focus event in setKeyTarget(), so a change here must suit
// both.
std::vector<TimelineCanvasView::AccessibleItem> TimelineCanvasView::accessibleItems() const {
    std::vector<AccessibleItem> items;
    const QRectF visible = visibleDocumentRect();
    // Takes document points to canvas points. With scrollX_ 300, scrollY_ 50 and a header 40 high,
    // the document point (500, 100) lands at (200, 90).
    const QPointF offset(-scrollX_, headerHeight() - scrollY_);
    for (const auto& row : rows_) {
        // A row counts as 40 high round its centre, so centerY 100 covers 80 to 120; the key focus
        // code uses the same box. The visibility test is done in document coordinates, before the
        // offset is added.
        const QRectF rect(row.startX, row.centerY - 20, row.width, 40);
        if (!rect.intersects(visible) || !isMounted(row)) continue;
        AccessibleItem item;
        // Fills the row's lazily made texts, so it must come before fullName and years are read.
        // Standing after the visibility test, it spares rows that are out of view.
        ensureText(row);
        item.name = row.fullName + QStringLiteral(", ") + row.years;
        item.rect = rect.translated(offset);
        item.selected = row.focused;
        item.focused = keyTarget_ && keyTarget_->kind == TimelineCanvasKeyTarget::Kind::row &&
                       keyTarget_->artistID == row.artistID;
        item.target.kind = Hit::Kind::row;
        item.target.artistID = row.artistID;
        items.push_back(std::move(item));
    }
    for (const auto& m : moments_) {
        const QRectF button = TimelineCanvasPainter::toQRect(m.button);
        if (!button.intersects(visible)) continue;
        const auto& label = layout().momentLabels[m.label];
        AccessibleItem item;
        item.name = m.year + QStringLiteral(", ") + m.fullTitle;
        item.rect = button.translated(offset);
        item.selected = m.focused;
        item.target.kind = Hit::Kind::moment;
        item.target.artistID = label.artistID;
        item.target.moment = label.placement.id;
        item.focused = keyTarget_ && keyTarget_->kind == TimelineCanvasKeyTarget::Kind::moment &&
                       keyTarget_->artistID == label.artistID && keyTarget_->moment == label.placement.id;
        items.push_back(std::move(item));
    }
    const QString explore = QString::fromStdString(localized(TimelineText::exploreEra, inputs_.language));
    for (const auto& band : layout().chapterBands) {
        // Used as it comes, without the offset given to rows and moments: the header does not
        // scroll vertically. An empty rect means there is nothing to offer for this band.
        const QRectF rect = chapterHeaderRect(band.id);
        if (rect.isEmpty()) continue;
        AccessibleItem item;
        item.name = chapterTitles_.value(QString::fromStdString(band.id)) + QStringLiteral(", ") + explore;
        item.rect = rect;
        item.selected = inputs_.selectedChapterID == band.id;
        item.target.kind = Hit::Kind::chapter;
        item.target.chapterID = band.id;
        item.focused = keyTarget_ && keyTarget_->kind == TimelineCanvasKeyTarget::Kind::chapter &&
                       keyTarget_->chapterID == band.id;
        items.push_back(std::move(item));
    }
    return items;
}

// Empty when the point hits nothing that has a text. As in accessibleItems(), a row's texts are
// made on demand before they are read.
QString TimelineCanvasView::toolTipText(QPointF point) const {
    const Hit hit = hitTest(point);
    QString text;
    if (hit.kind == Hit::Kind::row) {
        for (const auto& row : rows_)
            if (row.artistID == hit.artistID) {
                ensureText(row);
                text = row.fullName + QStringLiteral(", ") + row.years;
            }
    } else if (hit.kind == Hit::Kind::chapter) {
        text = chapterTitles_.value(QString::fromStdString(hit.chapterID));
    } else if (hit.kind == Hit::Kind::moment) {
        for (const auto& m : moments_) {
            const auto& label = layout().momentLabels[m.label];
            if (label.artistID == hit.artistID && label.placement.id == *hit.moment)
                text = m.year + QStringLiteral("  ") + m.fullTitle;
        }
    }
    return text;
}

namespace TimelineCanvasAccessibility {
void install() {
    // The initialiser of a local static runs on the first call only, so later calls install
    // nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(&canvasAccessibleFactory);
        return true;
    }();
    (void)installed;
}
}  // namespace TimelineCanvasAccessibility

}  // namespace ovra
