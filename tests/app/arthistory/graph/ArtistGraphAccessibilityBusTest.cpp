// The graph map as a screen reader finds it over AT-SPI: a canvas holding a
// push button per region and per artist, named as the map reads, the
// selected artist in the SELECTED state, each with a "Press" action that
// chooses it. Runs under Xvfb on a private session bus (its own ctest entry);
// elsewhere it skips.

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTest>

#include <atomic>
#include <thread>

#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/graph/model/ArtistGraph.hpp"
#include "arthistory/graph/model/ArtistGraphLabels.hpp"
#include "support/AtspiBus.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

using ConnectionKind = ArtHistoryTimelineConnectionKind;
using Pt = ArtistRelationGraphLayout::Point;

// AtspiStateType: the bit of the selected state.
constexpr int kStateSelected = 23;

using atspi::Node;

// One child of the canvas as read over the bus. The node is kept beside the texts so that an
// action can still be called on the element after it has been read.
struct Element {
    QString role;
    QString name;
    QString description;
    bool selected = false;
    QString action;
    Node node;
};

// The canvas and its elements, read as a screen reader reads them.
class AtspiProbe : public atspi::Bus {
public:
    using atspi::Bus::Bus;

    bool isSelected(const Node& node) const {
        // The reply carries the states as a bit set split over two 32-bit words. A reply without
        // arguments, as an error gives, counts as not selected.
        auto reply = call(node, atspi::kAccessible, QStringLiteral("GetState"));
        if (reply.arguments().isEmpty()) return false;
        QList<uint> states;
        const QVariant value = reply.arguments().at(0);
        // Qt hands over an array type it has not demarshalled as a QDBusArgument, which has to be
        // streamed into the list; otherwise the list is taken from the variant directly.
        if (value.canConvert<QDBusArgument>()) {
            value.value<QDBusArgument>() >> states;
        } else {
            states = value.value<QList<uint>>();
        }
        // For bit 23 the word is 23 / 32 = 0 and the mask 1u << 23. The size is tested first, so a
        // short or odd reply is never indexed.
        return states.size() == 2 && (states[kStateSelected / 32] & (1u << (kStateSelected % 32)));
    }

    // The application whose root holds a canvas.
    std::optional<Node> canvas() const {
        // Breadth first, one level of children at a time, at most four levels below each
        // application. The limit bounds the number of bus calls, and the first canvas met ends the
        // search.
        for (const auto& application : applications()) {
            std::vector<Node> level{application};
            for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
                std::vector<Node> next;
                for (const auto& node : level) {
                    for (const auto& child : children(node)) {
                        if (text(child, QStringLiteral("GetRoleName")) == QStringLiteral("canvas")) return child;
                        next.push_back(child);
                    }
                }
                level = std::move(next);
            }
        }
        return std::nullopt;
    }

    std::vector<Element> elements(const Node& canvas) const {
        std::vector<Element> result;
        for (const auto& child : children(canvas)) {
            Element e;
            e.node = child;
            e.role = text(child, QStringLiteral("GetRoleName"));
            e.name = property(child, QStringLiteral("Name"));
            e.description = property(child, QStringLiteral("Description"));
            e.selected = isSelected(child);
            // The argument 0 is the index of the element's first action. If the call fails,
            // value(0) yields an invalid variant and the name stays empty, so the test's
            // comparison with "Press" fails instead of the probe crashing.
            auto action = call(child, atspi::kAction, QStringLiteral("GetName"), {0});
            e.action = action.arguments().value(0).toString();
            result.push_back(std::move(e));
        }
        return result;
    }
};

