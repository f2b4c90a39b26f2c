// The Gallery and Saved screens offscreen, over an application state with a
// small catalog: chips and "Clear all", facet popovers with counts and
// disabled rows, the artist search, requests from other screens and the
// back trail with Ctrl+[ and its menu, zoom keys, starting over.
#include "gallery/GalleryTabScreen.hpp"

#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include "../support/AppStateFakes.hpp"
#include "gallery/ArtistDetailHeader.hpp"
#include "gallery/GalleryBackButton.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/UnderlineLink.hpp"
#include "gallery/GalleryFilterBar.hpp"
#include "gallery/GalleryScrollView.hpp"
#include "gallery/GallerySuggestionList.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/HoverButton.hpp"

namespace ovra {
namespace {

using fakes::World;

// Handling one event can queue the next, such as a layout after a signal, so five rounds run
// instead of one. It does not wait for timers: one that is not yet due stays pending.
void settleScreen() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        // processEvents does not deliver deferred deletions by itself when no event loop is
        // running. Without this line, widgets released with deleteLater would still turn up in
        // findChild after settling.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Types into the field at the caret and commits with Return, so the query is set when this
// returns, without the typing pause. The text is added to what the field already holds: after
// "the", searching for "zzz" would give "thezzz", so a test clears the field between two searches.
// Results and widgets still need settleScreen.
void search(GalleryTabScreen* screen, const QString& text) {
    QTest::keyClicks(screen->searchField(), text);
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
}

// Starts from the shared fake artwork and replaces just what the filters and titles here depend
// on. With an empty title the fake's own title stays. The year is not set here, so the 1880 that
// some tests expect comes from the fake.
Artwork work(std::string id, std::string artist, Theme theme, Movement movement, std::string title = {}) {
    Artwork a = fakes::artwork(std::move(id));
    a.artistId = std::move(artist);
    a.themes = {theme};
    a.movement = movement;
    if (!title.empty()) a.title = std::move(title);
    return a;
}

// Sets the id and name alone. The biography and its source keep their defaults, and the artist
// header test fills them in where it needs them.
Artist person(std::string id, std::string name) {
    Artist a;
    a.id = std::move(id);
    a.name = std::move(name);
    return a;
}

// A shown main window with the screen as its central widget, on top of a fake world. Member order
// matters: members are destroyed in reverse, so the window goes first and takes the screen with it
// while the state that the screen was built on still exists. The screen pointer does not own
// anything; the window does.
struct GalleryHarness {
    World world;
    std::unique_ptr<AppState> state;
    QMainWindow window;
    GalleryTabScreen* screen = nullptr;

    // The optional prepare function runs after the default catalog is filled in and before the
    // state is made from it, which is the moment to alter the world. Tests that change the world
    // after construction make a new state and a new screen.
    explicit GalleryHarness(GalleryTabScreen::Mode mode = GalleryTabScreen::Mode::gallery,
                            const std::function<void(World&)>& prepare = {}) {
        // Figurative, baroque and Vermeer describe the same two works, while the three landscapes
        // belong to other movements. The facet tests rely on this: with baroque chosen, figurative
        // counts 2 and landscape 0. The ampersand in the Milkmaid title is there for the back menu
        // test.
        world.artworks = {
            work("lilies", "monet", Theme::landscape, Movement::impressionism, "Water Lilies"),
            work("sunrise", "monet", Theme::landscape, Movement::impressionism, "Impression, Sunrise"),
            work("milkmaid", "vermeer", Theme::figurative, Movement::baroque, "The Milkmaid & Her Jug"),
            work("pearl", "vermeer", Theme::figurative, Movement::baroque, "Girl with a Pearl Earring"),
            work("stars", "gogh", Theme::landscape, Movement::postImpressionism, "The Starry Night"),
        };
        world.artists = {person("monet", "Claude Monet"), person("vermeer", "Johannes Vermeer"),
                         person("gogh", "Vincent van Gogh")};
        // A default-constructed std::function tests false, so tests without preparation skip the
        // call.
        if (prepare) prepare(world);
        state = world.makeState();
        screen = new GalleryTabScreen(*state, mode);
        window.setCentralWidget(screen);
        window.resize(1100, 800);
        // An inactive screen leaves browse requests pending, and suspended shortcuts ignore
        // Ctrl+[, so both are switched on before a test begins.
        screen->setActive(true);
        screen->setShortcutsSuspended(false);
        window.show();
        settleScreen();
    }

