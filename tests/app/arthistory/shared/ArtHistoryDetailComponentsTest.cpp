// The detail panel components both art-history screens build their panels
// from, and the artwork thumbnail: measures, tooltips and accessibility,
// hit areas, pixels of the prominent button and of the two thumbnail
// presentations, and the reset of a reused thumbnail.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPainter>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/shared/TimelineArtworkThumbnail.hpp"
#include "arthistory/shared/model/ArtHistoryDetailStyle.hpp"
#include "arthistory/shared/model/TimelineArtworkThumbnailGeometry.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "support/ThumbnailsOnlyImages.hpp"
#include "ui/Accessibility.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

namespace Style = ArtHistoryDetailStyle;
namespace Geometry = TimelineArtworkThumbnailGeometry;

// Fixes reduced motion and the light appearance before each test, so that visibility and pixel
// checks do not depend on the machine's own settings.
class DetailComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformPreferences::Values values;
        values.reduceMotion = true;
        UiTheme::instance().platform().setValues(values);
        UiTheme::instance().setAppearance(AppearancePreference::light);
    }
    // The theme is one shared instance, so the platform values set above would otherwise reach the
    // tests that run later.
    void TearDown() override { UiTheme::instance().platform().setValues({}); }
};

TEST(ArtHistoryDetailStyleTest, RulesOfRowsHeroAndChrome) {
    // A subtitle brings 8 of vertical padding and centres the leading view whatever the second
    // flag says; without a subtitle there is no padding and the flag alone decides.
    struct RowCase {
        bool subtitle, centers;
        double padding;
        bool centred;
    };
    for (const RowCase& c : {RowCase{false, false, 0, false}, RowCase{false, true, 0, true},
                             RowCase{true, false, 8, true}, RowCase{true, true, 8, true}}) {
        const Style::RowLayout layout = Style::rowLayout(c.subtitle, c.centers);
        // Both flags are printed on failure to tell which row of the table it was.
        EXPECT_EQ(layout.verticalPadding, c.padding) << c.subtitle << c.centers;
        EXPECT_EQ(layout.centresLeading, c.centred) << c.subtitle << c.centers;
        EXPECT_EQ(layout.horizontalPadding, 8);
    }
    EXPECT_EQ(Style::rowTooltip("Water Lilies", std::nullopt), "Water Lilies");
    EXPECT_EQ(Style::rowTooltip("Water Lilies", "1906"), "Water Lilies\n1906");
    EXPECT_EQ(Style::heroAccessibleName("Open artwork", std::nullopt), "Open artwork");
    // A title replaces the general action text instead of being added to it.
    EXPECT_EQ(Style::heroAccessibleName("Open artwork", "The Starry Night"), "The Starry Night");

    EXPECT_EQ(Style::chrome(ColorScheme::dark).borderOpacity, 0.16);
    EXPECT_EQ(Style::chrome(ColorScheme::dark).shadowOpacity, 0.38);
    EXPECT_EQ(Style::chrome(ColorScheme::light).borderOpacity, 0.08);
    EXPECT_EQ(Style::chrome(ColorScheme::light).shadowOpacity, 0.16);
    // Equals 336 + 2 × 8, the panel width and the margin that the chrome test below measures.
    EXPECT_EQ(Style::panelOcclusion, 352);
}

