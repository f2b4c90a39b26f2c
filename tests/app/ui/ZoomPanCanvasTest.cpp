// The kit's zoom-and-pan base: one wheel rule, drags and pinches as
// gestures committed only when they end, keys by the canvas's own steps.
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ui/ZoomPanCanvas.hpp"
#include "ui/model/ZoomPanInput.hpp"

namespace ovra {
namespace {

// A plain step changes the factor by 0.12 and a precise unit by 0.012, so 1 step and 10 precise
// units both give 1.12. The factor is held between 0.5 and 1.5: ten steps would give 2.2 and are
// cut to 1.5, ten back would give -0.2 and are raised to 0.5. A delta that is not finite leaves
// the zoom alone with a factor of 1.
TEST(ZoomPanInput, OneWheelRuleForEveryCanvas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double deltaY;
        bool precise;
        double factor;
    } cases[] = {
        {0, false, 1},     {1, false, 1.12},  {10, true, 1.12}, {10, false, 1.5},
        {-10, false, 0.5}, {-1, false, 0.88}, {nan, true, 1},   {std::numeric_limits<double>::infinity(), false, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ZoomPanInput::wheelZoomFactor(c.deltaY, c.precise), c.factor, 1e-12) << c.deltaY;
    // A mouse notch is 120; a touchpad gives pixels, or eighths of a degree.
    EXPECT_EQ(ZoomPanInput::wheelDeltaY(0, 120, false, false), 1);
    // With pixels present the angle is ignored, so 7 wins over 120. Without them a precise
    // device's angle is divided by 8, so 80 becomes 10, where a plain mouse's is divided by 120.
    EXPECT_EQ(ZoomPanInput::wheelDeltaY(7, 120, true, true), 7);
    EXPECT_EQ(ZoomPanInput::wheelDeltaY(0, 80, false, true), 10);
}

// Records what the base asks of it.
class RecordingCanvas : public ZoomPanCanvas {
public:
    // Holds committed actions only, in order. Live gesture changes go to a separate list, so an
    // empty log proves that nothing was committed.
    std::vector<std::string> calls;
    Gesture ended;
    std::vector<Gesture> live;

protected:
    // std::to_string prints a double with six decimals, which is why the tests expect "zoom
    // 1.120000". Anchors are cut to whole numbers to keep the texts exact.
    void zoomPanZoom(double factor, QPointF anchor, bool animated) override {
        calls.push_back("zoom " + std::to_string(factor) + " at " + std::to_string(int(anchor.x())) + "," +
                        std::to_string(int(anchor.y())) + (animated ? " animated" : ""));
    }
    void zoomPanPan(QPointF t, bool animated) override {
        calls.push_back("pan " + std::to_string(int(t.x())) + "," + std::to_string(int(t.y())) +
                        (animated ? " animated" : ""));
    }
    // Copies the state at the moment of the call, so a later change or reset of the gesture cannot
    // alter what was recorded.
    void zoomPanGestureChanged() override { live.push_back(gesture()); }
    void zoomPanGestureEnded(const Gesture& g) override {
        ended = g;
        calls.push_back("ended");
    }
};

// Sends the event straight to the widget and returns whether it was accepted. The angle comes
// first here, but QWheelEvent takes the pixels first, so the two change places in the constructor
// call.
bool wheel(QWidget* w, QPoint angle, QPoint pixels, Qt::KeyboardModifiers modifiers) {
    const QPointF at(50, 40);
    QWheelEvent e(at, w->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
    return e.isAccepted();
}

TEST(ZoomPanCanvas, TheWheelZoomsOnlyWithCtrlAboutThePointer) {
    RecordingCanvas c;
    c.resize(200, 100);
    c.show();
    EXPECT_FALSE(wheel(&c, {0, 120}, {}, Qt::NoModifier)) << "a plain wheel passes on";
    EXPECT_TRUE(wheel(&c, {0, 120}, {}, Qt::ControlModifier));
    EXPECT_TRUE(wheel(&c, {0, 0}, {0, 10}, Qt::ControlModifier));
    // Two entries for three events: the plain wheel left none. One notch of 120 and 10 touchpad
    // pixels reach the same 1.12, both about the pointer at (50, 40) and neither animated.
    EXPECT_EQ(c.calls, (std::vector<std::string>{"zoom 1.120000 at 50,40", "zoom 1.120000 at 50,40"}));
}

TEST(ZoomPanCanvas, DragsAreGesturesCommittedOnReleaseAndDroppedWhenHidden) {
    RecordingCanvas c;
    c.resize(200, 100);
    c.setDragThreshold(3);
    c.show();
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(10, 10));
    // A move of (1, 1) is about 1.4 long, below the threshold of 3, so it must stay a possible
    // click.
    QTest::mouseMove(&c, QPoint(11, 11));
    EXPECT_TRUE(c.live.empty()) << "under the threshold";
    QTest::mouseMove(&c, QPoint(30, 5));
    ASSERT_EQ(c.live.size(), 1u);
    // The translation counts from the press, not from where the threshold was crossed: (30, 5) -
    // (10, 10) = (20, -5).
    EXPECT_EQ(c.live.back().translation, QPointF(20, -5));
    EXPECT_TRUE(c.calls.empty()) << "nothing committed while it lasts";
    // The release point differs from the last move on purpose. The committed translation has to
    // include it: (40, 0) - (10, 10) = (30, -10).
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(40, 0));
    EXPECT_EQ(c.calls, (std::vector<std::string>{"ended"}));
    EXPECT_EQ(c.ended.translation, QPointF(30, -10));
    EXPECT_EQ(c.ended.magnification, 1);
    EXPECT_FALSE(c.gesture().isActive);