    // Counts the artworks the model holds after query and filters. That is separate from
    // visibleLimit, which the tests check for itself.
    std::size_t results() const { return screen->scrollView()->model().artworks().size(); }
    template <class T = HoverButton>
    T* find(const QString& name) const {
        // Gives null when the window has no descendant with that type and name. Tests use this to
        // check that a row is absent, and hidden widgets are found as well, so null means that the
        // widget does not exist.
        return window.findChild<T*>(name);
    }
};

// Goes from one condition to two and back, watching chips, the count and "Clear all" while the
// query "the" stays. The count label follows the filter: it is hidden with no condition, even when
// a query is set.
TEST(GalleryTabScreen, ChipsCountAndClearAllKeepTheQuery) {
    GalleryHarness h;
    EXPECT_EQ(h.results(), 5u);
    auto* count = h.find<QLabel>(QStringLiteral("gallery.count"));
    EXPECT_FALSE(count->isVisible());

    // A query, then one filter: one chip, no "Clear all", the count shows.
    search(h.screen, QStringLiteral("the"));
    EXPECT_EQ(h.screen->query(), "the");
    // Toggling gives back a changed filter, and chooseFilters replaces the whole selection with
    // it. Starting from an empty filter therefore sets exactly one condition; to add a second one,
    // the test starts from the current filters.
    h.screen->chooseFilters(ArtworkFilter{}.toggling(Theme::figurative));
    settleScreen();
    ASSERT_NE(h.screen->chip(QStringLiteral("theme:figurative")), nullptr);
    EXPECT_EQ(h.screen->clearAllButton(), nullptr);
    EXPECT_TRUE(count->isVisible());
    // Compared with the model's own size instead of a fixed number, so the test does not depend on
    // which titles the query "the" matches.
    EXPECT_EQ(count->text(), QString::number(h.results()));
    EXPECT_EQ(h.screen->chip(QStringLiteral("theme:figurative"))->toolTip(),
              QStringLiteral("Remove Figurative filter"));

    // Two conditions: "Clear all" empties the filter and keeps the query.
    h.screen->chooseFilters(h.screen->browse().filters().toggling(Movement::baroque));
    settleScreen();
    ASSERT_NE(h.screen->clearAllButton(), nullptr);
    h.screen->clearAllButton()->click();
    settleScreen();
    EXPECT_EQ(h.screen->browse().filters().count(), 0u);
    EXPECT_EQ(h.screen->query(), "the");
    EXPECT_FALSE(count->isVisible());

    // Nothing found: the empty state speaks of the search, with its symbol.
    auto* empty = h.find<EmptyStateView>(QStringLiteral("gallery.empty"));
    // Needed because search types onto the existing text; the query would otherwise be "thezzz"
    // and the quoted text in the description would differ.
    h.screen->searchField()->clear();
    search(h.screen, QStringLiteral("zzz"));
    settleScreen();
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->systemImage(), QStringLiteral("magnifyingglass"));
    EXPECT_EQ(empty->description(), QStringLiteral("No results for \u201Czzz\u201D. Try a different search."));
    h.screen->searchField()->clear();
    search(h.screen, QStringLiteral("the"));

