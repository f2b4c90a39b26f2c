#pragma once
// The artist filter's rows: one painted list over every artist the popover
// offers, drawing only the rows in view. A query changes which choices show,
// never makes or destroys widgets. Rows look and act as the filter bar's
// other rows: a wash under the pointer, a checkmark that eases in and out
// for a chosen artist, a click or Space toggles. The list is one stop in the
// focus chain; the arrow keys move between its rows.

#include <QAbstractScrollArea>
#include <QPointer>
#include <QVariantAnimation>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arthistory/timeline/model/TimelineArtistChoices.hpp"

namespace ovra {

class TimelineArtistFilterRows : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int rowHeight = 32;
    static constexpr int rowSpacing = 4;
    static constexpr int padding = 8;
    static constexpr int maximumHeight = 320;

    using IsSelected = std::function<bool(const std::string& artistID)>;
    using Toggle = std::function<void(const std::string& artistID)>;
    TimelineArtistFilterRows(const TimelineArtistChoices& choices, IsSelected isSelected, Toggle toggle,
                             QWidget* parent = nullptr);
    ~TimelineArtistFilterRows() override;

    // Shows the choices at these positions of the choices, in this order.
    void setShown(std::vector<std::uint32_t> shown);
    int shownCount() const { return static_cast<int>(shown_.size()); }
    const TimelineArtistChoices::Choice& shownChoice(int row) const;
    // The list's height for `count` rows: the rows with their padding, at
    // least one row's worth, never more than 320.
    static int heightFor(int count);

    // The row in viewport coordinates (it may lie outside the viewport),
    // and the row under a viewport point.
    QRect rowRect(int row) const;
    std::optional<int> rowAt(QPoint viewportPoint) const;
    // The row the keyboard is on, if any.
    std::optional<int> currentRow() const { return current_; }
    // Scrolls as little as needed to show the row whole.
    void reveal(int row);
    // Toggles the shown row's artist, as a click does.
    void activate(int row);
    // How far the row's chosen look is drawn, 0…1.
    double selectionAmount(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void syncRange();
    void setCurrent(std::optional<int> row);
    void setHovered(std::optional<int> row);
    void paintRow(QPainter& p, int row, const QRectF& rect) const;
    bool showsFocusRing() const;

    const TimelineArtistChoices& choices_;
    IsSelected isSelected_;
    Toggle toggle_;
    std::vector<std::uint32_t> shown_;
    std::optional<int> hovered_;
    std::optional<int> pressed_;
    std::optional<int> current_;
    // Checkmarks easing in or out, by artist.
    std::unordered_map<std::string, std::unique_ptr<QVariantAnimation>> fades_;
};

}  // namespace ovra
