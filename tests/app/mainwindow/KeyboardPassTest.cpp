// The window from the keyboard alone. Every popover opens from its control
// with Space, takes the focus (its search field first), Up and Down move
// through its rows, Tab and Shift+Tab stay inside it, Return picks, and when
// it closes the focus is back on the control that opened it. The gallery's
// cards are reached and opened from the keys; a sheet gives the focus back
// to what opened it.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "arthistory/graph/ShippedGraph.hpp"
#include "arthistory/graph/model/ArtistGraph.hpp"
#include "arthistory/graph/ArtistGraphScreen.hpp"
#include "arthistory/graph/model/ArtistGraphScreenController.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "detail/DetailTestWorld.hpp"
#include "mainwindow/MainWindow.hpp"
#include "mainwindow/TabStack.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "gallery/GalleryScrollView.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/SheetHost.hpp"
#include "ui/HoverButton.hpp"
#include "detail/ArtworkDetailOverlay.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "state/AppState.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;

struct KeyboardWorld : detailtest::DetailWorld {
    KeyboardWorld() {
        fixtures::useShippedResources();
        PlatformPreferences::Values values;
        values.reduceMotion = true;
        UiTheme::instance().platform().setValues(values);
        // Two artists, two movements, themes and attributes: every list has
        // rows to move through.
        Artist monet;
        monet.id = "claude-monet";
        monet.name = "Claude Monet";
        Artist renoir = monet;
        renoir.id = "pierre-auguste-renoir";
        renoir.name = "Pierre-Auguste Renoir";
        world.artists = {monet, renoir};
        for (std::size_t i = 0; i < world.artworks.size(); ++i) {
            Artwork& a = world.artworks[i];
            a.artistId = i % 2 == 0 ? monet.id : renoir.id;
            a.movement = i % 2 == 0 ? Movement::impressionism : Movement::realism;
            a.themes = {i % 2 == 0 ? Theme::figurative : Theme::drawings};
            a.attributes = {i % 2 == 0 ? ArtworkAttribute::book : ArtworkAttribute::mirror};
        }
        start();
        openWindow();
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    ~KeyboardWorld() { UiTheme::instance().platform().setValues({}); }

    PopoverHost* popovers() const { return window->findChild<PopoverHost*>(); }
    // The frame of the popover on top.
    QWidget* topFrame() const {
        QWidget* top = nullptr;
        for (QWidget* frame : window->findChildren<QWidget*>(QStringLiteral("popover.frame")))
            if (frame->isVisible()) top = frame;
        return top;
    }
    bool focusInTopPopover() const {
        QWidget* frame = topFrame();
        QWidget* focus = QApplication::focusWidget();
        return frame && focus && frame->isAncestorOf(focus);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.data();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    void show(MainWindowTab tab) {
        window->navigator().setSelectedTab(tab);
        ASSERT_TRUE(waitFor([&] {
            QWidget* screen = window->tabStack()->screen(tab);
            return screen && screen->isVisible();
        }));
        settle();
    }
    ArtistGraphScreen* graph() const {
        return qobject_cast<ArtistGraphScreen*>(window->tabStack()->screen(MainWindowTab::graph));
    }
};

struct PopoverCase {
    MainWindowTab tab;
    const char* opener;
    bool hasSearchField;
};

TEST(KeyboardPass, EveryPopoverIsDrivenByKeysAndGivesTheFocusBack) {
    KeyboardWorld w;
    const PopoverCase cases[] = {
        {MainWindowTab::gallery, "gallery.pill.movement", false},
        {MainWindowTab::gallery, "gallery.pill.theme", false},
        {MainWindowTab::gallery, "gallery.pill.attributes", false},
        {MainWindowTab::gallery, "gallery.pill.artist", true},
        {MainWindowTab::timeline, "timeline.filter.movement", false},
        {MainWindowTab::timeline, "timeline.filter.artist", true},
        {MainWindowTab::timeline, "timeline.filter.event", false},
        {MainWindowTab::graph, "graph.filter.movement", false},
        {MainWindowTab::graph, "graph.filter.artist", true},
        {MainWindowTab::graph, "graph.filter.kind", false},
        // The trace picker opens from the detail panel's row of a chosen artist.
        {MainWindowTab::graph, "graph.detail.trace", true},
    };
    for (const PopoverCase& c : cases) {
        SCOPED_TRACE(c.opener);
        w.show(c.tab);
        if (c.tab == MainWindowTab::graph) {
            ASSERT_TRUE(waitFor([&] { return w.graph() && w.graph()->controller().map().viewport(); }, 20000));
            if (std::string_view(c.opener) == "graph.detail.trace") {
                const auto& nodes = ArtistGraph::graph().nodes();
                ASSERT_FALSE(nodes.empty());
                const auto hub = std::max_element(nodes.begin(), nodes.end(),
                                                  [](const auto& a, const auto& b) { return a.degree < b.degree; });
                w.graph()->controller().selectArtist(hub->artistID, false);
                w.settle();
            }
        }
        QPointer<QAbstractButton> opener = w.window->findChild<QAbstractButton*>(QString::fromLatin1(c.opener));
        ASSERT_TRUE(opener && opener->isVisible());
        if (auto* scroll =
                qobject_cast<QScrollArea*>(opener->parentWidget() ? opener->parentWidget()->parentWidget() : nullptr))
            scroll->ensureWidgetVisible(opener);
        // Reached from the keyboard, as Tab would.
        opener->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), opener.data());

        w.key(Qt::Key_Space);
        ASSERT_EQ(w.popovers()->count(), 1);
        ASSERT_TRUE(w.focusInTopPopover());
        QWidget* frame = w.topFrame();
        if (c.hasSearchField) {
            ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
            // Down leaves the field for the first row.
            w.key(Qt::Key_Down);
        }
        QWidget* list = QApplication::focusWidget();
        ASSERT_TRUE(list && frame->isAncestorOf(list));
        if (auto* first = qobject_cast<QAbstractButton*>(list)) {
            w.key(Qt::Key_Down);
            auto* second = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            ASSERT_TRUE(second && frame->isAncestorOf(second));
            EXPECT_NE(second, first);
            w.key(Qt::Key_Up);
            EXPECT_EQ(QApplication::focusWidget(), first);
            if (c.hasSearchField) {
                // Up from the first row goes back to the field.
                w.key(Qt::Key_Up);
                EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
                w.key(Qt::Key_Down);
            }
        } else {
            // A list drawn as one control moves its own highlight.
            w.key(Qt::Key_Down);
            EXPECT_EQ(QApplication::focusWidget(), list);
            w.key(Qt::Key_Up);
            EXPECT_EQ(QApplication::focusWidget(), list);
        }
        // Tab and Shift+Tab go round the popover's own controls.
        for (int i = 0; i < 3; ++i) {
            w.key(Qt::Key_Tab);
            EXPECT_TRUE(w.focusInTopPopover());
        }
        for (int i = 0; i < 3; ++i) {
            w.key(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(w.focusInTopPopover());
        }
        // Return picks the focused row.
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) w.key(Qt::Key_Down);
        w.key(Qt::Key_Down);
        ASSERT_TRUE(w.focusInTopPopover());
        if (auto* row = qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
            QSignalSpy picked(row, &QAbstractButton::clicked);
            w.key(Qt::Key_Return);
            EXPECT_EQ(picked.count(), 1);
        } else {
            w.key(Qt::Key_Return);
        }
        // Whatever the pick did to the popover, Escape closes what is left,
        // and the focus is back on the control that opened it.
        if (w.popovers()->count() > 0) {
            EXPECT_TRUE(w.focusInTopPopover());
            w.key(Qt::Key_Escape);
        }
        EXPECT_EQ(w.popovers()->count(), 0);
        // (A pick may have replaced the opener, as a traced path replaces the
        // artist's panel.)
        if (opener && opener->isVisible()) {
            EXPECT_EQ(QApplication::focusWidget(), opener.data());
        }
        // Ready for the next case: nothing chosen.
        while (w.popovers()->handleEscape()) {}
        if (c.tab == MainWindowTab::graph) w.graph()->controller().clearFilters();
        // The gallery's tab, clicked again, clears its filters; the
        // timeline's clear button its own.
        if (c.tab == MainWindowTab::gallery)
            QTest::mouseClick(w.window->findChild<QWidget*>(QStringLiteral("mainwindow.tabbar.gallery")),
                              Qt::LeftButton);
        if (auto* clear = w.window->findChild<QAbstractButton*>(QStringLiteral("timeline.filter.clear"));
            c.tab == MainWindowTab::timeline && clear && clear->isVisible())
            clear->click();
        w.settle();
    }
}

