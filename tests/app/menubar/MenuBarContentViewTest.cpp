/*
 * Drives the tray panel's view on top of a fake application world and checks what it shows. A test
 * first changes the world's artworks, artists or museums, then makes a state from it and builds
 * the view on that state, so the three have to be created in this order. Applied artworks,
 * messages and preferences then go through the state and reach the view, some at once and others
 * after waiting. Widgets are found by object name, and found again after a redraw, which may have
 * replaced them.
 */
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTest>

#include <string>

#include <gtest/gtest.h>

#include "localization/L10n.hpp"
#include "menubar/MenuArtworkImage.hpp"
#include "menubar/MenuBarContentView.hpp"
#include "menubar/model/MenuBarPanelModel.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "support/AppStateFakes.hpp"
#include "ui/WrappedText.hpp"
#include "ui/HoverButton.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
#include "ui/WaitFor.hpp"

using namespace ovra;

namespace {

// Searches all levels below root and gives nullptr when no widget has both the name and the type,
// which some tests use to prove that a widget is absent.
template <class T>
T* find(QWidget& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
}

QStringList helpTexts(QWidget& view) {
    QStringList out;
    // The order of this list, not the layout, sets the order of the result. A missing button is
    // skipped, so its absence shows as a shorter list.
    for (const char* name :
         {"menu-bar-like", "menu-bar-next-artwork", "menu-bar-open-gallery", "menu-bar-settings", "menu-bar-quit"})
        if (auto* b = find<HoverButton>(view, name)) out << b->toolTip();
    return out;
}

// A text long enough to fold: the sentence said `times` times over.
std::string repeated(const char* sentence, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += sentence;
    return out;
}

// The space at the end keeps repeats apart, so the text can be wrapped between any two words.
const char* const kEnglishSentence = "A long description of the painting and its story. ";

// Jumps the check's fade to its end, as the animation clock would.
void finishCheckFade(QLabel& check) {
    // Does nothing when no fade exists. Reaching the total duration stops the animation, so
    // whatever waits for its end happens without real time passing.
    if (auto* fade = check.findChild<QPropertyAnimation*>(QStringLiteral("menu-bar-applied-check.fade")))
        fade->setCurrentTime(fade->totalDuration());
}

}  // namespace

TEST(MenuBarContentView, ShowsTodaysPickUntilAnArtworkIsApplied) {
    fakes::World world;
    auto state = world.makeState();
    const ArtworkHandle pick = state->wallpaper().todaysPick();
    // The id is read through this handle further down, so a null pick must end the test here.
    ASSERT_NE(pick, nullptr);
    MenuBarContentView view(*state);
    view.show();
    ASSERT_TRUE(view.shownArtwork());
    EXPECT_EQ(view.shownArtwork()->id, pick->id);
    EXPECT_EQ(find<UnderlineLink>(view, "menu-bar-artwork-title")->title(),
              QStringLiteral("Title ") + QString::fromStdString(pick->id));
    EXPECT_EQ(helpTexts(view), (QStringList{"Save", "Next Artwork", "Open Gallery Window", "Settings", "Quit Ovra"}));

    // Another artwork applied: the panel follows it.
    const std::string other = pick->id == "a3" ? "a4" : "a3";
    (void)state->wallpaper().apply(*state->catalog()->artwork(other), UnitRect::full(), WallpaperApplyTrigger::manual);
    // The view follows the state with a delay, so the test waits. The first half of the condition
    // guards the read, since the shown artwork can be empty.
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return view.shownArtwork() && view.shownArtwork()->id == other; }));
    EXPECT_EQ(find<UnderlineLink>(view, "menu-bar-artwork-title")->title(),
              QStringLiteral("Title ") + QString::fromStdString(other));
    // The confirmation shows the check beside the title, whose place never moves.
    auto* check = find<QLabel>(view, "menu-bar-applied-check");
    auto* title = find<UnderlineLink>(view, "menu-bar-artwork-title");
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return !check->pixmap().isNull(); }));
    // Taken while the check is drawn, to be compared with the place after it has gone.
    const QRect before = title->geometry();
    // Runs the calls that the fake world has put off, which is how the confirmation ends without
    // waiting for its time. The size is read anew in each round, so calls added by other calls run
    // too, and an index stays valid when the list grows.
    for (std::size_t i = 0; i < world.delayed.calls->size(); ++i) world.delayed.run(i);
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return !state->messages().confirmationMessage(); }));
    // The picture of the check is removed at the end of the fade, so the fade has to be finished
    // before the next line can hold.
    finishCheckFade(*check);
    EXPECT_TRUE(check->pixmap().isNull());
    EXPECT_EQ(title->geometry(), before);
}

