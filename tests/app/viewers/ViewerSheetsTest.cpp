// The sheets the detail opens for a closer look: the context sheet with its
// historical image cards and the inspector over it, and the attribute guide;
// their entry points in the detail's panel.
#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "ViewerTestWorld.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "localization/L10n.hpp"
#include "localization/ViewerText.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/HoverButton.hpp"
#include "ui/UnderlineLink.hpp"
#include "ui/ActivitySpinner.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/SheetHost.hpp"
#include "ui/QtStrings.hpp"
#include "viewers/ArtworkContextSheet.hpp"
#include "viewers/AttributeGuideSheet.hpp"
#include "viewers/HistoricalImageInspectionView.hpp"
#include "viewers/HistoricalSourceImageCard.hpp"
#include "viewers/model/HistoricalCardGeometry.hpp"

namespace ovra {
namespace {

using detailtest::DetailWorld;
using viewertest::ViewerWorld;

// Clicks through the context sheet, the historical image inspector and the attribute guide in a
// real window over a test world. The fixture opens the detail on one artwork; the tests then find
// widgets by object name, act on them and let the event loop settle before they look. Historical
// images arrive through a recorded list of requests that a test finishes or fails by index, so a
// loading state can be held for as long as it is examined. Links go to a recorder instead of a
// browser while OpenedLinks is in scope. Sheets stack in one host, and its count shows what Escape
// has closed.
struct OpenedLinks {
    QStringList opened;
    OpenedLinks() {
        ExternalLink::setOpenerForTesting([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    ~OpenedLinks() { ExternalLink::setOpenerForTesting({}); }
};

class ViewerSheets : public ::testing::Test {
protected:
    ViewerWorld w;
    // Runs before each test and leaves the detail open at a known window size. The ASSERT at the
    // end is fatal, and googletest then skips the test body, so the tests may use the overlay
    // without checking it first.
    void SetUp() override {
        w.startViewers();
        w.openWindow();
        w.window->resize(1300, 900);
        w.state->navigation().showDetail(w.handle(0), w.handles());
        DetailWorld::settle();
        ASSERT_NE(w.overlay(), nullptr);
    }
    template <class T = QWidget>
    T* find(const QString& name) const {
        // Returns null when no widget has both the name and the type, which the tests also use to
        // show that something is absent. The search covers the whole window, including sheets that
        // lie over the detail.
        return w.window->findChild<T*>(name);
    }
    // Finds the button by name, clicks it and lets the result settle. An ASSERT in a helper
    // returns from the helper alone, so after a missing button the calling test goes on with the
    // failure recorded. Qt ignores click() on a disabled button.
    void click(const QString& name) {
        auto* b = find<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
        DetailWorld::settle();
    }
    // Sends the key to the focused widget, as the keyboard would, so the order in which sheets and
    // panels take Escape is tested too. Without a focused widget it goes to the window.
    void escape() {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.data(), Qt::Key_Escape);
        DetailWorld::settle();
    }
    // Children with identifiers under `root` that start with `prefix`, in
    // the order they are laid out from the top.
    static QStringList orderOf(QWidget* root, const QString& prefix, const QStringList& wanted) {
        // Pairs sort by height first and by name second, so two widgets at the same height come
        // out alphabetically. A wanted name with no widget is left out of the result and a doubled
        // one appears twice, so comparing with the expected list also checks that each is there
        // once.
        std::vector<std::pair<int, QString>> found;
        for (QWidget* child : root->findChildren<QWidget*>()) {
            if (!wanted.contains(child->objectName()) || !child->objectName().startsWith(prefix)) continue;
            // Positions are mapped into the root's coordinates, because the widgets sit at
            // different depths and their own y values could not be compared.
            found.emplace_back(child->mapTo(root, QPoint()).y(), child->objectName());
        }
        std::sort(found.begin(), found.end());
        QStringList names;
        for (auto& f : found) names << f.second;
        return names;
    }
};

TEST_F(ViewerSheets, ThePanelShowsBothContextRowsAndTheAttributeChipsOnce) {
    EXPECT_NE(find("artwork.context.work.open"), nullptr);
    EXPECT_NE(find("artwork.context.era.open"), nullptr);
    // Depicted attributes once each, in vocabulary order.
    QStringList chips;
    for (auto* b : w.overlay()->panel()->findChildren<HoverButton*>())
        if (b->objectName().startsWith("artwork.attribute.")) chips << b->objectName();
    // Comparing the whole list catches a repeated chip and a wrong order together.
    EXPECT_EQ(chips, (QStringList{"artwork.attribute.book", "artwork.attribute.key"}));
    EXPECT_EQ(find<HoverButton>("artwork.attribute.key")->toolTip(), "Read about the key");
    EXPECT_EQ(find("artwork.detail.taxonomy.separator"), nullptr) << "no themes: no separator";
}

TEST_F(ViewerSheets, WorkContextSheetLaysOutItsSectionAndTheColumnKeepsItsWidth) {
    click("artwork.context.work.open");
    auto* sheet = find<ArtworkContextSheet>("artwork.context.work.sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(find<QLabel>("artwork.context.artworkTitle")->text(), "Title a0");
    EXPECT_NE(find("artwork.context.section.work"), nullptr);
    EXPECT_NE(find("artwork.context.work.overview"), nullptr);
    EXPECT_EQ(orderOf(sheet, "artwork.context.work.lens.",
                      {"artwork.context.work.lens.work-lens0", "artwork.context.work.lens.work-lens1",
                       "artwork.context.work.lens.work-lens2"}),
              (QStringList{"artwork.context.work.lens.work-lens0", "artwork.context.work.lens.work-lens1",
                           "artwork.context.work.lens.work-lens2"}));
    // The card has to sit directly in its lens's widget, not merely somewhere in the sheet.
    EXPECT_EQ(find("artwork.context.work.lens.work-lens0.historical.tall")->parentWidget()->objectName(),
              "artwork.context.work.lens.work-lens0");
    EXPECT_NE(find("artwork.context.work.source.s0"), nullptr);
    EXPECT_EQ(find("artwork.context.work.source.missing"), nullptr) << "an unknown source id is skipped";

    // 1000 wide: the column stays 660 wide at 32 from the edge; 600 wide: 536.
    for (auto [width, column] : {std::pair{1000, 660}, std::pair{600, 536}}) {
        // The text column is the sheet's width less 32 on each side, up to a limit: 600 - 64 =
        // 536, while 1000 - 64 = 936 is held at 660.
        sheet->resize(width, 700);
        DetailWorld::settle();
        QWidget* section = find("artwork.context.section.work");
        EXPECT_EQ(section->mapTo(sheet, QPoint()).x(), 32) << width;
        EXPECT_EQ(section->width(), column) << width;
    }
}

TEST_F(ViewerSheets, EraSheetListsMovementThenForcesWithExampleStrips) {
    click("artwork.context.era.open");
    auto* sheet = find<ArtworkContextSheet>("artwork.context.era.sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(orderOf(sheet, "artwork.context.section.",
                      {"artwork.context.section.movement", "artwork.context.section.force.trade"}),
              (QStringList{"artwork.context.section.movement", "artwork.context.section.force.trade"}));
    // Each strip begins with the artwork itself, badged, at most three cards.
    EXPECT_NE(find("artwork.context.force.trade.visual.a0.badge"), nullptr);
    EXPECT_NE(find("artwork.context.force.trade.visual.a1"), nullptr);
    EXPECT_EQ(find("artwork.context.force.trade.visual.a1.badge"), nullptr);
    // A card's thumbnail and badge have names that begin with the card's own, so they are left out
    // here. Otherwise one card would be counted several times.
    int movementCards = 0;
    for (QWidget* c : sheet->findChildren<QWidget*>())
        if (c->objectName().startsWith("artwork.context.movement.visual.") && !c->objectName().contains(".thumbnail") &&
            !c->objectName().contains(".badge"))
            ++movementCards;
    EXPECT_EQ(movementCards, 3);

    // An example's thumbnail turns a spinner while it loads, and stops
    // showing it once the load has ended (here: failed, offline).
    ContextArtworkThumbnail thumbnail(w.state->artworkImages(), w.artwork(0));
    thumbnail.resize(184, 126);
    thumbnail.show();
    DetailWorld::settle();
    EXPECT_TRUE(thumbnail.spinner()->isVisible());
    EXPECT_TRUE(thumbnail.spinner()->isSpinning());
    EXPECT_EQ(thumbnail.spinner()->geometry().center(), thumbnail.rect().center());
    // Lets the load go ahead. There is nothing to fetch the picture from, so it ends in the failed
    // phase, which is the state the last check needs.
    thumbnail.setOnScreen(true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return thumbnail.loader()->phase() == ArtworkImageLoader::Phase::failed; }, 2000));
    EXPECT_FALSE(thumbnail.spinner()->isVisible());
}

TEST_F(ViewerSheets, BackdropClosesTheContextSheetButNotTheGuide) {
    click("artwork.context.work.open");
    SheetHost* host = w.window->sheets();
    ASSERT_TRUE(host->hasSheet());
    // The host covers the window and the sheet lies inside it, so a point 5 from the corner hits
    // the backdrop.
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(5, 5));
    DetailWorld::settle();
    EXPECT_FALSE(host->hasSheet());
    // The overlay's own state must be cleared along with the sheet, or the two would disagree
    // about what is open.
    EXPECT_FALSE(w.overlay()->presentation().presentedContextScope);