    // Removing a chip removes exactly its condition.
    h.screen->chooseFilters(ArtworkFilter{}.toggling(Theme::landscape).togglingArtist("monet"));
    settleScreen();
    // Two conditions are set, so a chip that cleared the whole filter would be noticed: the
    // landscape theme has to remain.
    h.screen->chip(QStringLiteral("artist:monet"))->click();
    settleScreen();
    EXPECT_EQ(h.screen->browse().filters(), ArtworkFilter{}.toggling(Theme::landscape));
}

// Follows one popover through opening, choosing and closing, and keeps two things apart: whether a
// pill is checked, which depends on a choice in its facet, and whether its popover is open.
TEST(GalleryTabScreen, FacetPopoverShowsCountsAndDisablesEmptyRows) {
    GalleryHarness h;
    h.screen->chooseFilters(ArtworkFilter{}.toggling(Movement::baroque));
    settleScreen();
    auto* bar = h.screen->filterBar();
    // Only the facet with a choice reads as selected; opening a popover
    // does not change that.
    EXPECT_TRUE(bar->pill(GalleryFilterBar::Facet::movement)->isChecked());
    EXPECT_FALSE(bar->pill(GalleryFilterBar::Facet::theme)->isChecked());
    bar->pill(GalleryFilterBar::Facet::theme)->click();
    settleScreen();
    ASSERT_NE(bar->openPopover(), nullptr);
    EXPECT_FALSE(bar->pill(GalleryFilterBar::Facet::theme)->isChecked());
    // With baroque chosen: figurative gives 2, landscape nothing.
    auto* figurative = h.find(QStringLiteral("gallery.facet.theme.figurative"));
    auto* landscape = h.find(QStringLiteral("gallery.facet.theme.landscape"));
    ASSERT_NE(figurative, nullptr);
    ASSERT_NE(landscape, nullptr);
    EXPECT_TRUE(figurative->isEnabled());
    EXPECT_FALSE(landscape->isEnabled());
    // The milkmaid and the pearl are the two baroque works and both are figurative, hence 2. The
    // three landscapes are impressionist or post-impressionist, so that row would lead to nothing
    // and is disabled.
    EXPECT_EQ(h.screen->facetCounts().themes.at(Theme::figurative), 2);
    figurative->click();
    settleScreen();
    EXPECT_TRUE(h.screen->browse().filters().themes.contains(Theme::figurative));
    EXPECT_TRUE(bar->pill(GalleryFilterBar::Facet::theme)->isChecked());
    // Choosing keeps the popover open; the pill closes it.
    EXPECT_NE(bar->openPopover(), nullptr);
    bar->pill(GalleryFilterBar::Facet::theme)->click();
    settleScreen();
    // The popover is gone but the pill stays checked, since the figurative choice outlives the
    // popover it was made in.
    EXPECT_EQ(bar->openPopover(), nullptr);
    EXPECT_TRUE(bar->pill(GalleryFilterBar::Facet::theme)->isChecked());
}

// Colour families come only from image statistics: a catalog without them
// would answer every colour with nothing, so the pill is not offered.
TEST(GalleryTabScreen, ColorPillOnlyWhereSomeArtworkHasImageStatistics) {
    {
        // The default catalog sets no image statistics, so the colour pill starts hidden while the
        // movement pill is offered as usual.
        GalleryHarness h;
        auto* color = h.screen->filterBar()->pill(GalleryFilterBar::Facet::color);
        // isHidden looks at the widget's own hidden state, whereas isVisible would also be false
        // if a parent were not shown.
        EXPECT_TRUE(color->isHidden());
        EXPECT_FALSE(h.screen->filterBar()->pill(GalleryFilterBar::Facet::movement)->isHidden());
        // A colour chosen before (a restored or requested filter) can still
        // be seen and unchosen; once it is gone, so is the pill.
        h.screen->chooseFilters(ArtworkFilter{}.toggling(ArtColor::blue));
        settleScreen();
        EXPECT_FALSE(color->isHidden());
        EXPECT_TRUE(color->isChecked());
        h.screen->chooseFilters(ArtworkFilter{});
        settleScreen();
        EXPECT_TRUE(color->isHidden());
    }
    {
        // The statistics have to be in the world before the state is made, so they are added
        // through the prepare function.
        GalleryHarness h(GalleryTabScreen::Mode::gallery, [](World& world) {
            VisualStats stats;
            // All the weight lies in entry 15 of 24. Only artworks[2], the milkmaid, receives
            // these statistics, which shows that one such work in the catalog is enough for the
            // pill to be offered.
            stats.hueWeights = std::vector<double>(24, 0.0);
            (*stats.hueWeights)[15] = 1.0;
            stats.chromaticShare = 0.8;
            world.artworks[2].visual = stats;
        });
        auto* color = h.screen->filterBar()->pill(GalleryFilterBar::Facet::color);
        EXPECT_FALSE(color->isHidden());
        color->click();
        settleScreen();
        ASSERT_NE(h.screen->filterBar()->openPopover(), nullptr);
        EXPECT_NE(h.find(QStringLiteral("gallery.facet.color.blue")), nullptr);
    }
}

// Narrows the artist list by typing, picks a row, then closes and reopens the popover to see that
// the typed text is not kept.
TEST(GalleryTabScreen, ArtistSearchNarrowsTheListAndStartsEmptyEachTime) {
    GalleryHarness h;
    auto* bar = h.screen->filterBar();
    bar->pill(GalleryFilterBar::Facet::artist)->click();
    settleScreen();
    auto* search = h.find<QLineEdit>(QStringLiteral("gallery.artistSearch"));
    ASSERT_NE(search, nullptr);
    // Capital letters against "Johannes Vermeer" check two things at once: case does not matter,
    // and the match need not be at the start of the full name.
    QTest::keyClicks(search, QStringLiteral("VER"));
    settleScreen();
    EXPECT_NE(h.find(QStringLiteral("gallery.facet.artist.vermeer")), nullptr);
    // Null here means the row was taken out of the widget tree, as findChild would still return a
    // row that was merely hidden.
    EXPECT_EQ(h.find(QStringLiteral("gallery.facet.artist.monet")), nullptr);
    h.find(QStringLiteral("gallery.facet.artist.vermeer"))->click();
    settleScreen();
    EXPECT_EQ(h.screen->browse().filters().artistIds, std::set<std::string>{"vermeer"});
    EXPECT_EQ(h.results(), 2u);

    bar->pill(GalleryFilterBar::Facet::artist)->click();  // closes
    settleScreen();
    bar->pill(GalleryFilterBar::Facet::artist)->click();  // opens again, whole list
    settleScreen();
    // The field is looked up again instead of reusing the earlier pointer, because closing the
    // popover may have destroyed the first one.
    EXPECT_TRUE(h.find<QLineEdit>(QStringLiteral("gallery.artistSearch"))->text().isEmpty());
    EXPECT_NE(h.find(QStringLiteral("gallery.facet.artist.monet")), nullptr);
}

// Builds the request that following an artist link from an artwork's detail would post. The
// destination is fixed to Vermeer; the origin records the tab and the open artwork, which later
// supplies the name on the back button and the detail to reopen. The id has to be in the state's
// catalog for the origin to refer to a work.
GalleryBrowseRequest linkFrom(const AppState& state, const std::string& artworkID, MainWindowTab tab) {
    ArtworkDetailOrigin origin;
    origin.tab = tab;
    origin.artwork = state.catalog()->artworkHandle(artworkID);
    origin.detail.selectedArtwork = origin.artwork;
    origin.detail.artworks = {origin.artwork};
    return GalleryBrowseRequest{BrowseDestination::artist("vermeer"), origin};
}

// Builds a trail of two points on top of the search for "night" with the landscape filter, then
// returns to that search in one jump. Later steps depend on the state left by earlier ones, so
// their order matters.
TEST(GalleryTabScreen, RequestsBuildTheBackTrailAndCtrlBracketGoesBack) {
    GalleryHarness h;
    search(h.screen, QStringLiteral("night"));
    h.screen->chooseFilters(ArtworkFilter{}.toggling(Theme::landscape));
    settleScreen();
    auto* back = h.screen->backButton();
    EXPECT_FALSE(back->isVisible());

    // The request is stored in the navigation state and taken by the screen while events run. The
    // pending check after settling shows that it was consumed and would not be applied a second
    // time.
    h.state->navigation().post(pendingBrowseRequest, linkFrom(*h.state, "stars", MainWindowTab::gallery));
    settleScreen();
    EXPECT_FALSE(h.state->navigation().pending(pendingBrowseRequest));
    // A request starts a new browse, so the old query goes from the model and the field alike. The
    // back point keeps it for the return.
    EXPECT_EQ(h.screen->query(), "");
    EXPECT_TRUE(h.screen->searchField()->text().isEmpty());
    EXPECT_EQ(h.screen->browse().filters().artistIds, std::set<std::string>{"vermeer"});
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->toolTip(), QStringLiteral("Back to The Starry Night"));

