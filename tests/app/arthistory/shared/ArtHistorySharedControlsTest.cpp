// The controls both art-history screens share: the timeline/graph switch,
// filter pills with their popover, rows, the clear button and the zoom
// stepper, found by their identifiers and read through accessibility.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/shared/ArtHistoryViewSwitch.hpp"
#include "ui/ZoomShortcuts.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

// Clicks the controls with synthetic mouse events and checks three things afterwards: what their
// callbacks collected, what the widgets report and what accessibility reads. The tests share the
// UiTheme singleton, which the fixture sets to the light appearance with reduced motion before
// each test and sets again afterwards. With motion reduced, a changed state also looks changed at
// once, so most checks need no waiting. The test of the eased checkmark puts the default
// preferences back halfway through and then has to wait for the end of the animation.
class ArtHistoryControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformPreferences::Values values;
        values.reduceMotion = true;
        UiTheme::instance().platform().setValues(values);
        UiTheme::instance().setAppearance(AppearancePreference::light);
    }
    // The singleton outlives the fixture, so without this step reduced motion would carry over
    // into later tests of the same program.
    void TearDown() override {
        UiTheme::instance().setAppearance(AppearancePreference::light);
        UiTheme::instance().platform().setValues({});
    }
};

TEST_F(ArtHistoryControlsTest, ViewSwitchAsksOnlyForTheOtherView) {
    // Declared before the control because the callback holds it by reference; the control is
    // destroyed first.
    std::vector<ArtHistoryViewKind> chosen;
    ArtHistoryViewSwitch control(ArtHistoryViewKind::timeline, AppLanguage::english,
                                 [&](ArtHistoryViewKind kind) { chosen.push_back(kind); });
    control.show();
    auto* timeline = control.findChild<HoverButton*>("artHistory.view.timeline");
    auto* graph = control.findChild<HoverButton*>("artHistory.view.graph");
    ASSERT_TRUE(timeline && graph);
    QTest::mouseClick(timeline, Qt::LeftButton);
    EXPECT_TRUE(chosen.empty());  // the shown view: nothing
    QTest::mouseClick(graph, Qt::LeftButton);
    EXPECT_EQ(chosen, std::vector{ArtHistoryViewKind::graph});
    EXPECT_EQ(control.current(), ArtHistoryViewKind::timeline);  // the window changes it, not the switch

    // Both interfaces are kept and asked again after setLanguage, so the new names must come
    // through the same objects. The checked state follows current(), which is why the timeline
    // button stays checked although graph was clicked last.
    QAccessibleInterface* selected = QAccessible::queryAccessibleInterface(timeline);
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(graph);
    EXPECT_TRUE(selected->state().checked);
    EXPECT_FALSE(other->state().checked);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&control)->text(QAccessible::Name), "View");
    EXPECT_EQ(other->text(QAccessible::Name), "Graph");

    control.setLanguage(AppLanguage::japanese);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&control)->text(QAccessible::Name), QString::fromUtf8("表示"));
    EXPECT_EQ(selected->text(QAccessible::Name), QString::fromUtf8("年表"));
    EXPECT_EQ(other->text(QAccessible::Name), QString::fromUtf8("相関図"));
}