// A popover that closes by an outside click leaves the focus where the click
// put it; one closed while its content had the focus gives it back.
TEST(KeyboardPass, FocusGoesBackToTheOpenerOnlyFromInsideThePopover) {
    KeyboardWorld w;
    w.show(MainWindowTab::gallery);
    auto* pill = w.window->findChild<QAbstractButton*>(QStringLiteral("gallery.pill.theme"));
    auto* field = w.window->findChild<QLineEdit*>(QStringLiteral("gallery-search-field"));
    ASSERT_TRUE(pill && field);
    QTest::mouseClick(pill, Qt::LeftButton);
    w.settle();
    ASSERT_EQ(w.popovers()->count(), 1);
    EXPECT_TRUE(w.focusInTopPopover());
    QTest::mouseClick(field, Qt::LeftButton);
    w.settle();
    EXPECT_EQ(w.popovers()->count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// The grid takes the keyboard: its first card in view, Right to the next,
// Down to the one below in the same column, Return opens the detail; the
// related works sheet, opened from the keys and closed with Escape, gives the
// focus back to its button.
TEST(KeyboardPass, GalleryCardsOpenFromTheKeysAndSheetsGiveTheFocusBack) {
    KeyboardWorld w;
    w.show(MainWindowTab::gallery);
    auto* grid = w.window->findChild<GalleryScrollView*>(QStringLiteral("gallery.scroll"));
    ASSERT_TRUE(grid);
    grid->setFocus(Qt::TabFocusReason);
    w.settle();
    const auto& ids = grid->model().grid().itemIDs;
    ASSERT_GE(ids.size(), 2u);
    ASSERT_TRUE(grid->keyboardCard().has_value());
    EXPECT_EQ(*grid->keyboardCard(), ids.front());
    w.key(Qt::Key_Right);
    EXPECT_EQ(*grid->keyboardCard(), ids[1]);
    w.key(Qt::Key_Left);
    EXPECT_EQ(*grid->keyboardCard(), ids[0]);
    w.key(Qt::Key_Left);
    EXPECT_EQ(*grid->keyboardCard(), ids[0]) << "the first card stays";
    // Return on a control above the grid (a filter pill, inside the grid's
    // scrolling area) opens no card.
    auto* pill = w.window->findChild<QWidget*>(QStringLiteral("gallery.pill.attributes"));
    ASSERT_TRUE(pill);
    pill->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Return);
    EXPECT_FALSE(w.state->navigation().isDetailPresented());
    while (w.popovers()->handleEscape()) {}
    grid->setFocus(Qt::TabFocusReason);
    w.settle();
    w.key(Qt::Key_Return);
    ASSERT_TRUE(w.state->navigation().isDetailPresented());
    EXPECT_EQ(w.selectedId(), ids[0]);

    // a0 has related works: their sheet opens from its button and closes
    // with Escape, and the focus is back on the button.
    if (w.selectedId() != "a0") w.state->navigation().showDetail(w.handle(0), w.handles());
    w.settle();
    auto* open = w.overlay()->panel()->findChild<HoverButton*>("artwork.related.open");
    ASSERT_TRUE(open);
    open->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Space);
    ASSERT_TRUE(w.window->sheets()->hasSheet());
    w.key(Qt::Key_Escape);
    EXPECT_FALSE(w.window->sheets()->hasSheet());
    EXPECT_EQ(QApplication::focusWidget(), open);
}

}  // namespace
}  // namespace ovra