    click("artwork.attribute.key");
    ASSERT_NE(find("attribute.guide.sheet"), nullptr);
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(5, 5));
    DetailWorld::settle();
    EXPECT_NE(find("attribute.guide.sheet"), nullptr) << "the guide closes by its button or Escape only";
    escape();
    EXPECT_EQ(find("attribute.guide.sheet"), nullptr);
    ASSERT_NE(w.overlay(), nullptr) << "Escape closed the sheet, not the detail";
}

TEST_F(ViewerSheets, GuideShowsItsBlocksInOrderAndLinksOpenWebPagesOnly) {
    OpenedLinks links;
    click("artwork.attribute.key");
    auto* sheet = find<AttributeGuideSheet>("attribute.guide.sheet");
    ASSERT_NE(sheet, nullptr);
    // Serves both as the names to look for and as the order expected, so a missing block fails the
    // comparison as well as a misplaced one.
    const QStringList blocks{"attribute.guide.name",    "attribute.guide.look",    "attribute.guide.meaning",
                             "attribute.guide.history", "attribute.guide.bearers", "attribute.guide.question",
                             "attribute.guide.sources", "attribute.guide.browse"};
    EXPECT_EQ(orderOf(sheet, "attribute.guide.", blocks), blocks);
    EXPECT_EQ(find<QPushButton>("attribute.guide.browse")->text(), "Browse artworks with a key");
    // Two sources are clicked and one address is recorded: the other source's link is not a web
    // page and must open nothing.
    click("attribute.guide.source.g");
    click("attribute.guide.source.j");
    EXPECT_EQ(links.opened, (QStringList{"https://example.org/guide"}));

    // An attribute without a guide: the name, the notice, the button.
    escape();
    click("artwork.attribute.book");
    EXPECT_NE(find("attribute.guide.missing"), nullptr);
    EXPECT_EQ(find("attribute.guide.look"), nullptr);
    EXPECT_NE(find("attribute.guide.browse"), nullptr);
}

