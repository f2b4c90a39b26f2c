// A language switch at run time reaches every text of the application: the
// whole window (every tab, the detail overlay, its sheets, every popover),
// Settings and the wallpaper panel are walked after each switch, both ways,
// for texts, tooltips and accessible names that are still the other
// language's entry of the string tables.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "arthistory/graph/ArtistGraphScreen.hpp"
#include "arthistory/graph/ShippedGraph.hpp"
#include "detail/ArtworkDetailOverlay.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "detail/DetailTestWorld.hpp"
#include "localization/AppText.hpp"
#include "localization/GraphText.hpp"
#include "localization/TimelineText.hpp"
#include "localization/UiText.hpp"
#include "localization/ViewerText.hpp"
#include "mainwindow/MainWindow.hpp"
#include "mainwindow/TabStack.hpp"
#include "menubar/MenuBarPanel.hpp"
#include "ui/TrayHostProbe.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppState.hpp"
#include "ui/HoverButton.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WaitFor.hpp"
#include "updatekit/UpdateModel.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;

// The entries of `other` that differ from their entry in `shown`: finding
// one of them on screen means a text did not follow the switch. Patterns,
// search words and marks are left out (they never stand alone on screen).
std::set<QString> leftovers(AppLanguage shown) {
    // Kept as a set because collect() looks texts up whole: a leftover word inside a longer
    // sentence is not matched, and the same wording in two tables counts once.
    std::set<QString> out;
    const auto add = [&](const char* english, const char* japanese) {
        const QString en = QString::fromUtf8(english), ja = QString::fromUtf8(japanese);
        // An entry spelled the same in both languages says nothing about a switch and would be
        // reported even when correct.
        if (en == ja) return;
        const QString& stale = shown == AppLanguage::japanese ? en : ja;
        // Patterns cannot match anyway once their placeholders are filled in, since the comparison
        // is of whole strings. The size check also drops empty entries. One empty string in the
        // set would make collect() report every widget that has no tooltip.
        if (stale.size() < 2 || stale.contains(QLatin1Char('%')) || stale.contains(QLatin1Char('|')) ||
            stale.contains(QLatin1Char('{')))
            return;
        out.insert(stale);
    };
    // Each string table is named here by hand. The texts of a new table are not looked for until
    // it gets a line of its own.
    for (const auto& row : textRows<AppText>()) add(row.text.english, row.text.japanese);
    for (const auto& row : textRows<UiText>()) add(row.text.english, row.text.japanese);
    for (const auto& row : textRows<GraphText>()) add(row.text.english, row.text.japanese);
    for (const auto& row : textRows<ViewerText>()) add(row.text.english, row.text.japanese);
    for (const auto& row : textRows<TimelineText>()) add(row.text.english, row.text.japanese);
    return out;
}

// One stale text and the place it was met. The place holds the object name, the class and the
// property, so that a failure message leads to the control.
struct Finding {
    std::string where;
    std::string text;
};

// Every text a person or a screen reader meets in the shown part of `root`.
void collect(QWidget* root, const std::set<QString>& stale, std::vector<Finding>& found) {
    // Spaces around a text are ignored; otherwise the match is exact, upper and lower case
    // included.
    const auto check = [&](QObject* owner, const char* what, const QString& text) {
        if (stale.count(text.trimmed()))
            found.push_back({owner->objectName().toStdString() + " (" + owner->metaObject()->className() + ") " + what,
                             text.toStdString()});
    };
    // findChildren() leaves out root itself, so it is put in front; without that its own title and
    // tooltip would go unchecked.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // A widget under a hidden parent is not visible either, so the tabs behind the current one
        // are skipped. This is why the tests show each tab in turn.
        if (!w->isVisible()) continue;
        check(w, "tooltip", w->toolTip());
        check(w, "accessible name", w->accessibleName());
        check(w, "accessible description", w->accessibleDescription());
        if (w->isWindow()) check(w, "window title", w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w)) check(w, "text", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) check(w, "text", b->text());
        if (auto* e = qobject_cast<QLineEdit*>(w)) check(w, "placeholder", e->placeholderText());
        // Reads the whole list and not just the current item, since the other items are out of
        // sight while the box is closed.
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) check(w, "item", c->itemText(i));
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) check(w, "tab", t->tabText(i));
        // Actions are not widgets, so the search above does not find them; they are reached
        // through the widgets they were added to. An action without a tooltip of its own answers
        // with its text, so one stale action can be reported twice.
        for (QAction* a : w->actions()) {
            check(a, "action", a->text());
            check(a, "action tooltip", a->toolTip());
        }
    }
    // What a screen reader reads, including the items drawn on canvases.
    std::vector<QAccessibleInterface*> queue{QAccessible::queryAccessibleInterface(root)};
    // Nodes already visited, so that an item reached by two ways is reported once and a loop in
    // the tree does not hold the walk.
    std::set<QAccessibleInterface*> seen;
    // Goes depth first, taking nodes from the back of the vector. The limit of 20000 nodes ends
    // the walk even if a tree keeps handing out new interfaces.
    while (!queue.empty() && seen.size() < 20000) {
        QAccessibleInterface* node = queue.back();
        queue.pop_back();
        // The order matters: a child may be null, and an interface whose object has gone is no
        // longer valid, so both are ruled out before the node is remembered and asked for its
        // state.
        if (!node || !node->isValid() || !seen.insert(node).second) continue;
        // Children are pushed at the end of the loop body, so leaving here drops the whole branch
        // below an invisible node.
        if (node->state().invisible) continue;
        for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description}) {
            const QString text = node->text(t);
            // An item drawn on a canvas need not have an object behind it, in which case the
            // report says "item" in place of a class name.
            if (stale.count(text.trimmed()))
                found.push_back(
                    {std::string("accessible ") + (node->object() ? node->object()->metaObject()->className() : "item"),
                     text.toStdString()});
        }
        for (int i = 0; i < node->childCount(); ++i) queue.push_back(node->child(i));
    }
}

