#pragma once
// The layer over the tab stack: the detail overlay's slot, then the launcher
// over a dimming scrim. A click on the scrim closes the launcher. The layer is
// hidden when neither is shown, so the tabs take their own clicks.

#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "ui/model/Motion.hpp"

namespace ovra {

class CommandLauncherWidget;

class OverlayLayer : public QWidget {
    Q_OBJECT

public:
    explicit OverlayLayer(QWidget* parent);

    void setDetail(QWidget* detail);
    QWidget* detail() const { return detail_; }
    // Shows or removes the launcher with the given transition: a fade with a
    // slight scale and rise, or only a fade with reduced motion. The panel is
    // captured once and the capture is animated.
    void setLauncher(CommandLauncherWidget* launcher, MotionSpec motion = MotionSpec::immediate(),
                     bool fadeOnly = false);
    CommandLauncherWidget* launcher() const { return launcher_; }
    bool isAnimating() const { return animation_.state() == QAbstractAnimation::Running; }

signals:
    void scrimClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void finishTransition();

    QPointer<QWidget> detail_;
    QPointer<CommandLauncherWidget> launcher_;
    QVariantAnimation animation_;
    QPixmap capture_;
    QRect captureRect_;
    bool appearing_ = false;
    bool fadeOnly_ = false;
    double progress_ = 1;  // 0 hidden … 1 shown
};

}  // namespace ovra
