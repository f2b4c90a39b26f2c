// The stock controls the screens and windows use, drawn by the application
// style: menus and combo lists on the popovers' surface, tabs, combo boxes
// and push buttons as kit shapes, and the accent ring on keyboard focus.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/ApplicationStyle.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

bool near(const QColor& a, const QColor& b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string name(const QColor& c) { return c.name().toStdString(); }

// Pixels of `shot` within `area` close to `color`.
int count(const QImage& shot, const QRect& area, const QColor& color, int tolerance = 40) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(shot.pixelColor(x, y), color, tolerance)) ++n;
    return n;
}

struct Scheme {
    const char* name;
    AppearancePreference appearance;
};
const Scheme schemes[] = {{"light", AppearancePreference::light}, {"dark", AppearancePreference::dark}};

class KitControls : public ::testing::Test {
protected:
    void TearDown() override { UiTheme::instance().setAppearance(AppearancePreference::light); }
};

// A menu reads as one of the kit's popovers: its surface and hairline edge,
// the item under the keyboard as an accent capsule with the shortcut in
// it, a check mark for a checked item. A combo box's list is the same
// surface in either scheme (not the text fields' base colour), its current
// row checked.
TEST_F(KitControls, MenusAndComboListsDrawOnThePopoverSurface) {
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(scheme.name);
        UiTheme::instance().setAppearance(scheme.appearance);
        const QPalette palette = QApplication::palette();
        const QColor surface = ApplicationStyle::menuBackground(palette);
        const QColor accent = palette.color(QPalette::Highlight);

        QMenu menu;
        QAction* open = menu.addAction(QStringLiteral("Open"));
        QAction* shown = menu.addAction(QStringLiteral("Show Highlights"));
        shown->setCheckable(true);
        shown->setChecked(true);
        menu.addSeparator();
        QAction* launcher = menu.addAction(QStringLiteral("Open Command Launcher"));
        launcher->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        QAction* quit = menu.addAction(QStringLiteral("Quit Ovra"));
        quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
        menu.popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(quit);
        const QImage shot = menu.grab().toImage();
        const QRect openRow = menu.actionGeometry(open);
        const QRect checkRow = menu.actionGeometry(shown);
        const QRect quitRow = menu.actionGeometry(quit);

        EXPECT_TRUE(near(shot.pixelColor(0, shot.height() / 2), ApplicationStyle::menuEdge(palette), 6))
            << name(shot.pixelColor(0, shot.height() / 2));
        EXPECT_TRUE(near(shot.pixelColor(openRow.left() + 4, openRow.center().y()), surface, 6));
        EXPECT_TRUE(near(shot.pixelColor(quitRow.left() + 4, quitRow.center().y()), accent, 6))
            << name(shot.pixelColor(quitRow.left() + 4, quitRow.center().y()));
        const QColor onAccent = palette.color(QPalette::HighlightedText);
        const QRect quitRight(quitRow.right() - 70, quitRow.top() + 4, 58, quitRow.height() - 8);
        EXPECT_GT(count(shot, quitRight, onAccent), 10) << "the shortcut, on the capsule";
        const QRect leading = [](QRect row) {
            return QRect(row.left(), row.top() + 2, 28, row.height() - 4);
        }(checkRow);
        const QColor ink = palette.color(QPalette::Text);
        EXPECT_GT(count(shot, leading, ink, 90), 6) << "a check mark";
        EXPECT_EQ(count(shot, QRect(openRow.left(), openRow.top() + 2, 28, openRow.height() - 4), ink, 90), 0);
        EXPECT_GE(quitRow.height(), 26);
        // The longest label is whole beside the shortcuts' column: its last
        // letters are drawn.
        const QRect launcherRow = menu.actionGeometry(launcher);
        const int labelEnd = launcherRow.left() + 28 + QFontMetrics(menu.font()).horizontalAdvance(launcher->text());
        EXPECT_GT(count(shot, QRect(labelEnd - 8, launcherRow.top() + 3, 8, launcherRow.height() - 6), ink, 90), 0)
            << "the label is cut";
        menu.close();

        QComboBox combo;
        combo.addItems({QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")});
        combo.setCurrentIndex(1);
        combo.resize(180, 30);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        QWidget* popup = combo.view()->window();
        ASSERT_NE(popup, &combo);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        QApplication::processEvents();
        const QImage list = popup->grab().toImage();
        const auto row = [&](int index) {
            const QRect r = combo.view()->visualRect(combo.model()->index(index, 0));
            return QRect(combo.view()->viewport()->mapTo(popup, r.topLeft()), r.size());
        };
        EXPECT_TRUE(near(list.pixelColor(row(2).left() + 3, row(2).center().y()), surface, 6))
            << name(list.pixelColor(row(2).left() + 3, row(2).center().y()));
        EXPECT_GT(count(list, QRect(row(1).left(), row(1).top() + 2, 28, row(1).height() - 4),
                        combo.view()->currentIndex().row() == 1 ? onAccent : ink, 90),
                  6)
            << "the current item is checked";
        combo.hidePopup();
    }
}

// Tabs, combo boxes and buttons are the kit's rounded shapes: the selected
// tab filled and underlined in the accent, a combo box and a button on the
// control fill, the default button in the accent.
TEST_F(KitControls, TabsCombosAndButtonsAreKitShapes) {
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(scheme.name);
        UiTheme::instance().setAppearance(scheme.appearance);
        const QPalette palette = QApplication::palette();
        const QColor accent = palette.color(QPalette::Highlight);
        QWidget window;
        window.setAutoFillBackground(true);
        auto* row = new QHBoxLayout(&window);
        auto* tabs = new QTabBar(&window);
        tabs->setDrawBase(false);
        tabs->setDocumentMode(true);
        tabs->setExpanding(false);
        for (const char* title : {"General", "Wallpaper", "Storage"}) tabs->addTab(QString::fromLatin1(title));
        tabs->setCurrentIndex(1);
        auto* combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("Every day"), QStringLiteral("Every hour")});
        auto* plain = new QPushButton(QStringLiteral("Cancel"), &window);
        auto* confirm = new QPushButton(QStringLiteral("Use This Area"), &window);
        confirm->setDefault(true);
        row->addWidget(tabs);
        row->addWidget(combo);
        row->addWidget(plain);
        row->addWidget(confirm);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        const QImage bar = tabs->grab().toImage();
        const QRect chosen = tabs->tabRect(1);
        const QRect other = tabs->tabRect(0);
        EXPECT_TRUE(near(bar.pixelColor(chosen.left() + 5, chosen.top() + 7),
                         ApplicationStyle::tabFill(palette, true, false), 6))
            << name(bar.pixelColor(chosen.left() + 5, chosen.top() + 7));
        EXPECT_TRUE(near(bar.pixelColor(other.left() + 5, other.top() + 7), palette.color(QPalette::Window), 6));
        const auto underline = [&](QRect tab) {
            return count(bar, QRect(tab.center().x() - 4, tab.bottom() - 8, 8, 8), accent, 30);
        };
        EXPECT_GT(underline(chosen), 4);
        EXPECT_EQ(underline(other), 0);

        const QImage box = combo->grab().toImage();
        EXPECT_TRUE(near(box.pixelColor(4, box.height() / 2), ApplicationStyle::controlFill(palette, false, false), 6))
            << name(box.pixelColor(4, box.height() / 2));
        const QImage cancel = plain->grab().toImage();
        EXPECT_TRUE(
            near(cancel.pixelColor(4, cancel.height() / 2), ApplicationStyle::controlFill(palette, false, false), 6));
        const QImage use = confirm->grab().toImage();
        EXPECT_TRUE(near(use.pixelColor(4, use.height() / 2), accent, 6)) << name(use.pixelColor(4, use.height() / 2));
        EXPECT_GT(count(use, use.rect().adjusted(8, 4, -8, -4), palette.color(QPalette::HighlightedText)), 10)
            << "its label in white";
    }
}

