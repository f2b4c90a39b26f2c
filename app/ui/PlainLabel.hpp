#pragma once
// A label of plain text (never rich text) in one font and colour.

#include <QLabel>

namespace ovra {

class PlainLabel : public QLabel {
    Q_OBJECT

public:
    PlainLabel(const QString& text, const QFont& font, const QColor& color, bool wraps = true,
               QWidget* parent = nullptr);
    void setColor(const QColor& color);
};

}  // namespace ovra