// Every text a widget tree shows or speaks.
QStringList textsOf(QWidget* root) {
    QStringList texts;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the root did, so hidden parts are
        // skipped without the root having to be on screen.
        if (!w->isVisibleTo(root)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* u = qobject_cast<UnderlineLink*>(w)) texts << u->title();
        texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
    }
    texts.removeAll(QString());
    return texts;
}

// Both sheets open, the language switched from English to Japanese: every
// text follows at once, and nothing of English stays (the viewers' string
// table, the shared texts the sheets compose, the curated texts).
TEST_F(ViewerSheets, BothSheetsFollowALanguageChangeWhileOpen) {
    click("artwork.context.era.open");
    auto* context = find<ArtworkContextSheet>("artwork.context.era.sheet");
    ASSERT_NE(context, nullptr);
    // The guide is made on its own, beside the context sheet in the window, so both can be open at
    // once. It gets the shown language as a source it can follow, and its two callbacks do
    // nothing.
    AttributeGuideSheet guide(
        w.state->shownLanguage(), w.state->catalogs(), ArtworkAttribute(1), [](ArtworkAttribute) {}, [] {});
    guide.resize(660, 680);
    guide.show();
    DetailWorld::settle();
    const QStringList englishBefore = textsOf(context) + textsOf(&guide);
    // Shows that the English texts were collected to begin with. Without this the absences checked
    // below could come from an empty list.
    ASSERT_TRUE(englishBefore.contains("Sources"));
    ASSERT_TRUE(englishBefore.contains("What to look for"));

    w.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    DetailWorld::settle();
    ASSERT_EQ(w.state->language(), AppLanguage::japanese);
    const QStringList japanese = textsOf(context) + textsOf(&guide);

    // The viewers' own table: no English entry that differs from its
    // Japanese one is left.
    for (const TextRow<ViewerText>& row : textRows<ViewerText>()) {
        const QString english = QString::fromUtf8(row.text.english);
        // A text that is the same in both languages cannot show which one is displayed, so such
        // rows are skipped.
        if (english == QString::fromUtf8(row.text.japanese)) continue;
        // Matches whole entries, since `japanese` is a list. The loop further down searches inside
        // each entry instead, because composed sentences may hold the English text as a part.
        EXPECT_FALSE(japanese.contains(english)) << row.text.english;
    }
    // The shared texts the sheets compose, and the curated English texts.
    const L10n en(AppLanguage::english);
    // These texts come from outside the viewers' table: sentences composed with a movement's name,
    // and the curated texts of the test catalogues.
    for (const QString& english :
         QStringList{en.artworkEraContextTitle("Renaissance"), en.artworkContextWiderSetting("Renaissance"), "Time",
                     "People", "Society", "Overview of movement.", "Lens 0", "Body 0.", "Trade", "Look.", "Meaning.",
                     "History.", "Someone", "What do you see?"})
        for (const QString& text : japanese) EXPECT_FALSE(text.contains(english)) << english.toStdString();
    // The attribute's name follows these words, so the start of the sentence is compared and not
    // the whole.
    for (const QString& text : japanese) EXPECT_FALSE(text.startsWith("Browse artworks with")) << text.toStdString();
    // And the Japanese ones are there.
    for (const QString& wanted : {qs(localized(ViewerText::sources, AppLanguage::japanese)),
                                  qs(localized(ViewerText::whatToLookFor, AppLanguage::japanese)),
                                  qs(localized(ViewerText::attributeGuide, AppLanguage::japanese)),
                                  QStringLiteral("見る。"), QStringLiteral("視点0"), QStringLiteral("交易"),
                                  qs(localized(ViewerText::seeItInWorksSameMovement, AppLanguage::japanese))})
        EXPECT_TRUE(japanese.contains(wanted)) << wanted.toStdString();

    // Back to English: the Japanese goes the same way.
    w.state->preferenceOptions().languagePreference.set(LanguagePreference::english);
    DetailWorld::settle();
    const QStringList english = textsOf(context) + textsOf(&guide);
    EXPECT_FALSE(english.contains(QStringLiteral("見る。")));
    EXPECT_TRUE(english.contains("Sources"));
}

