// The detail overlay in a main window over a running application state:
// keys and focus, the wallpaper button, the crop dialog, highlights, the
// related sheet and the links.
#include <QAccessible>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "DetailTestWorld.hpp"
#include "detail/ArtworkDetailLicenseLine.hpp"
#include "detail/ArtworkHighlightOverlay.hpp"
#include "detail/ArtworkHighlightPopover.hpp"
#include "detail/DetailActionBar.hpp"
#include "detail/DetailArtworkImage.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "detail/DetailSourceLink.hpp"
#include "detail/RelatedArtworksSheet.hpp"
#include "detail/model/ArtworkHighlightLayout.hpp"
#include "gallery/GalleryTabScreen.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/HoverButton.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/SheetHeader.hpp"
#include "ui/SheetHost.hpp"
#include "ui/StatusBannerView.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
#include <QTextDocument>
#include "wallpaper/CropSelectionView.hpp"

namespace ovra {

// Receives what the desktop would be asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Links land here in the order they were opened. The tests compare the whole list, so a link
    // that should have stayed closed shows up as an extra entry.
    QStringList opened;
public slots:
    // QDesktopServices finds this method by its name at run time, through the meta-object. It
    // therefore has to stay a slot called "open" that takes one QUrl, and the class needs Q_OBJECT
    // and the .moc include at the end. A rename would still compile and the recorder would then
    // hear nothing.
    void open(const QUrl& url) { opened << url.toString(); }
};