    h.state->navigation().post(pendingBrowseRequest, linkFrom(*h.state, "milkmaid", MainWindowTab::gallery));
    settleScreen();
    EXPECT_EQ(back->destinationCount(), 2);
    EXPECT_TRUE(back->toolTip().endsWith(QStringLiteral("\nRight-click to go back further")));
    // Made without a parent, so the test owns the menu and the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(back->makeMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    // The newest point comes first. In menu text a single ampersand marks a shortcut letter, so
    // the title's "&" has to be doubled to appear as one; the tooltip-style title without doubling
    // would lose it.
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("The Milkmaid && Her Jug"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("The Starry Night"));

    // Screen readers get one named action per older artwork.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(back);
    ASSERT_NE(spoken, nullptr);
    ASSERT_NE(spoken->actionInterface(), nullptr);
    EXPECT_EQ(spoken->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), QStringLiteral("Back to The Starry Night")}));

    // While the window rests the screen's shortcuts, Ctrl+[ does nothing.
    h.screen->setShortcutsSuspended(true);
    // Sent to the window and not to the screen, as the shortcut has to work wherever the focus is
    // inside the window.
    QTest::keyClick(&h.window, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(back->destinationCount(), 2);
    h.screen->setShortcutsSuspended(false);

    // The second menu entry goes back two steps: the search for "night".
    menu->actions()[1]->trigger();
    // Entry 0 is one step back and entry 1 is two. The first link was followed from The Starry
    // Night while "night" was searched, so that query, its filter and that artwork's detail come
    // back together, and no point is left on the trail.
    settleScreen();
    EXPECT_EQ(h.screen->query(), "night");
    EXPECT_EQ(h.screen->searchField()->text(), QStringLiteral("night"));
    EXPECT_EQ(h.screen->browse().filters(), ArtworkFilter{}.toggling(Theme::landscape));
    EXPECT_FALSE(back->isVisible());
    ASSERT_TRUE(h.state->navigation().isDetailPresented());
    EXPECT_EQ(h.state->navigation().detailNavigationState().selectedArtwork->id, "stars");
    // The scroll target is kept while the detail covers the gallery and is used up when the detail
    // closes.
    EXPECT_EQ(h.screen->browse().returnScrollTarget(), std::optional<std::string>("stars"));

    // Closing the detail scrolls to the card and clears the target.
    h.state->navigation().dismissDetail();
    settleScreen();
    EXPECT_FALSE(h.screen->browse().returnScrollTarget());

    // Ctrl+[ with one point left.
    h.state->navigation().post(pendingBrowseRequest, linkFrom(*h.state, "pearl", MainWindowTab::gallery));
    settleScreen();
    QTest::keyClick(&h.window, Qt::Key_BracketLeft, Qt::ControlModifier);
    settleScreen();
    // The pearl link added one point to the restored search, so a single step empties the trail
    // and shows "night" again.
    EXPECT_EQ(back->destinationCount(), 0);
    EXPECT_EQ(h.screen->query(), "night");
}

// When the link came from the Likes tab, going back is a matter for the window: the screen emits
// tabRequested and sets no scroll target, because the user does not return to a card in this
// gallery.
TEST(GalleryTabScreen, BackToAnotherTabAsksForThatTab) {
    GalleryHarness h;
    std::optional<MainWindowTab> asked;
    QObject::connect(h.screen, &GalleryTabScreen::tabRequested, [&](MainWindowTab tab) { asked = tab; });
    h.state->navigation().post(pendingBrowseRequest, linkFrom(*h.state, "pearl", MainWindowTab::likes));
    settleScreen();
    h.screen->goBack(1);
    EXPECT_EQ(asked, MainWindowTab::likes);
    EXPECT_FALSE(h.screen->browse().returnScrollTarget());
}