TEST_F(ArtHistoryControlsTest, PillOpensAndClosesItsPopover) {
    QWidget window;
    auto* host = new PopoverHost(&window);
    auto* layout = new QVBoxLayout(&window);
    // Counts how often the pill asks for its content: one opening must build it once.
    int built = 0;
    std::vector<QString> picked;
    auto* pill = new ArtHistoryFilterPill("Movement", false, [&]() -> QWidget* {
        ++built;
        // The first argument makes the list lazy, so the inner factory runs when the list needs
        // its rows, not when it is constructed.
        return new ArtHistoryFilterList(true, [&]() {
            return std::vector<QWidget*>{
                new ArtHistoryFilterRow("Impressionism", std::nullopt, QStringLiteral("12"), true,
                                        [&] { picked.push_back("Impressionism"); }),
                new ArtHistoryFilterRow("Baroque", QStringLiteral("photo"), std::nullopt, false,
                                        [&] { picked.push_back("Baroque"); }),
            };
        });
    });
    pill->setObjectName("timeline.filter.movement");
    layout->addWidget(pill);
    layout->addStretch(1);
    window.resize(500, 400);
    window.show();
    // The layout made the pill a later child of the window, which would stack it above the host;
    // raising puts the host back on top.
    host->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Attached before the first click so that it records each opening and closing from here on.
    QSignalSpy presented(pill, &ArtHistoryFilterPill::presentedChanged);

    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_TRUE(pill->isPresented());
    EXPECT_EQ(host->count(), 1);
    EXPECT_EQ(built, 1);
    // Lets the pending events run before the rows of the lazy list are looked up and its height is
    // measured.
    QApplication::processEvents();
    auto rows = pill->popoverContent()->findChildren<ArtHistoryFilterRow*>();
    // Two rows of 32 with 4 between them give the least height of 68 checked next.
    ASSERT_EQ(rows.size(), 2);
    // The popover is sized for its rows.
    EXPECT_GE(pill->popoverContent()->height(), 2 * 32 + 4);
    EXPECT_TRUE(rows[0]->isSelected());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(rows[0])->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(rows[1])->state().checked);
    // The pick runs the row's callback and leaves the popover open. Had it closed, the next click
    // on the pill would open it again and isPresented would be true.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(picked, std::vector<QString>{"Baroque"});

    // Toggling the open pill closes the popover.
    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_FALSE(pill->isPresented());
    EXPECT_EQ(host->count(), 0);
    // Escape (or a click outside) closes it too and the pill hears of it.
    QApplication::processEvents();
    // The second opening shows that closing by a click left the pill usable, and gives Escape
    // something to close.
    QTest::mouseClick(pill, Qt::LeftButton);
    ASSERT_TRUE(pill->isPresented());
    host->handleEscape();
    EXPECT_FALSE(pill->isPresented());
    // Two openings and two closings make at least four signals; the last one must carry false.
    ASSERT_GE(presented.count(), 4);
    EXPECT_FALSE(presented.last().at(0).toBool());

    // Colours of an inactive and an active pill in the light scheme.
    EXPECT_EQ(ArtHistoryFilterPill::textColor(false), QColor::fromRgbF(0, 0, 0, 0.8));
    // The colour functions take no scheme, so these black tones hold only under the light
    // appearance set by the fixture.
    EXPECT_EQ(ArtHistoryFilterPill::borderColor(false), QColor::fromRgbF(0, 0, 0, 0.09));
    EXPECT_EQ(ArtHistoryFilterPill::borderColor(true), QColor::fromRgbF(0, 0, 0, 0.3));
    pill->setActive(true);
    // The popover is closed here, so the checked state comes from the pill being active, not from
    // it being open.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(pill)->state().checked);
}