TEST(MenuBarContentView, TheAppliedCheckFadesInAndOutBesideASteadyTitle) {
    fakes::World world;
    auto state = world.makeState();
    const ArtworkHandle pick = state->wallpaper().todaysPick();
    ASSERT_NE(pick, nullptr);
    MenuBarContentView view(*state);
    view.show();
    // Applying what the panel already shows: the card stays, the check comes.
    const auto applyShown = [&] {
        (void)state->wallpaper().apply(*state->catalog()->artwork(pick->id), UnitRect::full(),
                                       WallpaperApplyTrigger::manual);
        // ASSERT needs a function that returns void, and a failure leaves this lambda, not the
        // test around it.
        ASSERT_TRUE(ovra::fixtures::waitFor([&] { return state->messages().confirmationMessage().has_value(); }));
    };
    const auto clearConfirmation = [&] {
        for (std::size_t i = 0; i < world.delayed.calls->size(); ++i) world.delayed.run(i);
        ASSERT_TRUE(ovra::fixtures::waitFor([&] { return !state->messages().confirmationMessage(); }));
    };
    auto* check = find<QLabel>(view, "menu-bar-applied-check");
    auto* title = find<UnderlineLink>(view, "menu-bar-artwork-title");
    // Captures the pointer variable by reference, so it reads the new label once check has been
    // looked up again. The cast is unchecked and relies on the label carrying an opacity effect.
    const auto opacity = [&] { return static_cast<QGraphicsOpacityEffect*>(check->graphicsEffect())->opacity(); };
    ASSERT_EQ(opacity(), 0);
    const QRect before = title->geometry();

    applyShown();
    // The apply redraws the card; the title keeps its place.
    check = find<QLabel>(view, "menu-bar-applied-check");
    // Pointers from before the apply may belong to widgets that the redraw has replaced, so both
    // are looked up again before use.
    title = find<UnderlineLink>(view, "menu-bar-artwork-title");
    auto* fade = check->findChild<QPropertyAnimation*>(QStringLiteral("menu-bar-applied-check.fade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 200);
    EXPECT_EQ(fade->easingCurve().type(), QEasingCurve::InOutQuad);
    EXPECT_EQ(fade->endValue().toDouble(), 1.0);
    // The check is a picture without text, so the confirmation message is given to assistive tools
    // as its name.
    EXPECT_EQ(check->accessibleName(), *state->messages().confirmationMessage());
    finishCheckFade(*check);
    EXPECT_EQ(opacity(), 1);
    // A white check on a green disc.
    const QImage drawn = check->pixmap().toImage();
    // One row through the middle is enough to cross both the disc and the check mark.
    const int mid = drawn.height() / 2;
    int white = 0, green = 0;
    for (int x = 0; x < drawn.width(); ++x) {
        const QColor c = drawn.pixelColor(x, mid);
        // Each comparison adds 0 or 1. The limits are loose so that the exact shade and smoothed
        // edges don't matter: pure white, 255 in all channels, counts as white and can't count as
        // green because its red is not below 120.
        white += c.red() > 230 && c.green() > 230 && c.blue() > 230;
        green += c.green() > 150 && c.red() < 120 && c.blue() < 150;
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(green, 0);
    EXPECT_EQ(title->geometry(), before);

    // Leaving: the check stays drawn while it fades, then goes.
    clearConfirmation();
    fade = check->findChild<QPropertyAnimation*>(QStringLiteral("menu-bar-applied-check.fade"));
    ASSERT_NE(fade, nullptr);
    // The way out is a fade to 0 in which the picture must remain. Removing it at the start would
    // make the check vanish at once with nothing left to fade.
    EXPECT_EQ(fade->endValue().toDouble(), 0.0);
    EXPECT_FALSE(check->pixmap().isNull());
    finishCheckFade(*check);
    EXPECT_EQ(opacity(), 0);
    EXPECT_TRUE(check->pixmap().isNull());
    EXPECT_EQ(title->geometry(), before);

    // With reduced motion the check comes and goes at once.
    PlatformPreferences::Values values;
    values.reduceMotion = true;
    // The theme is one shared instance, so this setting reaches beyond this view and lasts until
    // it is put back at the end of the test.
    UiTheme::instance().platform().setValues(values);
    applyShown();
    check = find<QLabel>(view, "menu-bar-applied-check");
    // No animation object may exist here; the opacity must have its final value without
    // finishCheckFade being called.
    EXPECT_EQ(check->findChild<QPropertyAnimation*>(QStringLiteral("menu-bar-applied-check.fade")), nullptr);
    EXPECT_EQ(opacity(), 1);
    clearConfirmation();
    EXPECT_EQ(opacity(), 0);
    EXPECT_TRUE(check->pixmap().isNull());
    // Default values again, so tests that run later in the same process get their animations.
    UiTheme::instance().platform().setValues({});
}

TEST(MenuBarContentView, TheStatusLineShowsTheLastErrorWithItsSymbolInTwoLinesAtMost) {
    fakes::World world;
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    auto* status = find<QLabel>(view, "menu-bar-status");
    auto* icon = find<QLabel>(view, "menu-bar-status.icon");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isVisible());
    // 12 times 48 characters make 576, far more than two lines of a card 380 wide can hold.
    const std::string longError = repeated("The desktop picture could not be set this time. ", 12);
    state->messages().setLastErrorMessage(QString::fromStdString(longError));
    // Checked without waiting: the line has to appear within the call that sets the message.
    EXPECT_TRUE(status->isVisible());
    // Two whole lines, the rest cut; the symbol is drawn, not glued to the text.
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("The desktop picture could not be set")));
    // The view puts its own line breaks into the text, so one newline means two lines.
    EXPECT_EQ(status->text().count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(status->text().endsWith(QStringLiteral("\u2026")));
    EXPECT_FALSE(icon->pixmap().isNull());
    // heightForWidth is the height the text needs at this width; a lower label would cut through
    // its second line.
    EXPECT_GE(status->height(), status->heightForWidth(status->width()));
    // The text block stays inside the card.
    EXPECT_GE(status->parentWidget()->parentWidget()->geometry().top(), 0);
    state->messages().setLastErrorMessage(std::nullopt);
    EXPECT_FALSE(status->isVisible());
}

TEST(MenuBarContentView, LongTitlesWrapOntoTwoLinesAtMost) {
    fakes::World world;
    // Done before the state is made, so that whichever artwork becomes today's pick has the long
    // title.
    for (auto& a : world.artworks) {
        a.title =
            "The Very Long Title Of A Painting Whose Name Goes On And On Across The Card Again And Again And "
            "Again Until No Two Lines Can Hold It";
    }
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    auto* title = find<UnderlineLink>(view, "menu-bar-artwork-title");
    auto* check = find<QLabel>(view, "menu-bar-applied-check");
    const QFontMetrics fm(title->font());
    // Two lines tall, within the text column, the check still beside it.
    EXPECT_EQ(title->height(), fm.lineSpacing() + fm.height());
    // The card is 380 wide with a margin of 16, so title, a gap of 4 and check together must end
    // by 364.
    EXPECT_LE(title->geometry().right() + 4 + check->width(), 380 - 16);
    EXPECT_EQ(check->geometry().top(), title->geometry().top());
    EXPECT_GE(check->geometry().left(), title->geometry().right());

    // A short title keeps one line.
    EXPECT_EQ(title->heightForWidth(2000), fm.height());
}

TEST(MenuBarContentView, TheMuseumCreditKeepsToOneLine) {
    fakes::World world;
    world.museums.push_back(Museum{"museum",
                                   "The Museum Of A Name So Long That No Card Of Three Hundred And Eighty Points "
                                   "Could Ever Hold It On One Line",
                                   "Somewhere", "Nowhere", std::nullopt});
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    auto* credit = find<QLabel>(view, "menu-bar-museum");
    ASSERT_NE(credit, nullptr);
    EXPECT_TRUE(credit->text().endsWith(QChar(0x2026)));
    // What the cut takes from the line stays readable in the tooltip, which holds the name from
    // its start.
    EXPECT_TRUE(credit->toolTip().startsWith(QStringLiteral("The Museum Of A Name So Long")));
    const QFontMetrics fm(credit->font());
    // The room for text is the card's width less both margins, 380 − 2 × 16 = 348.
    EXPECT_LE(fm.horizontalAdvance(credit->text()), 380 - 2 * 16);
    EXPECT_LE(credit->geometry().right(), 380 - 16);

    // A short credit is shown whole, without a tooltip.
    world.museums.front().name = "Museum";
    // The renamed museum is shown through a second state and view, made after the change, rather
    // than by expecting the first pair to notice it.
    auto shortState = world.makeState();
    MenuBarContentView shortView(*shortState);
    shortView.show();
    auto* shortCredit = find<QLabel>(shortView, "menu-bar-museum");
    ASSERT_NE(shortCredit, nullptr);
    EXPECT_FALSE(shortCredit->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(shortCredit->toolTip().isEmpty());
}

// A long artist name keeps to one line, cut with an ellipsis like the
// title, and leaves the date and movement whole beside it.
TEST(MenuBarContentView, ALongArtistNameIsCutWithAnEllipsis) {
    struct Case {
        const char* name;
        LanguagePreference language;
    };
    const Case cases[] = {
        {"Jan Davidsz. de Heem the Younger, of the Guild of Saint Luke in Antwerp and in Utrecht",
         LanguagePreference::english},
        {"ヤン・ダーフィッツゾーン・デ・ヘームと聖ルカ組合のアントウェルペンおよびユトレヒトの画家たち",
         LanguagePreference::japanese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::World world;
        Artist artist;
        artist.id = "artist";
        artist.name = c.name;
        // The world starts without an artist, and the view then has no artist link at all, as the
        // test on opening the detail shows. Adding this one makes the link appear.
        world.artists.push_back(artist);
        auto state = world.makeState();
        state->preferenceOptions().languagePreference.set(c.language);
        MenuBarContentView view(*state);
        view.show();
        auto* link = find<UnderlineLink>(view, "menu-bar-artist");
        auto* dateMovement = find<QLabel>(view, "menu-bar-date-movement");
        ASSERT_NE(link, nullptr);
        ASSERT_NE(dateMovement, nullptr);
        // The link keeps the full name as its title and accessible name; shortening is a matter of
        // drawing, so a screen reader still gets all of it.
        EXPECT_EQ(link->title(), QString::fromUtf8(c.name));
        EXPECT_EQ(link->accessibleName(), QString::fromUtf8(c.name));
        const QFontMetrics fm(link->font());
        // Makes sure the case is a real one: a name that fits would not have to be cut.
        EXPECT_GT(fm.horizontalAdvance(link->title()), link->width()) << "the name does not fit";
        EXPECT_EQ(link->height(), fm.height()) << "one line";
        // The drawn text can't be read back from the link, so the wrapping helper is asked for the
        // same font, width and limit of one line.
        const QStringList shown = WrappedText::lines(link->title(), link->font(), link->width(), 1);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.front().endsWith(QChar(0x2026))) << shown.front().toStdString();
        EXPECT_LE(fm.horizontalAdvance(shown.front()), link->width());
        EXPECT_GE(dateMovement->geometry().left(), link->geometry().right());
        EXPECT_LE(dateMovement->geometry().right(), 380 - 16);
        // The size hint is the width the label wants for its whole text, so with at least that
        // much nothing is cut. When room is short, the name gives way and not the date.
        EXPECT_GE(dateMovement->width(), dateMovement->sizeHint().width()) << "shown whole";
    }
    // A short name is shown whole.
    const QFont font = UiTheme::font(12, false);
    EXPECT_EQ(WrappedText::lines(QStringLiteral("Vermeer"), font, 300, 1), QStringList{QStringLiteral("Vermeer")});
}

TEST(MenuBarContentView, MoreLinesUpWithTheDescription) {
    fakes::World world;
    // 40 times 50 characters make 2000, enough to fold at any likely font size.
    const std::string longText = repeated(kEnglishSentence, 40);
    for (auto& a : world.artworks) a.description = longText;
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    auto* more = find<HoverButton>(view, "menu-bar-more");
    auto* description = find<QLabel>(view, "menu-bar-description");
    ASSERT_NE(more, nullptr);
    // Its label starts where the description starts; the button reaches 8 beyond.
    EXPECT_EQ(more->geometry().left() + 8, description->geometry().left());
    EXPECT_GT(more->geometry().top() + 4, description->geometry().bottom());
    // The folded description shows its first three lines whole, the third cut.
    EXPECT_EQ(description->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    // Two newlines put in by the view mean three lines.
    EXPECT_EQ(description->text().count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(description->text().endsWith(QStringLiteral("\u2026")));
    EXPECT_GE(description->height(), description->heightForWidth(description->width()));
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return view.isDescriptionExpanded(); }));
    // Unfolded, the label holds the original text without the view's line breaks or an ellipsis.
    // It is looked up again because the click redraws the card.
    EXPECT_EQ(find<QLabel>(view, "menu-bar-description")->text(), QString::fromStdString(longText));
}

// The picture widget must outlive a redraw. A new one would start its load again and show the
// plain fill in the meantime, which a user would see as a flicker at each change of text or
// language.
TEST(MenuBarContentView, RedrawsKeepThePictureAndItsLoader) {
    fakes::World world;
    const std::string longText = repeated(kEnglishSentence, 40);
    for (auto& a : world.artworks) a.description = longText;
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    MenuArtworkImage* image = view.image();
    ASSERT_NE(image, nullptr);
    // The fake pipeline ends every load at once; a new load would go back to loading.
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return image->loader().phase() != ArtworkImageLoader::Phase::loading; }));
    // Whichever phase the load ended in is noted, and the redraws must leave it unchanged; so must
    // the key that names the load.
    const auto settled = image->loader().phase();
    const std::string key = image->taskKey();

    QTest::mouseClick(find<HoverButton>(view, "menu-bar-more"), Qt::LeftButton);
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return view.isDescriptionExpanded(); }));
    // Together with the click above this makes three causes of a redraw: unfolding, text size and
    // language.
    state->preferenceOptions().menuBarTextScale.set(MenuBarTextScale{1.2});
    state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    EXPECT_EQ(view.image(), image);
    EXPECT_EQ(image->loader().phase(), settled);
    EXPECT_EQ(image->taskKey(), key);
    EXPECT_TRUE(image->isVisible());
    // In Qt a child added to a parent that is already visible stays hidden until it is shown
    // itself, so rebuilt widgets are checked for more than their existence.
    EXPECT_TRUE(find<HoverButton>(view, "menu-bar-settings")->isVisible());
    EXPECT_TRUE(find<UnderlineLink>(view, "menu-bar-artwork-title")->isVisible());

    // Another artwork: the same picture view loads it.
    const std::string shown = view.shownArtwork()->id;
    const std::string other = shown == "a1" ? "a2" : "a1";
    (void)state->wallpaper().apply(*state->catalog()->artwork(other), UnitRect::full(), WallpaperApplyTrigger::manual);
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return view.shownArtwork()->id == other; }));
    EXPECT_EQ(view.image(), image);
    // The key is made from the artwork's id and the pixel ratio, so the new id alone has to change
    // it while the widget stays the same.
    EXPECT_EQ(image->taskKey(), menuImageTaskKey(other, image->devicePixelRatioF()));
}