// An inactive screen must neither take nor lose a request. It stays pending with the filter
// untouched, and activating the screen applies it.
TEST(GalleryTabScreen, RequestWaitsUntilTheGalleryIsActive) {
    GalleryHarness h;
    h.screen->setActive(false);
    h.state->navigation().post(pendingBrowseRequest, linkFrom(*h.state, "pearl", MainWindowTab::gallery));
    settleScreen();
    EXPECT_TRUE(h.state->navigation().pending(pendingBrowseRequest));
    EXPECT_EQ(h.screen->browse().filters().count(), 0u);
    h.screen->setActive(true);
    settleScreen();
    EXPECT_FALSE(h.state->navigation().pending(pendingBrowseRequest));
    EXPECT_EQ(h.screen->browse().filters().artistIds, std::set<std::string>{"vermeer"});
}

// Presses more keys than there are steps in both directions, to check that the zoom level stops at
// its ends. Level 0 shows seven columns and level 3 shows four.
TEST(GalleryTabScreen, ZoomKeysStepBetweenSevenAndFourColumns) {
    GalleryHarness h;
    const auto columns = [&] { return h.screen->scrollView()->model().columns(); };
    EXPECT_EQ(columns(), 5);
    for (int i = 0; i < 4; ++i) QTest::keyClick(&h.window, Qt::Key_Minus, Qt::ControlModifier);
    settleScreen();
    EXPECT_EQ(h.state->preferenceOptions().galleryZoom.get().levelIndex, 0);
    EXPECT_EQ(columns(), 7);
    // Five steps up from level 0 would give 5, but the level stops at 3. The key is the plain
    // equals key, so zooming in needs no Shift.
    for (int i = 0; i < 5; ++i) QTest::keyClick(&h.window, Qt::Key_Equal, Qt::ControlModifier);
    settleScreen();
    EXPECT_EQ(h.state->preferenceOptions().galleryZoom.get().levelIndex, 3);
    EXPECT_EQ(columns(), 4);
}

// Sets up a back point and an added theme first, so that startOver has a trail and conditions to
// drop. All five works must then be found again.
TEST(GalleryTabScreen, StartOverEmptiesTrailQueryAndFilter) {
    GalleryHarness h;
    search(h.screen, QStringLiteral("night"));
    h.state->navigation().post(pendingBrowseRequest, linkFrom(*h.state, "pearl", MainWindowTab::gallery));
    settleScreen();
    h.screen->chooseFilters(h.screen->browse().filters().toggling(Theme::figurative));
    h.screen->startOver();
    settleScreen();
    EXPECT_EQ(h.screen->query(), "");
    EXPECT_EQ(h.screen->browse().filters().count(), 0u);
    EXPECT_EQ(h.screen->backButton()->destinationCount(), 0);
    EXPECT_EQ(h.results(), 5u);
    // A limit of at least five leaves room for the whole catalog.
    EXPECT_EQ(h.screen->scrollView()->model().visibleLimit() >= 5, true);
}