TEST_F(ArtHistoryControlsTest, ASelectedRowEasesItsCheckmarkInUnlessMotionIsReduced) {
    ArtHistoryFilterRow row("Impressionism", std::nullopt, std::nullopt, false, [] {});
    row.resize(200, 32);
    row.show();
    // Reduced motion (the fixture's): at once.
    row.setSelected(true);
    // The amount runs from 0 for an unselected look to 1 for a fully selected one.
    EXPECT_EQ(row.selectionAmount(), 1);
    row.setSelected(false);
    EXPECT_EQ(row.selectionAmount(), 0);

    // The default preferences do not reduce motion, so the following changes are animated.
    UiTheme::instance().platform().setValues({});
    row.setSelected(true);
    EXPECT_TRUE(row.isSelected()) << "the state changes at once; only the look eases";
    // No events run between setSelected and this line, so the animation cannot have reached its
    // end yet.
    EXPECT_LT(row.selectionAmount(), 1);
    // A generous deadline: a busy machine may run the animation's frames late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.selectionAmount() == 1; }, 20'000));
    // Taken once the amount is exactly 1, as the picture of the full selection to compare with at
    // the end.
    const QImage on = row.grab().toImage();
    row.setSelected(false);
    EXPECT_GT(row.selectionAmount(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.selectionAmount() == 0; }, 20'000));
    EXPECT_NE(row.grab().toImage(), on) << "background and checkmark gone";
}

TEST_F(ArtHistoryControlsTest, ZoomStepperButtonsShortcutsAndValue) {
    QWidget screen;
    std::vector<ZoomShortcutDirection> asked;
    auto* stepper = new ArtHistoryZoomStepper(
        {"Zoom", "Zoom in on timeline", "Zoom out of timeline"}, [&](ZoomShortcutDirection d) { asked.push_back(d); },
        &screen);
    // The first flag allows zooming in, the second zooming out: 50 with true and false is the
    // lowest level, 300 with false and true the highest.
    stepper->setState(50, true, false);
    screen.show();
    auto* minus = screen.findChild<HoverButton*>("artHistory.zoom.out");
    auto* plus = screen.findChild<HoverButton*>("artHistory.zoom.in");
    ASSERT_TRUE(minus && plus);
    EXPECT_EQ(stepper->percentageText(), "50%");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(stepper)->text(QAccessible::Value), "50%");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(stepper)->text(QAccessible::Name), "Zoom");
    // The tooltip adds the key sequence to the label, while the accessible name below stays the
    // bare label.
    EXPECT_EQ(plus->toolTip(), "Zoom in on timeline (Ctrl++)");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plus)->text(QAccessible::Name), "Zoom in on timeline");

    QTest::mouseClick(minus, Qt::LeftButton);  // at the lowest level: nothing
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(stepper->shortcuts()->action(ZoomShortcut::zoomOut)->isEnabled());
    QTest::mouseClick(plus, Qt::LeftButton);
    EXPECT_EQ(asked, std::vector{ZoomShortcutDirection::zoomIn});
    EXPECT_TRUE(stepper->shortcuts()->action(ZoomShortcut::zoomIn)->isEnabled());
    // Zooming in has two actions, and one flag must enable both.
    EXPECT_TRUE(stepper->shortcuts()->action(ZoomShortcut::zoomInUnshifted)->isEnabled());

    stepper->setState(300, false, true);
    EXPECT_EQ(stepper->percentageText(), "300%");
    EXPECT_FALSE(stepper->shortcuts()->action(ZoomShortcut::zoomIn)->isEnabled());
    // Triggering the action takes the keyboard's way to the callback used by the buttons. A
    // disabled QAction ignores trigger, so this also relies on the second flag being true.
    stepper->shortcuts()->action(ZoomShortcut::zoomOut)->trigger();
    EXPECT_EQ(asked.back(), ZoomShortcutDirection::zoomOut);
    // Suspension outweighs the flags: zooming out was still allowed by the last setState, yet its
    // action is disabled.
    stepper->setShortcutsSuspended(true);
    EXPECT_FALSE(stepper->shortcuts()->action(ZoomShortcut::zoomOut)->isEnabled());
}

TEST_F(ArtHistoryControlsTest, ClearButtonAndEmptyRow) {
    int cleared = 0;
    ArtHistoryFilterClearButton clear("Clear filters", [&] { ++cleared; });
    clear.show();
    // The point is the centre of the 28 by 28 button.
    QTest::mouseClick(&clear, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(clear.toolTip(), "Clear filters");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&clear)->text(QAccessible::Name), "Clear filters");
    EXPECT_EQ(clear.size(), QSize(28, 28));

    ArtHistoryFilterEmptyRow empty("No matches");
    EXPECT_GE(empty.minimumHeight(), 32);
    EXPECT_EQ(empty.text(), "No matches");

    // A plain list builds its rows at once, a lazy one when it shows.
    int made = 0;
    // Both lists share this factory and its counter, so made goes from 1 for the plain list to 2
    // once the lazy one is shown.
    auto factory = [&] {
        ++made;
        return std::vector<QWidget*>{new ArtHistoryFilterEmptyRow("x")};
    };
    ArtHistoryFilterList plain(false, factory);
    EXPECT_EQ(made, 1);
    ArtHistoryFilterList lazy(true, factory);
    EXPECT_EQ(made, 1);
    lazy.show();  // placing it asks for its size: the rows are built
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace ovra
