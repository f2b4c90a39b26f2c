#pragma once

#include <QFont>

#include <functional>

#include "ui/HoverButton.hpp"

namespace ovra {

// A row of a traced path: a borderless button the width of the panel's
// column, at least 44 high, its label 4 in from either side; a wash in its
// rounded shape under the pointer, a shrink while pressed. The whole
// rectangle takes the click.
class ArtistGraphPathRow : public HoverButton {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 4;
    static constexpr int minimumHeight = 44;
    static constexpr int cornerRadius = 8;
    static constexpr int spacing = 8;

    ArtistGraphPathRow(std::function<void()> action, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The system font at an art-history size and weight.
    static QFont weightedFont(double size, QFont::Weight weight);
    // Lines of text drawn from a top-left corner, one line spacing apart.
    static void drawLines(QPainter& p, const QStringList& lines, const QFont& font, const QColor& color,
                          const QPointF& at);
};

}  // namespace ovra