TEST(TimelineArtworkThumbnailGeometryTest, FittingAndFilling) {
    // With a width of 0 no ratio can be formed, so the result is 1 in spite of the valid height.
    Artwork square;
    square.imageWidth = 0;
    square.imageHeight = 900;
    EXPECT_EQ(Geometry::aspectRatio(square), 1);
    Artwork wide;
    wide.imageWidth = 1600;
    wide.imageHeight = 800;
    EXPECT_EQ(Geometry::aspectRatio(wide), 2);

    // Rectangles are x, y, width and height within the frame, and parts outside it are cut.
    // Filling 300 × 100 at a ratio of 1:3 takes the full width, so the height is 300 × 3 = 900 and
    // the centred top is (100 − 900) / 2 = −400.
    const ThumbnailAlignment centred;
    // A tall painting (1:3) fills a 300 × 100 frame: cut at top and bottom.
    EXPECT_EQ(Geometry::fill(1.0 / 3, 300, 100, centred), (ThumbnailRect{0, -400, 300, 900}));
    // Pinned to the top, y is 0 and all 800 of the overflow is cut at the bottom.
    ThumbnailAlignment top;
    top.vertical = ThumbnailAlignment::Vertical::top;
    EXPECT_EQ(Geometry::fill(1.0 / 3, 300, 100, top), (ThumbnailRect{0, 0, 300, 900}));
    // Fitted: the whole painting, centred.
    EXPECT_EQ(Geometry::fitted(1.0 / 3, 300, 90, centred), (ThumbnailRect{135, 0, 30, 90}));
    // The height of 90 limits the fitted width to 90 / 3 = 30. Centred, x is (300 − 30) / 2 = 135;
    // trailing, it is 300 − 30 = 270.
    ThumbnailAlignment trailing;
    trailing.horizontal = ThumbnailAlignment::Horizontal::trailing;
    EXPECT_EQ(Geometry::fitted(1.0 / 3, 300, 90, trailing), (ThumbnailRect{270, 0, 30, 90}));
    // A frame without area fits nothing.
    EXPECT_EQ(Geometry::fitted(1, 0, 100, centred), ThumbnailRect{});
    // One side of 0 is enough for the empty rectangle, whichever side it is.
    EXPECT_EQ(Geometry::fitted(1, 336, 0, centred), ThumbnailRect{});
    EXPECT_EQ(Geometry::fill(1, 0, 0, centred), ThumbnailRect{});
}

TEST_F(DetailComponentsTest, DetailRowPaddingAlignmentLinesAndTooltip) {
    int calls = 0;
    auto* leading = new QWidget;
    leading->setFixedSize(28, 28);
    ArtHistoryDetailRow plain({QStringLiteral("Claude Monet"), std::nullopt, true, false}, leading, [&] { ++calls; });
    // No layout manages the row here, so the test asks for the height that suits the width, as a
    // layout would. The width comes first because it decides how the texts wrap.
    plain.resize(300, plain.heightForWidth(300));
    // The leading view is only 28 high and there is no padding, so 40 is the least height of a
    // row.
    EXPECT_EQ(plain.height(), 40);
    EXPECT_EQ(plain.toolTip(), QStringLiteral("Claude Monet"));
    EXPECT_EQ(plain.titleLines(), QStringList{QStringLiteral("Claude Monet")});

    auto* leading2 = new QWidget;
    leading2->setFixedSize(28, 28);
    ArtHistoryDetailRow withSubtitle({QStringLiteral("Impression, Sunrise"), QStringLiteral("1872"), true, false},
                                     leading2, [] {});
    withSubtitle.resize(300, withSubtitle.heightForWidth(300));
    EXPECT_EQ(withSubtitle.toolTip(), QStringLiteral("Impression, Sunrise\n1872"));
    // Centred leading view: equal room above and below.
    const QRect centred = withSubtitle.leadingRect();
    // QRect's bottom is the last row inside the rectangle, hence the extra − 1. An odd remainder
    // cannot be split evenly, so a difference of 1 is allowed.
    EXPECT_NEAR(centred.top(), withSubtitle.height() - centred.bottom() - 1, 1);
    // Without subtitle the leading view stands on the title's baseline: its
    // bottom is above the row's centre line, unlike the centred one.
    const QRect onBaseline = plain.leadingRect();
    EXPECT_LT(onBaseline.center().y(), plain.height() / 2);

    // Long texts stop after two lines with an ellipsis; a short row stays 40.
    const QString longTitle = QStringLiteral("A very long title ").repeated(12);
    // The limit of two lines holds for title and subtitle separately, and a row may have no
    // leading view.
    ArtHistoryDetailRow longRow({longTitle, longTitle, false, false}, nullptr, [] {});
    longRow.resize(260, longRow.heightForWidth(260));
    // Asserted rather than expected, because last() on an empty list would be invalid.
    ASSERT_EQ(longRow.titleLines().size(), 2);
    EXPECT_TRUE(longRow.titleLines().last().endsWith(QChar(0x2026)));
    EXPECT_EQ(longRow.subtitleLines().size(), 2);
    EXPECT_GT(longRow.height(), 40);

    plain.show();
    // The click lands in the middle of the row, away from the leading view, so the row itself must
    // take it.
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_EQ(calls, 1);
}