// This text has no spaces, so lines must break between characters. The counts of newlines are the
// same as for English: two for a description of three lines, one for a status of two.
TEST(MenuBarContentView, JapaneseLinesAreShownWholeWhenFoldedOrCut) {
    fakes::World world;
    const std::string longText = repeated("左の黄色い長方形と右の深い青の円が線の網で結ばれる。", 30);
    for (auto& a : world.artworks) a.description = longText;
    auto state = world.makeState();
    state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    MenuBarContentView view(*state);
    view.show();
    auto* description = find<QLabel>(view, "menu-bar-description");
    ASSERT_NE(find<HoverButton>(view, "menu-bar-more"), nullptr);
    EXPECT_EQ(description->text().count(QLatin1Char('\n')), 2);
    EXPECT_GE(description->height(), description->heightForWidth(description->width()));
    const std::string error = repeated("このデスクトップ環境では、デスクトップピクチャを設定できません。", 10);
    state->messages().setLastErrorMessage(QString::fromStdString(error));
    auto* status = find<QLabel>(view, "menu-bar-status");
    EXPECT_EQ(status->text().count(QLatin1Char('\n')), 1);
    EXPECT_GE(status->height(), status->heightForWidth(status->width()));
}

TEST(MenuBarContentView, EmptyStateHasOnlyTheThreeWindowButtons) {
    fakes::World world;
    // Without artworks there is no pick to fall back on, which is what leads to the empty state.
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
    // The message label is not looked up by name, so all labels are searched for its text.
    for (auto* label : view.findChildren<QLabel*>())
        sawTitle |= label->text() == QStringLiteral("No wallpaper set yet");
    EXPECT_TRUE(sawTitle);
    state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    // The language changes while the panel is open, and the tooltips must follow within the same
    // call.
    EXPECT_EQ(helpTexts(view), (QStringList{"ギャラリーウィンドウを開く", "設定", "Ovraを終了"}));
}