// Starts with nothing liked, so the empty state shows until one work is liked and returns when the
// same toggle removes the like.
TEST(GalleryTabScreen, SavedTabAlwaysHasFiveColumnsAndItsEmptyState) {
    GalleryHarness h(GalleryTabScreen::Mode::saved);
    auto* empty = h.find<EmptyStateView>(QStringLiteral("gallery.empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    h.state->library().toggleLike("pearl");
    settleScreen();
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(h.results(), 1u);
    GalleryZoom zoom;
    // Level 0 gives seven columns in the gallery, so staying at five shows that the Saved screen
    // does not follow this preference.
    zoom.levelIndex = 0;
    h.state->preferenceOptions().galleryZoom.set(zoom);
    settleScreen();
    EXPECT_EQ(h.screen->scrollView()->model().columns(), 5);
    h.state->library().toggleLike("pearl");
    settleScreen();
    EXPECT_TRUE(empty->isVisible());
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// Drives the suggestion list from the text field by keyboard and pointer, with the focus staying
// in the field until the second Escape.
TEST(GallerySearchField, SuggestionsKeepFocusAndAnswerKeysHoverAndEscapeTwice) {
    GalleryHarness h;
    auto* field = h.screen->searchField();
    // A widget reports focus only while its window is active, so the hasFocus checks need this
    // first.
    h.window.activateWindow();
    field->setFocus();
    settleScreen();
    QTest::keyClicks(field, QStringLiteral("ver"));
    // Typing waits for the pause before it reaches the results. Checked
    // before the event loop runs: a busy machine may take longer than the
    // pause to settle.
    EXPECT_TRUE(h.screen->searchModel().hasPendingCommit());
    EXPECT_EQ(h.screen->query(), "");
    settleScreen();
    auto* list = h.screen->suggestionList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(field->hasFocus());
    const auto& shown = h.screen->suggestions().suggestions();
    // Two entries are the least that make the wrap-around visible, since with one the first and
    // last would be the same; shown[1] is read below as well.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front().id, "artist:vermeer");  // artists first
    ASSERT_NE(list->row("artist:vermeer"), nullptr);
    EXPECT_TRUE(list->row("artist:vermeer")->isVisible());
    // The list must be at least as tall as all its rows together, so that none is cut off.
    EXPECT_GE(list->height(), int(shown.size()) * list->row("artist:vermeer")->height());

    // Down highlights the first, Up from there wraps to the last.
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(h.screen->suggestions().selection().selectedID, shown.front().id);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(h.screen->suggestions().selection().selectedID, shown.back().id);
    EXPECT_EQ(field->cursorPosition(), 3);  // the caret did not move

    // The pointer entering a row highlights it.
    const std::string second = shown[1].id;
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), QPointF(20, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Delivered straight to the row, so the outcome does not depend on where the real pointer is.
    QApplication::sendEvent(list->row(second), &move);
    settleScreen();
    EXPECT_EQ(h.screen->suggestions().selection().selectedID, second);

    // Escape closes the list and keeps the focus; a second one drops it.
    QTest::keyClick(field, Qt::Key_Escape);
    settleScreen();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(field->hasFocus());
    // With the list closed the arrows are the text input's again.
    QTest::keyClick(field, Qt::Key_Up);
    // With the list closed, Up must not open it again.
    EXPECT_FALSE(h.screen->suggestions().showsSuggestions());
    QTest::keyClick(field, Qt::Key_Escape);
    settleScreen();
    EXPECT_FALSE(field->hasFocus());
}

// Picking an artwork's suggestion shows its title in the field, while the
// gallery searches for that title with its artist (that artwork only).
TEST(GallerySearchField, PickingAnArtworkShowsItsTitleAndFindsThatWork) {
    GalleryHarness h;
    auto* field = h.screen->searchField();
    h.window.activateWindow();
    field->setFocus();
    settleScreen();
    QTest::keyClicks(field, QStringLiteral("pearl"));
    settleScreen();
    ASSERT_TRUE(h.screen->suggestionList()->isVisible());
    QTest::keyClick(field, Qt::Key_Down);
    // Copied before Return is pressed, because picking closes the list. The dereference relies on
    // the Down key just having set a highlight.
    const auto chosen = *h.screen->suggestions().selectedSuggestion();
    ASSERT_EQ(chosen.id, "title:pearl");
    QTest::keyClick(field, Qt::Key_Return);
    settleScreen();
    EXPECT_EQ(field->text(), QStringLiteral("Girl with a Pearl Earring"));
    // The title, a space and the artist's name make up the query, while the field shows the title
    // alone. Field text and query can therefore differ after a pick.
    EXPECT_EQ(h.screen->query(), "Girl with a Pearl Earring Johannes Vermeer");
    EXPECT_EQ(h.results(), 1u);
    EXPECT_FALSE(h.screen->suggestionList()->isVisible());
}

// Return has two outcomes: without a highlight it commits the typed text and keeps the focus, with
// one it takes over the suggestion's query and gives the focus up.
TEST(GallerySearchField, ReturnPicksTheHighlightOrCommitsAtOnce) {
    GalleryHarness h;
    auto* field = h.screen->searchField();
    h.window.activateWindow();
    field->setFocus();
    settleScreen();
    QTest::keyClicks(field, QStringLiteral("monet"));
    settleScreen();
    // Return without a highlight: committed now, list closed, focus kept.
    QTest::keyClick(field, Qt::Key_Return);
    settleScreen();
    EXPECT_EQ(h.screen->query(), "monet");
    // Return replaces the wait for the typing pause, so no delayed commit may be left to run
    // afterwards.
    EXPECT_FALSE(h.screen->searchModel().hasPendingCommit());
    EXPECT_FALSE(h.screen->suggestionList()->isVisible());
    EXPECT_TRUE(field->hasFocus());
    // Asking for the field again (Ctrl+L) offers the suggestions again.
    h.screen->focusSearch();
    settleScreen();
    EXPECT_TRUE(h.screen->suggestionList()->isVisible());
    QTest::keyClick(field, Qt::Key_Escape);
    settleScreen();
    EXPECT_FALSE(h.screen->suggestionList()->isVisible());
    // Clears any selection and puts the caret at the end, so that Backspace removes one letter,
    // "monet" to "mone", and not the whole text.
    field->deselect();
    field->end(false);

    // Typing opens it again; Return on a highlight puts its query in.
    QTest::keyClick(field, Qt::Key_Backspace);
    settleScreen();
    EXPECT_TRUE(h.screen->suggestionList()->isVisible());
    QTest::keyClick(field, Qt::Key_Down);
    const auto chosen = *h.screen->suggestions().selectedSuggestion();
    QTest::keyClick(field, Qt::Key_Return);
    settleScreen();
    EXPECT_EQ(h.screen->query(), chosen.query);
    EXPECT_EQ(field->text().toStdString(), chosen.query);
    EXPECT_FALSE(field->hasFocus());

    // A text that matches nothing shows "No matches"; arrows are not taken.
    field->setFocus();
    // Selecting everything makes the typed letters replace the old text, so the field holds just
    // "zzzz".
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("zzzz"));
    settleScreen();
    EXPECT_TRUE(h.screen->suggestions().suggestions().empty());
    EXPECT_NE(h.screen->suggestionList()->findChild<QLabel*>(QStringLiteral("gallery.suggestions.none")), nullptr);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_FALSE(h.screen->suggestions().selection().selectedID);
}

// Rebuilds the state with changed artists and then moves between Vermeer, who has a biography and
// a source that is no web page, and Monet, who has a web source but no biography.
TEST(GalleryTabScreen, ArtistHeaderOnlyForOneArtistWithoutQueryAndWebSourcesOnly) {
    GalleryHarness h;
    h.world.artists[1].bio = "Painter of quiet interiors.";
    // It has a scheme, yet it is not a web address. Monet's https address below is the counterpart
    // that does get a link.
    h.world.artists[1].bioSourceURL = Url::parse("javascript:alert(1)");
    h.world.artists[0].bioSourceURL = Url::parse("https://en.wikipedia.org/wiki/Claude_Monet");
    h.state = h.world.makeState();
    delete h.screen;
    h.screen = new GalleryTabScreen(*h.state, GalleryTabScreen::Mode::gallery);
    h.window.setCentralWidget(h.screen);
    h.screen->setActive(true);
    settleScreen();
    auto* header = h.screen->artistHeader();
    EXPECT_FALSE(header->isVisible());

    h.screen->chooseFilters(ArtworkFilter{}.togglingArtist("vermeer"));
    settleScreen();
    ASSERT_TRUE(header->isVisible());
    EXPECT_EQ(header->name()->text(), QStringLiteral("Johannes Vermeer"));
    // Both works carry the fake's year 1880, so one year stands here.
    EXPECT_EQ(header->detailLine()->text(), QStringLiteral("2 works (1880)"));
    EXPECT_EQ(header->biography()->text(), QStringLiteral("Painter of quiet interiors."));
    // A source that is not a web page is shown as text, never as a link.
    EXPECT_FALSE(header->sourceLink()->isVisible());
    EXPECT_TRUE(header->sourceText()->isVisible());

    h.screen->chooseFilters(ArtworkFilter{}.togglingArtist("monet"));
    settleScreen();
    EXPECT_FALSE(header->biography()->isVisible());
    ASSERT_TRUE(header->sourceLink()->isVisible());
    QUrl opened;
    // Replaces the opener so that the click records the address instead of starting a browser. The
    // lambda refers to a local variable, so the opener is reset right after the click, before that
    // variable goes away.
    ExternalLink::setOpenerForTesting([&](const QUrl& url) {
        opened = url;
        return true;
    });
    header->sourceLink()->click();
    ExternalLink::setOpenerForTesting({});
    EXPECT_EQ(opened, QUrl(QStringLiteral("https://en.wikipedia.org/wiki/Claude_Monet")));

    // A query, or a second condition, hides it.
    search(h.screen, QStringLiteral("water"));
    settleScreen();
    EXPECT_FALSE(header->isVisible());
}

// At 1600 pixels the field and the filter bar share a row; at 700 the bar moves under the field
// with a gap of at least 12 and lines up with its left edge.
TEST(GalleryTabScreen, NarrowWindowPutsTheFilterBarBelowTheField) {
    GalleryHarness h;
    auto* field = h.screen->searchField();
    auto* bar = h.screen->filterBar();
    h.window.resize(1600, 800);
    settleScreen();
    EXPECT_EQ(bar->y(), field->y());
    h.window.resize(700, 800);
    settleScreen();
    EXPECT_GE(bar->y(), field->y() + field->height() + 12);
    EXPECT_EQ(bar->x(), field->x());
}

// Checks the return to a card far down a catalog of 80 works: going back has to raise the visible
// limit far enough for the card to be laid out, and closing the detail then has to scroll to it.
TEST(GalleryTabScreen, ClosingTheDetailCentresTheCardBeyondTheFirstFifteen) {
    GalleryHarness h;
    h.world.artworks.clear();
    for (int i = 0; i < 80; ++i)
        h.world.artworks.push_back(work("w" + std::to_string(i), "monet", Theme::landscape, Movement::impressionism));
    h.state = h.world.makeState();
    delete h.screen;
    h.screen = new GalleryTabScreen(*h.state, GalleryTabScreen::Mode::gallery);
    h.window.setCentralWidget(h.screen);
    h.screen->setActive(true);
    h.screen->setShortcutsSuspended(false);
    settleScreen();
    // The user had opened w40 from the unfiltered gallery, then followed a link.
    GalleryBrowseRequest request = linkFrom(*h.state, "w40", MainWindowTab::gallery);
    // Each of the 80 works is a landscape, so the figurative theme finds none. This proves the
    // gallery really left the full list before going back.
    request.destination = BrowseDestination::theme(Theme::figurative);
    h.state->navigation().post(pendingBrowseRequest, request);
    settleScreen();
    EXPECT_EQ(h.results(), 0u);
    h.screen->goBack(1);
    settleScreen();
    // The limit covers the card's place in the (daily) order.
    const auto position = h.screen->scrollView()->model().laidOutIndex("w40");
    ASSERT_TRUE(position);
    EXPECT_GE(*position, 15u);
    // An index counts from zero, so a card at index 40 needs a limit of 41. The limit does not go
    // below 15.
    EXPECT_EQ(h.screen->scrollView()->model().visibleLimit(), std::max<int>(15, int(*position) + 1));
    ASSERT_TRUE(h.state->navigation().isDetailPresented());
    h.state->navigation().dismissDetail();
    settleScreen();
    // Guards the comparison below, as an empty frame would have no meaningful centre.
    const QRectF frame = h.screen->scrollView()->cardFrame("w40");
    ASSERT_FALSE(frame.isEmpty());
    // The frame is measured in viewport coordinates, so a centred card has its middle at half the
    // viewport height. Two pixels of tolerance allow for rounding.
    EXPECT_NEAR(frame.center().y(), h.screen->scrollView()->viewport()->height() / 2.0, 2.0);
}

// The subtitle is computed from the suggestion and the language alone, so no screen is needed. The
// dot appears only together with a related name; without one the kind stands by itself.
TEST(GallerySearchField, SuggestionSubtitles) {
    ArtworkSearchSuggestion title;
    title.kind = ArtworkSearchSuggestion::Kind::title;
    title.relatedName = "Claude Monet";
    EXPECT_EQ(GallerySuggestionsModel::subtitle(title, AppLanguage::english), "Title \u00B7 Claude Monet");
    EXPECT_EQ(GallerySuggestionsModel::subtitle(title, AppLanguage::japanese), "作品 \u00B7 Claude Monet");
    title.relatedName = "";
    EXPECT_EQ(GallerySuggestionsModel::subtitle(title, AppLanguage::english), "Title");
    ArtworkSearchSuggestion museum;
    museum.kind = ArtworkSearchSuggestion::Kind::museum;
    EXPECT_EQ(GallerySuggestionsModel::subtitle(museum, AppLanguage::japanese), "美術館");
}

TEST(GalleryTabScreen, FailedCatalogIsShownAsSuchNotAsNoMatches) {
    GalleryHarness h;
    // Deleted before the state is replaced, because the screen was built on a reference to the old
    // one.
    delete h.screen;
    h.world.catalogMissing = true;
    h.state = h.world.makeState();
    h.screen = new GalleryTabScreen(*h.state, GalleryTabScreen::Mode::gallery);
    h.window.setCentralWidget(h.screen);
    h.screen->setActive(true);
    settleScreen();
    auto* empty = h.find<EmptyStateView>(QStringLiteral("gallery.empty"));
    ASSERT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->title(), QStringLiteral("Couldn\u2019t load the artwork catalog. Please reinstall Ovra."));
    EXPECT_EQ(empty->systemImage(), QStringLiteral("exclamationmark.triangle"));
    EXPECT_TRUE(empty->description().isEmpty());
    // A search over the empty catalog still says the catalog is missing.
    search(h.screen, QStringLiteral("monet"));
    settleScreen();
    // An ordinary search without results has its own title; a missing catalog takes precedence
    // over it.
    EXPECT_NE(empty->title(), QStringLiteral("No matching artworks"));

    // The language changes while the screen is open, and the message already showing has to follow
    // without the screen being rebuilt.
    h.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    settleScreen();
    EXPECT_EQ(empty->title(), QStringLiteral("作品カタログを読み込めませんでした。Ovraを再インストールしてください。"));
}

TEST(GallerySearchField, FieldIs340WideAndItsClearButtonSaysClearSearch) {
    GalleryHarness h;
    auto* field = h.screen->searchField();
    EXPECT_EQ(field->width(), 340);
    // This is the object name Qt gives its built-in clear action, not a name set by the test. It
    // is internal to Qt, so the assertion below is what would tell if it changed.
    auto* clear = field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->toolTip(), QStringLiteral("Clear search"));
    // Clearing empties the query at once and leaves the focus in the field.
    search(h.screen, QStringLiteral("monet"));
    EXPECT_EQ(h.screen->query(), "monet");
    h.window.activateWindow();
    // Sends the focus to the screen first, so that the final check shows the click bringing it
    // back to the field.
    h.screen->setFocus();
    QToolButton* clearButton = nullptr;
    // The action has to be matched to its tool button, because the test clicks the button as a
    // user would instead of triggering the action.
    for (auto* button : field->findChildren<QToolButton*>())
        if (button->defaultAction() == clear) clearButton = button;
    ASSERT_NE(clearButton, nullptr);
    clearButton->click();
    settleScreen();
    EXPECT_EQ(h.screen->query(), "");
    EXPECT_FALSE(h.screen->searchModel().hasPendingCommit());
    EXPECT_TRUE(field->hasFocus());
    h.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    settleScreen();
    EXPECT_EQ(clear->toolTip(), QStringLiteral("検索をクリア"));
    EXPECT_EQ(clear->text(), QStringLiteral("検索をクリア"));
}

TEST(GalleryTabScreen, CardsSpeakTitleArtistAndYear) {
    GalleryHarness h;
    auto* view = h.screen->scrollView();
    // The card has to be laid out before its spoken label is checked.
    ASSERT_NE(view->card("pearl"), nullptr);
    EXPECT_EQ(view->cardLabel("pearl"), QStringLiteral("Girl with a Pearl Earring (Johannes Vermeer), 1880"));
}

}  // namespace
}  // namespace ovra