namespace {

using detailtest::DetailWorld;
using detailtest::solid;

// Qt's own dispatch of desktop links, recorded for every scheme a source
// could carry.
struct LinkCapture {
    // The handlers registered in the constructor hold a pointer to this object. As a member it is
    // destroyed after the destructor's body has run, so the handlers are gone before it is.
    UrlRecorder recorder;
    LinkCapture() {
        ExternalLink::setOpenerForTesting({});
        // The schemes that must stay closed are registered as well. Without a handler of their
        // own, a javascript: or file: link let through by mistake would go to the real desktop and
        // the recorded list would still look right.
        for (const char* scheme : {"http", "https", "javascript", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    // URL handlers belong to the whole process, not to this object. The list must match the
    // constructor's, or a later test could call into a recorder that no longer exists.
    ~LinkCapture() {
        for (const char* scheme : {"http", "https", "javascript", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
};

// Each test gets a fresh fixture with its own world, state and window. The tests further down that
// need other catalog texts use plain TEST and build a DetailWorld themselves, because here the
// window is already open when the test's body begins.
class DetailOverlay : public ::testing::Test {
protected:
    DetailWorld w;

    // Artworks and the ready picture are put in place first, then the state is started, then the
    // window is opened over it. A test that wants the picture of a0 to load must take it out again
    // before it opens the detail, as MarkersWaitForThePicture does.
    void SetUp() override {
        // The two shapes are 6:1 and 3:1, both much wider than a 16:10 screen. They differ in
        // height too: a4 has 2000 rows against the 1600 of a 2560 × 1600 screen, a5 has 1000.
        w.world.artworks[4] = fakes::artwork("a4", false, 12000, 2000);  // filled on every screen: crop
        w.world.artworks[5] = fakes::artwork("a5", false, 3000, 1000);   // matted on 2560 × 1600
        // The artwork with highlights has its picture at hand.
        w.images->memoryPreviews["a0"] = solid(QColor(90, 90, 90));
        w.start();
        w.openWindow();
    }
    // The whole list goes along with the chosen artwork, which gives the arrow keys something to
    // step through. The ASSERT needs a function returning void, and when it fails it leaves this
    // helper, not the test that called it.
    void open(int index) {
        w.state->navigation().showDetail(w.handle(index), w.handles());
        DetailWorld::settle();
        ASSERT_NE(w.overlay(), nullptr);
    }
    // Keys go to whichever widget has the focus at that moment, as they would from a real
    // keyboard, and to the window when nothing has it. The target is looked up at each press
    // because a press can move the focus. Sending keys straight to the overlay would hide an
    // overlay that failed to take the keyboard.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.window.data();
        QTest::keyClick(target, k, modifiers);
        DetailWorld::settle();
    }
    GalleryTabScreen* gallery() const { return w.window->findChild<GalleryTabScreen*>(); }
    QLineEdit* searchField() const { return w.window->findChild<QLineEdit*>("gallery-search-field"); }
};

// The search field is focused before the detail opens. This gives the overlay a focus to take away
// and, after Escape, one to give back.
TEST_F(DetailOverlay, ArrowsStepThroughTheListFromTheSearchFieldOnAndFocusGoesBack) {
    ASSERT_NE(gallery(), nullptr);
    gallery()->focusSearch();
    DetailWorld::settle();
    ASSERT_EQ(QApplication::focusWidget(), searchField());

    open(1);
    EXPECT_TRUE(w.overlay()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w.overlay())
        << "the overlay takes the keyboard";
    EXPECT_FALSE(searchField()->hasFocus());

    // From a1 the steps are Right to a2, Left to a1, Left to a0. The next Left has nowhere to go
    // and must leave a0 selected.
    key(Qt::Key_Right);
    EXPECT_EQ(w.selectedId(), "a2");
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(w.selectedId(), "a0");
    key(Qt::Key_Left);
    EXPECT_EQ(w.selectedId(), "a0") << "no wrap at the start";
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(w.selectedId(), "a0") << "only the bare arrow steps";
    key(Qt::Key_Right, Qt::KeypadModifier);
    EXPECT_EQ(w.selectedId(), "a1") << "the keypad's arrow is a bare arrow";
    // Six presses from a1: four reach a5 by way of a2, a3 and a4, and the last two push against
    // the end of the list.
    for (int i = 0; i < 6; ++i) key(Qt::Key_Right);
    EXPECT_EQ(w.selectedId(), "a5") << "no wrap at the end";
    EXPECT_EQ(searchField()->text(), QString()) << "the arrows never reached the field";

    key(Qt::Key_Escape);
    EXPECT_FALSE(w.state->navigation().isDetailPresented());
    EXPECT_EQ(QApplication::focusWidget(), searchField()) << "focus is given back";
}

// One Escape takes away one layer. The open highlight is recorded twice, as an id in the overlay's
// presentation and as a popover in the window's host, and both have to be cleared by the first
// press while the detail stays.
TEST_F(DetailOverlay, EscapeClosesTheHighlightThenTheDetail) {
    open(0);
    auto* marker = w.overlay()->highlights()->marker("h0");
    ASSERT_NE(marker, nullptr);
    marker->click();
    DetailWorld::settle();
    EXPECT_EQ(w.overlay()->presentation().presentedHighlightID, std::optional<std::string>("h0"));
    EXPECT_EQ(w.window->popovers()->count(), 1);

    key(Qt::Key_Escape);
    EXPECT_TRUE(w.state->navigation().isDetailPresented());
    EXPECT_FALSE(w.overlay()->presentation().presentedHighlightID);
    EXPECT_EQ(w.window->popovers()->count(), 0);
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.state->navigation().isDetailPresented());
}

// click() sends no mouse press, so the popover cannot have been closed by a click outside it. If
// it is gone afterwards, it went because the detail ended.
TEST_F(DetailOverlay, TheCloseButtonEndsTheDetailWithAPopoverOpen) {
    open(0);
    w.overlay()->highlights()->marker("h1")->click();
    DetailWorld::settle();
    ASSERT_EQ(w.window->popovers()->count(), 1);
    w.overlay()->closeButton()->click();
    DetailWorld::settle();
    EXPECT_FALSE(w.state->navigation().isDetailPresented());
    EXPECT_EQ(w.window->popovers()->count(), 0) << "the popover goes with the overlay";
}

// a4 is opened because its 6:1 shape brings up the crop dialog. It also has a neighbour on the
// left, so a Left that got through would show as a3.
TEST_F(DetailOverlay, ArrowsDoNothingWhileTheCropDialogOrASheetIsOpen) {
    open(4);
    w.overlay()->panel()->actionBar()->wallpaperButton()->click();
    DetailWorld::settle();
    ASSERT_NE(w.overlay()->cropDialog(), nullptr);
    key(Qt::Key_Left);
    EXPECT_EQ(w.selectedId(), "a4");
    // Escape closes the dialog, not the detail.
    key(Qt::Key_Escape);
    EXPECT_EQ(w.overlay()->cropDialog(), nullptr);
    EXPECT_TRUE(w.state->navigation().isDetailPresented());

    // The detail is still open here and is moved to a0, which has related artworks. A Right that
    // got past the sheet would select a1, the very step made at the end once the sheet is gone.
    w.state->navigation().showDetail(w.handle(0), w.handles());
    DetailWorld::settle();
    w.overlay()->panel()->findChild<HoverButton*>("artwork.related.open")->click();
    DetailWorld::settle();
    ASSERT_NE(w.overlay()->relatedSheet(), nullptr);
    key(Qt::Key_Right);
    EXPECT_EQ(w.selectedId(), "a0");
    key(Qt::Key_Escape);
    EXPECT_EQ(w.overlay()->relatedSheet(), nullptr);
    EXPECT_FALSE(w.overlay()->presentation().isRelatedArtworksPresented);
    EXPECT_TRUE(w.state->navigation().isDetailPresented());
    key(Qt::Key_Right);
    EXPECT_EQ(w.selectedId(), "a1") << "stepping again once the sheet is gone";
}

// The launcher opens over a detail that stays presented. a1 has neighbours on both sides, so a
// Right that leaked through would select a2.
TEST_F(DetailOverlay, ArrowsBelongToTheLauncherWhileItIsOpen) {
    open(1);
    w.window->navigator().toggleCommandLauncher();
    DetailWorld::settle();
    ASSERT_NE(w.window->launcher(), nullptr);
    key(Qt::Key_Right);
    EXPECT_EQ(w.selectedId(), "a1");
}

// Three shapes take the button's two ways. The log entry "coordinator.set" tells whether a
// wallpaper was applied, and the crop dialog's presence tells whether an area was asked for. The
// counts are exact, so applying twice would fail as well.
TEST_F(DetailOverlay, WallpaperButtonAppliesOrAsksForAnArea) {
    // 3:2 on 16:10 fits: the whole image at once.
    open(1);
    w.overlay()->panel()->actionBar()->wallpaperButton()->click();
    DetailWorld::settle();
    EXPECT_EQ(w.world.count("coordinator.set a1"), 1u);
    EXPECT_EQ(w.overlay()->cropDialog(), nullptr);
    EXPECT_EQ(w.state->wallpaper().schedule().lastArtworkId, std::optional<std::string>("a1"));
    EXPECT_FALSE(w.overlay()->panel()->actionBar()->wallpaperButton()->isEnabled()) << "now the current wallpaper";

    // 3:1 would be matted on the largest display: applied whole too.
    w.state->navigation().showDetail(w.handle(5), w.handles());
    DetailWorld::settle();
    w.overlay()->panel()->actionBar()->wallpaperButton()->click();
    DetailWorld::settle();
    EXPECT_EQ(w.world.count("coordinator.set a5"), 1u);

    // 6:1 would be filled: the crop dialog, and nothing applied yet.
    w.state->navigation().showDetail(w.handle(4), w.handles());
    DetailWorld::settle();
    w.overlay()->panel()->actionBar()->wallpaperButton()->click();
    DetailWorld::settle();
    ASSERT_NE(w.overlay()->cropDialog(), nullptr);
    EXPECT_EQ(w.world.count("coordinator.set a4"), 0u);
    // Confirming must do two things: close the dialog and apply once. The count for a4 goes from 0
    // to 1 at this click and not before.
    w.overlay()->cropDialog()->findChild<QPushButton*>("cropSelection.useThisArea")->click();
    DetailWorld::settle();
    EXPECT_EQ(w.overlay()->cropDialog(), nullptr);
    EXPECT_EQ(w.world.count("coordinator.set a4"), 1u);
}

TEST_F(DetailOverlay, APictureTooSmallForAnAreaIsSaidBeforeAnythingIsSet) {
    // One flag answers three questions about a case: whether the mat notice shows, whether the
    // button speaks of the whole picture, and whether the rectangle handed over is the full one.
    // They are kept as one because the dialog must not announce one thing and apply another.
    struct Case {
        const char* name;
        // An empty value stands for an answer that came but could not say how the picture would be
        // shown. The dialog then behaves as it does for filled, and the user's area is kept.
        std::optional<WallpaperPresentation> presentation;
        bool toldAndWhole;
    };
    const Case cases[] = {
        {"a smaller file than the catalog's goes on a mat", WallpaperPresentation::matted(1200, 200), true},
        {"a file large enough keeps the chosen area", WallpaperPresentation::filled(), false},
        {"an unknown answer keeps the chosen area", std::nullopt, false},
    };
    // Each apply fails, so the artwork never becomes the current wallpaper
    // and the next case asks for an area again.
    w.world.coordinator->nextError = std::make_exception_ptr(std::runtime_error("refused"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.world.coordinator->presentation = c.presentation;
        // The answer is held back until answerPresentation() is called, which leaves time to look
        // at the dialog while it does not yet know the picture.
        w.world.coordinator->answerPresentationAtOnce = false;
        // The crop of the case before would still be there. It would fail the check that nothing
        // was applied early, and could let the check after the click pass without a new apply.
        w.world.coordinator->lastCrop.reset();
        open(4);
        w.overlay()->panel()->actionBar()->wallpaperButton()->click();
        DetailWorld::settle();
        CropSelectionView* dialog = w.overlay()->cropDialog();
        ASSERT_NE(dialog, nullptr);
        auto* confirm = dialog->findChild<QPushButton*>("cropSelection.useThisArea");
        auto* notice = dialog->findChild<QLabel*>("cropSelection.matNotice");
        ASSERT_NE(notice, nullptr);

        // Until the picture is known nothing can be confirmed, by click or key.
        EXPECT_FALSE(confirm->isEnabled());
        // Return is tried besides the disabled button because a dialog can accept it through a
        // path of its own.
        QTest::keyClick(dialog, Qt::Key_Return);
        DetailWorld::settle();
        EXPECT_FALSE(w.world.coordinator->lastCrop.has_value());

        w.world.coordinator->answerPresentation();
        DetailWorld::settle();
        EXPECT_TRUE(confirm->isEnabled());
        // isVisibleTo asks whether the notice would show whenever the dialog does, so the result
        // rests on the notice's own state and not on that of the windows around it.
        EXPECT_EQ(notice->isVisibleTo(dialog), c.toldAndWhole);
        EXPECT_EQ(confirm->text(), c.toldAndWhole ? "Set Whole Picture" : "Use This Area");
        confirm->click();
        DetailWorld::settle();
        ASSERT_TRUE(w.world.coordinator->lastCrop.has_value());
        // Both sides are yes-or-no values, so this covers the two outcomes at once. An area that
        // fills a 16:10 screen from a 6:1 picture spans at most 1.6 / 6, about 27 %, of its width,
        // so a kept area cannot be mistaken for the full rectangle.
        EXPECT_EQ(*w.world.coordinator->lastCrop == UnitRect::full(), c.toldAndWhole);
        // Ending the detail lets the next case begin with a new overlay and a new dialog, which
        // then asks for its own answer.
        w.state->navigation().dismissDetail();
        DetailWorld::settle();
    }
}

// Looks at drawn pixels instead of style settings: if the sheet's panel let anything through, the
// colours of the detail beneath would shift the ones read here.
TEST_F(DetailOverlay, TheCropSheetIsOpaqueOverTheDetail) {
    open(4);
    w.overlay()->panel()->actionBar()->wallpaperButton()->click();
    DetailWorld::settle();
    CropSelectionView* dialog = w.overlay()->cropDialog();
    ASSERT_NE(dialog, nullptr);
    QWidget* window = w.overlay();
    const QImage shot = window->grab().toImage();
    // The panel's margin beside the dialog, on each side, over whatever the
    // detail shows there.
    const QRect d(dialog->mapTo(window, QPoint(0, 0)), dialog->size());
    // The panel's background in the dark and the light theme. The comparison is exact, so a change
    // to the panel's colour has to be made here too.
    const QColor expected = UiTheme::instance().isDark() ? QColor(44, 44, 46) : QColor(246, 246, 246);
    // One point is taken beside the middle of each edge. QRect::right() and bottom() name the last
    // pixel inside, so on all four sides eleven pixels lie between the dialog and the point. The
    // panel's margin must stay wider than that.
    for (const QPoint at : {QPoint(d.left() - 12, d.center().y()), QPoint(d.right() + 12, d.center().y()),
                            QPoint(d.center().x(), d.top() - 12), QPoint(d.center().x(), d.bottom() + 12)}) {
        const QColor seen = shot.pixelColor(at);
        EXPECT_EQ(seen.rgb(), expected.rgb()) << at.x() << "," << at.y() << " " << seen.name().toStdString();
    }
}

// Once confirmed, the apply belongs to the application state and not to the overlay. Its end must
// still update the schedule and the usage log when the overlay that started it has been destroyed.
TEST_F(DetailOverlay, ConfirmingACropAndClosingAtOnceLetsTheApplyFinish) {
    w.world.coordinator->finishAtOnce = false;
    open(4);
    w.overlay()->panel()->actionBar()->wallpaperButton()->click();
    DetailWorld::settle();
    ASSERT_NE(w.overlay()->cropDialog(), nullptr);
    // A QPointer turns null when its object is deleted, which is what gets checked below. A plain
    // pointer would be left dangling.
    QPointer<ArtworkDetailOverlay> overlay = w.overlay();
    // There is no settle between this click and the dismissal, so the detail closes before any
    // queued events have been handled.
    overlay->cropDialog()->findChild<QPushButton*>("cropSelection.useThisArea")->click();
    w.state->navigation().dismissDetail();
    DetailWorld::settle();
    ASSERT_TRUE(overlay.isNull()) << "the overlay is gone while the apply runs";
    ASSERT_TRUE(w.state->wallpaper().isApplyingWallpaper());

    // The click above created this pending apply, and it ends only here. The state may hear of it
    // a little later, hence the wait on the next line.
    w.world.coordinator->pending->finish();
    ASSERT_TRUE(fixtures::waitFor([&] { return !w.state->wallpaper().isApplyingWallpaper(); }));
    EXPECT_EQ(w.state->wallpaper().schedule().lastArtworkId, std::optional<std::string>("a4"));
    EXPECT_TRUE(w.world.logged("usage.record wallpaper_applied manual"));
}

// A failure has to leave the bar usable: the message is shown, the button can be pressed again and
// the layout has not moved. The positions are noted before the click so they can be compared
// afterwards.
TEST_F(DetailOverlay, AFailedApplyShowsInTheBannerAndTheButtonComesBack) {
    w.world.coordinator->nextError = std::make_exception_ptr(std::runtime_error("no desktop"));
    open(1);
    auto* bar = w.overlay()->panel()->actionBar();
    auto* scroll = w.overlay()->findChild<QWidget*>(QStringLiteral("artwork.detail.panel.scroll"));
    ASSERT_NE(scroll, nullptr);
    const QRect scrollBefore = scroll->geometry();
    const QRect barBefore = bar->geometry();
    bar->wallpaperButton()->click();
    // The failure comes back through the event loop. Looking at the banner before the state has
    // stopped applying could find it still hidden.
    ASSERT_TRUE(fixtures::waitFor([&] { return !w.state->wallpaper().isApplyingWallpaper(); }));
    DetailWorld::settle();
    EXPECT_TRUE(bar->state().errorMessage.has_value());
    EXPECT_FALSE(bar->banner()->isHidden());
    EXPECT_TRUE(bar->wallpaperButton()->isEnabled());
    // The error line lies over the texts just above the bar: nothing moves.
    EXPECT_EQ(scroll->geometry(), scrollBefore);
    EXPECT_EQ(bar->geometry(), barBefore);
    // QRect::bottom() is the last row inside, so the row after it is bottom() + 1. A banner at 500
    // with a height of 40 ends on row 539, and the bar must begin at 540. The height is checked
    // next because an empty banner could sit there too.
    EXPECT_EQ(bar->banner()->geometry().bottom() + 1, bar->geometry().top());
    EXPECT_GT(bar->banner()->height(), 0);

    // Put away with its close button: gone from the state, and the line with it.
    ASSERT_NE(bar->banner()->dismissButton(), nullptr);
    // The banner only displays a message that the state holds. Closing it must clear the message
    // there, or the next refresh would bring the line back.
    bar->banner()->dismissButton()->click();
    DetailWorld::settle();
    EXPECT_FALSE(w.state->messages().lastErrorMessage().has_value());
    EXPECT_TRUE(bar->banner()->isHidden());
}

// Compares the markers with the positions worked out by the layout model for the same size. The
// overlay has to cover the image exactly, since marker positions are relative to it.
TEST_F(DetailOverlay, MarkersSitOnTheImageAndSkipPointsThatAreNotNumbers) {
    open(0);
    auto* overlay = w.overlay()->highlights();
    ASSERT_FALSE(overlay->isHidden());
    EXPECT_EQ(overlay->geometry(), w.overlay()->imageRect());
    const auto layout = ArtworkHighlightLayout::resolved(overlay->width(), overlay->height(), 1.5);
    for (int i = 0; i < 2; ++i) {
        auto* marker = overlay->marker("h" + std::to_string(i));
        // The layout gives no point for a position that is not a number, so the result may be read
        // without a check just for h0 and h1. That is why the loop stops at two although there are
        // three highlights.
        const auto expected = *layout.point(w.highlights[std::size_t(i)]);
        // QRect::center() rounds to whole pixels: a widget 44 wide at 0 reports 21 while its
        // middle is at 22. Adding 0.5 gives 21.5, and the tolerance of one pixel takes up the rest
        // along with the rounding of the position.
        EXPECT_NEAR(marker->geometry().center().x() + 0.5, expected.x, 1.0);
        EXPECT_NEAR(marker->geometry().center().y() + 0.5, expected.y, 1.0);
        EXPECT_EQ(marker->objectName().toStdString(), "artwork.highlight.a0.h" + std::to_string(i));
    }
    EXPECT_TRUE(overlay->marker("h2")->isHidden()) << "a NaN position is skipped";
    // The skipped highlight still has a marker that can be found by its id, but markers() leaves
    // it out. Code that walks markers() therefore sees the placed ones.
    EXPECT_EQ(overlay->markers().size(), 2u);
}

// The names the accessibility tree announces under a widget.
void collectAccessibleNames(QAccessibleInterface* node, QStringList& names, int depth = 0) {
    // A missing interface ends its branch, and the depth limit stops the walk should the tree run
    // very deep or in a circle. Names are added to the list as the walk goes, parents before their
    // children, so the caller passes in an empty one.
    if (!node || depth > 40) return;
    names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i) collectAccessibleNames(node->child(i), names, depth + 1);
}

// Markers point at places in the picture: while it is loading or could not
// be loaded there is nothing to point at, so there are no markers to see, to
// click or to hear, and the failure's sentence stays clear. They come when
// the picture lands, whether it was asked again by hand or by the network's
// return.
TEST_F(DetailOverlay, MarkersWaitForThePicture) {
    // Takes out the picture that SetUp laid ready, so that opening a0 has to ask for it.
    w.images->memoryPreviews.erase("a0");
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "a failure online");
        w.world.network->setSatisfied(!offline);
        open(0);
        ArtworkDetailOverlay* overlay = w.overlay();
        // Checked in three states: loading, failed and asked again. Each time the markers must be
        // missing for the eye, for the mouse and for a screen reader, because a marker hidden in
        // one way could still be reached in another.
        const auto noMarkers = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_TRUE(overlay->findChildren<ArtworkHighlightMarkerButton*>().isEmpty());
            EXPECT_TRUE(overlay->highlights()->isHidden());
            const auto layout =
                ArtworkHighlightLayout::resolved(overlay->imageRect().width(), overlay->imageRect().height(), 1.5);
            const auto point = *layout.point(w.highlights[0]);
            // The place where h0 would sit, worked out from the image's rectangle since there is
            // no marker to ask. childAt gives the topmost visible child there, so an invisible
            // layer left over the picture would be noticed as well.
            const QPoint at = overlay->imageRect().topLeft() + QPoint(int(point.x), int(point.y));
            EXPECT_EQ(overlay->childAt(at), overlay->image()) << "the picture's area takes the click";
            QStringList names;
            collectAccessibleNames(QAccessible::queryAccessibleInterface(overlay), names);
            EXPECT_FALSE(names.contains(QStringLiteral("Highlight 0"))) << names.join(QLatin1Char('|')).toStdString();
        };
        // Requests are numbered from 0 and the list runs on through both rounds. With a count of
        // 1, the open request is number 0, and the repeated one becomes number 1, which is the old
        // count itself.
        const std::size_t asked = w.images->previews.size();
        ASSERT_GE(asked, 1u);
        noMarkers("loading");
        w.images->failPreview(asked - 1);
        DetailWorld::settle();
        ASSERT_TRUE(overlay->image()->showsFailure());
        noMarkers("failed");

        // Offline, the return of the network must repeat the request without help. Online nothing
        // changes that could set it off, so the failure has to offer a button.
        if (offline) {
            w.world.network->setSatisfied(true);
        } else {
            ASSERT_TRUE(overlay->image()->retryButton()->isVisible());
            overlay->image()->retryButton()->click();
        }
        DetailWorld::settle();
        // Exactly one new request: none would leave the failure standing, and two would mean the
        // same picture was asked for twice.
        ASSERT_EQ(w.images->previews.size(), asked + 1);
        noMarkers("asked again");
        w.images->finishPreview(asked, Qt::darkGray);
        DetailWorld::settle();
        ASSERT_FALSE(overlay->highlights()->isHidden()) << "the picture landed";
        ASSERT_EQ(overlay->highlights()->markers().size(), 2u);
        ArtworkHighlightMarkerButton* marker = overlay->highlights()->marker("h0");
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(overlay->childAt(marker->mapTo(overlay, marker->rect().center())), marker);
        QStringList names;
        collectAccessibleNames(QAccessible::queryAccessibleInterface(overlay), names);
        EXPECT_TRUE(names.contains(QStringLiteral("Highlight 0")));
        marker->click();
        DetailWorld::settle();
        EXPECT_EQ(w.window->popovers()->count(), 1) << "a marker that came late opens its commentary";
        // Closes the commentary through the window's host before the detail is dismissed, so that
        // the next round starts without a popover.
        EXPECT_TRUE(w.window->popovers()->handleEscape());
        w.state->navigation().dismissDetail();
        DetailWorld::settle();
    }
}

// Hiding and showing the highlights or switching the language keeps the
// markers where they are and only changes what they say; another artwork
// brings its own.
TEST_F(DetailOverlay, MarkersOutliveAToggleAndALanguageChangeButNotANewArtwork) {
    open(0);
    auto* overlay = w.overlay()->highlights();
    // The QPointers tell a kept marker from a rebuilt one. A marker with the same id, place and
    // text could be a new object, in which case these would have turned null.
    QPointer<ArtworkHighlightMarkerButton> first = overlay->marker("h0");
    QPointer<ArtworkHighlightMarkerButton> nan = overlay->marker("h2");
    ASSERT_TRUE(first && nan);
    const QRect place = first->geometry();
    EXPECT_EQ(first->toolTip(), "Highlight 0");

    auto* bar = w.overlay()->panel()->actionBar();
    // Two rounds, one to hide the highlights and one to show them again. The menu is built anew
    // each time, and as it is given no parent, the unique_ptr has to delete it.
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<QMenu> menu(bar->makeMoreMenu(nullptr));
        menu->findChild<QAction*>("artwork.highlights.toggle")->trigger();
        DetailWorld::settle();
    }
    ASSERT_FALSE(overlay->isHidden());
    w.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    DetailWorld::settle();

