// The kit's widgets on the offscreen platform: icons, scroller, hover
// feedback, banner, links, wordmark, theme and platform preferences.
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/WaitFor.hpp"

#include "mainwindow/HeaderBar.hpp"
#include "mainwindow/model/CommandLauncher.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "ui/AppEventMonitor.hpp"
#include "ui/BrandMark.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/StatusBannerView.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
#include "ui/model/StatusBannerContent.hpp"

namespace ovra {
namespace {

// Every symbol name the shell, the gallery and the detail screens use.
const QStringList usedSymbols = {
    "photo.on.rectangle.angled", "calendar.day.timeline.left", "point.3.connected.trianglepath.dotted", "heart",
    "gearshape", "circle.lefthalf.filled", "sun.max", "moon", "magnifyingglass", "checkmark", "checkmark.circle.fill",
    "exclamationmark.triangle", "exclamationmark.triangle.fill", "xmark", "xmark.circle.fill", "chevron.left",
    "chevron.down", "line.3.horizontal.decrease.circle", "desktopcomputer", "text.bubble", "photo", "person",
    "building.columns",
    // The close-look and context viewers and the places map.
    "scope", "map", "minus", "plus", "calendar", "person.crop.circle", "person.2", "mappin.and.ellipse", "lightbulb",
    "paintbrush", "paintbrush.pointed", "arrow.up.left.and.arrow.down.right", "photo.badge.exclamationmark",
    "minus.magnifyingglass", "plus.magnifyingglass", "info.circle", "smallcircle.filled.circle", "circle",
    "text.magnifyingglass", "books.vertical", "arrow.up.right",
    // The artist graph's filter bar, detail panel and walk controls.
    "graduationcap", "person.3", "flag.2.crossed", "rectangle.split.2x1", "paintpalette", "photo.stack",
    "point.topleft.down.to.point.bottomright.curvepath", "arrow.turn.down.right", "figure.walk",
    "arrow.up.right.square", "chevron.right"};

TEST(IconRegistry, HasEverySymbolTheScreensName) {
    // usedSymbols is const, so the names the models supply are added to a copy and the two groups
    // are then checked in one loop.
    QStringList names = usedSymbols;
    // Names reached through the models.
    for (const auto& item : CommandLauncherCatalog::items(AppLanguage::english, {}))
        names << QString::fromStdString(item.systemImage);
    for (AppearancePreference p : allCases<AppearancePreference>()) names << appearanceSymbol(p);
    // Two passes, one with a confirmation text and one without. The error text "y" is passed both
    // times. The result is dereferenced unchecked, so choose() must return a banner in both cases.
    for (bool confirmation : {true, false}) {
        const auto content =
            StatusBannerContent::choose(true, confirmation ? std::optional<std::string>("x") : std::nullopt, "y");
        names << QString::fromStdString(content->systemImage);
    }
    for (const QString& name : names) {
        // Membership and rendering are checked separately, because a listed name could still fail
        // to render. EXPECT rather than ASSERT lets one run report all the bad names, each printed
        // with its failure.
        EXPECT_TRUE(IconRegistry::contains(name)) << name.toStdString();
        EXPECT_FALSE(IconRegistry::pixmap(name, 16, Qt::black, 1).isNull()) << name.toStdString() << " renders";
    }
    // A floor, not an exact count, so registering further symbols doesn't break the test.
    EXPECT_GE(IconRegistry::names().size(), 23);
}

TEST(IconRegistry, UnknownNameIsAnErrorNotABlank) {
    EXPECT_FALSE(IconRegistry::contains(QStringLiteral("eye.slash.nope")));
    // A null pixmap lets a caller tell a mistyped name from a symbol that merely drew nothing.
    EXPECT_TRUE(IconRegistry::pixmap(QStringLiteral("eye.slash.nope"), 16, Qt::black, 1).isNull());
}

TEST(IconRegistry, TintsPerColourAndDrawsFromTheCache) {
    // Starting from an empty cache makes the first request for each colour a real render, even if
    // an earlier test in the same process drew this symbol. The counter is read as a difference
    // from `before`, so its starting value doesn't matter.
    IconRegistry::clearCache();
    const int before = IconRegistry::renderCount();
    // The left half of this symbol is solid.
    const QImage light =
        IconRegistry::pixmap(QStringLiteral("circle.lefthalf.filled"), 24, QColor(0, 0, 0), 2).toImage();
    // Name, size and scale match the first request. Only the colour differs, so a cache that
    // ignored colour would hand back the black image here.
    const QImage dark =
        IconRegistry::pixmap(QStringLiteral("circle.lefthalf.filled"), 24, QColor(255, 255, 255), 2).toImage();
    // 24 units at scale 2 give 48 device pixels a side. The pixel positions below are in those
    // device pixels: (14, 24) is left of the centre column 24, halfway down, inside the solid
    // half.
    EXPECT_EQ(light.size(), QSize(48, 48));
    EXPECT_EQ(light.pixelColor(14, 24), QColor(0, 0, 0));
    EXPECT_EQ(dark.pixelColor(14, 24), QColor(255, 255, 255));
    // Passes if either the pixel near the top centre is not fully opaque or the one near the
    // corner is fully transparent. A symbol that filled its whole square would fail both.
    EXPECT_EQ(light.pixelColor(24, 1).alpha() < 255 || light.pixelColor(2, 2).alpha() == 0, true);
    EXPECT_EQ(IconRegistry::renderCount() - before, 2);
    // Repeats the first request exactly and drops the result. The count must stay at 2, one render
    // per colour.
    IconRegistry::pixmap(QStringLiteral("circle.lefthalf.filled"), 24, QColor(0, 0, 0), 2);
    EXPECT_EQ(IconRegistry::renderCount() - before, 2);
}

// A scroll bar that takes its own strip narrows the viewport when it appears, and the content
// reflows. The test records the width while there is nothing to scroll and compares it once the
// content has outgrown the area.
TEST(OverlayScrollArea, ViewportKeepsItsWidthWhenContentOutgrowsIt) {
    OverlayScrollArea area;
    area.resize(300, 200);
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    // The scroll area takes ownership of the content. The layout is installed beforehand because
    // QScrollArea relies on it to size the widget, and the rows can then be added later.
    area.setWidget(content);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    const int before = area.viewport()->width();
    CapsuleScrollBar* capsule = area.verticalCapsule();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->isVisible());
    // Forty labels stacked are far taller than the 200 pixels given to the area, so a scroll range
    // must appear.
    for (int i = 0; i < 40; ++i) column->addWidget(new QLabel(QStringLiteral("row %1").arg(i)));
    // Adding widgets only schedules a new layout. The scroll range grows once the event loop has
    // run, so the test waits for it before reading any geometry.
    EXPECT_TRUE(fixtures::waitFor([&] { return area.verticalScrollBar()->maximum() > 0; }));
    EXPECT_EQ(area.viewport()->width(), before);
    EXPECT_EQ(content->width(), before);
    EXPECT_TRUE(capsule->isVisible());
    // Equal right edges, together with the unchanged viewport width, show that the capsule lies
    // over the content instead of beside it.
    EXPECT_EQ(capsule->geometry().right(), area.viewport()->geometry().right());
    // The capsule follows the hidden bar.
    const QRectF top = capsule->knobRect();
    // The test moves the real scroll bar and reads the knob back, so it fails if the capsule keeps
    // a position of its own.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    EXPECT_GT(capsule->knobRect().top(), top.top());
    // Installing again makes no second scroller.
    installCapsuleScroller(&area);
    EXPECT_EQ(area.findChildren<CapsuleScrollBar*>().size(), 2);  // one vertical, one horizontal
    EXPECT_EQ(area.findChildren<CapsuleScrollBar*>(QStringLiteral("scroll.capsule.vertical")).size(), 1);
}

TEST(HoverButton, FeedbackFollowsHoverPressAndEnabledState) {
    PlatformPreferences::Values values;
    values.reduceMotion = true;
    // UiTheme is a single instance shared by the whole test process, so values set here reach
    // later tests. The platform values are put back at the end; the light appearance stays.
    UiTheme::instance().platform().setValues(values);
    UiTheme::instance().setAppearance(AppearancePreference::light);
    HoverButton button;
    button.resize(40, 30);
    button.show();
    // The enter event is made by hand and sent synchronously, so the feedback can be read on the
    // next line without moving a real pointer or waiting.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_DOUBLE_EQ(button.currentFeedback().washOpacity, 0.06);
    button.setDown(true);
    // setDown() changes the button's state but emits no signal, so pressed() is emitted by hand to
    // complete the simulated press.
    emit button.pressed();
    EXPECT_DOUBLE_EQ(button.currentFeedback().washOpacity, 0.11);
    EXPECT_EQ(button.currentFeedback().scale, 1);  // reduced motion: no shrink
    // The press is released before disabling, but the test sends no leave event. The neutral
    // feedback expected below must therefore come from the disabled state, not from the pointer
    // having gone.
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_EQ(button.currentFeedback(), ControlPointerFeedback{});
    UiTheme::instance().platform().setValues({});
}

TEST(StatusBannerView, CutsToTwoLines) {
    StatusBannerView banner(false);
    // At 220 pixels wide, thirty words need far more than two lines, which forces the cut.
    banner.resize(220, 60);
    QString longText;
    for (int i = 0; i < 30; ++i) longText += QStringLiteral("word%1 ").arg(i);
    // Both messages are given at once, and the error is the one shown.
    banner.setMessages(QStringLiteral("ok"), longText);
    ASSERT_TRUE(banner.content());
    EXPECT_EQ(banner.content()->kind, StatusBannerContent::Kind::error);
    const QStringList lines = banner.displayedText().split(QLatin1Char('\n'));
    // An ASSERT, because lines[1] is read next and would be out of range if the text came back as
    // one line.
    ASSERT_EQ(lines.size(), 2);
    // U+2026 is the ellipsis character. It must end the second line to show that text was left
    // out.
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // With the error gone, the plain message alone gives this banner no content. Its height for a
    // width must then be 0, so a layout reserves no empty strip for it.
    banner.setMessages(QStringLiteral("ok"), std::nullopt);
    EXPECT_FALSE(banner.content());
    EXPECT_EQ(banner.heightForWidth(200), 0);
}

TEST(UnderlineLink, UnderlinesOnlyTheTitleAndDropsHoverWhenHidden) {
    UnderlineLink link(QStringLiteral("Claude Monet"), QStringLiteral("by "));
    link.show();
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    // The title must start exactly where the prefix ends, so the expected left edge is the advance
    // width of "by " in the link's own font. The trailing space counts towards it.
    EXPECT_EQ(link.titleRect().left(), QFontMetrics(link.font()).horizontalAdvance(QStringLiteral("by ")));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.isHovered());
    // The test hides the link without sending a leave event, as when a page changes under a
    // resting pointer. A hover flag left set would make the link look hovered when shown again.
    link.hide();
    EXPECT_FALSE(link.isHovered());
    // The accessible name is the title alone, without the "by " prefix.
    EXPECT_EQ(link.accessibleName(), "Claude Monet");
}