// The browse button reads as a sentence: an "&" in a name is text.
TEST_F(ViewerSheets, TheBrowseButtonKeepsAnAmpersandOfTheName) {
    for (const ArtworkAttribute attribute : allCases<ArtworkAttribute>()) {
        const QString name = QString::fromUtf8(displayName(attribute, AppLanguage::english).data());
        // The first name with an ampersand is tested and the test then returns. Reaching the end
        // of the loop means that there was none, and the test is reported as skipped.
        if (!name.contains('&')) continue;
        AttributeGuideSheet sheet(
            w.state->shownLanguage(), w.state->catalogs(), attribute, [](ArtworkAttribute) {}, [] {});
        auto* browse = sheet.findChild<QPushButton*>("attribute.guide.browse");
        ASSERT_NE(browse, nullptr);
        const QString sentence = L10n(AppLanguage::english).browseAttribute(name);
        // The accessible name is spoken as it stands, so it must hold the plain sentence without
        // doubled marks.
        EXPECT_EQ(browse->accessibleName(), sentence);
        // What the button draws: the text with its mnemonic marks taken out.
        QString shown = browse->text();
        // Undoes Qt's mnemonic marks in three steps. In "A && B" the pair first becomes a
        // placeholder, then lone marks are removed, then the placeholder becomes "&", which gives
        // "A & B". Removing the marks straight away would take the literal one too.
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace(QStringLiteral("\x01"), "&");
        EXPECT_EQ(shown, sentence);
        EXPECT_TRUE(shown.contains(" & ")) << shown.toStdString();
        return;
    }
    GTEST_SKIP() << "no attribute name with an ampersand";
}