TEST(MenuBarContentView, TwoQuickClicksOnNextApplyOneArtworkWithTheSpinnerMeanwhile) {
    fakes::World world;
    // The fake coordinator now leaves a wallpaper change pending until finish() is called, which
    // keeps the panel in its busy state for as long as the test needs.
    world.coordinator->finishAtOnce = false;
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    auto* next = find<HoverButton>(view, "menu-bar-next-artwork");
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    // Arrives while the first change is still pending and must be ignored.
    QTest::mouseClick(next, Qt::LeftButton);
    std::size_t sets = 0;
    // rfind with position 0 can match only at the start, so this asks whether the entry begins
    // with the prefix, and adds 1 if it does.
    for (const auto& entry : *world.log) sets += entry.rfind("coordinator.set ", 0) == 0;
    EXPECT_EQ(sets, 1u);
    auto* spinner = find<OverlaySpinner>(view, "menu-bar-spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    // The spinner takes the place of the arrow, so the button must not draw its symbol under it.
    EXPECT_TRUE(next->symbol().isEmpty());
    world.coordinator->pending->finish();
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return !state->wallpaper().isApplyingWallpaper(); }));
    // The button is looked up in each try, because the redraw after the change may replace it, and
    // a null result counts as not yet.
    ASSERT_TRUE(ovra::fixtures::waitFor([&] {
        return find<HoverButton>(view, "menu-bar-next-artwork") &&
               find<HoverButton>(view, "menu-bar-next-artwork")->symbol() == "forward.end";
    }));
}