TEST(BrandMark, WordmarkProportionAndAbsentFile) {
    WordmarkView present(20);
    EXPECT_TRUE(present.hasImage());
    EXPECT_EQ(present.sizeHint(), QSize(52, 20));  // 51.70 rounded
    // With an unreadable path the view has no image but reports the same size hint, so a layout
    // round it doesn't shift when the file is absent.
    WordmarkView absent(20, nullptr, QStringLiteral("/nonexistent/ovra-wordmark.svg"));
    EXPECT_FALSE(absent.hasImage());
    EXPECT_EQ(absent.sizeHint(), QSize(52, 20));
    const QImage icon = BrandMark::pixmap(22, Qt::black, 1).toImage();
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);  // 1 px clear at the edge
    EXPECT_FALSE(BrandMark::trayIcon(Qt::white).isNull());
}

TEST(UiTheme, SchemeFollowsPreferenceAndPlatform) {
    UiTheme& theme = UiTheme::instance();
    PlatformPreferences& platform = theme.platform();
    PlatformPreferences::Values dark;
    // The platform values are replaced as a whole, so fields not named here take their defaults.
    dark.prefersDark = true;
    platform.setValues(dark);
    theme.setAppearance(AppearancePreference::system);
    EXPECT_TRUE(theme.isDark());
    // This colour is the light canvas, as the checks further down confirm. Here the test only
    // needs the dark one to differ from it.
    EXPECT_NE(theme.canvas(), QColor(252, 252, 251));
    theme.setAppearance(AppearancePreference::light);
    EXPECT_FALSE(theme.isDark());
    EXPECT_EQ(theme.canvas(), QColor(252, 252, 251));
    // The theme must also reach the application palette, since plain Qt widgets take their window
    // colour from there.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(252, 252, 251));
    // System follows a later desktop change; a fixed choice ignores it.
    theme.setAppearance(AppearancePreference::system);
    // Default values turn the dark preference off. setAppearance() is not called again, so
    // isDark() has to pick up the change from the platform.
    platform.setValues({});
    EXPECT_FALSE(theme.isDark());
    platform.setValues(dark);
    EXPECT_TRUE(theme.isDark());
    // Leaves the shared theme on a fixed light appearance with default platform values, so the
    // dark setting used here doesn't carry over into later tests.
    theme.setAppearance(AppearancePreference::light);
    platform.setValues({});
}