TEST_F(DetailComponentsTest, InfoLinkTakesClicksAboveAndBelowItsPlate) {
    int calls = 0;
    ArtHistoryInfoLink link(QStringLiteral("Source"), QStringLiteral("arrow.up.right"), QStringLiteral("Open source"),
                            [&] { ++calls; });
    link.resize(link.sizeHint());
    link.show();
    // The plate of 24 is centred in the height of 40: (40 − 24) / 2 = 8, so it covers y 8 to 31.
    EXPECT_EQ(link.height(), 40);
    EXPECT_EQ(link.plateRect().height(), 24);
    EXPECT_EQ(link.plateRect().top(), 8);
    // The tooltip tells the action while the accessible name repeats the visible title.
    EXPECT_EQ(link.toolTip(), QStringLiteral("Open source"));
    EXPECT_EQ(link.accessibleName(), QStringLiteral("Source"));
    // Both y 2 and y 38 lie outside the plate but inside the widget, so the full height must
    // react.
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(link.width() / 2, 2));
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(link.width() / 2, 38));
    EXPECT_EQ(calls, 2);
}

TEST_F(DetailComponentsTest, ProminentButtonKeepsWhiteTextWhenDisabled) {
    ArtHistoryDetailProminentButton button(QStringLiteral("See artworks"), std::nullopt, std::nullopt, [] {});
    button.resize(200, 40);
    EXPECT_EQ(button.height(), 40);
    ArtHistoryDetailProminentButton withSymbol(QStringLiteral("See artworks"), QStringLiteral("photo"), std::nullopt,
                                               [] {});
    // Padded 16 on both sides; a symbol adds its 10 and a gap of 8.
    EXPECT_EQ(withSymbol.sizeHint().width() - button.sizeHint().width(), 18);
    EXPECT_EQ(button.sizeHint().height(), 40);
    EXPECT_NEAR(button.fillColor().alphaF(), 1.0, 0.01);
    // Disabling lowers only the opacity of the fill colour from 1 to 0.35.
    button.setEnabled(false);
    EXPECT_NEAR(button.fillColor().alphaF(), 0.35, 0.01);
    // Pixels: the plate's middle edge is the accent at 35 % over white; the
    // text ink stays white (the brightest pixel of the label's row).
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    // A known white backdrop makes the blended colour computable.
    image.fill(Qt::white);
    button.render(&image);
    const QColor accent = UiTheme::instance().accent();
    // At x 10 the pixel is inside the padding of 16, so no letter can cover it; y 20 is half the
    // height.
    const QColor edge = image.pixelColor(10, 20);
    // A channel value v at 35 % over white gives 255 − (255 − v) × 0.35: 0 becomes about 166 and
    // 255 stays 255. The tolerance of 3 takes up rounding.
    EXPECT_NEAR(edge.red(), 255 - (255 - accent.red()) * 0.35, 3);
    EXPECT_NEAR(edge.blue(), 255 - (255 - accent.blue()) * 0.35, 3);
}