    EXPECT_EQ(overlay->marker("h0"), first.data());
    EXPECT_EQ(overlay->marker("h2"), nan.data());
    EXPECT_EQ(first->geometry(), place);
    EXPECT_EQ(first->toolTip(), "見どころ0");
    EXPECT_EQ(first->accessibleName(), "見どころ0");
    EXPECT_TRUE(nan->isHidden()) << "still no place for a point that is not a number";
    EXPECT_EQ(overlay->markers().size(), 2u);
    first->click();
    DetailWorld::settle();
    EXPECT_EQ(w.window->popovers()->count(), 1) << "a kept marker still opens its commentary";

    w.state->navigation().showDetail(w.handle(1), w.handles());
    DetailWorld::settle();
    // A marker belongs to one artwork. The old one must be destroyed, not just hidden, and a1 has
    // no highlight h0 that could take its place.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(w.overlay()->highlights()->marker("h0"), nullptr);
}

// An open commentary switches language with the rest of the detail, still
// hanging from its marker and still the presented highlight.
TEST_F(DetailOverlay, AnOpenCommentaryFollowsTheLanguage) {
    // The language changes while the commentary is open. Afterwards there must still be exactly
    // one popover: none would mean it was closed, two that a second was opened over the first.
    open(0);
    auto* markers = w.overlay()->highlights();
    markers->marker("h1")->click();
    DetailWorld::settle();
    ASSERT_NE(w.overlay()->highlightPopover(), nullptr);
    EXPECT_EQ(w.overlay()->highlightPopover()->findChild<QLabel*>("artwork.highlight.popover.title")->text(),
              "Highlight 1");

    w.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    DetailWorld::settle();
    EXPECT_EQ(w.window->popovers()->count(), 1);
    EXPECT_EQ(w.overlay()->presentation().presentedHighlightID, std::optional<std::string>("h1"));
    // The popover is fetched again instead of keeping the earlier pointer, because the change of
    // language may have put another widget in its place.
    QWidget* popover = w.overlay()->highlightPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->findChild<QLabel*>("artwork.highlight.popover.title")->text(), "見どころ1");