TEST(PlatformPreferences, PortalSettingsTable) {
    // A separate instance, so the settings applied here don't touch the one the shared theme
    // holds.
    PlatformPreferences prefs;
    QSignalSpy changed(&prefs, &PlatformPreferences::changed);
    // The value comes wrapped in a QDBusVariant here and as a plain number in the next call. Both
    // forms must be understood: 1 gives dark and 2 gives light.
    prefs.applyPortalSetting("org.freedesktop.appearance", "color-scheme",
                             QVariant::fromValue(QDBusVariant(QVariant(1u))));
    EXPECT_TRUE(prefs.prefersDark());
    prefs.applyPortalSetting("org.freedesktop.appearance", "color-scheme", QVariant(2u));
    EXPECT_FALSE(prefs.prefersDark());
    EXPECT_EQ(prefs.colorScheme(), PlatformPreferences::ColorScheme::light);
    prefs.applyPortalSetting("org.freedesktop.appearance", "contrast", QVariant(1u));
    EXPECT_TRUE(prefs.increaseContrast());
    // The sense is inverted: animations switched off in the desktop means reduced motion is on.
    prefs.applyPortalSetting("org.gnome.desktop.interface", "enable-animations", QVariant(false));
    EXPECT_TRUE(prefs.reduceMotion());
    // The baseline is taken after the real changes. Neither an unknown key nor a contrast value
    // equal to the current one may add to the count.
    const int before = changed.count();
    prefs.applyPortalSetting("org.example", "unknown", QVariant(1));
    prefs.applyPortalSetting("org.freedesktop.appearance", "contrast", QVariant(1u));
    EXPECT_EQ(changed.count(), before);  // no change, no signal
    // Two wrappers round the number 1, so unwrapping a single layer would not be enough to reach
    // it.
    EXPECT_EQ(PlatformPreferences::schemeFromPortalValue(
                  QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(1u)))))),
              PlatformPreferences::ColorScheme::dark);
    // 0 gives light, the same result as 2 above.
    EXPECT_EQ(PlatformPreferences::schemeFromPortalValue(QVariant(0u)), PlatformPreferences::ColorScheme::light);
}

