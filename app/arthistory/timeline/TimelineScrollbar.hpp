#pragma once
// The always-visible horizontal scrollbar under the timeline canvas. It
// follows the horizontal controller's metrics and drives it back: drag the
// thumb, click the track, Left/Right when focused, and the accessibility
// increase and decrease actions.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

#include "arthistory/timeline/model/TimelineScrollbarLayout.hpp"

namespace ovra {

class TimelineHorizontalScrollController;

class TimelineScrollbar : public QWidget {
    Q_OBJECT

public:
    explicit TimelineScrollbar(TimelineHorizontalScrollController& controller, QWidget* parent = nullptr);
    ~TimelineScrollbar() override;

    void setAccessibleLabel(const QString& label);
    // Keyboard-driven controls of the screen are switched off (a sheet is up).
    void setShortcutsSuspended(bool suspended);
    bool shortcutsSuspended() const { return suspended_; }

    const TimelineHorizontalScrollerMetrics& metrics() const;
    TimelineScrollbarLayout barLayout() const;
    TimelineScrollbarAppearance appearance() const;
    // One keyboard or accessibility step.
    void adjust(double delta);
    bool isHovered() const { return hovered_; }
    std::optional<double> grabFraction() const { return grab_; }

    // The look as drawn now: engagement and the thumb's opacity ease over
    // 0.14 s.
    struct Look {
        double trackThickness = 0, trackOpacity = 0, thumbThickness = 0, thumbOpacity = 0, gripOpacity = 0;
        bool operator==(const Look&) const = default;
        static Look of(const TimelineScrollbarAppearance& look, bool enabledLayout);
    };
    static constexpr double lookSeconds = 0.14;
    bool isAnimating() const { return lookTimer_.isActive(); }

    QSize sizeHint() const override { return {400, int(TimelineScrollbarLayout::bandHeight)}; }

signals:
    // The reader chose a place: a drag or click ended, or a key moved it.
    void positionChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void metricsChanged();
    void updateFocusPolicy();
    void drag(double x);
    Look shownLook(const TimelineScrollbarAppearance& look, bool enabledLayout);

    TimelineHorizontalScrollController& controller_;
    std::weak_ptr<bool> controllerLifetime_;
    int observer_ = 0;
    QString label_;
    bool suspended_ = false;
    bool hovered_ = false;
    std::optional<double> grab_;
    TimelineScrollbarLayout drawnLayout_;
    Look lookFrom_;
    std::optional<Look> lookTo_;
    QElapsedTimer lookClock_;
    QTimer lookTimer_;
};

}  // namespace ovra
