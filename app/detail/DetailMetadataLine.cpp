/*
 * Computes where a wrapping label and a link go so that the link continues the label's last line.
 * The rectangles and total height come from place(), which moves no widget; the size queries ask
 * it for a height and the resize handler applies its rectangles, so the height reported for a
 * width matches the geometry set at that width. A layout request from a part runs the placement
 * again.
 */
#include "detail/DetailMetadataLine.hpp"

#include <QEvent>
#include <QLabel>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "ui/UnderlineLink.hpp"

namespace ovra {

// `link` must not be null, since it is used here and in place() without a check.
DetailMetadataLine::DetailMetadataLine(QLabel* text, UnderlineLink* link, QWidget* parent)
    : QWidget(parent), text_(text), link_(link) {
    if (text_) {
        text_->setParent(this);
        text_->setWordWrap(true);
        text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Margins and indent are zero so the label wraps at its full width, as the layout in
        // place() assumes.
        text_->setContentsMargins(0, 0, 0, 0);
        text_->setMargin(0);
        text_->setIndent(0);
    }
    link_->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

DetailMetadataLine::Placement DetailMetadataLine::place(int width) const {
    Placement placement;
    const QSize linkSize = link_->sizeHint();
    if (!text_ || text_->text().isEmpty()) {
        placement.link = QRect(QPoint(0, 0), linkSize);
        placement.height = linkSize.height();
        return placement;
    }
    // A width of zero or less becomes 1, so the label and the text layout get a usable width.
    width = std::max(width, 1);
    const int textHeight = text_->heightForWidth(width);
    placement.text = QRect(0, 0, width, textHeight);
    // The label wraps its text the way this layout does (same font, width
    // and word wrapping), so the end of its last line is known here.
    QTextLayout layout(text_->text(), text_->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    QTextLine last;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // Stacks the lines, so last.y() ends up as the top of the final line.
        y += line.height();
        last = line;
    }
    layout.endLayout();
    const QFontMetricsF linkMetrics(link_->font());
    if (last.isValid() && std::ceil(last.naturalTextWidth()) + linkSize.width() <= width) {
        // On the last line, its baseline shared with the text's.
        const int x = int(std::ceil(last.naturalTextWidth()));
        // Text baseline minus the link's ascent: a line at 20 with ascent 15 and a link ascent of
        // 12 give a top of 23. The clamp below keeps a larger link font from starting above the
        // widget.
        const int top = int(std::lround(last.y() + last.ascent() - linkMetrics.ascent()));
        placement.link = QRect(QPoint(x, std::max(0, top)), linkSize);
    } else {
        placement.link = QRect(QPoint(0, textHeight), linkSize);
    }
    // QRect::bottom() is top + height - 1, hence the + 1. The link can reach lower than the text,
    // so the larger value counts.
    placement.height = std::max(textHeight, placement.link.bottom() + 1);
    return placement;
}

int DetailMetadataLine::heightForWidth(int width) const { return place(width).height; }

QSize DetailMetadataLine::sizeHint() const {
    const int linkWidth = link_->sizeHint().width();
    // The spare pixel covers rounding: an advance of 120.4 is reported as 120, while place()
    // rounds it up to 121.
    const int textWidth = text_ ? text_->fontMetrics().horizontalAdvance(text_->text()) + 1 : 0;
    const int width = textWidth + linkWidth;
    return {width, heightForWidth(width)};
}

QSize DetailMetadataLine::minimumSizeHint() const {
    const int width = link_->sizeHint().width();
    return {width, heightForWidth(width)};
}

// Leaves its argument unread because event() passes nullptr.
void DetailMetadataLine::resizeEvent(QResizeEvent*) {
    const Placement placement = place(width());
    if (text_) text_->setGeometry(placement.text);
    link_->setGeometry(placement.link);
}

bool DetailMetadataLine::event(QEvent* event) {
    // A font or text change of a part changes where the link goes.
    if (event->type() == QEvent::LayoutRequest) {
        // The parent layout may keep the same size and send no resize, so the parts are placed
        // again directly.
        updateGeometry();
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

}  // namespace ovra