    // Closed from outside afterwards, it is forgotten as before.
    EXPECT_TRUE(w.window->popovers()->handleEscape());
    DetailWorld::settle();
    EXPECT_EQ(w.window->popovers()->count(), 0);
    // The host closed the popover, not the overlay. The overlay has to notice this and clear its
    // id, or it would go on presenting a highlight that no longer shows.
    EXPECT_EQ(w.overlay()->presentation().presentedHighlightID, std::nullopt);
}

TEST_F(DetailOverlay, OnePopoverAtATimeAndItsLinksOpenWebPagesOnly) {
    LinkCapture links;
    open(0);
    auto* markers = w.overlay()->highlights();
    // A real press and release inside the marker, not click(), because closing a popover from
    // outside depends on mouse events.
    QTest::mouseClick(markers->marker("h0"), Qt::LeftButton, {}, QPoint(22, 22));
    DetailWorld::settle();
    ASSERT_EQ(w.window->popovers()->count(), 1);
    // A click on the second marker closes the first popover and opens its own.
    QTest::mousePress(markers->marker("h1"), Qt::LeftButton, {}, QPoint(22, 22));
    QTest::mouseRelease(markers->marker("h1"), Qt::LeftButton, {}, QPoint(22, 22));
    DetailWorld::settle();
    EXPECT_EQ(w.window->popovers()->count(), 1);
    EXPECT_EQ(w.overlay()->presentation().presentedHighlightID, std::optional<std::string>("h1"));

    markers->marker("h0")->click();
    DetailWorld::settle();
    QWidget* popover = w.overlay()->highlightPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->objectName(), "artwork.highlight.popover");
    EXPECT_EQ(popover->size(), QSize(360, 250));
    // The total counts the catalog's highlights, not the markers: three highlights with two places
    // on the picture give "1 / 3".
    EXPECT_EQ(popover->findChild<QLabel*>("artwork.highlight.popover.position")->text(), "1 / 3");
    // Both sources are activated, and the list must hold exactly the first one's address. This
    // shows at once that web links work and that the other kind is dropped.
    popover->findChild<DetailSourceLink*>("artwork.highlight.source.s1")->activate();
    popover->findChild<DetailSourceLink*>("artwork.highlight.source.s2")->activate();
    EXPECT_EQ(links.recorder.opened, QStringList{"https://example.org/record"}) << "javascript: is never opened";
}