TEST_F(ViewerSheets, BrowseFromTheGuideRunsOnceAndSurvivesTheOverlayClosing) {
    click("artwork.attribute.key");
    click("attribute.guide.browse");  // closes the detail, the overlay and the sheet under it
    EXPECT_EQ(w.overlay(), nullptr);
    EXPECT_FALSE(w.window->sheets()->hasSheet());

    // The same with the sheet's owner deleted inside the browse action.
    auto* holder = new QWidget;
    int browsed = 0, dismissed = 0;
    auto* sheet = new AttributeGuideSheet(
        w.state->shownLanguage(), w.state->catalogs(), ArtworkAttribute::key,
        [&](ArtworkAttribute a) {
            ++browsed;
            EXPECT_EQ(a, ArtworkAttribute::key);
            // The sheet is a child of the holder, so it is destroyed while its own button's click
            // is still being handled. After the callback returns, the sheet must not use its
            // members or call its dismiss callback, which is why `dismissed` has to stay at zero.
            delete holder;
        },
        [&] { ++dismissed; }, holder);
    sheet->findChild<QPushButton*>("attribute.guide.browse")->click();
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(dismissed, 0) << "nothing is touched once the sheet is gone";
}

TEST_F(ViewerSheets, CardsLoadOnlyOnScreenAndTheirSourceLinksOpenWebPagesOnly) {
    OpenedLinks links;
    // Must come before the sheet is opened, because the second card's load depends on whether it
    // is in view when the sheet is first laid out.
    w.window->resize(1300, 600);  // a low sheet: the second card starts below the fold
    DetailWorld::settle();
    click("artwork.context.work.open");
    auto* sheet = find<ArtworkContextSheet>("artwork.context.work.sheet");
    ASSERT_NE(sheet, nullptr);
    auto* tall = find<HistoricalSourceImageCard>("artwork.context.work.lens.work-lens0.historical.tall");
    auto* wide = find<HistoricalSourceImageCard>("artwork.context.work.lens.work-lens0.historical.wide");
    ASSERT_TRUE(tall && wide);
    // The request is left unanswered, so the card stays in its loading state for the checks that
    // follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.historical->count("tall") == 1; }, 2000));
    EXPECT_EQ(w.historical->requests.front().width, 1280);
    EXPECT_EQ(tall->imageLoadAccessibilityValue(), "Historical image loading");
    // The spinner over the image area turns while it loads.
    ASSERT_TRUE(tall->spinner()->isVisible());
    EXPECT_TRUE(tall->spinner()->isSpinning());
    const int angle = tall->spinner()->angle();
    // Steps the spinner by hand, so the change of angle does not depend on a timer firing during
    // the test.
    tall->spinner()->advance();
    EXPECT_NE(tall->spinner()->angle(), angle);
    EXPECT_TRUE(tall->imageButton()->geometry().contains(tall->spinner()->geometry().center()));

    // The portrait image is held to ratio 0.85 in its area.
    EXPECT_EQ(HistoricalCardGeometry::imageArea(1000, 4000, 600), (HistoricalCardGeometry::Area{306, 360}));
    // At the other end a ratio of 4 comes out as 2, so the full width of 600 gets a height of 300.
    // A width of zero has no usable ratio, and the next line expects a square of 360 for it.
    EXPECT_EQ(HistoricalCardGeometry::imageArea(4000, 1000, 600), (HistoricalCardGeometry::Area{600, 300}));
    EXPECT_EQ(HistoricalCardGeometry::imageArea(0, 1000, 600), (HistoricalCardGeometry::Area{360, 360}));

    // The second card waits below the fold until it is scrolled to.
    EXPECT_FALSE(wide->isOnScreen());
    EXPECT_EQ(w.historical->count("wide"), 0) << "below the fold: no load yet";

    QScrollArea* scroll = sheet->scrollArea();
    scroll->ensureWidgetVisible(wide);
    DetailWorld::settle();
    // At least one request, not exactly one, since a card that moves in and out of view while
    // scrolling may ask again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.historical->count("wide") >= 1; }, 2000));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    DetailWorld::settle();
    EXPECT_FALSE(tall->isOnScreen()) << "scrolled away: its load stops";

    // Fails every request made for this card, because there may be more than one and the test
    // cannot know which of them the card is waiting for.
    for (std::size_t i = 0; i < w.historical->requests.size(); ++i)
        if (w.historical->requests[i].id == "wide") w.historical->fail(i);
    DetailWorld::settle();
    EXPECT_EQ(wide->imageLoadAccessibilityValue(), "Historical image unavailable");
    EXPECT_FALSE(wide->spinner()->isVisible()) << "no spinner once it failed";

    click("artwork.context.work.lens.work-lens0.historical.wide.source");  // file:
    click("artwork.context.work.source.s1");                               // javascript:
    click("artwork.context.work.source.s0");
    // Three links were clicked, with a file address, a javascript address and a web address. The
    // list holds the last alone.
    EXPECT_EQ(links.opened, (QStringList{"https://example.org/record0"}));
    auto* credit = find<HoverButton>("artwork.context.work.lens.work-lens0.historical.wide.source");
    EXPECT_EQ(credit->accessibleDescription(), "Example Library. Unknown engraver. Public domain");
}