TEST(AppEventMonitor, MonitorsOnlyWhileItsOwnerIsShown) {
    QWidget owner;
    int seen = 0;
    // The monitor is declared after its owner and the counter, so it is destroyed before them and
    // its handler can't run on a dead reference.
    AppEventMonitor monitor(&owner, {QEvent::MouseButtonPress}, [&](QObject*, QEvent*) {
        ++seen;
        return true;
    });
    EXPECT_FALSE(monitor.isMonitoring());
    owner.show();
    EXPECT_TRUE(monitor.isMonitoring());
    // The click goes to an unrelated window, which shows that the monitor sees events across the
    // application and not just those of its owner.
    QWidget other;
    other.show();
    QTest::mouseClick(&other, Qt::LeftButton);
    // A lower bound, so the test still passes if one click reaches the handler more than once on
    // its way through Qt.
    EXPECT_GE(seen, 1);
    owner.hide();
    EXPECT_FALSE(monitor.isMonitoring());
}

// Tab puts a visible accent ring on the control it reaches; a click gives
// focus without one.
TEST(KitFocus, TheKeyboardsFocusShowsAsAnAccentRing) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* first = new HoverButton(&window);
    auto* second = new HoverButton(&window);
    for (HoverButton* button : {first, second}) {
        button->setShape(ControlHighlightShape::capsule());
        button->setFixedSize(80, 28);
        button->setText(QStringLiteral("Chip"));
        row->addWidget(button);
    }
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window. Without this wait the focus checks could fail for a
    // reason that has nothing to do with the ring.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QColor accent = UiTheme::instance().accent();
    const auto ringPixel = [&](HoverButton* button) {
        // The middle of the left edge lies on the ring (a capsule's straight
        // part is on top and bottom: the top middle).
        return button->grab().toImage().pixelColor(button->width() / 2, 1);
    };
    // Antialiasing blends the ring with what lies beneath, so each channel may be off by up to 39.
    // The alpha test rejects pixels that are mostly transparent, whose colour says little.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40 && a.alpha() > 200;
    };

    QTest::mouseClick(first, Qt::LeftButton);
    // States the mouse as the reason for the focus, so this step doesn't depend on whether the
    // click alone moved it. If the button already has focus, the call changes nothing.
    first->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(first->showsFocusRing());
    EXPECT_FALSE(near(ringPixel(first), accent));

    // Tab moves the focus on from the first button, so the click above must come first to set the
    // starting point.
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(second->showsFocusRing());
    EXPECT_TRUE(near(ringPixel(second), accent)) << ringPixel(second).name().toStdString();
    EXPECT_FALSE(near(ringPixel(first), accent)) << "the ring moves with the focus";
}