// The window, Settings and the wallpaper panel over one shared AppState, so that a single switch
// has to reach all three.
struct LanguageWorld : detailtest::DetailWorld {
    // This and the tray probe stand before the settings view, which is built on both: they have to
    // exist first and outlive it.
    std::unique_ptr<UpdateModel> updates = UpdateModel::unavailable(AppVersion{"2.0.1", "42"});
    TrayHostProbe tray{false, false};
    std::unique_ptr<SettingsView> settings;
    std::unique_ptr<MenuBarPanel> panel;

    LanguageWorld() {
        fixtures::useShippedResources();
        PlatformPreferences::Values values;
        // The value goes into the one UiTheme of the process and would carry over to later tests,
        // so the destructor puts the defaults back.
        values.reduceMotion = true;
        UiTheme::instance().platform().setValues(values);
        Artist monet;
        monet.id = "claude-monet";
        monet.name = "Claude Monet";
        world.artists = {monet};
        // Every work gets the same artist, movement, theme and attribute, because these tests look
        // at wording and not at filtering.
        for (std::size_t i = 0; i < world.artworks.size(); ++i) {
            Artwork& a = world.artworks[i];
            a.artistId = monet.id;
            a.movement = Movement::impressionism;
            a.themes = {Theme::figurative};
            a.attributes = {ArtworkAttribute::book};
        }
        start();
        openWindow();
        settings = std::make_unique<SettingsView>(*state, *updates, &tray);
        settings->show();
        panel = std::make_unique<MenuBarPanel>(*state);
        panel->openAt(QPoint(40, 40));
        settle();
    }
    // The panel and the settings view go first, while the state, the update model and the tray
    // they were built on still exist.
    ~LanguageWorld() {
        panel.reset();
        settings.reset();
        UiTheme::instance().platform().setValues({});
    }

    // Goes through the language preference and not through the window's own setLanguage(), so the
    // state has to carry the change to every surface. A failed ASSERT here leaves just this
    // helper, and the test goes on.
    void setLanguage(AppLanguage language) {
        state->preferenceOptions().languagePreference.set(
            language == AppLanguage::japanese ? LanguagePreference::japanese : LanguagePreference::english);
        settle();
        ASSERT_EQ(state->language(), language);
    }
    // Every stale text of the window, Settings and the panel.
    std::vector<Finding> stale() {
        // The set follows the language the state has now, so the switch must have settled before
        // this is called.
        const auto other = leftovers(state->language());
        std::vector<Finding> found;
        collect(window, other, found);
        collect(settings.get(), other, found);
        if (panel->isVisible()) collect(panel.get(), other, found);
        return found;
    }
    // A tab's screen may not exist before its first visit, so the condition allows for null while
    // it waits.
    void show(MainWindowTab tab) {
        window->navigator().setSelectedTab(tab);
        ASSERT_TRUE(waitFor([&] {
            QWidget* screen = window->tabStack()->screen(tab);
            return screen && screen->isVisible();
        }));
        settle();
    }
};

std::string describe(const std::vector<Finding>& found) {
    std::string out;
    for (const Finding& f : found) out += "\n  " + f.where + ": \"" + f.text + "\"";
    return out;
}