TEST(GraphAtspi, ArtistsAndRegionsAreButtonsOnTheBus) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        GTEST_SKIP() << "needs an X server and a private session bus";

    // Two connections, a to b and b to c: b has two of them, a and c one each. The counts in the
    // names checked below come from here.
    ArtistRelationGraph graph(
        {{"c1", 1870, ConnectionKind::friendship, {"a", "b"}}, {"c2", 1880, ConnectionKind::influence, {"b", "c"}}},
        {{"a", Movement::impressionism}, {"b", Movement::impressionism}, {"c", Movement::realism}});
    // The graph, the layout and the regions are handed to the surface by address. They are
    // declared before the window and so are destroyed after it and its child surface.
    ArtistRelationGraphLayout layout(std::unordered_map<std::string, Pt>{{"a", {0, 0}}, {"b", {4, 0}}, {"c", {8, 2}}});
    // Only impressionism gets a region. The realism of c has none, which leaves one region button
    // beside the three artists.
    std::vector<ArtistGraphRegion> regions{{Movement::impressionism, {2, 3}, 2}};

    QWidget window;
    window.resize(640, 420);
    auto* surface = new ArtistGraphSurface(&window);
    surface->setGeometry(0, 0, 640, 420);
    surface->setGraph(&graph, &layout, &regions);
    surface->setAppearance(ColorScheme::light, true);
    surface->setText(AppLanguage::english,
                     {[](const std::string& id) { return "Painter " + id; },
                      [](Movement m) { return std::string(displayName(m, AppLanguage::english)); },
                      [](ConnectionKind k) { return std::string(rawValue(k)); }});
    surface->setViewport({{640, 420}, layout.bounds(), {40, 64, 64, 64}, 1, {4, 1}, 0, 0}, false);
    // Selecting b makes it the one artist expected in the selected state, and gives a its
    // description as the friend of b.
    surface->setHighlight(ArtistGraphHighlight(graph, std::nullopt, ArtistGraphSelection::artist("b")), false);
    std::vector<std::string> pressed;
    surface->onSelectArtist = [&](const std::string& id) { pressed.push_back(id); };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    surface->settle();
    ASSERT_TRUE(surface->currentScene());

    std::vector<Element> found;
    // A fatal assertion inside the lambda would leave only the lambda, not the test, so a failure
    // there is stored as text and asserted after the call returns.
    std::string failure;
    const std::string busFailure = atspi::onAccessibilityBus(
        QStringLiteral("graph-atspi"),
        [&](QDBusConnection bus) {
            AtspiProbe probe(std::move(bus));
            std::optional<Node> canvas;
            // The application joins the bus shortly after it starts.
            for (int attempt = 0; attempt < 50 && !canvas; ++attempt) {
                // Up to 50 tries with 200 ms between them, about 10 seconds of waiting in all,
                // besides the time the calls take.
                canvas = probe.canvas();
                if (!canvas) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            if (!canvas) {
                failure = "no canvas on the accessibility bus";
                return;
            }
            // Everything is read before the press below, so the states and descriptions are those
            // with b selected and not those after choosing c.
            found = probe.elements(*canvas);
            // Pressing the button of c chooses c.
            for (const auto& e : found) {
                // The comma belongs to the prefix: it ends the artist's name, so a longer name
                // starting with the same letters would not match.
                if (e.name.startsWith(QStringLiteral("Painter c,")))
                    probe.call(e.node, atspi::kAction, QStringLiteral("DoAction"), {0});
            }
        },
        30000);
    // The bus is checked first, since the failure text and the elements mean something only if the
    // callback could do its work.
    ASSERT_EQ(busFailure, "");
    ASSERT_EQ(failure, "");

    // Fatal, because the next checks index the first element. They also fix the order: the region
    // comes before the artists.
    ASSERT_EQ(found.size(), 4u);  // one region, three artists
    EXPECT_EQ(found[0].name, QStringLiteral("Spotlight Impressionism"));
    EXPECT_FALSE(found[0].selected);
    // Keyed by the text before the first comma, so "Painter b, Impressionism, 2 connections" is
    // found under "Painter b"; the region's name has no comma and is its own key. The values point
    // into the vector, which must not change from here on.
    std::map<QString, const Element*> byName;
    for (const auto& e : found) {
        EXPECT_EQ(e.role, QStringLiteral("push button"));
        EXPECT_EQ(e.action, QStringLiteral("Press"));
        byName[e.name.section(u',', 0, 0)] = &e;
    }
    // The count is asserted before the lookup because operator[] would insert a null pointer for a
    // missing name, and the next line would dereference it.
    ASSERT_TRUE(byName.count(QStringLiteral("Painter b")));
    EXPECT_EQ(byName[QStringLiteral("Painter b")]->name, QStringLiteral("Painter b, Impressionism, 2 connections"));
    EXPECT_TRUE(byName[QStringLiteral("Painter b")]->selected);
    ASSERT_TRUE(byName.count(QStringLiteral("Painter a")));
    EXPECT_FALSE(byName[QStringLiteral("Painter a")]->selected);
    EXPECT_EQ(byName[QStringLiteral("Painter a")]->name, QStringLiteral("Painter a, Impressionism, 1 connection"));
    // The relation to the selected artist is the value.
    EXPECT_EQ(byName[QStringLiteral("Painter a")]->description, QStringLiteral("friendship with Painter b"));

    // The press came in over the bus, so its callback may not have run yet; the test waits for it
    // instead of checking at once.
    ASSERT_TRUE(fixtures::waitFor([&] { return !pressed.empty(); }));
    // Comparing the whole list also shows that c was chosen exactly once and nothing else was.
    EXPECT_EQ(pressed, std::vector<std::string>{"c"});
}

}  // namespace
}  // namespace ovra
