/*
 * Draws a lead and a title side by side on one line and repaints as hover, colour or focus
 * changes. Size hint, title rectangle and painting all measure with the widget's own font, so they
 * must change together for the underlined part to match titleRect. Enter, leave and hide events
 * maintain the hover flag that paintEvent turns into the underline.
 */
#include "ui/UnderlineLink.hpp"

#include <QPainter>

#include "ui/UiTheme.hpp"

namespace ovra {

UnderlineLink::UnderlineLink(const QString& title, const QString& lead, QWidget* parent)
    : QAbstractButton(parent), title_(title), lead_(lead) {
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void UnderlineLink::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    setAccessibleName(title);
    // The size hint depends on the title, so the layout has to ask for it again; update alone
    // would repaint at the old size.
    updateGeometry();
    update();
}

QSize UnderlineLink::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(lead_ + title_) + 1, fm.height());
}

QRect UnderlineLink::titleRect() const {
    const QFontMetrics fm(font());
    const int x = fm.horizontalAdvance(lead_);
    return QRect(x, 0, fm.horizontalAdvance(title_), fm.height());
}

void UnderlineLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    p.drawText(0, fm.ascent(), lead_);
    // The underline goes on a copy of the font and leaves the advances unchanged, so the title
    // does not shift on hover.
    QFont titleFont = font();
    titleFont.setUnderline(hovered_);
    p.setFont(titleFont);
    if (linkColored_) p.setPen(palette().color(QPalette::Link));
    p.drawText(fm.horizontalAdvance(lead_), fm.ascent(), title_);
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        // Keyboard focus: the accent ring around the link, never after a click.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(UiTheme::instance().accent(), 1.5));
        p.setBrush(Qt::NoBrush);
        // The inset is half the 1.5 pen width, which keeps the whole stroke inside the widget
        // instead of clipping its outer half.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
    }
}

void UnderlineLink::setLinkColored(bool colored) {
    if (colored == linkColored_) return;
    linkColored_ = colored;
    update();
}

void UnderlineLink::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void UnderlineLink::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void UnderlineLink::hideEvent(QHideEvent* event) {
    // Qt restores the cursor of whatever lies under the pointer once the link
    // is gone; only the hover flag is ours to reset.
    hovered_ = false;
    QAbstractButton::hideEvent(event);
}

}  // namespace ovra
