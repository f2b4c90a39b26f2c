#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "localization/L10n.hpp"
#include "menubar/MenuArtworkImage.hpp"
#include "menubar/MenuBarContentView.hpp"
#include "menubar/model/MenuBarPanelModel.hpp"
#include "support/AppStateFakes.hpp"
#include "ui/HoverButton.hpp"
#include "ui/UnderlineLink.hpp"
#include "ui/WaitFor.hpp"

using namespace ovra;

namespace {

template <class T>
T* find(QWidget& root, const char* name)
{
    return root.findChild<T*>(QString::fromLatin1(name));
}

QStringList helpTexts(QWidget& view)
{
    QStringList out;
    for (const char* name : {"menu-bar-like", "menu-bar-next-artwork", "menu-bar-open-gallery", "menu-bar-settings",
                             "menu-bar-quit"})
        if (auto* b = find<HoverButton>(view, name)) out << b->toolTip();
    return out;
}

}  // namespace

TEST(MenuBarContentView, ShowsTodaysPickUntilAnArtworkIsApplied)
{
    fakes::World world;
    auto state = world.makeState();
    const ArtworkHandle pick = state->todaysPick();
    ASSERT_NE(pick, nullptr);
    MenuBarContentView view(*state);
    view.show();
    ASSERT_TRUE(view.shownArtwork());
    EXPECT_EQ(view.shownArtwork()->id, pick->id);
    EXPECT_EQ(find<UnderlineLink>(view, "menu-bar-artwork-title")->title(), QStringLiteral("Title ") + QString::fromStdString(pick->id));
    EXPECT_EQ(helpTexts(view), (QStringList{"Save", "Next Artwork", "Open Gallery Window", "Settings", "Quit Ovra"}));

    // Another artwork applied: the panel follows it.
    const std::string other = pick->id == "a3" ? "a4" : "a3";
    (void)state->apply(*state->catalog()->artwork(other), UnitRect::full(), WallpaperApplyTrigger::manual);
    ASSERT_TRUE(ovra::testing::waitFor([&] { return view.shownArtwork() && view.shownArtwork()->id == other; }));
    EXPECT_EQ(find<UnderlineLink>(view, "menu-bar-artwork-title")->title(), QStringLiteral("Title ") + QString::fromStdString(other));
    // The confirmation shows the check beside the title, whose place never moves.
    auto* check = find<QLabel>(view, "menu-bar-applied-check");
    auto* title = find<UnderlineLink>(view, "menu-bar-artwork-title");
    ASSERT_TRUE(ovra::testing::waitFor([&] { return !check->pixmap().isNull(); }));
    const QRect before = title->geometry();
    for (std::size_t i = 0; i < world.delayed.calls->size(); ++i) world.delayed.run(i);
    ASSERT_TRUE(ovra::testing::waitFor([&] { return !state->confirmationMessage(); }));
    EXPECT_TRUE(check->pixmap().isNull());
    EXPECT_EQ(title->geometry(), before);
}

TEST(MenuBarContentView, EmptyStateHasOnlyTheThreeWindowButtons)
{
    fakes::World world;
    world.artworks.clear();
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    EXPECT_FALSE(view.shownArtwork());
    EXPECT_NE(find<QWidget>(view, "menu-bar-empty"), nullptr);
    EXPECT_EQ(find<HoverButton>(view, "menu-bar-like"), nullptr);
    EXPECT_EQ(find<HoverButton>(view, "menu-bar-next-artwork"), nullptr);
    EXPECT_EQ(helpTexts(view), (QStringList{"Open Gallery Window", "Settings", "Quit Ovra"}));
    bool sawTitle = false;
    for (auto* label : view.findChildren<QLabel*>())
        sawTitle |= label->text() == QStringLiteral("No wallpaper set yet");
    EXPECT_TRUE(sawTitle);
    state->updateLanguagePreference(LanguagePreference::japanese);
    EXPECT_EQ(helpTexts(view), (QStringList{"ギャラリーウィンドウを開く", "設定", "Ovraを終了"}));
}

