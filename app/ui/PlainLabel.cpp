#include "ui/PlainLabel.hpp"

namespace ovra {

PlainLabel::PlainLabel(const QString& text, const QFont& font, const QColor& color, bool wraps, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(wraps);
    setFont(font);
    setColor(color);
}

void PlainLabel::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

}  // namespace ovra