// Tab walks through a tab bar, a combo box and two buttons: each shows the
// accent ring while the keyboard is on it, and a click gives no ring.
TEST_F(KitControls, TheKeyboardsFocusRingShowsOnStockControls) {
    UiTheme::instance().setAppearance(AppearancePreference::light);
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* start = new QLineEdit(&window);
    auto* tabs = new QTabBar(&window);
    tabs->setDrawBase(false);
    tabs->setUsesScrollButtons(false);
    tabs->setFocusPolicy(Qt::StrongFocus);
    tabs->addTab(QStringLiteral("General"));
    tabs->addTab(QStringLiteral("Support"));
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("English"), QStringLiteral("日本語")});
    auto* plain = new QPushButton(QStringLiteral("Export…"), &window);
    auto* confirm = new QPushButton(QStringLiteral("Set"), &window);
    confirm->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{start, tabs, combo, plain, confirm}) row->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The ring's probe: the middle of the control's left edge, 1 px in.
    const auto ring = [&](QWidget* w) {
        const QRect area = w == tabs ? tabs->tabRect(tabs->currentIndex()).adjusted(2, 3, -2, -3) : w->rect();
        return w->grab().toImage().pixelColor(area.left() + 1, area.center().y());
    };
    combo->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(plain, Qt::LeftButton);
    plain->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(plain->hasFocus());
    EXPECT_FALSE(near(ring(plain), accent, 30)) << "a click shows no ring";

    start->setFocus(Qt::TabFocusReason);
    for (QWidget* w : std::initializer_list<QWidget*>{tabs, combo, plain}) {
        SCOPED_TRACE(w->metaObject()->className());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(w->hasFocus()) << QApplication::focusWidget()->metaObject()->className();
        EXPECT_TRUE(near(ring(w), accent, 30)) << name(ring(w));
    }
    // On the accent-filled default button the ring is set off by a line of
    // the window's colour inside it.
    const auto inner = [&] { return confirm->grab().toImage().pixelColor(2, confirm->height() / 2); };
    EXPECT_TRUE(near(inner(), accent, 30)) << "no line before it has the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(confirm->hasFocus());
    EXPECT_TRUE(near(inner(), QApplication::palette().color(QPalette::Window), 60)) << name(inner());
    EXPECT_FALSE(near(ring(plain), accent, 30)) << "the ring moves with the focus";
    EXPECT_FALSE(near(ring(combo), accent, 30));
}

