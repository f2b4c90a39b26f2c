// The detail image's loading order against a provider whose previews wait
// for the test: memory first, the thumbnail while the preview loads, late
// results of another artwork never shown, and the wallpaper prefetch only
// after the preview settled for the artwork still shown.
#include <gtest/gtest.h>

#include "DetailTestWorld.hpp"
#include "detail/DetailArtworkImage.hpp"
#include "ui/HoverButton.hpp"
#include "ui/DotMatrixLoadingView.hpp"

namespace ovra {
namespace {

using detailtest::DetailWorld;
using detailtest::solid;

// Every test gets its own DetailWorld, and w.start() has built the application state before any
// view exists. Tests put images into w.images before they call make(), because memory and network
// state matter from construction on.
class DetailImage : public ::testing::Test {
protected:
    DetailWorld w;
    std::unique_ptr<DetailArtworkImage> view;

    void SetUp() override { w.start(); }
    // The view goes first, while the state it was built from is still alive. Cancelling afterwards
    // ends the leftover promises with no view to receive them, and settling then runs whatever
    // that queued.
    void TearDown() override {
        view.reset();
        w.images->cancelAll();
        DetailWorld::settle();
    }
    // The index picks the catalogue id, so make(1) shows a1. The 300 by 200 size matches the
    // default of solid() and puts the middle at pixel (150, 100), which centre() samples.
    void make(int index) {
        view =
            std::make_unique<DetailArtworkImage>(w.state->shownLanguage(), w.state->network(), w.state->artworkImages(),
                                                 w.state->wallpaperCoordinator(), w.artwork(index));
        view->resize(300, 200);
    }
    // Grabbing paints the widget at once without an event loop pass, so a test can see what is on
    // screen before any queued work has run.
    QColor centre() const { return view->grab().toImage().pixelColor(150, 100); }
    // Counts whole log entries, so the id and the trailing 100 must both match; a prefetch asked
    // with another number would count as none.
    std::size_t prefetches(const std::string& id) const { return w.world.count("coordinator.prefetch " + id + " 100"); }
    std::size_t previewRequests(const std::string& id) const {
        return std::size_t(std::count(w.images->log.begin(), w.images->log.end(), "preview " + id));
    }
};

TEST_F(DetailImage, APreviewInMemoryIsInTheFirstFrameWithoutPlaceholderOrFade) {
    w.images->memoryPreviews["a1"] = solid(Qt::red);
    make(1);
    // Nothing has run yet: the very first paint.
    EXPECT_EQ(centre(), QColor(Qt::red));
    EXPECT_FALSE(view->isPlaceholderShown());
    // A reveal progress of 1.0 straight after construction means no fade was started, which the
    // colour of one pixel could not prove alone.
    EXPECT_DOUBLE_EQ(view->revealProgress(), 1.0);
    EXPECT_EQ(previewRequests("a1"), 0u) << "no fetch for what memory holds";
    EXPECT_EQ(prefetches("a1"), 1u);
    DetailWorld::settle();
    EXPECT_EQ(prefetches("a1"), 1u) << "asked once";
    // The preview is looked up at the 1920 bucket.
    EXPECT_NE(std::find(w.images->log.begin(), w.images->log.end(), "peek preview a1 2"), w.images->log.end());
}

// The thumbnail is 30 by 20, the same 3:2 shape as the view, and is held in memory only; a fetched
// one would fail in this provider.
TEST_F(DetailImage, ThumbnailInMemoryReplacesThePlaceholderUntilThePreviewArrives) {
    w.images->memoryThumbnails["a1"] = solid(Qt::green, 30, 20);
    make(1);
    EXPECT_TRUE(view->hasCachedThumbnail());
    EXPECT_FALSE(view->isPlaceholderShown());
    // An assertion rather than an expectation, because finishing preview 0 below needs that
    // request to exist.
    ASSERT_EQ(w.images->previews.size(), 1u);
    // The preview load started before the thumbnail was looked up.
    const auto& log = w.images->log;
    const auto preview = std::find(log.begin(), log.end(), "preview a1");
    const auto thumb = std::find(log.begin(), log.end(), "peek thumbnail a1 0");
    ASSERT_NE(preview, log.end());
    ASSERT_NE(thumb, log.end());
    // Both iterators point into the same log, so the smaller offset is the earlier call.
    EXPECT_LT(preview - log.begin(), thumb - log.begin());
    EXPECT_EQ(prefetches("a1"), 0u) << "not before the preview settled";

    w.images->finishPreview(0, Qt::blue);
    DetailWorld::settle();
    EXPECT_EQ(view->loader().phase(), ArtworkImageLoader::Phase::loaded);
    EXPECT_EQ(prefetches("a1"), 1u);
}

// With both memory maps empty, the only way out of the placeholder is the request itself. The
// failure branch is taken here, and it must end the placeholder and still release the single
// prefetch.
TEST_F(DetailImage, NothingInMemoryShowsTheDotMatrixUntilThePreviewOrAFailure) {
    make(1);
    view->show();
    EXPECT_TRUE(view->isPlaceholderShown());
    w.images->failPreview(0);
    DetailWorld::settle();
    EXPECT_EQ(view->loader().phase(), ArtworkImageLoader::Phase::failed);
    EXPECT_FALSE(view->isPlaceholderShown()) << "only the faint backdrop remains";
    EXPECT_EQ(prefetches("a1"), 1u) << "asked even after a failed preview";
}

TEST_F(DetailImage, AFailedPictureSaysWhyAndTriesAgainWhenTheNetworkReturns) {
    // The network drops before the view is made, so the first failure is met offline and gets the
    // offline sentence.
    w.world.network->setSatisfied(false);
    ASSERT_TRUE(w.state->isOffline());
    make(1);
    view->resize(600, 400);
    // A child widget reports isVisible() only when its parents are shown, so without this the
    // retry button checks would be false whatever the view did.
    view->show();
    w.images->failPreview(0);
    DetailWorld::settle();
    ASSERT_TRUE(view->showsFailure());
    EXPECT_EQ(view->failureText().toStdString(), "This picture will load when the network is back.");
    EXPECT_FALSE(view->retryButton()->isVisible()) << "offline, the network's return retries";

    // Back online: asked again at once.
    w.world.network->setSatisfied(true);
    DetailWorld::settle();
    // Each attempt appends one request: index 0 is the first load, 1 the retry on reconnection,
    // and 2 the one asked by the button.
    ASSERT_EQ(w.images->previews.size(), 2u);
    EXPECT_FALSE(view->showsFailure());

    // Failing online: a sentence and Try Again, which asks once more.
    w.images->failPreview(1);
    DetailWorld::settle();
    ASSERT_TRUE(view->showsFailure());
    EXPECT_EQ(view->failureText().toStdString(), "The picture couldn’t be loaded.");
    ASSERT_TRUE(view->retryButton()->isVisible());
    EXPECT_EQ(view->retryButton()->text(), QStringLiteral("Try Again"));
    view->retryButton()->click();
    DetailWorld::settle();
    EXPECT_EQ(w.images->previews.size(), 3u);
    w.images->finishPreview(2, Qt::blue);
    DetailWorld::settle();
    EXPECT_FALSE(view->showsFailure());
    EXPECT_FALSE(view->retryButton()->isVisible());
}

TEST_F(DetailImage, AStalePreviewIsNeverShownAfterStepping) {
    // Set before make(), since the provider reads the flag when a request arrives. With it off,
    // request 0 stays open after its stop and can still deliver blue.
    w.images->honoursStop = false;  // A's result arrives late instead of being cancelled
    make(1);
    view->setArtwork(w.artwork(2));
    // Request 0 belongs to a1 and request 1 to a2, so the two can be finished in the wrong order
    // on purpose.
    ASSERT_EQ(w.images->previews.size(), 2u);
    EXPECT_TRUE(w.images->previews[0].stop.stop_requested()) << "the first load was cancelled";
    w.images->finishPreview(0, Qt::blue);
    DetailWorld::settle();
    EXPECT_NE(view->loader().phase(), ArtworkImageLoader::Phase::loaded);
    EXPECT_NE(centre(), QColor(Qt::blue));
    EXPECT_TRUE(view->isPlaceholderShown()) << "the new artwork starts from its placeholder";
    EXPECT_EQ(prefetches("a1"), 0u) << "no prefetch for the artwork left behind";

    w.images->finishPreview(1, Qt::green);
    DetailWorld::settle();
    EXPECT_EQ(view->loader().phase(), ArtworkImageLoader::Phase::loaded);
    view->grab();  // the fade runs on a timer; the finished frame is green
    EXPECT_EQ(prefetches("a2"), 1u);
}

// Only a2 is in memory, so the view starts out waiting for a1. The centre is read without
// settling, which means setArtwork() itself has to look in memory and drop the fade.
TEST_F(DetailImage, SteppingToAnArtworkInMemoryShowsItAtOnce) {
    w.images->memoryPreviews["a2"] = solid(Qt::yellow);
    make(1);
    view->setArtwork(w.artwork(2));
    EXPECT_EQ(centre(), QColor(Qt::yellow));
    EXPECT_DOUBLE_EQ(view->revealProgress(), 1.0);
}

TEST_F(DetailImage, NoPrefetchAfterTheViewWentAway) {
    make(1);
    view.reset();
    EXPECT_TRUE(w.images->previews[0].stop.stop_requested()) << "going away cancels the load";
    // The stop has already ended this promise as cancelled, because honoursStop is still true, so
    // this call returns early. What is checked is that neither the cancellation nor a late finish
    // leads to a prefetch.
    w.images->finishPreview(0, Qt::blue);
    DetailWorld::settle();
    EXPECT_EQ(prefetches("a1"), 0u);
}

TEST_F(DetailImage, TheScaledCopyIsMadeOncePerImageAndSize) {
    // Much larger than the 300 by 200 view, so painting needs a scaled copy. Three grabs at one
    // size must share it, and the resize to 400 by 300 must add exactly one more.
    w.images->memoryPreviews["a1"] = solid(Qt::red, 1920, 1280);
    make(1);
    view->grab();
    view->grab();
    view->grab();
    EXPECT_EQ(view->scaleCount(), 1);
    view->resize(400, 300);
    view->grab();
    EXPECT_EQ(view->scaleCount(), 2);
}

TEST(DotMatrixLoadingView, TicksOnlyWhileShownAndMotionIsAllowed) {
    DotMatrixLoadingView view({});
    view.resize(200, 200);
    // The clock stands at 12.5 while the still frame below is built for time 0. Only the number of
    // dots is compared, not their positions.
    view.setClock([] { return 12.5; });
    view.show();
    EXPECT_TRUE(view.isTicking());
    view.setReduceMotion(true);
    EXPECT_FALSE(view.isTicking());
    view.grab();
    // A still frame: t = 0 puts the centre at half the width, 0.58 of the height.
    const auto still = DotMatrixFrame::make(200, 200, 18, 1.6, 0, {}, DotMatrixScheme::light);
    ASSERT_EQ(view.lastFrame().dots.size(), still.dots.size());
    // Motion is allowed again before hiding, so that hiding is the only reason left for the
    // ticking to stop.
    view.setReduceMotion(false);
    view.hide();
    EXPECT_FALSE(view.isTicking());
    view.resize(10, 10);
    view.show();
    // The frame is taken from painting, so a grab is needed after the resize before lastFrame()
    // can describe the new size.
    view.grab();
    EXPECT_TRUE(view.lastFrame().dots.empty()) << "too small for two columns";
}

}  // namespace
}  // namespace ovra