// A text link shows the same ring from the keyboard, and none after a click.
TEST(KitFocus, ALinkShowsTheRingOnlyFromTheKeyboard) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* first = new UnderlineLink(QStringLiteral("Impressionism"), {}, &window);
    auto* second = new UnderlineLink(QStringLiteral("Privacy Policy"), {}, &window);
    for (UnderlineLink* link : {first, second}) {
        // StrongFocus accepts focus from both Tab and a click, so the two ways can be compared on
        // the same kind of widget.
        link->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(link);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QColor accent = UiTheme::instance().accent();
    // Counts accent-like pixels along the link's top row instead of testing one point. For a link
    // 100 pixels wide, at least 51 must match, so a few stray pixels don't pass for a ring.
    const auto ringed = [&](UnderlineLink* link) {
        const QImage shot = link->grab().toImage();
        int n = 0;
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, 0);
            if (std::abs(c.red() - accent.red()) < 60 && std::abs(c.green() - accent.green()) < 60 &&
                std::abs(c.blue() - accent.blue()) < 60)
                ++n;
        }
        return n > shot.width() / 2;  // the ring's top edge
    };
    QTest::mouseClick(first, Qt::LeftButton);
    first->setFocus(Qt::MouseFocusReason);
    // The link must hold the focus here; otherwise the missing ring would prove nothing about how
    // the focus arrived.
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(ringed(first));
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(ringed(second));
    EXPECT_FALSE(ringed(first)) << "the ring moves with the focus";
}

// A row button laid out like the detail's context rows: a bold title over
// a caption that wraps to two lines. The row must be as tall as its text.
TEST(HoverButton, ARowWithLaidOutTextIsTallEnoughForIt) {
    QWidget column;
    auto* rows = new QVBoxLayout(&column);
    auto* row = new HoverButton(&column);
    // The 44 pixel minimum is less than a title, two caption lines, the spacing and both margins
    // usually need. The row has to grow from its layout, not rest on this minimum.
    row->setMinimumHeight(44);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 8, 8, 8);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Historical context — Renaissance"), row);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* caption = new QLabel(QStringLiteral("Four lenses on the period: its patrons, workshops, materials and "
                                              "the way pictures were seen"),
                               row);
    // A wrapping label's height depends on its width, so the row must pass that dependence on to
    // the column or it will be given too little height.
    caption->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(caption);
    line->addLayout(texts, 1);
    rows->addWidget(row);
    // The stretch takes the spare height of the 400 pixel column, so the row gets only what it
    // asks for. Without it, a row asking for too little could be enlarged and the test would pass
    // wrongly.
    rows->addStretch(1);
    column.resize(260, 400);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    // A precondition: if the caption fitted on one line, the checks below would not exercise the
    // wrapped case.
    ASSERT_GE(caption->height(), 2 * caption->fontMetrics().lineSpacing()) << "the caption wraps";
    EXPECT_GE(title->y(), 8) << "the title is not pushed above the row's top";
    EXPECT_GE(title->height(), title->fontMetrics().height());
    // bottom() is the last pixel row inside the rectangle. For a row 90 pixels high the caption
    // must end at 82 or above, which keeps the lower margin clear.
    EXPECT_LE(caption->geometry().bottom(), row->height() - 8);
}