TEST(MenuBarContentView, LongDescriptionsFoldAndSwitchingArtworksCollapses) {
    fakes::World world;
    world.artworks[0].description = "Short.";
    const std::string longText = repeated(kEnglishSentence, 40);
    for (auto& a : world.artworks) a.description = longText;
    auto state = world.makeState();
    // Size 10 is the description's size without scaling; the test on text scale finds 13 for it at
    // a scale of 1.3.
    const QFont font = UiTheme::font(10, false);
    EXPECT_FALSE(MenuBarContentView::descriptionHasMore(QStringLiteral("Short."), font));
    EXPECT_TRUE(MenuBarContentView::descriptionHasMore(QString::fromStdString(longText), font));

    MenuBarContentView view(*state);
    view.show();
    auto* more = find<HoverButton>(view, "menu-bar-more");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("more"));
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return view.isDescriptionExpanded(); }));
    ASSERT_TRUE(ovra::fixtures::waitFor([&] {
        auto* b = find<HoverButton>(view, "menu-bar-more");
        return b && b->text() == QStringLiteral("less");
    }));
    const std::string shown = view.shownArtwork()->id;
    (void)state->wallpaper().apply(*state->catalog()->artwork(shown == "a1" ? "a2" : "a1"), UnitRect::full(),
                                   WallpaperApplyTrigger::manual);
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return view.shownArtwork()->id != shown; }));
    // Unfolding belongs to the artwork that was shown, so another one starts folded even if its
    // text is just as long.
    EXPECT_FALSE(view.isDescriptionExpanded());
}