// Ticking is checked before and after the switch, since an overlay that had not been moving at all
// would pass the second check alone.
TEST_F(DetailOverlay, HighlightsStandStillUnderReducedMotionAndStillOpen) {
    open(0);
    auto* markers = w.overlay()->highlights();
    ASSERT_TRUE(markers->isVisible());
    EXPECT_TRUE(markers->isTicking());
    markers->setReduceMotion(true);
    EXPECT_FALSE(markers->isTicking());
    for (auto* m : markers->markers()) EXPECT_FALSE(m->isAnimating());
    markers->marker("h0")->click();
    DetailWorld::settle();
    EXPECT_EQ(w.window->popovers()->count(), 1);
}

TEST_F(DetailOverlay, HidingHighlightsFromTheMoreMenu) {
    open(0);
    auto* bar = w.overlay()->panel()->actionBar();
    std::unique_ptr<QMenu> menu(bar->makeMoreMenu(nullptr));
    QAction* toggle = menu->findChild<QAction*>("artwork.highlights.toggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), "Hide highlights");
    toggle->trigger();
    DetailWorld::settle();
    EXPECT_TRUE(w.overlay()->highlights()->isHidden());
    // A menu takes its wording from the state at the time it is built, so a second one is needed
    // to see the new label.
    std::unique_ptr<QMenu> again(bar->makeMoreMenu(nullptr));
    EXPECT_EQ(again->findChild<QAction*>("artwork.highlights.toggle")->text(), "Show highlights");

    w.state->navigation().showDetail(w.handle(1), w.handles());
    DetailWorld::settle();
    std::unique_ptr<QMenu> none(w.overlay()->panel()->actionBar()->makeMoreMenu(nullptr));
    EXPECT_FALSE(none->findChild<QAction*>("artwork.highlights.toggle")->isEnabled()) << "no highlights";
    // Hiding the highlights holds for the artwork on screen. Moving to a1 sets the choice back,
    // although a1 has none to show.
    EXPECT_TRUE(w.overlay()->presentation().areHighlightsVisible) << "a new artwork starts afresh";
}

TEST_F(DetailOverlay, RelatedSheetStepsWithinTheNewListAndLinksOpenWebPagesOnly) {
    LinkCapture links;
    open(0);
    w.overlay()->panel()->findChild<HoverButton*>("artwork.related.open")->click();
    DetailWorld::settle();
    QWidget* sheet = w.overlay()->relatedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), "artwork.related.sheet");
    EXPECT_EQ(sheet->size(), QSize(720, 560));
    sheet->findChild<DetailSourceLink*>("artwork.related.source.r1.f")->activate();
    EXPECT_TRUE(links.recorder.opened.isEmpty()) << "file: is never opened";

    // Choosing a related artwork replaces the list for stepping with the origin followed by its
    // related artworks, here a0, a1 and a2. From a2 two presses of Left lead by way of a1 back to
    // a0.
    sheet->findChild<QPushButton*>("artwork.related.view.a2")->click();
    DetailWorld::settle();
    EXPECT_EQ(w.selectedId(), "a2");
    EXPECT_FALSE(w.window->sheets()->hasSheet());
    const auto& list = w.state->navigation().detailNavigationState().artworks;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->id, "a0");
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(w.selectedId(), "a0") << "Left from the first related artwork goes back to the origin";
}