TEST(MenuBarContentView, TwoQuickClicksOnNextApplyOneArtworkWithTheSpinnerMeanwhile)
{
    fakes::World world;
    world.coordinator->finishAtOnce = false;
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    auto* next = find<HoverButton>(view, "menu-bar-next-artwork");
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    std::size_t sets = 0;
    for (const auto& entry : *world.log) sets += entry.rfind("coordinator.set ", 0) == 0;
    EXPECT_EQ(sets, 1u);
    auto* spinner = find<OverlaySpinner>(view, "menu-bar-spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(next->symbol().isEmpty());
    world.coordinator->pending->finish();
    ASSERT_TRUE(ovra::testing::waitFor([&] { return !state->isApplyingWallpaper(); }));
    ASSERT_TRUE(ovra::testing::waitFor([&] { return find<HoverButton>(view, "menu-bar-next-artwork") &&
                                              find<HoverButton>(view, "menu-bar-next-artwork")->symbol() == "forward.end"; }));
}

TEST(MenuBarContentView, LongDescriptionsFoldAndSwitchingArtworksCollapses)
{
    fakes::World world;
    world.artworks[0].description = "Short.";
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "A long description of the painting and its story. ";
    for (auto& a : world.artworks) a.description = longText;
    auto state = world.makeState();
    const QFont font = MenuBarContentView::scaledFont(10, false);
    EXPECT_FALSE(MenuBarContentView::descriptionHasMore(QStringLiteral("Short."), font));
    EXPECT_TRUE(MenuBarContentView::descriptionHasMore(QString::fromStdString(longText), font));

    MenuBarContentView view(*state);
    view.show();
    auto* more = find<HoverButton>(view, "menu-bar-more");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("more"));
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(ovra::testing::waitFor([&] { return view.isDescriptionExpanded(); }));
    ASSERT_TRUE(ovra::testing::waitFor([&] {
        auto* b = find<HoverButton>(view, "menu-bar-more");
        return b && b->text() == QStringLiteral("less");
    }));
    const std::string shown = view.shownArtwork()->id;
    (void)state->apply(*state->catalog()->artwork(shown == "a1" ? "a2" : "a1"), UnitRect::full(),
                       WallpaperApplyTrigger::manual);
    ASSERT_TRUE(ovra::testing::waitFor([&] { return view.shownArtwork()->id != shown; }));
    EXPECT_FALSE(view.isDescriptionExpanded());
}

TEST(MenuBarContentView, TextScaleSizesTextsButNotTheRoundButtons)
{
    fakes::World world;
    auto state = world.makeState();
    state->updateMenuBarTextScale(1.3);
    MenuBarContentView view(*state);
    view.show();
    EXPECT_EQ(find<UnderlineLink>(view, "menu-bar-artwork-title")->font().pixelSize(), 20);
    EXPECT_EQ(find<QLabel>(view, "menu-bar-description")->font().pixelSize(), 13);
    EXPECT_EQ(find<HoverButton>(view, "menu-bar-settings")->size(), QSize(26, 26));
    EXPECT_EQ(view.width(), 380);
    EXPECT_EQ(find<QWidget>(view, "menu-bar-card")->size(), QSize(380, 340));
}

TEST(MenuBarContentView, TitleOpensTheDetailAndArtistAsksForTheGallery)
{
    fakes::World world;
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    int opened = 0, dismissed = 0;
    QObject::connect(&view, &MenuBarContentView::openMainWindowRequested, [&] { ++opened; });
    QObject::connect(&view, &MenuBarContentView::dismissRequested, [&] { ++dismissed; });
    QTest::mouseClick(find<UnderlineLink>(view, "menu-bar-artwork-title"), Qt::LeftButton);
    EXPECT_TRUE(state->isDetailPresented());
    EXPECT_EQ(state->detailTransition().kind, DetailTransition::Kind::spring);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dismissed, 1);
    // The fake catalog has no artist: the line is plain text.
    EXPECT_EQ(find<UnderlineLink>(view, "menu-bar-artist"), nullptr);
    EXPECT_TRUE(find<QLabel>(view, "menu-bar-date-movement")->text().startsWith(QStringLiteral("1880 \u00B7 ")));
}

TEST(MenuArtworkImage, AskesForThePreviewAtTheCardsWidth)
{
    fakes::World world;
    auto state = world.makeState();
    MenuArtworkImage image(state->artworkImages());
    image.resize(380, 340);
    image.show();
    Artwork portrait = fakes::artwork("p", false, 1000, 2000);
    image.setArtwork(portrait);
    EXPECT_EQ(image.requestedWidth(), menuPreviewTargetWidth(1000, 2000, image.devicePixelRatioF()));
    EXPECT_EQ(image.taskKey(), menuImageTaskKey("p", image.devicePixelRatioF()));
    // The fake pipeline fails every load: the picture keeps its plain fill.
    ASSERT_TRUE(ovra::testing::waitFor([&] { return image.loader().phase() != ArtworkImageLoader::Phase::loading; }));
    EXPECT_FALSE(image.dominantColor());
}
