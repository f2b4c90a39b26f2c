#include "ui/ShortcutBadge.hpp"

#include <QPainter>

#include "ui/UiTheme.hpp"

namespace ovra {

ShortcutBadge::ShortcutBadge(const QString& text, bool emphasized, QWidget* parent)
    : QWidget(parent), text_(text), emphasized_(emphasized) {
    setFont(UiTheme::font(10, true));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ShortcutBadge::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(std::max(24, fm.horizontalAdvance(text_) + 8), 22);
}

void ShortcutBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const UiTheme& theme = UiTheme::instance();
    QColor fill = emphasized_ ? QColor(255, 255, 255) : theme.secondary();
    fill.setAlphaF(emphasized_ ? 0.14f : 0.1f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    QColor ink = emphasized_ ? QColor(255, 255, 255) : theme.secondary();
    if (emphasized_) ink.setAlphaF(0.9f);
    p.setPen(ink);
    p.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace ovra