// The window closed and the curated content let go while Ovra idles: a
// window opened again shows the same highlights and related artworks, whether
// a worker read the content back before the window came or the window's own
// first reader did.
TEST_F(DetailOverlay, AWindowOpenedAfterTheContentWasLetGoShowsTheSameHighlightsAndRelations) {
    // Opens a0, notes the names of the visible markers and then those of the related artworks, and
    // closes everything again. Each call thus begins and ends without a detail, so it can be
    // repeated on a new window and its results compared.
    const auto shown = [this] {
        open(0);
        std::vector<std::string> seen;
        for (const auto* marker : w.overlay()->highlights()->markers())
            if (!marker->isHidden()) seen.push_back(marker->objectName().toStdString());
        auto* related = w.overlay()->panel()->findChild<HoverButton*>("artwork.related.open");
        if (related == nullptr) {
            // ADD_FAILURE is used because the ASSERT macros cannot leave a function that returns a
            // value. The detail is closed first, as on the normal way out.
            ADD_FAILURE() << "no related artworks shown";
            w.state->navigation().dismissDetail();
            DetailWorld::settle();
            return seen;
        }
        related->click();
        DetailWorld::settle();
        QWidget* sheet = w.overlay()->relatedSheet();
        if (sheet == nullptr) return seen;
        for (const auto* button : sheet->findChildren<QPushButton*>())
            if (button->objectName().startsWith(QStringLiteral("artwork.related.view.")))
                seen.push_back(button->objectName().toStdString());
        w.window->sheets()->dismissTop();
        w.state->navigation().dismissDetail();
        DetailWorld::settle();
        return seen;
    };
    const std::vector<std::string> expected{"artwork.highlight.a0.h0", "artwork.highlight.a0.h1",
                                            "artwork.related.view.a1", "artwork.related.view.a2"};
    // The result before anything was let go. Without it, content missing from the start could be
    // taken for content lost by the release.
    ASSERT_EQ(shown(), expected);

    for (const bool workerFirst : {false, true}) {
        SCOPED_TRACE(workerFirst ? "read back by a worker" : "read back by the window");
        w.images->cancelAll();
        delete w.window.data();
        DetailWorld::settle();
        // Work queued earlier is dropped, so the loop further down runs just what resuming the
        // content has queued.
        w.world.backgroundWork.clear();
        // The order is that of an idle application: the window is gone, the indexes are suspended,
        // then the content is released. Resuming begins with the indexes again.
        w.state->catalogs().suspendGalleryIndexes();
        w.state->catalogs().releaseContentCatalogs();
        ASSERT_TRUE(w.state->catalogs().areContentCatalogsReleased());

        w.state->catalogs().resumeGalleryIndexes();
        if (workerFirst) {
            w.state->catalogs().resumeContentCatalogs();
            // Runs the worker's part by hand. Reading the content back does not yet count as
            // having it: the catalogs report it as released until a first reader takes the result,
            // which happens when the window shows a0.
            for (auto& work : w.world.backgroundWork) work();
            EXPECT_TRUE(w.state->catalogs().areContentCatalogsReleased()) << "taken by the first reader";
        }
        w.openWindow();
        EXPECT_EQ(shown(), expected);
        EXPECT_FALSE(w.state->catalogs().areContentCatalogsReleased());
    }
}

// setPresentation does not take over what it is given unchecked. a0 has nothing to say in the
// scope of the work, so the request is dropped and reading the presentation back finds none, with
// no empty sheet opened.
TEST_F(DetailOverlay, AContextScopeWithoutContentIsNeverPresented) {
    open(0);
    ArtworkDetailPresentation p = w.overlay()->presentation();
    p.presentedContextScope = ArtworkContextScope::work;
    w.overlay()->setPresentation(p);
    EXPECT_FALSE(w.overlay()->presentation().presentedContextScope);
    EXPECT_FALSE(w.window->sheets()->hasSheet());
}

TEST_F(DetailOverlay, EntranceAndExitAreDrawnFromCapturesThatTakeNoInput) {
    open(1);
    // The transition is a widget of its own, laid over the window and removed when it ends. It is
    // still there after open(), so settling does not wait for the animation, and the live overlay
    // can be examined beneath it.
    auto* in = w.window->findChild<QWidget*>("artwork.detail.transition");
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(w.overlay()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w.overlay())
        << "the live overlay has the keyboard during the entrance";
    ASSERT_TRUE(fixtures::waitFor([&] { return !w.window->findChild<QWidget*>("artwork.detail.transition"); }));
    w.state->navigation().dismissDetail();
    DetailWorld::settle();
    // Found after the detail was dismissed, so the exit is drawn by the transition widget and not
    // by the overlay.
    EXPECT_NE(w.window->findChild<QWidget*>("artwork.detail.transition"), nullptr) << "the exit fades";
    ASSERT_TRUE(fixtures::waitFor([&] { return !w.window->findChild<QWidget*>("artwork.detail.transition"); }));
}

TEST_F(DetailOverlay, TabWalksFromCloseThroughThePanelToTheMarkers) {
    open(0);
    auto* overlay = w.overlay();
    EXPECT_EQ(overlay->closeButton()->toolTip(), "Close");
    EXPECT_EQ(overlay->closeButton()->accessibleName(), "Close");
    overlay->closeButton()->setFocus(Qt::TabFocusReason);
    DetailWorld::settle();
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "artwork.detail.movement") << "no artist in this catalog";
    std::vector<QString> seen;
    // Notes the next eight stops after the movement link. More controls between the panel and the
    // markers would push the first marker out of this range, and the count would have to grow.
    for (int i = 0; i < 8; ++i) {
        key(Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget()->objectName());
    }
    // A name that was not reached gets the position 8, the size of the list. The comparisons form
    // a chain and the last one requires the marker to be below 8, so together they also prove that
    // each of the five names was found.
    const auto at = [&](const char* name) {
        return std::find(seen.begin(), seen.end(), QString::fromLatin1(name)) - seen.begin();
    };
    EXPECT_LT(at("artwork.related.open"), at("artwork.wallpaper"));
    EXPECT_LT(at("artwork.wallpaper"), at("artwork.like"));
    EXPECT_LT(at("artwork.like"), at("artwork.more"));
    EXPECT_LT(at("artwork.more"), at("artwork.highlight.a0.h0"));
    EXPECT_LT(at("artwork.highlight.a0.h0"), std::ptrdiff_t(seen.size()));
}

// a1 has no highlights, so no marker can take the click in the middle of the picture. Focus mode
// gives the panel's room to the image, and leaving it must restore the very same rectangle.
TEST_F(DetailOverlay, ClickingTheImageTogglesFocusMode) {
    open(1);
    const QRect before = w.overlay()->imageRect();
    ASSERT_FALSE(w.overlay()->panel()->isHidden());
    QTest::mouseClick(w.overlay()->image(), Qt::LeftButton, {}, w.overlay()->image()->rect().center());
    DetailWorld::settle();
    EXPECT_TRUE(w.overlay()->isFocusingImage());
    EXPECT_TRUE(w.overlay()->panel()->isHidden());
    EXPECT_GT(w.overlay()->imageRect().width(), before.width());
    QTest::mouseClick(w.overlay()->image(), Qt::LeftButton, {}, w.overlay()->image()->rect().center());
    DetailWorld::settle();
    EXPECT_FALSE(w.overlay()->isFocusingImage());
    EXPECT_EQ(w.overlay()->imageRect(), before);
}

