#pragma once
// Small helpers the viewers share: a plain label, the round buttons drawn
// over dark surfaces and the sheet frame.

#include <QColor>
#include <QLabel>
#include <QString>

#include "catalog/AppLanguage.hpp"
#include "localization/ViewerText.hpp"

namespace ovra {

class HoverButton;
struct SourceLink;

namespace ViewerWidgets {

// A plain-text label with a font and colour; wrapping, selectable by mouse
// when asked.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent, bool wraps = true,
              bool selectable = false);

// A round symbol button over a dark surface: the symbol in white, a white
// wash behind it (dimmer while disabled).
HoverButton* darkSymbolButton(const QString& symbol, const QString& help, const QString& identifier, QWidget* parent,
                              double fillOpacity = 0.12);

// One cited source as a link row: the publisher with an arrow, the page's
// title under it; the whole row opens the page in the browser.
HoverButton* sourceLink(const SourceLink& source, const QString& identifier, QWidget* parent);

}  // namespace ViewerWidgets

}  // namespace ovra

#include <QWidget>
#include <functional>

class QVBoxLayout;
class QScrollArea;

namespace ovra {

class SheetHeader;

// A sheet of the viewers: the canvas surface with rounded corners, a header
// with its close button, a divider and a vertically scrolling column that
// is at most `columnWidth` wide (plus its padding), kept at the leading edge.
class ViewerSheet : public QWidget {
    Q_OBJECT

public:
    ViewerSheet(const QString& identifier, QSize minimum, QSize ideal, QWidget* parent = nullptr);

    // Adds the header and the scrolling column; returns the column's layout.
    QVBoxLayout* setUp(const QString& title, const QString& closeLabel, const QString& closeIdentifier,
                       std::function<void()> onClose, int columnWidth, QMargins padding, int spacing);
    SheetHeader* header() const { return header_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* column() const { return column_; }
    QSize sizeHint() const override { return ideal_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize ideal_;
    SheetHeader* header_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
};

}  // namespace ovra