TEST_F(ViewerSheets, InspectorShowsThePreviewThenTheDetailAtTheSameZoomAndEscapeGoesInOrder) {
    click("artwork.context.work.open");
    auto* tall = find<HistoricalSourceImageCard>("artwork.context.work.lens.work-lens0.historical.tall");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.historical->count("tall") == 1; }, 2000));
    // The preview is red at 250 by 1000 and the detailed image blue at 1000 by 4000. They have the
    // same shape, so the zoom can carry over, and different colours, so a single pixel tells which
    // one is drawn.
    w.historical->finish(0, detailtest::solid(Qt::red, 250, 1000));
    DetailWorld::settle();
    ASSERT_EQ(tall->loader()->phase(), ArtworkImageLoader::Phase::loaded);

    tall->imageButton()->click();
    DetailWorld::settle();
    HistoricalImageInspectionView* inspector = tall->inspector();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(w.window->sheets()->count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.historical->count("tall") == 2; }, 2000));
    // Ends on the last request for this image, which is the inspector's. The card's own smaller
    // request has the same id and comes earlier in the list.
    std::size_t detailed = 0;
    for (std::size_t i = 0; i < w.historical->requests.size(); ++i)
        if (w.historical->requests[i].id == "tall") detailed = i;
    EXPECT_EQ(w.historical->requests[detailed].width, 1000) << "longest side 4000 capped at 4096: its own width";
    auto* canvas = inspector->canvas();
    const QPoint middle(canvas->width() / 2, canvas->height() / 2);
    EXPECT_EQ(canvas->grab().toImage().pixelColor(middle), QColor(Qt::red)) << "the preview at once";
    // The status row shows the detailed image's progress while it loads.
    auto* progress = inspector->findChild<ActivitySpinner*>("historical.inspection.progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->isSpinning());

    // Double click: 100 % to 300 % about the point, then back to the fit.
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, middle);
    // The zoom happens while the preview is still showing, so that the arrival of the larger image
    // can be seen to leave it alone.
    EXPECT_EQ(inspector->inspection().scale(), 3);
    auto* fit = inspector->findChild<HoverButton*>("historical.inspection.fit");
    EXPECT_EQ(fit->text(), "300%");
    w.historical->finish(detailed, detailtest::solid(Qt::blue, 1000, 4000));
    DetailWorld::settle();
    EXPECT_EQ(inspector->inspection().scale(), 3) << "the detailed image keeps the zoom";
    // The detailed image's chain is made in the background, which gives way
    // to everything else on a busy machine.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return canvas->grab().toImage().pixelColor(middle) == QColor(Qt::blue); }, 15000));
    EXPECT_NE(inspector->findChild<QLabel*>("historical.inspection.loaded"), nullptr);
    EXPECT_FALSE(progress->isVisible());
    // The factor applies to the current zoom: 3 * 0.4 = 1.2. The product is not exact in binary,
    // hence the comparison that allows for rounding.
    inspector->zoom(0.4, false);
    EXPECT_DOUBLE_EQ(inspector->inspection().scale(), 1.2);
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, middle);
    // A double click at 120 % goes back to the fit and not up to 300 %. Comparing with a default
    // inspection covers the whole state and not just the scale.
    EXPECT_EQ(inspector->inspection(), HistoricalImageInspection());

    // Escape: the panel, then the inspector, then the context sheet.
    inspector->setShowsDetails(true);
    escape();
    EXPECT_FALSE(inspector->showsDetails());
    EXPECT_EQ(w.window->sheets()->count(), 2);
    escape();
    EXPECT_EQ(w.window->sheets()->count(), 1);
    escape();
    EXPECT_FALSE(w.window->sheets()->hasSheet());
    EXPECT_NE(w.overlay(), nullptr);
}