// Every tab and the detail overlay, switched while shown, one way then back.
TEST(LiveLanguage, EveryTabAndTheDetailFollowASwitchBothWays) {
    LanguageWorld w;
    const MainWindowTab tabs[] = {MainWindowTab::gallery, MainWindowTab::likes, MainWindowTab::timeline,
                                  MainWindowTab::graph};
    for (AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        for (MainWindowTab tab : tabs) {
            SCOPED_TRACE(static_cast<int>(tab));
            w.show(tab);
            if (tab == MainWindowTab::graph) {
                // The map has a viewport only when it is ready; switching before that would check
                // a graph whose texts may not be there yet.
                ASSERT_TRUE(waitFor(
                    [&] {
                        auto* graph = qobject_cast<ArtistGraphScreen*>(w.window->tabStack()->screen(tab));
                        return graph && graph->controller().map().viewport();
                    },
                    20000));
            }
            // Leaves the target language first, so that the second call is a real change whatever
            // came before. For Japanese the steps are English, then Japanese, and stale() then
            // looks for English entries.
            w.setLanguage(language == AppLanguage::japanese ? AppLanguage::english : AppLanguage::japanese);
            w.setLanguage(language);
            const auto found = w.stale();
            EXPECT_TRUE(found.empty()) << describe(found);
        }
        // The detail overlay, with its related works sheet open.
        w.show(MainWindowTab::gallery);
        w.state->navigation().showDetail(w.handle(0), w.handles());
        w.settle();
        ASSERT_NE(w.overlay(), nullptr);
        // If the button is not found, the detail is checked without a sheet and the test does not
        // fail for it.
        if (auto* related = w.overlay()->panel()->findChild<HoverButton*>("artwork.related.open")) related->click();
        w.settle();
        w.setLanguage(language == AppLanguage::japanese ? AppLanguage::english : AppLanguage::japanese);
        w.setLanguage(language);
        const auto found = w.stale();
        EXPECT_TRUE(found.empty()) << describe(found);
        // Both are closed so that the second language starts with nothing over the gallery, as the
        // first one did.
        w.state->navigation().dismissDetail();
        w.window->sheets()->dismissTop();
        w.settle();
    }
}

// Each popover, switched while it is open; the next one in the other
// direction.
TEST(LiveLanguage, EveryOpenPopoverFollowsASwitch) {
    LanguageWorld w;
    struct Opener {
        MainWindowTab tab;
        const char* name;
    };
    const Opener openers[] = {
        {MainWindowTab::gallery, "gallery.pill.movement"},     {MainWindowTab::gallery, "gallery.pill.theme"},
        {MainWindowTab::gallery, "gallery.pill.attributes"},   {MainWindowTab::gallery, "gallery.pill.artist"},
        {MainWindowTab::timeline, "timeline.filter.movement"}, {MainWindowTab::timeline, "timeline.filter.artist"},
        {MainWindowTab::timeline, "timeline.filter.event"},    {MainWindowTab::graph, "graph.filter.movement"},
        {MainWindowTab::graph, "graph.filter.artist"},         {MainWindowTab::graph, "graph.filter.kind"},
    };
    // The target flips after each popover: the movement pill is switched to Japanese, the theme
    // pill to English, the attributes pill to Japanese again. Each popover thus sees one
    // direction. The first switch is a real change only if the world starts in English.
    AppLanguage language = AppLanguage::japanese;
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.name);
        w.show(o.tab);
        if (o.tab == MainWindowTab::graph) {
            ASSERT_TRUE(waitFor(
                [&] {
                    auto* graph = qobject_cast<ArtistGraphScreen*>(w.window->tabStack()->screen(o.tab));
                    return graph && graph->controller().map().viewport();
                },
                20000));
        }
        auto* opener = w.window->findChild<QAbstractButton*>(QString::fromLatin1(o.name));
        ASSERT_TRUE(opener && opener->isVisible());
        // The window has the keyboard, so the popover takes the focus.
        QApplication::setActiveWindow(w.window);
        opener->click();
        w.settle();
        ASSERT_EQ(w.window->findChild<PopoverHost*>()->count(), 1);
        // The count of one checked above lets the first frame found stand for the open popover.
        // The same pointer is used after the switch, so the popover has to keep its frame and may
        // rebuild just what is inside.
        auto* frame = w.window->findChild<QWidget*>(QStringLiteral("popover.frame"));
        ASSERT_TRUE(frame);
        const auto focusInside = [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && frame->isAncestorOf(focus);
        };
        ASSERT_TRUE(focusInside());
        w.setLanguage(language);
        const auto found = w.stale();
        EXPECT_TRUE(found.empty()) << describe(found);
        // Rows made again under the keyboard leave the focus in the popover.
        EXPECT_EQ(w.window->findChild<PopoverHost*>()->count(), 1);
        EXPECT_TRUE(focusInside());
        // Runs until there is nothing left for Escape to handle; a popover still open would spoil
        // the next case's count of one.
        while (w.window->findChild<PopoverHost*>()->handleEscape()) {}
        w.settle();
        language = language == AppLanguage::japanese ? AppLanguage::english : AppLanguage::japanese;
    }
}

}  // namespace
}  // namespace ovra