// Where a slider's knob sits, in the slider's own coordinates.
QPoint sliderKnob(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.upsideDown =
        slider->orientation() == Qt::Horizontal ? slider->invertedAppearance() : !slider->invertedAppearance();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// A choice's indicator (check box or radio button), in the widget's own
// coordinates.
QRect choiceIndicator(QAbstractButton* button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(element, &option, button);
}

// Text fields, sliders, check boxes and radio buttons are kit shapes in
// either scheme: a rounded field in the base colour with an edge that holds
// 3:1 (a capsule where the screen asks for one), a thin track in the accent
// up to a round knob, and choices filled in the accent when on.
TEST_F(KitControls, FieldsSlidersAndChoicesAreKitShapes) {
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(scheme.name);
        UiTheme::instance().setAppearance(scheme.appearance);
        const QPalette palette = QApplication::palette();
        const QColor accent = palette.color(QPalette::Highlight);
        const QColor base = palette.color(QPalette::Base);
        const QColor window = palette.color(QPalette::Window);
        QWidget host;
        host.setAutoFillBackground(true);
        auto* row = new QHBoxLayout(&host);
        auto* field = new QLineEdit(&host);
        field->setFixedSize(160, 28);
        auto* capsule = new QLineEdit(&host);
        capsule->setProperty("ovra.capsule", true);
        capsule->setFixedSize(160, 28);
        auto* slider = new QSlider(Qt::Horizontal, &host);
        slider->setRange(0, 100);
        slider->setValue(50);
        slider->setFixedWidth(200);
        auto* on = new QCheckBox(QStringLiteral("Launch at login"), &host);
        on->setChecked(true);
        auto* off = new QCheckBox(QStringLiteral("Show in tray"), &host);
        auto* chosen = new QRadioButton(QStringLiteral("Fill"), &host);
        auto* other = new QRadioButton(QStringLiteral("Fit"), &host);
        chosen->setChecked(true);
        for (QWidget* w : std::initializer_list<QWidget*>{field, capsule, slider, on, off, chosen, other})
            row->addWidget(w);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

        // The field: its edge at the top middle, base inside, the window
        // beyond a rounded corner; a capsule's corner is rounder.
        const QImage plainShot = field->grab().toImage();
        EXPECT_TRUE(near(plainShot.pixelColor(80, 0), ApplicationStyle::fieldEdge(palette), 30))
            << name(plainShot.pixelColor(80, 0));
        EXPECT_TRUE(near(plainShot.pixelColor(80, 14), base, 6)) << name(plainShot.pixelColor(80, 14));
        EXPECT_TRUE(near(plainShot.pixelColor(4, 4), base, 6)) << "a small corner radius";
        const QImage capsuleShot = capsule->grab().toImage();
        EXPECT_TRUE(near(capsuleShot.pixelColor(2, 2), window, 12)) << name(capsuleShot.pixelColor(2, 2));
        EXPECT_TRUE(near(capsuleShot.pixelColor(80, 14), base, 6));

        // The slider: accent before the knob, the quiet track after it, the
        // knob in the base colour.
        const QImage track = slider->grab().toImage();
        const QPoint knob = sliderKnob(slider);
        EXPECT_TRUE(near(track.pixelColor(knob.x() - 40, knob.y()), accent, 12))
            << name(track.pixelColor(knob.x() - 40, knob.y()));
        EXPECT_TRUE(near(track.pixelColor(knob.x() + 40, knob.y()), ApplicationStyle::sliderTrack(palette), 12))
            << name(track.pixelColor(knob.x() + 40, knob.y()));
        EXPECT_TRUE(near(track.pixelColor(knob.x(), knob.y()), base, 6)) << name(track.pixelColor(knob));
        EXPECT_TRUE(near(track.pixelColor(knob.x(), knob.y() - 9), window, 12)) << "no ring without focus";

        // Check boxes and radio buttons: the accent when on, the base
        // colour inside a grey edge when off; a radio's dot in white.
        const auto centre = [](QAbstractButton* b, QStyle::SubElement e) {
            const QRect r = choiceIndicator(b, e);
            return std::pair{b->grab().toImage(), r};
        };
        {
            const auto [shot, box] = centre(on, QStyle::SE_CheckBoxIndicator);
            EXPECT_TRUE(near(shot.pixelColor(box.left() + 2, box.top() + 2), accent, 30));
        }
        {
            const auto [shot, box] = centre(off, QStyle::SE_CheckBoxIndicator);
            EXPECT_TRUE(near(shot.pixelColor(box.center()), base, 6));
            EXPECT_TRUE(
                near(shot.pixelColor(box.left(), box.center().y()), ApplicationStyle::checkBoxBorder(palette), 40))
                << name(shot.pixelColor(box.left(), box.center().y()));
        }
        {
            const auto [shot, box] = centre(chosen, QStyle::SE_RadioButtonIndicator);
            const QPointF c = QRectF(box).center();
            EXPECT_TRUE(near(shot.pixelColor(c.toPoint()), palette.color(QPalette::HighlightedText), 40))
                << name(shot.pixelColor(c.toPoint()));
            const int ring = int(std::min(box.width(), box.height()) * 0.35);
            EXPECT_TRUE(near(shot.pixelColor(int(c.x()) - ring, int(c.y())), accent, 40))
                << name(shot.pixelColor(int(c.x()) - ring, int(c.y())));
            EXPECT_TRUE(near(shot.pixelColor(box.topLeft()), window, 30)) << "a circle, not a square";
        }
        {
            const auto [shot, box] = centre(other, QStyle::SE_RadioButtonIndicator);
            EXPECT_TRUE(near(shot.pixelColor(box.center()), base, 6));
            EXPECT_EQ(count(shot, box, accent, 30), 0);
        }
    }
}