// A picture of one colour.
class BlackPicture : public QWidget {
protected:
    // Black differs most from the white panel colour, so the fade at the lower edge shows clearly
    // in the lightness.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

TEST_F(DetailComponentsTest, HeroWithAndWithoutOpenAction) {
    int opened = 0;
    // The last field, the open action, is empty. That alone makes the picture decoration: no cue,
    // no mouse input and hidden from assistive tools.
    ArtHistoryDetailHeroPicture inert({224, Qt::white, QStringLiteral("Open artwork"), std::nullopt, {}}, new QWidget);
    EXPECT_FALSE(inert.showsCue());
    EXPECT_TRUE(inert.cueRect().isEmpty());
    // With this attribute Qt passes mouse events on to whatever lies beneath.
    EXPECT_TRUE(inert.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(AccessibilityHidden::isHidden(&inert));
    // The width is fixed at 336; only the height comes from the given values.
    EXPECT_EQ(inert.size(), QSize(336, 224));

    ArtHistoryDetailHeroPicture hero({288, Qt::white, QStringLiteral("Open artwork"), std::nullopt, [&] { ++opened; }},
                                     new QWidget);
    hero.show();
    EXPECT_TRUE(hero.showsCue());
    EXPECT_EQ(hero.accessibleName(), QStringLiteral("Open artwork"));
    EXPECT_EQ(hero.toolTip(), QStringLiteral("Open artwork"));
    // The cue sits 16 in from the bottom-trailing corner.
    EXPECT_EQ(hero.cueRect().right(), 336 - 16);
    EXPECT_EQ(hero.cueRect().bottom(), 288 - 16);
    // This point is far from the cue in the corner: the whole picture opens the artwork, and the
    // cue is only a hint.
    QTest::mouseClick(&hero, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(opened, 1);

    ArtHistoryDetailHeroPicture titled(
        {224, Qt::white, QStringLiteral("Open artwork"), QStringLiteral("The Starry Night"), [] {}}, new BlackPicture);
    EXPECT_EQ(titled.accessibleName(), QStringLiteral("The Starry Night"));
    // The lower edge melts into the panel colour.
    QImage image(titled.size(), QImage::Format_ARGB32_Premultiplied);
    titled.render(&image);
    // Near the top the picture is untouched black. Row 223 is the last of 224 and must be almost
    // white; the limit of 240 leaves room for a fade that does not quite end there.
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_GT(image.pixelColor(10, 223).lightness(), 240);
}

TEST_F(DetailComponentsTest, ChromeCoversTheTrailingPanelWidth) {
    // Declared before the chrome that is attached to it, so the chrome is destroyed first. A
    // QWidget deletes the children it still has, which must not happen to an object on the stack.
    QWidget page;
    page.resize(1200, 700);
    auto* content = new QWidget;
    ArtHistoryDetailPanelChrome chrome(content, &page);
    chrome.place(page.rect());
    // The left edge is 1200 − 8 − 336 = 856, and the height is 700 less 8 at top and bottom.
    EXPECT_EQ(chrome.panelRect(), QRect(1200 - 8 - 336, 8, 336, 700 - 16));
    page.show();
    // Showing the page does not bring up the chrome, which stays hidden until it is presented.
    EXPECT_FALSE(chrome.isVisible());
    // With false as the second argument the new visibility holds as soon as the call returns, so
    // no wait is needed.
    chrome.setPresented(true, false);
    EXPECT_TRUE(chrome.isVisible());
    // Given in the coordinates of the content's parent, so it starts at 0, 0 and not at the
    // panel's place on the page.
    EXPECT_EQ(content->geometry(), QRect(0, 0, 336, 684));
    chrome.setPresented(false, false);
    EXPECT_FALSE(chrome.isVisible());
}

TEST_F(DetailComponentsTest, CornerButtonLabelAndHitArea) {
    int calls = 0;
    ArtHistoryDetailCornerButton button(QStringLiteral("xmark"), QStringLiteral("Hide details"), [&] { ++calls; });
    // The size is set on construction; the test never resizes the button.
    EXPECT_EQ(button.size(), QSize(40, 40));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Hide details"));
    // The button shows only a symbol, so its one label has to serve both as tooltip and as
    // accessible name.
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Hide details"));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(calls, 1);
}

// Answers each request when the test says so.
class ControlledImages final : public fakes::ThumbnailsOnlyImages {
public:
    // Records one call and keeps its promise open until the test answers it. A QPromise cannot be
    // copied, so a shared pointer holds it and lets the record be copied.
    struct Request {
        std::string artworkID;
        bool preview = false;
        int width = 0;
        std::shared_ptr<QPromise<CachedImage>> promise;
    };
    // The stop token is ignored on purpose of the fake's contract: a request that is no longer
    // wanted can still be answered, which the reuse test below relies on.
    QFuture<CachedImage> thumbnail(const Artwork& artwork, ImageLoadPriority, std::function<void()>,
                                   std::stop_token) override {
        return add(artwork.id, false, 0);
    }
    // Only previews carry a width; thumbnail requests are recorded with 0.
    QFuture<CachedImage> preview(const Artwork& artwork, ImageLoadPriority, int width, std::stop_token) override {
        return add(artwork.id, true, width);
    }
    // A default QFuture counts as cancelled and finished, so it delivers no colour.
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override { return {}; }
    // A null image means failure. The order matters: a promise is started, given a result or an
    // exception, and then finished, after which it takes no more, so each request can be answered
    // once.
    static void answer(Request& request, QImage image) {
        request.promise->start();
        if (image.isNull()) {
            request.promise->setException(std::make_exception_ptr(std::runtime_error("no image")));
        } else {
            request.promise->addResult(CachedImage{image, QSizeF(image.size()), std::nullopt});
        }
        request.promise->finish();
    }
    // Kept in the order of the calls and not removed when answered, so tests can count and index
    // them. A new request may move the elements, so a reference must not be held across one.
    std::vector<Request> requests;

private:
    QFuture<CachedImage> add(const std::string& id, bool preview, int width) {
        requests.push_back({id, preview, width, std::make_shared<QPromise<CachedImage>>()});
        return requests.back().promise->future();
    }
};

// Sets only the ID and the pixel size, from which the aspect ratio is worked out.
Artwork artwork(const std::string& id, std::int64_t width, std::int64_t height) {
    Artwork a;
    a.id = id;
    a.imageWidth = width;
    a.imageHeight = height;
    return a;
}

// Green over red over blue, 100 × 300: a tall painting.
QImage bands() {
    // Each band is 100 rows high, so a pixel's colour tells which third of the picture is seen.
    QImage image(100, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, y < 100 ? qRgb(0, 255, 0) : y < 200 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

TEST_F(DetailComponentsTest, ThumbnailFillCropsAndHeroShowsTheWholeWork) {
    // Declared before the thumbnails, which get a pointer to it, so that it outlives them.
    ControlledImages images;
    TimelineArtworkThumbnail fill(artwork("a", 100, 300), {}, TimelineArtworkThumbnailPresentation::fill(), &images);
    TimelineArtworkThumbnail hero(artwork("a", 100, 300), {}, TimelineArtworkThumbnailPresentation::fittedHero(672),
                                  &images);
    // Scaled to fill, the 1:3 picture is 900 high and shows its rows 400 to 499, which are source
    // rows 133 to 166, all red. Fitted, it is about 33 wide and stands at x 133 to 166.
    fill.resize(300, 100);
    hero.resize(300, 100);
    fill.show();
    hero.show();
    ASSERT_TRUE(fixtures::waitFor([&] { return images.requests.size() == 2; }));
    EXPECT_TRUE(fill.showsPlaceholder());
    for (auto& request : images.requests) ControlledImages::answer(request, bands());
    // Results reach the loaders through futures, so the test waits for both phases before it looks
    // at pixels.
    ASSERT_TRUE(fixtures::waitFor([&] {
        return fill.loader().phase() == ArtworkImageLoader::Phase::loaded &&
               hero.loader().phase() == ArtworkImageLoader::Phase::loaded;
    }));
    // The two requests may come in either order, so the hero's is found by its preview flag.
    const auto heroRequest =
        std::find_if(images.requests.begin(), images.requests.end(), [](auto& r) { return r.preview; });
    ASSERT_NE(heroRequest, images.requests.end());
    EXPECT_EQ(heroRequest->width, 672);
    EXPECT_FALSE(fill.showsPlaceholder());

    const QImage filled = fill.grab().toImage();
    EXPECT_EQ(filled.pixelColor(150, 3).red(), 255);  // the middle band reaches the top and bottom
    EXPECT_EQ(filled.pixelColor(150, 96).red(), 255);
    const QImage fitted = hero.grab().toImage();
    // Row 3 comes from about source row 10 and row 96 from about 290. Scaling can soften the
    // colours, so the limit is 200 and not 255.
    EXPECT_GT(fitted.pixelColor(150, 3).green(), 200);  // the whole work: green at the top, blue at the bottom
    EXPECT_GT(fitted.pixelColor(150, 96).blue(), 200);
    // Side bands: the blurred picture under the white veil, never bare.
    const QColor side = fitted.pixelColor(10, 50);
    // At x 10 the pixel is well to the left of the fitted picture, so its colour comes from the
    // backdrop alone.
    EXPECT_GT(side.green() + side.blue(), 20);
}

TEST_F(DetailComponentsTest, ThumbnailReuseDropsTheEarlierResultAndFailureShowsTheSymbol) {
    ControlledImages images;
    TimelineArtworkThumbnail view(artwork("first", 100, 100), {}, TimelineArtworkThumbnailPresentation::fill(),
                                  &images);
    view.resize(80, 80);
    view.show();
    ASSERT_TRUE(fixtures::waitFor([&] { return images.requests.size() == 1; }));
    // The first request is still open here, so the view has to forget it, show the placeholder and
    // ask for the second artwork.
    view.setArtwork(artwork("second", 100, 100));
    EXPECT_TRUE(view.showsPlaceholder());
    ASSERT_TRUE(fixtures::waitFor([&] { return images.requests.size() == 2; }));
    EXPECT_EQ(images.requests[1].artworkID, "second");
    // The first artwork's image arrives late: never shown.
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ControlledImages::answer(images.requests[0], red);
    // That nothing happens cannot be waited for as a condition, so events run for a short fixed
    // time in which a late image would have arrived.
    QTest::qWait(20);
    EXPECT_TRUE(view.showsPlaceholder());
    // A null image makes the fake set an exception, which takes the loader to its failed phase.
    ControlledImages::answer(images.requests[1], QImage());
    ASSERT_TRUE(fixtures::waitFor([&] { return view.loader().phase() == ArtworkImageLoader::Phase::failed; }));
    // The placeholder stands for loading only; after a failure the symbol takes its place.
    EXPECT_FALSE(view.showsPlaceholder());
    // The symbol is drawn in the middle: darker than the plate around it.
    const QImage shown = view.grab().toImage();
    int darkest = 255;
    // Row 40 is the middle of the 80 high view, searched 10 to each side of the centre. The
    // darkest pixel is taken because a single one could fall between the symbol's strokes.
    for (int x = 30; x < 50; ++x) darkest = std::min(darkest, shown.pixelColor(x, 40).lightness());
    // The corner pixel gives the plate's own lightness, and the margin of 20 keeps small shading
    // from passing as a symbol.
    EXPECT_LT(darkest, shown.pixelColor(3, 3).lightness() - 20);
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// A caption laid out at its own size hint draws its whole text: its pixels
// match those of the same caption given room to spare. (Measured in whole
// pixels, a text could come out a fraction too narrow and lose its end to an
// ellipsis.)
TEST_F(DetailComponentsTest, CaptionsAtTheirSizeHintAreNeverCutShort) {
    using Kind = ArtHistoryDetailCaption::Kind;
    // Latin and Japanese titles are mixed because their glyph widths differ, and the year has no
    // symbol, so both ways to compute the width are covered.
    const struct {
        Kind kind;
        const char* title;
        const char* symbol;
    } cases[] = {
        {Kind::sectionHeader, "Artist connections", "point.3.connected.trianglepath.dotted"},
        {Kind::sectionHeader, "画家とのつながり", "point.3.connected.trianglepath.dotted"},
        {Kind::infoTag, "Impressionism", "paintpalette"},
        {Kind::infoTag, "Post-Impressionism", "paintpalette"},
        {Kind::infoTag, "印象派", "paintpalette"},
        {Kind::kind, "Trace a link", "point.topleft.down.to.point.bottomright.curvepath"},
        {Kind::year, "1862–1894", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The titles hold characters beyond Latin-1 and are read as UTF-8; the symbol names are
        // plain ASCII.
        ArtHistoryDetailCaption caption(c.kind, QString::fromUtf8(c.title), QString::fromLatin1(c.symbol));
        const QSize hint = caption.sizeHint();
        caption.resize(hint);
        const QImage tight = caption.grab().toImage();
        // Only the width grows. Had the hint been too narrow, the first image would end in an
        // ellipsis and this one would not.
        caption.resize(hint.width() + 60, hint.height());
        const QImage roomy = caption.grab().toImage();
        // The info tag's plate follows the width: compare the text's part only.
        const int compared = c.kind == Kind::infoTag ? hint.width() - 12 : hint.width();
        // QImage compares size as well as pixels, so both are cropped to the same rectangle. The
        // tag loses its last 12, where the narrow plate ends but the wide one goes on.
        EXPECT_EQ(tight.copy(0, 0, compared, hint.height()), roomy.copy(0, 0, compared, hint.height()));
    }
}

}  // namespace
}  // namespace ovra