TEST(MenuBarContentView, TextScaleSizesTextsButNotTheRoundButtons) {
    fakes::World world;
    auto state = world.makeState();
    state->preferenceOptions().menuBarTextScale.set(MenuBarTextScale{1.3});
    MenuBarContentView view(*state);
    view.show();
    EXPECT_EQ(find<UnderlineLink>(view, "menu-bar-artwork-title")->font().pixelSize(), 20);
    EXPECT_EQ(find<QLabel>(view, "menu-bar-description")->font().pixelSize(), 13);
    // The button and the card keep their sizes at a scale of 1.3; larger text has to find its room
    // inside the same 380 by 340.
    EXPECT_EQ(find<HoverButton>(view, "menu-bar-settings")->size(), QSize(26, 26));
    EXPECT_EQ(view.width(), 380);
    EXPECT_EQ(find<QWidget>(view, "menu-bar-card")->size(), QSize(380, 340));
}

TEST(MenuBarContentView, TitleOpensTheDetailAndArtistAsksForTheGallery) {
    fakes::World world;
    auto state = world.makeState();
    MenuBarContentView view(*state);
    view.show();
    int opened = 0, dismissed = 0;
    QObject::connect(&view, &MenuBarContentView::openMainWindowRequested, [&] { ++opened; });
    QObject::connect(&view, &MenuBarContentView::dismissRequested, [&] { ++dismissed; });
    // One click has three effects: the detail is presented in the state, the main window is asked
    // for, and the panel asks to be closed. Each signal must come exactly once, or the window
    // would be asked for twice.
    QTest::mouseClick(find<UnderlineLink>(view, "menu-bar-artwork-title"), Qt::LeftButton);
    EXPECT_TRUE(state->navigation().isDetailPresented());
    EXPECT_EQ(state->navigation().detailTransition().kind, DetailTransition::Kind::spring);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dismissed, 1);
    // The fake catalog has no artist: the line is plain text.
    EXPECT_EQ(find<UnderlineLink>(view, "menu-bar-artist"), nullptr);
    EXPECT_TRUE(find<QLabel>(view, "menu-bar-date-movement")->text().startsWith(QStringLiteral("1880 \u00B7 ")));
}

TEST(MenuArtworkImage, AskesForThePreviewAtTheCardsWidth) {
    fakes::World world;
    auto state = world.makeState();
    MenuArtworkImage image(state->artworkImages());
    image.resize(380, 340);
    image.show();
    Artwork portrait = fakes::artwork("p", false, 1000, 2000);
    image.setArtwork(portrait);
    // The expected width and key come from the same helpers, fed with the widget's own pixel
    // ratio, so the test holds on displays of any scale.
    EXPECT_EQ(image.requestedWidth(), menuPreviewTargetWidth(1000, 2000, image.devicePixelRatioF()));
    EXPECT_EQ(image.taskKey(), menuImageTaskKey("p", image.devicePixelRatioF()));
    // The fake pipeline fails every load: the picture keeps its plain fill.
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return image.loader().phase() != ArtworkImageLoader::Phase::loading; }));
    // A colour would have to come from a loaded picture, so after a failed load there must be
    // none.
    EXPECT_FALSE(image.dominantColor());
}