// Tab reaches a field, a check box, a radio button and a slider: each shows
// the accent ring while the keyboard is on it; a click into the field gives
// the caret and no ring.
TEST_F(KitControls, TheFocusRingShowsOnFieldsChoicesAndSliders) {
    UiTheme::instance().setAppearance(AppearancePreference::light);
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    auto* field = new QLineEdit(&window);
    field->setFixedSize(160, 28);
    auto* check = new QCheckBox(QStringLiteral("Launch at login"), &window);
    auto* radio = new QRadioButton(QStringLiteral("Fill"), &window);
    auto* slider = new QSlider(Qt::Horizontal, &window);
    slider->setRange(0, 100);
    slider->setValue(50);
    slider->setFixedWidth(160);
    for (QWidget* w : std::initializer_list<QWidget*>{start, field, check, radio, slider}) row->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto ringShows = [&](QWidget* w) {
        const QImage shot = w->grab().toImage();
        if (w == field) return near(shot.pixelColor(1, field->height() / 2), accent, 30);
        if (w == slider) {
            const QPoint knob = sliderKnob(slider);
            return near(shot.pixelColor(knob.x(), knob.y() - 9), accent, 40);
        }
        return count(shot, shot.rect(), accent, 30) > 10;  // unchecked: only the ring is in the accent
    };
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(80, 14));
    ASSERT_TRUE(field->hasFocus());
    EXPECT_FALSE(ringShows(field)) << "a click shows no ring";

    start->setFocus(Qt::TabFocusReason);
    for (QWidget* w : std::initializer_list<QWidget*>{field, check, radio, slider}) {
        SCOPED_TRACE(w->metaObject()->className());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(w->hasFocus()) << QApplication::focusWidget()->metaObject()->className();
        EXPECT_TRUE(ringShows(w));
    }
    EXPECT_FALSE(ringShows(field)) << "the ring moves with the focus";
    EXPECT_FALSE(ringShows(check));
}

}  // namespace
}  // namespace ovra
