#include "gallery/GalleryControlsLayout.hpp"

#include <cmath>

#include "gallery/model/GalleryControlsArrangement.hpp"

namespace ovra {

namespace {

std::vector<GalleryControlsArrangement::Size> idealSizes(const std::vector<QLayoutItem*>& items) {
    std::vector<GalleryControlsArrangement::Size> sizes;
    for (QLayoutItem* item : items) {
        if (item->isEmpty()) {
            sizes.push_back({0, 0});
            continue;
        }
        const QSize hint = item->sizeHint();
        sizes.push_back({double(hint.width()), double(hint.height())});
    }
    return sizes;
}

}  // namespace

GalleryControlsLayout::GalleryControlsLayout(double spacing, QWidget* parent) : QLayout(parent), spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

GalleryControlsLayout::~GalleryControlsLayout() {
    for (QLayoutItem* item : items_) delete item;
}

void GalleryControlsLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* GalleryControlsLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* GalleryControlsLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    return item;
}

QSize GalleryControlsLayout::sizeHint() const {
    const auto arrangement = GalleryControlsArrangement::make(idealSizes(items_), std::nullopt, spacing_);
    return QSize(int(std::ceil(arrangement.size.width)), int(std::ceil(arrangement.size.height)));
}

QSize GalleryControlsLayout::minimumSize() const {
    // Stacked, it needs only the widest child.
    const auto arrangement = GalleryControlsArrangement::make(idealSizes(items_), 0.0, spacing_);
    int widest = 0;
    for (const auto& frame : arrangement.frames) widest = std::max(widest, int(std::ceil(frame.width)));
    return QSize(widest, 0);
}

int GalleryControlsLayout::heightForWidth(int width) const {
    return int(std::ceil(GalleryControlsArrangement::make(idealSizes(items_), double(width), spacing_).size.height));
}

void GalleryControlsLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const auto arrangement = GalleryControlsArrangement::make(idealSizes(items_), double(rect.width()), spacing_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& f = arrangement.frames[i];
        items_[i]->setGeometry(
            QRect(rect.x() + int(f.x), rect.y() + int(f.y), int(std::ceil(f.width)), int(std::ceil(f.height))));
    }
}

}  // namespace ovra