TEST_F(DetailOverlay, PanelLeavesOutWhatTheCatalogDoesNotKnow) {
    open(0);
    DetailInfoPanel* panel = w.overlay()->panel();
    // The fake catalog has no artists and no museums.
    EXPECT_EQ(panel->findChild<QWidget*>("artwork.detail.artist"), nullptr);
    EXPECT_EQ(panel->findChild<QWidget*>("artwork.detail.museum"), nullptr);
    ASSERT_NE(panel->rightsLine(), nullptr) << "the rights line is always there";
    // The two relations of a0 lead to a1 and a2. The visible text and the spoken name carry the
    // number separately, so both are checked.
    EXPECT_EQ(panel->findChild<QLabel*>("artwork.related.count")->text(), "2 connections");
    EXPECT_EQ(panel->findChild<QWidget*>("artwork.related.open")->accessibleName(), "Show 2 artwork connections");

    w.state->navigation().showDetail(w.handle(3), w.handles());
    DetailWorld::settle();
    EXPECT_EQ(w.overlay()->panel()->findChild<QWidget*>("artwork.related.open"), nullptr) << "no relations, no preview";
    EXPECT_NE(w.overlay()->panel()->findChild<QFrame*>("artwork.detail.divider"), nullptr)
        << "the divider after the credits stays";
}

TEST(DetailPanel, ALongRelatedTitleKeepsToTwoLinesAndTheTooltipKeepsItWhole) {
    DetailWorld w;
    std::string longTitle;
    // 30 times 26 characters, and "end" after them, make 783, far more than two lines can hold. a1
    // gets this title because it is the related artwork that the panel of a0 previews.
    for (int i = 0; i < 30; ++i) longTitle += "Landscape with travellers ";
    w.world.artworks[1].title = longTitle + "end";
    w.start();
    w.openWindow();
    w.state->navigation().showDetail(w.handle(0), w.handles());
    DetailWorld::settle();
    ASSERT_NE(w.overlay(), nullptr);
    auto* open = w.overlay()->panel()->findChild<HoverButton*>("artwork.related.open");
    ASSERT_NE(open, nullptr);
    auto* title = open->findChild<QLabel*>("artwork.related.open.title");
    ASSERT_NE(title, nullptr);
    ASSERT_GT(title->width(), 0);
    const int lineSpacing = title->fontMetrics().lineSpacing();
    // Two pixels are allowed for rounding. With a line spacing of 16 the limit is 34, while three
    // lines would need 48.
    EXPECT_LE(title->heightForWidth(title->width()), 2 * lineSpacing + 2);
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    // The title is followed by a line break, since the tooltip goes on with further text. The
    // check shows that the shortening touches the label and not the tooltip.
    EXPECT_TRUE(open->toolTip().startsWith(QString::fromStdString(longTitle + "end") + QLatin1Char('\n')));
}

// A title without spaces (as Japanese titles are) wraps inside the panel
// instead of running off its edge, and every character of it is shown.
TEST(DetailPanel, ATitleWithoutSpacesWrapsInsideThePanelAndLosesNoCharacter) {
    DetailWorld w;
    const QString title = QString::fromUtf8(
        "\xe3\x80\x8a\xe3\x82\xaa\xe3\x83\x87\xe3\x83\xa5\xe3\x83\x83\xe3\x82\xbb\xe3\x82\xa6"
        "\xe3\x82\xb9\xe3\x81\xa8\xe3\x82\xbb\xe3\x82\xa4\xe3\x83\xac\xe3\x83\xbc\xe3\x83\xb3"
        "\xe3\x81\xae\xe5\xb2\xac\xe3\x82\x92\xe8\xa1\x8c\xe3\x81\x8f\xe8\x88\xb9\xe3\x80\x8b");
    w.world.artworks[0].title = title.toStdString();
    w.start();
    w.openWindow();
    w.state->navigation().showDetail(w.handle(0), w.handles());
    DetailWorld::settle();
    ASSERT_NE(w.overlay(), nullptr);
    DetailInfoPanel* panel = w.overlay()->panel();
    auto* content = panel->findChild<QWidget*>("artwork.detail.panel.content");
    auto* label = panel->findChild<QLabel*>("artwork.detail.title");
    ASSERT_TRUE(content && label);
    QString shown = label->text();
    // The label puts line breaks and word joiners (U+2060) into the title to steer the wrapping.
    // With both taken out, what is left must be the title, character for character.
    shown.remove(QLatin1Char('\n'));
    shown.remove(QChar(0x2060));
    EXPECT_EQ(shown, title);
    EXPECT_GT(label->text().count(QLatin1Char('\n')), 0) << "the title is wider than the panel";
    const QFontMetrics metrics(label->font());
    // Each line is measured by itself because the label breaks the text on its own. A line wider
    // than the label would be cut off or broken a second time.
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        EXPECT_LE(metrics.horizontalAdvance(line), label->width()) << line.toStdString();
    EXPECT_LE(QRect(label->mapTo(content, QPoint(0, 0)), label->size()).right(), content->width() - 24);
    // Fitting in width is not enough: if the label were lower than its text needs, the last line
    // would be cut off.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // The spoken name is the plain title, without the breaks and joiners put in for the screen.
    EXPECT_EQ(label->accessibleName(), title);
}

TEST(DetailPanel, ALongMetadataLineWrapsAndKeepsTheMovementLinkWhole) {
    DetailWorld w;
    w.world.artworks[1].displayYear = "c. 1495–1498, painted over many seasons on the refectory wall";
    w.start();
    w.openWindow();
    // a1 has the long line that wraps, a0 an ordinary one. The same rules have to hold for both,
    // because the link is placed after the text.
    for (int index : {1, 0}) {
        w.state->navigation().showDetail(w.handle(index), w.handles());
        DetailWorld::settle();
        ASSERT_NE(w.overlay(), nullptr);
        DetailInfoPanel* panel = w.overlay()->panel();
        auto* content = panel->findChild<QWidget*>("artwork.detail.panel.content");
        auto* detail = panel->findChild<QLabel*>("artwork.detail.metadata");
        auto* movement = panel->findChild<UnderlineLink*>("artwork.detail.movement");
        ASSERT_TRUE(content && detail && movement);
        // Both rectangles are mapped into the content widget, as positions can be compared only
        // within one coordinate system.
        const QRect link(movement->mapTo(content, QPoint(0, 0)), movement->size());
        const QRect text(detail->mapTo(content, QPoint(0, 0)), detail->size());
        EXPECT_GE(movement->width(), movement->sizeHint().width()) << "index " << index;
        EXPECT_LE(link.right(), content->width() - 24) << "index " << index;
        // The link follows the wrapped text: on its last line, or right below it.
        EXPECT_GE(link.top(), text.top() - 2) << "index " << index;
        // bottom() is the last row of the text, so bottom() + 1 is the row right below it. That is
        // the lowest the link may begin when the last line has no room left for it.
        EXPECT_LE(link.top(), text.bottom() + 1) << "index " << index;
        EXPECT_LE(text.right(), content->width() - 24) << "index " << index;
        EXPECT_GE(detail->height(), detail->heightForWidth(detail->width())) << "index " << index;
    }
}