    // Hidden mid-drag: dropped, nothing committed.
    c.calls.clear();
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&c, QPoint(60, 10));
    // Hiding the canvas takes the place of the release. The canvas still gets a change notice, so
    // it can redraw without the drag, but no end notice, which would commit it.
    c.hide();
    EXPECT_FALSE(c.gesture().isActive);
    EXPECT_TRUE(c.calls.empty());
    EXPECT_FALSE(c.live.back().isActive) << "told that the gesture went";
}

TEST(ZoomPanCanvas, APinchIsOneGestureOfItsSummedSteps) {
    RecordingCanvas c;
    c.resize(200, 100);
    c.show();
    const auto* device = QPointingDevice::primaryPointingDevice();
    const auto send = [&](Qt::NativeGestureType type, double value) {
        // The 2 is the number of fingers. The position is given in local, scene and global
        // coordinates, and the local one is expected back as the anchor.
        QNativeGestureEvent e(type, device, 2, QPointF(80, 30), QPointF(80, 30), c.mapToGlobal(QPointF(80, 30)), value,
                              QPointF());
        QCoreApplication::sendEvent(&c, &e);
    };
    send(Qt::BeginNativeGesture, 0);
    send(Qt::ZoomNativeGesture, 0.25);
    send(Qt::ZoomNativeGesture, 0.25);
    // The steps add up: 1 + 0.25 + 0.25 = 1.5. Multiplying them would give 1.25 × 1.25 = 1.5625.
    EXPECT_DOUBLE_EQ(c.gesture().magnification, 1.5);
    send(Qt::EndNativeGesture, 0);
    EXPECT_DOUBLE_EQ(c.ended.magnification, 1.5);
    EXPECT_EQ(c.ended.anchor, QPointF(80, 30));
    EXPECT_EQ(c.calls, (std::vector<std::string>{"ended"}));
}

TEST(ZoomPanCanvas, KeysPanAndZoomOnlyWhenTheCanvasAsks) {
    RecordingCanvas c;
    c.resize(200, 100);
    c.show();
    QTest::keyClick(&c, Qt::Key_Left);
    QTest::keyClick(&c, Qt::Key_Plus);
    // Until a step and a factor are set, the keys must do nothing.
    EXPECT_TRUE(c.calls.empty());
    c.setArrowStep(28);
    c.setKeyZoomFactor(2);
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Plus, Qt::Key_Minus})
        QTest::keyClick(&c, k);
    // The arrows move the view, so the content goes the other way: Left pans by +28. Plus zooms by
    // the factor and Minus by its inverse, 1 / 2 = 0.5, both about the middle of the 200 × 100
    // canvas since a key has no pointer position.
    EXPECT_EQ(c.calls, (std::vector<std::string>{"pan 28,0 animated", "pan -28,0 animated", "pan 0,28 animated",
                                                 "pan 0,-28 animated", "zoom 2.000000 at 100,50 animated",
                                                 "zoom 0.500000 at 100,50 animated"}));
}

}  // namespace
}  // namespace ovra