// A popover over a busy backdrop: the content fills its box edge to edge,
// as the filter lists do, and the panel must still read as one piece.
TEST(KitPopover, ThePanelIsOutlinedAndShadowedOnEverySide) {
    for (const bool below : {true, false}) {
        SCOPED_TRACE(below ? "opens below its anchor" : "opens above its anchor");
        QWidget window;
        window.resize(420, 420);
        window.setAutoFillBackground(true);
        QPalette backdrop = window.palette();
        // A mid grey leaves room on both sides: the panel's edge can stand out from its fill, and
        // the shadow can be measurably darker than the backdrop.
        backdrop.setColor(QPalette::Window, QColor(128, 128, 128));
        window.setPalette(backdrop);
        auto* anchor = new QWidget(&window);
        // An anchor at 30 leaves most of the 420 pixel window beneath it. One at 370 ends at 390,
        // so only 30 pixels remain below and the 120 pixel content has to open above.
        anchor->setGeometry(190, below ? 30 : 370, 40, 20);
        auto* host = new PopoverHost(&window);
        auto* content = new QWidget;
        content->setFixedSize(160, 120);
        content->setAutoFillBackground(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        host->open(content, anchor);
        QApplication::processEvents();

        const QImage shot = window.grab().toImage();
        // The content is a descendant of the window once it has been opened, which mapTo()
        // requires. The box is then in the same coordinates as the grabbed image.
        const QRect box(content->mapTo(&window, QPoint(0, 0)), content->size());
        // Sampled near the window's left edge at mid-height, well away from the popover, as the
        // reference for an unshadowed backdrop.
        const int background = qGray(shot.pixel(5, 210));
        struct Side {
            const char* name;
            QPoint from;
            QPoint step;
        };
        // Each side starts on the content's last pixel and steps outwards. The top and bottom
        // samples sit 40 pixels right of centre, to stay clear of the arrow that points at the
        // anchor.
        const Side sides[] = {
            {"left", QPoint(box.left(), box.center().y()), QPoint(-1, 0)},
            {"right", QPoint(box.right(), box.center().y()), QPoint(1, 0)},
            {"top", QPoint(box.center().x() + 40, box.top()), QPoint(0, -1)},
            {"bottom", QPoint(box.center().x() + 40, box.bottom()), QPoint(0, 1)},
        };
        for (const Side& side : sides) {
            SCOPED_TRACE(side.name);
            // Leaving the content: the panel's own fill, then its outline,
            // then a shadow darker than the backdrop, fading into it.
            const int fill = qGray(shot.pixel(side.from + side.step));
            int outline = -1;
            // Starts at 2 because distance 1 was already sampled as the fill. The first grey level
            // more than 20 away from the fill counts as the outline, and -1 remains if none is
            // found within 12 pixels.
            for (int d = 2; d <= 12 && outline < 0; ++d) {
                if (std::abs(qGray(shot.pixel(side.from + d * side.step)) - fill) > 20) outline = d;
            }
            ASSERT_GT(outline, 0) << "no edge between the panel and the backdrop";
            ASSERT_LE(outline, 8) << "the content must stay inside its outline";
            // Three pixels past the outline clears the line itself. With the outline at 5, the
            // shadow is read at 8 and the faded backdrop at 35.
            const int shadow = qGray(shot.pixel(side.from + (outline + 3) * side.step));
            EXPECT_LT(shadow, background - 2) << "no shadow beside the panel";
            EXPECT_NEAR(qGray(shot.pixel(side.from + (outline + 30) * side.step)), background, 1);
        }
    }
}

// A window with an anchor, a popover host and a content holding one fixed
// list, as the popover tests set them up.
struct PopoverRig {
    PopoverRig(QSize windowSize, QRect anchorRect, QSize listSize, bool follows) {
        // The window, anchor and host exist before the content, and the follow request is made
        // before any test opens the popover. The content starts without a parent and is given a
        // place in the window by open().
        window.resize(windowSize);
        anchor = new QWidget(&window);
        anchor->setGeometry(anchorRect);
        host = new PopoverHost(&window);
        content = new QWidget;
        auto* column = new QVBoxLayout(content);
        // Without margins the content is exactly as large as the list, so tests can compare its
        // size with the numbers they passed in.
        column->setContentsMargins(0, 0, 0, 0);
        list = new QWidget(content);
        list->setFixedSize(listSize);
        column->addWidget(list);
        if (follows) PopoverHost::setFollowsSizeHint(content);
        window.show();
    }
    QWidget window;
    QWidget* anchor = nullptr;
    PopoverHost* host = nullptr;
    QWidget* content = nullptr;
    QWidget* list = nullptr;
};

// A popover whose content asks to follow its size hint re-fits when the
// content shrinks, keeping the edge its arrow opened on even where the
// smaller popover would now fit on the other side; one that does not ask
// keeps the place it opened at.
TEST(KitPopover, AFollowingPopoverReFitsAndKeepsItsAnchorEdge) {
    struct Case {
        const char* name;
        int anchorTop;
        bool follows;
    };
    // In the 420 pixel window an anchor at 250 ends at 270, leaving 150 below. A 200 pixel list
    // must open above, yet at 60 it would fit below, so the case shows that a re-fit doesn't
    // switch sides.
    for (const Case& c : {Case{"below, following", 30, true}, Case{"above, following", 250, true},
                          Case{"above, placed once", 250, false}}) {
        SCOPED_TRACE(c.name);
        PopoverRig rig({420, 420}, {190, c.anchorTop, 40, 20}, {160, 200}, c.follows);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
        QWidget* frame = rig.host->open(rig.content, rig.anchor);
        QApplication::processEvents();
        const QRect opened = frame->geometry();
        const QRect box(rig.content->mapTo(&rig.window, QPoint(0, 0)), rig.content->size());
        const bool below = box.top() > rig.anchor->geometry().bottom();
        EXPECT_EQ(below, c.anchorTop == 30);

        // The list goes from 200 to 60 pixels, so a frame that follows must lose exactly 140.
        rig.list->setFixedHeight(60);
        if (c.follows) {
            // The new size hint travels through posted events, so the frame shrinks some time
            // after the call above.
            ASSERT_TRUE(fixtures::waitFor([&] { return frame->height() < opened.height(); }));
            EXPECT_EQ(opened.height() - frame->height(), 140);
        } else {
            // Nothing should happen here, so there is no condition to wait for. Several rounds of
            // events give an unwanted re-fit the chance to show itself.
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            EXPECT_EQ(frame->geometry(), opened);
            continue;
        }
        EXPECT_EQ(frame->x(), opened.x());
        EXPECT_EQ(frame->width(), opened.width());
        // The edge at the anchor stays put; the far edge moves.
        const QRect shrunk(rig.content->mapTo(&rig.window, QPoint(0, 0)), rig.content->size());
        if (below) {
            EXPECT_EQ(frame->y(), opened.y());
            EXPECT_EQ(shrunk.top(), box.top());
        } else {
            EXPECT_EQ(frame->geometry().bottom(), opened.bottom());
            EXPECT_EQ(shrunk.bottom(), box.bottom());
            EXPECT_LT(shrunk.bottom(), rig.anchor->geometry().top());
        }
        EXPECT_EQ(shrunk.height(), 60);
    }
}

// A popover taller than the room on either side of its anchor opens on the
// side with more room, stays inside the window without covering its anchor,
// and scrolls its content to the last row.
TEST(KitPopover, ATallPopoverKeepsClearOfItsAnchorAndScrolls) {
    struct Case {
        const char* name;
        int anchorTop;
        bool below;
    };
    // In a 400 pixel window the anchor at 60 has 60 pixels above and 320 below; at 300 it has 300
    // above and 80 below. The 600 pixel list fits on neither side, so the larger one must be
    // chosen.
    for (const Case& c : {Case{"more room below", 60, true}, Case{"more room above", 300, false}}) {
        SCOPED_TRACE(c.name);
        PopoverRig rig({420, 400}, {190, c.anchorTop, 40, 20}, {160, 600}, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
        QWidget* frame = rig.host->open(rig.content, rig.anchor);
        QApplication::processEvents();
        auto* scroller = frame->findChild<QScrollArea*>(QStringLiteral("popover.scroller"));
        ASSERT_TRUE(scroller);
        const QRect shown(scroller->mapTo(&rig.window, QPoint(0, 0)), scroller->size());
        EXPECT_GE(shown.top(), 0);
        EXPECT_LE(shown.bottom(), rig.window.height() - 1);
        if (c.below)
            EXPECT_GT(shown.top(), rig.anchor->geometry().bottom());
        else
            EXPECT_LT(shown.bottom(), rig.anchor->geometry().top());
        // The full width remains for the content, so the vertical scroller takes none of it.
        EXPECT_EQ(shown.width(), 160);
        EXPECT_LT(shown.height(), 600);
        scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
        QApplication::processEvents();
        // The list's height is the position just past its last row. Mapped into the viewport it
        // must equal the viewport's height, so the last row sits flush with the bottom, neither
        // cut off nor followed by a gap.
        EXPECT_EQ(rig.list->mapTo(scroller->viewport(), QPoint(0, rig.list->height())).y(),
                  scroller->viewport()->height());
    }
}

// A popover placed on its anchor's leading side stands left of it, centred
// on it, and stays there when it re-fits; without room on that side it goes
// above or below as usual.
TEST(KitPopover, ALeadingPopoverStandsBesideItsAnchorWhileThereIsRoom) {
    struct Case {
        const char* name;
        int anchorLeft;
        bool beside;
    };
    // An anchor at 300 has 300 pixels to its left, enough for the 200 pixel content; one at 40
    // does not. In that case 360 pixels remain beneath the anchor and 200 above, so the 240 pixel
    // content goes below.
    for (const Case& c : {Case{"room on the leading side", 300, true}, Case{"no room", 40, false}}) {
        SCOPED_TRACE(c.name);
        PopoverRig rig({520, 600}, {c.anchorLeft, 200, 120, 40}, {200, 240}, true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
        QWidget* frame = rig.host->open(rig.content, rig.anchor, {}, PopoverPlacement::leading);
        QApplication::processEvents();
        // A lambda, because the position must be read afresh after the popover has re-fitted.
        const auto box = [&] { return QRect(rig.content->mapTo(&rig.window, QPoint(0, 0)), rig.content->size()); };
        EXPECT_EQ(box().size(), QSize(200, 240));
        if (!c.beside) {
            EXPECT_GT(box().top(), rig.anchor->geometry().bottom());
            continue;
        }
        // Left of the anchor by the arrow and the panel's inset, centred on it.
        EXPECT_LT(box().right(), rig.anchor->geometry().left());
        // With the anchor's left edge at 300, the content's last column must lie from 280 to 299:
        // close beside the anchor without touching it.
        EXPECT_GE(box().right(), rig.anchor->geometry().left() - 20);
        EXPECT_NEAR(frame->geometry().center().y(), rig.anchor->geometry().center().y(), 1);
        const QRect opened = frame->geometry();
        rig.list->setFixedHeight(80);
        ASSERT_TRUE(fixtures::waitFor([&] { return frame->height() < opened.height(); }));
        EXPECT_EQ(opened.height() - frame->height(), 160);
        EXPECT_EQ(frame->x(), opened.x());
        EXPECT_LT(box().right(), rig.anchor->geometry().left());
        // Beside its anchor the popover is centred again after shrinking, so its top and bottom
        // both move. One placed above or below keeps its anchor edge fixed instead.
        EXPECT_NEAR(frame->geometry().center().y(), rig.anchor->geometry().center().y(), 1);
    }
}

// A leading popover keeps 4 points off the window's top and bottom edges
// wherever its anchor lies, and one taller than the window scrolls its
// content instead of running off the bottom.
TEST(KitPopover, ALeadingPopoverStaysOffTheWindowsEdgesAndScrollsWhenTaller) {
    struct Case {
        const char* name;
        int anchorTop;
        int listHeight;
        bool scrolls;
    };
    // Centred on an anchor at 540, a 240 pixel popover would run past the 600 pixel window; at 10
    // it would start above the top. Both must be shifted inwards, while the 900 pixel list can't
    // fit at all.
    for (const Case& c : {Case{"anchor near the bottom", 540, 240, false}, Case{"anchor near the top", 10, 240, false},
                          Case{"taller than the window", 250, 900, true}}) {
        SCOPED_TRACE(c.name);
        PopoverRig rig({520, 600}, {300, c.anchorTop, 120, 40}, {200, c.listHeight}, true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
        QWidget* frame = rig.host->open(rig.content, rig.anchor, {}, PopoverPlacement::leading);
        QApplication::processEvents();
        auto* scroller = frame->findChild<QScrollArea*>(QStringLiteral("popover.scroller"));
        // The scroller must exist only in the case that can't fit, so content that fits is shown
        // directly.
        EXPECT_EQ(scroller != nullptr, c.scrolls);
        // When scrolling, the content keeps its full height beyond the window, so the visible part
        // is measured on the scroller instead.
        QWidget* shownPart = scroller ? static_cast<QWidget*>(scroller) : rig.content;
        const QRect shown(shownPart->mapTo(&rig.window, QPoint(0, 0)), shownPart->size());
        // The panel lies 4 points round its content.
        EXPECT_GE(shown.top(), 8);
        // The last pixel row is 599, less 4 for the gap to the window's edge and 4 for the panel
        // round the content, so the content may end at 591 at the latest.
        EXPECT_LE(shown.bottom(), rig.window.height() - 1 - 8);
        EXPECT_LT(shown.right(), rig.anchor->geometry().left()) << "still beside its anchor";
        EXPECT_EQ(shown.width(), 200);
        if (c.scrolls) {
            scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
            QApplication::processEvents();
            EXPECT_EQ(rig.list->mapTo(scroller->viewport(), QPoint(0, rig.list->height())).y(),
                      scroller->viewport()->height());
        }
    }
}

}  // namespace
}  // namespace ovra