TEST_F(ViewerSheets, InspectorRetriesAfterAFailureAndItsPanelTakesTheKeys) {
    click("artwork.context.work.open");
    auto* tall = find<HistoricalSourceImageCard>("artwork.context.work.lens.work-lens0.historical.tall");
    // Opened while the card's own request is unanswered, so the inspector has no preview to fall
    // back on.
    tall->imageButton()->click();  // no preview yet
    DetailWorld::settle();
    HistoricalImageInspectionView* inspector = tall->inspector();
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inspector->requestCount() == 1; }, 2000));
    // The newest request is the inspector's. If the card's is at index 0, this one is at 1, and a
    // retry that really asks again brings the list to 3 entries, which is `first` + 2.
    const std::size_t first = w.historical->requests.size() - 1;
    w.historical->fail(first);
    DetailWorld::settle();
    auto* retry = inspector->findChild<QPushButton*>("historical.inspection.retry");
    ASSERT_TRUE(retry->isVisible());
    retry->click();
    DetailWorld::settle();
    EXPECT_EQ(inspector->requestCount(), 2);
    EXPECT_EQ(w.historical->requests.size(), first + 2) << "a failed key is asked for again";

    // With the panel up the zoom keys do nothing.
    inspector->setShowsDetails(true);
    // The same key is pressed twice, once with the panel up and once without. The scale stays at 1
    // the first time and doubles the second, so it is the panel that holds the key back and not a
    // key that does nothing.
    QTest::keyClick(inspector, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(inspector->inspection().scale(), 1);
    inspector->setShowsDetails(false);
    QTest::keyClick(inspector, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(inspector->inspection().scale(), 2);
}

}  // namespace
}  // namespace ovra