// Catalog texts may contain characters that look like markup. Each field gets its own tags here,
// so a label that still interpreted them can be told by its text in the failure message.
TEST(HighlightPopover, TextsFromTheCatalogAreShownAsTheyStand) {
    ArtworkHighlightPopoverContent content;
    content.positionLabel = QStringLiteral("1 / 2");
    content.title = QStringLiteral("<b>Smile</b> & <i>eyes</i>");
    content.observation = QStringLiteral("<h1>Look</h1>");
    content.detail = QStringLiteral("<a href=\"x\">link</a>");
    ArtworkHighlightSource source;
    source.id = "s";
    source.title = "<b>Record</b>";
    source.publisher = "<i>Museum</i>";
    source.url = *Url::parse("https://example.org/a");
    content.sources = {source};
    content.sourceSectionTitle = QStringLiteral("<u>Sources</u>");
    content.sourceBasisLabel = [](ArtworkHighlightSourceBasis) { return QStringLiteral("Catalog reference"); };
    ArtworkHighlightPopover popover(content);
    int checked = 0;
    for (QLabel* label : popover.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        ++checked;
        // QLabel treats a text as markup when it is set to rich text, or when the format is left
        // to be detected and the text looks like it. The second case is the easy one to miss, as
        // it is the label's default.
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        EXPECT_FALSE(rich) << label->objectName().toStdString() << ": " << label->text().toStdString();
    }
    // A lower bound on the texts looked at, so that the loop cannot pass by finding no labels or
    // just empty ones.
    EXPECT_GE(checked, 7);

    // The source rows' texts line up with the heading.
    popover.show();
    // The layout must have run before positions mean anything.
    QCoreApplication::processEvents();
    auto* heading = popover.findChild<QLabel*>("artwork.highlight.popover.sources");
    auto* row = popover.findChild<DetailSourceLink*>("artwork.highlight.source.s");
    ASSERT_TRUE(heading && row);
    auto* rowTitle = row->findChildren<QLabel*>().value(0);
    ASSERT_NE(rowTitle, nullptr);
    EXPECT_EQ(rowTitle->mapTo(&popover, QPoint(0, 0)).x(), heading->mapTo(&popover, QPoint(0, 0)).x());
    // A row begins 8 pixels to the left of its texts. With the heading at x = 20 the row starts at
    // 12 and its title at 20 again, so the texts line up while the row itself reaches further out.
    EXPECT_EQ(row->mapTo(&popover, QPoint(0, 0)).x(), heading->mapTo(&popover, QPoint(0, 0)).x() - 8);
}

TEST_F(DetailOverlay, LikeAndWallpaperLabelsFollowTheState) {
    open(1);
    auto* bar = w.overlay()->panel()->actionBar();
    EXPECT_EQ(bar->likeButton()->toolTip(), "Save");
    bar->likeButton()->click();
    DetailWorld::settle();
    EXPECT_TRUE(w.state->library().likedArtworkIds().contains("a1"));
    EXPECT_EQ(bar->likeButton()->toolTip(), "Remove from Saved");
    EXPECT_EQ(bar->likeButton()->accessibleName(), "Remove from Saved");

    EXPECT_EQ(bar->wallpaperButton()->text(), "Set as Wallpaper");
    // The button must be no wider than its label or its minimum asks for. The free room goes
    // between it and the like button, which the next check sees as a gap of more than 8 pixels.
    EXPECT_EQ(bar->wallpaperButton()->width(),
              std::max(bar->wallpaperButton()->minimumWidth(), bar->wallpaperButton()->sizeHint().width()))
        << "the button keeps the width of its label; the spacer takes the rest";
    EXPECT_GT(bar->likeButton()->x() - bar->wallpaperButton()->geometry().right(), 8);
    EXPECT_EQ(bar->wallpaperButton()->toolTip(), "Set this artwork as your desktop wallpaper");
    // Keeps the apply unfinished, so the busy state can be looked at for as long as needed.
    w.world.coordinator->finishAtOnce = false;
    bar->wallpaperButton()->click();
    DetailWorld::settle();
    EXPECT_TRUE(bar->state().isApplyingWallpaper);
    EXPECT_FALSE(bar->wallpaperButton()->isEnabled()) << "busy";
    EXPECT_TRUE(bar->isSpinning()) << "the progress indicator turns";
    EXPECT_EQ(bar->wallpaperButton()->toolTip(), "Set this artwork as your desktop wallpaper")
        << "the tooltip follows the current-wallpaper test only";
    // Finishing makes a1 the current wallpaper. The button stays disabled, but for another reason
    // than before, which its new text and tooltip give.
    w.world.coordinator->pending->finish();
    ASSERT_TRUE(fixtures::waitFor([&] { return !w.state->wallpaper().isApplyingWallpaper(); }));
    DetailWorld::settle();
    EXPECT_FALSE(bar->isSpinning());
    EXPECT_EQ(bar->wallpaperButton()->text(), "Current Wallpaper");
    EXPECT_EQ(bar->wallpaperButton()->toolTip(), "This artwork is already your desktop wallpaper");
    EXPECT_FALSE(bar->wallpaperButton()->isEnabled());
}

// Built directly, without a host, from empty lists. The sheet keeps its fixed size instead of
// shrinking to the header, and no button is left that would lead to an artwork.
TEST_F(DetailOverlay, AnEmptyRelatedSheetShowsItsHeaderAndNothingElse) {
    RelatedArtworksSheet sheet(w.state->language(), *w.state->catalog(), w.state->artworkImages(), {}, {}, {});
    EXPECT_NE(sheet.header(), nullptr);
    EXPECT_TRUE(sheet.findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(sheet.sizeHint(), QSize(720, 560));
}

TEST(ArtworkDetailLicenseLine, RunsAreLiteralAndTheAddressKeepsItsParentheses) {
    LinkCapture links;
    ArtworkRightsLine line;
    // Holds characters with a meaning in Markdown and in HTML. Any of them taken as formatting
    // would vanish from the plain text compared below.
    line.attribution = "Public domain *via* [Commons](x) _art_ <b>";
    line.link = ArtworkRightsLine::Link{"File:Girl (detail).jpg",
                                        *Url::parse("https://commons.wikimedia.org/wiki/File:Girl_(detail).jpg")};
    ArtworkDetailLicenseLine label;
    label.setLine(line);
    QTextDocument doc;
    // The label's text is markup, so it is read back through a document. That gives what a reader
    // would see, with escaped characters turned back into themselves.
    doc.setHtml(label.text());
    EXPECT_EQ(doc.toPlainText(),
              QString::fromUtf8("Public domain *via* [Commons](x) _art_ <b> \u00B7 File:Girl (detail).jpg"));
    // The link in the text carries the word "source" and not the address, and the label looks the
    // address up when it is activated. The parentheses in the URL thus never pass through the
    // markup.
    emit label.linkActivated(QStringLiteral("source"));
    EXPECT_EQ(links.recorder.opened, QStringList{"https://commons.wikimedia.org/wiki/File:Girl_(detail).jpg"});

    links.recorder.opened.clear();
    line.link->url = *Url::parse("javascript:alert(1)");
    // The label has to be given the line again after a change. The activation is the same as
    // before, so it is the address alone that decides whether something opens.
    label.setLine(line);
    emit label.linkActivated(QStringLiteral("source"));
    EXPECT_TRUE(links.recorder.opened.isEmpty());

    line.link.reset();
    label.setLine(line);
    doc.setHtml(label.text());
    EXPECT_FALSE(doc.toPlainText().contains(QString::fromUtf8("\u00B7"))) << "no separator without a link";
}

}  // namespace
}  // namespace ovra

#include "ArtworkDetailOverlayTest.moc"
