#pragma once
// The animated dot-matrix placeholder: about 30 frames a second while shown
// and motion is allowed, a still frame otherwise. Takes no input and is
// hidden from accessibility.

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "ui/DotMatrixPainter.hpp"
#include "ui/model/DotMatrixFrame.hpp"

namespace ovra {

class DotMatrixLoadingView : public QWidget {
    Q_OBJECT

public:
    // Seconds since 1 January 2001 UTC.
    using Clock = std::function<double()>;

    DotMatrixLoadingView(std::vector<PaletteColor> palette, double spacing = 18, double baseDotRadius = 1.6,
                         QWidget* parent = nullptr);

    void setPalette(std::vector<PaletteColor> palette);
    const std::vector<PaletteColor>& palette() const { return palette_; }
    void setClock(Clock clock);
    void setReduceMotion(bool reduce);
    bool isTicking() const { return timer_.isActive(); }
    // The frame drawn last (tests).
    const DotMatrixFrame& lastFrame() const { return frame_; }

    static double secondsSinceReferenceDate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void syncTimer();

    std::vector<PaletteColor> palette_;
    double spacing_;
    double baseDotRadius_;
    bool reduceMotion_ = false;
    Clock clock_;
    QTimer timer_;
    DotMatrixFrame frame_;
    DotMatrixPainter painter_;
};

}  // namespace ovra
