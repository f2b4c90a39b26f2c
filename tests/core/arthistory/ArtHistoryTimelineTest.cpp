/*
 * Exercises ArtHistoryTimeline with GoogleTest: title matching, lookups, the choice of events to
 * present, filtering and artist choices. Small hand-written timelines pin single rules with exact
 * expected ids. Larger ones come from seeded random records and are judged by comparison:
 * directPresentationEvents and directFilter work out the answer with plain loops over the same
 * records, and expectSameLookups sets a reduced timeline beside one built anew from its records.
 * Because those functions restate the rules, a change of rule has to be made in them as well as in
 * the small cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "support/File.hpp"
#include "TimelineTestSupport.hpp"

namespace {

using namespace ovra;
using namespace ovra::fixtures;
using Kind = ArtHistoryTimelineEventKind;
using Region = ArtHistoryTimelineRegion;

// The expected values belong to the fixture file, so the two have to be edited together. Positions
// matter as well as ids: profiles[2] must stay hokusai and connections[1] must stay c-japonisme,
// since the checks index into the decoded document.
TEST(ArtHistoryTimeline, BuildsFromTheDocument) {
    const auto document = ArtHistoryTimelineDocument::decode(
        readFile(std::string(OVRA_TESTS_DIR) + "/core/arthistory/fixtures/valid-timeline.json"));
    const ArtHistoryTimeline timeline(document);
    EXPECT_EQ(timeline.years(), (YearRange{1800, 1950}));
    EXPECT_EQ(profileIDs(timeline), (std::vector<std::string>{"monet", "renoir", "hokusai"}));
    const auto& hokusai = timeline.profilesByArtistID().at("hokusai");
    EXPECT_EQ(hokusai->regions, (std::set<Region>{Region::europe, Region::eastAsia}));
    EXPECT_EQ(hokusai->portrait, document.profiles[2].portrait);
    // The accent that follows from the movement and the profile's own accent are separate values.
    // They differ for hokusai, so returning one in place of the other would fail here.
    EXPECT_EQ(hokusai->movementAccent(), ArtHistoryTimelineAccent::sage);
    EXPECT_EQ(hokusai->accent, ArtHistoryTimelineAccent::indigo);
    EXPECT_EQ(timeline.connectionsByID().at("c-japonisme")->sourceURL, document.connections[1].sourceURL);
    EXPECT_EQ(ids(timeline.connectionsOf("monet")), (std::vector<std::string>{"c-grenouillere", "c-japonisme"}));
    EXPECT_EQ(timeline.movements(), (std::vector<Movement>{Movement::impressionism, Movement::japanesePainting}));
    // Filtering by the empty filter keeps everything.
    EXPECT_EQ(timeline.filtered(ArtHistoryTimelineFilter::empty()), timeline);
}

// An event is left out of the presentation list when a single connection has its year, lists its
// artist and has the same display title. The first row meets all three: " the salon des refusés "
// is trimmed, loses its article and is compared without regard to case. The other rows break one
// condition each.
TEST(ArtHistoryTimeline, PresentationEventsDropRepeatsOfConnections) {
    struct Case {
        const char* name;
        ArtHistoryEvent event;
        ArtHistoryConnection connection;
        bool shown;
    };
    // The last two rows fix how the article is cut. "Theatre" keeps its first letters because no
    // space follows them, so it differs from "atre". "The  Salon" loses the article and one space,
    // leaving " salon", while the connection's title is trimmed to "salon"; they differ because
    // nothing is trimmed again after the article goes.
    const std::vector<Case> cases = {
        {"case, article and white space", event("e", "a", 1863, Kind::life, " the salon des refusés "),
         connection("c", 1863, {"a", "b"}, "The Salon des Refusés"), false},
        {"other year", event("e", "a", 1864, Kind::life, "Salon"), connection("c", 1863, {"a", "b"}, "Salon"), true},
        {"artist not listed", event("e", "a", 1863, Kind::life, "Salon"), connection("c", 1863, {"b", "c"}, "Salon"),
         true},
        {"article glued to the word", event("e", "a", 1863, Kind::life, "Theatre"),
         connection("c", 1863, {"a", "b"}, "atre"), true},
        {"article with two spaces keeps one", event("e", "a", 1863, Kind::life, "The  Salon"),
         connection("c", 1863, {"a", "b"}, " salon"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ArtHistoryTimeline timeline({1800, 1900}, {profile("a"), profile("b")}, {c.event}, {c.connection});
        EXPECT_EQ(timeline.presentationEvents().size(), c.shown ? 1u : 0u);
        // The count is of map keys, so an artist whose events are all hidden must have no entry,
        // not an empty list.
        EXPECT_EQ(timeline.presentationEventsByArtistID().count("a"), c.shown ? 1u : 0u);
        // Hiding affects the presentation lists alone. The full list, the list by artist and the
        // lookup by id still hold the event.
        EXPECT_EQ(timeline.events().size(), 1u);
        EXPECT_EQ(timeline.eventsByArtistID().at("a").size(), 1u);
        EXPECT_TRUE(timeline.eventsByID().count("e"));
    }

    // Japanese titles decide when the English ones differ.
    auto e = event("e", "a", 1863);
    // The English titles share no match here, so the event is hidden through the Japanese pair,
    // after the space and the newline around the connection's title are trimmed.
    e.title = {"Arrival in Paris", "パリ到着"};
    auto c = connection("c", 1863, {"a", "b"});
    c.title = {"Meeting in Paris", " パリ到着\n"};
    EXPECT_TRUE(ArtHistoryTimeline({1800, 1900}, {profile("a"), profile("b")}, {e}, {c}).presentationEvents().empty());
    // With this change neither language matches, and the event is presented again.
    c.title.japanese = "パリで";
    EXPECT_EQ(ArtHistoryTimeline({1800, 1900}, {profile("a"), profile("b")}, {e}, {c}).presentationEvents().size(), 1u);
}

TEST(ArtHistoryTimelineText, SameDisplayTitle) {
    struct Case {
        ArtHistoryTimelineText a, b;
        bool same;
    };
    // The ideographic space U+3000 is trimmed like an ordinary one, and case is ignored beyond
    // ASCII, so "É" meets "é". A tab after "The" does not end the article. "İ" becomes "i"
    // followed by the combining dot U+0307 in lower case, which is why the last row spells that
    // dot out.
    const std::vector<Case> cases = {
        {{" The Salon\n", "x"}, {"salon", "y"}, true},
        {{"\u3000ÉCOLE DE PARIS\u3000", "x"}, {"the école de paris", "y"}, true},
        {{"The\tSalon", "x"}, {"salon", "y"}, false},
        {{"Theatre", "x"}, {"atre", "y"}, false},
        {{"Arrival", "\u3000パリ到着 "}, {"Departure", "パリ到着"}, true},
        {{"Arrival", "パリ到着"}, {"Departure", "パリで"}, false},
        {{"İstanbul", "x"}, {"i\u0307stanbul", "y"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.english + " / " + c.b.english);
        EXPECT_EQ(c.a.hasSameDisplayTitle(c.b), c.same);
        // The comparison has to give the same answer from either side, whichever title carries the
        // article or the extra space.
        EXPECT_EQ(c.b.hasSameDisplayTitle(c.a), c.same);
    }
}

TEST(ArtHistoryTimeline, LookupsAndOrders) {
    // The records are given out of order on purpose. Lists by artist are sorted by year and then
    // by id: e0 of 1849 comes first, then e1 and e2, which share 1850.
    const ArtHistoryTimeline timeline({1800, 1900},
                                      {profile("a"), profile("b", Movement::baroque), profile("a", Movement::realism)},
                                      {event("e2", "a", 1850), event("e1", "a", 1850), event("e0", "a", 1849)},
                                      {connection("c2", 1860, {"a", "b"}), connection("c1", 1860, {"b", "a"})});
    EXPECT_EQ(ids(timeline.eventsByArtistID().at("a")), (std::vector<std::string>{"e0", "e1", "e2"}));
    EXPECT_EQ(ids(timeline.connectionsOf("b")), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(timeline.profilesByArtistID().at("a")->movement, Movement::impressionism);  // the first profile
    // A repeated profile stays in the full list even though the lookup by artist answers with the
    // first one.
    EXPECT_EQ(timeline.profiles().size(), 3u);
    EXPECT_FALSE(timeline.eventsByArtistID().count("b"));
    // The movements are collected from every profile, so realism appears although only the
    // repeated profile of "a" has it. Their order is not the order of the input, which was
    // impressionism, baroque, realism.
    EXPECT_EQ(timeline.movements(),
              (std::vector<Movement>{Movement::baroque, Movement::realism, Movement::impressionism}));

    using Ref = ArtHistoryTimelineMomentReference;
    // The artists of a connection come back in the order the connection names them, unsorted.
    EXPECT_EQ(timeline.artistIDs(Ref::connection("c1")), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(timeline.artistIDs(Ref::event("e1")), std::vector<std::string>{"a"});
    EXPECT_TRUE(timeline.artistIDs(Ref::event("nope")).empty());
    EXPECT_FALSE(timeline.title(Ref::event("nope")));
    // "e1" is the id of an event. The kind of the reference decides where the id is looked up, so
    // asking for a connection of that name finds no title.
    EXPECT_FALSE(timeline.title(Ref::connection("e1")));
    EXPECT_EQ(timeline.title(Ref::event("e1"))->english, "e1");
}

TEST(ArtHistoryTimeline, RegionNamesAndMovementAccents) {
    EXPECT_EQ(displayName(Region::southeastAsia, AppLanguage::japanese), "東南アジア");
    EXPECT_EQ(displayName(Region::northAmerica, AppLanguage::english), "North America");
    EXPECT_EQ(accentForMovement(Movement::renaissance), ArtHistoryTimelineAccent::ochre);
    EXPECT_EQ(accentForMovement(Movement::postImpressionism), ArtHistoryTimelineAccent::gold);
    EXPECT_EQ(accentForMovement(Movement::koreanPainting), ArtHistoryTimelineAccent::teal);
    EXPECT_EQ(rawValue(ArtHistoryTimelineAccent::violet), "violet");
    // The generated tests below cast the numbers 0 to 2 to Kind, which fits the three kinds listed
    // here. A new kind would stay out of those tests until their range is widened.
    EXPECT_EQ(allCases<Kind>(), (std::vector<Kind>{Kind::artwork, Kind::life, Kind::place}));
}

// The presentation rule written out directly: every event against every connection.
std::vector<std::string> directPresentationEvents(const std::vector<ArtHistoryEvent>& events,
                                                  const std::vector<ArtHistoryConnection>& connections) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        // One connection must meet all three conditions itself; a year from one and a title from
        // another do not add up. Events leave the loop in input order, and the timeline's own list
        // is expected to keep that order too.
        bool repeated = false;
        for (const auto& c : connections) {
            if (c.year == e.year &&
                std::find(c.artistIDs.begin(), c.artistIDs.end(), e.artistID) != c.artistIDs.end() &&
                e.title.hasSameDisplayTitle(c.title)) {
                repeated = true;
            }
        }
        if (!repeated) out.push_back(e.id);
    }
    return out;
}

TEST(ArtHistoryTimeline, PresentationEventsMatchTheDirectRuleOnGeneratedData) {
    // The fixed seed makes a failure repeatable with the same build. The order in which call
    // arguments are evaluated is left open by the language, so another compiler may produce other
    // records; the test therefore fixes no ids and compares with the direct rule on whatever was
    // generated.
    std::mt19937_64 random(7);
    // "Salon" pairs with "the salon" and "Journey" with "THE JOURNEY ", so matches need the title
    // rules and not just equal strings. "Exhibition" and "Studio" match only themselves.
    const std::vector<std::string> titles = {"Salon", "the salon", "Exhibition", "Journey", "THE JOURNEY ", "Studio"};
    std::vector<ArtHistoryArtistProfile> profiles;
    for (int i = 0; i < 30; ++i) profiles.push_back(profile("artist" + std::to_string(i)));
    std::vector<ArtHistoryEvent> events;
    std::vector<ArtHistoryConnection> connections;
    for (int i = 0; i < 400; ++i) {
        events.push_back(event("e" + std::to_string(i), "artist" + std::to_string(random() % 30),
                               1850 + static_cast<std::int64_t>(random() % 20), Kind::life,
                               titles[random() % titles.size()]));
    }
    for (int i = 0; i < 150; ++i) {
        connections.push_back(
            connection("c" + std::to_string(i), 1850 + static_cast<std::int64_t>(random() % 20),
                       {"artist" + std::to_string(random() % 30), "artist" + std::to_string(random() % 30)},
                       titles[random() % titles.size()]));
    }
    const ArtHistoryTimeline timeline({1800, 1900}, profiles, events, connections);
    const auto expected = directPresentationEvents(events, connections);
    EXPECT_EQ(ids(timeline.presentationEvents()), expected);
    EXPECT_LT(expected.size(), events.size());  // the data exercises the rule
}

// MARK: Filter, overview and choices

ArtHistoryTimeline filterFixture() {
    // a, b impressionists in Europe; c realist in Europe and West Asia; d Japanese painter; e without regions.
    return ArtHistoryTimeline(
        {1800, 1950},
        {profile("a"), profile("b"), profile("c", Movement::realism, {Region::europe, Region::westAsia}),
         profile("d", Movement::japanesePainting, {Region::eastAsia}), profile("e", Movement::realism, {})},
        {event("a-life", "a", 1850, Kind::life), event("a-work", "a", 1860, Kind::artwork),
         event("b-place", "b", 1870, Kind::place), event("c-work", "c", 1855, Kind::artwork),
         event("d-life", "d", 1840, Kind::life)},
        {connection("ab", 1865, {"a", "b"}), connection("ac", 1866, {"a", "c"}), connection("cd", 1867, {"c", "d"})});
}

// Each filter lists movement, artists, event kinds and regions in that order; a missing movement
// or an empty set places no limit. The expected lists follow the order of the fixture's records.
TEST(ArtHistoryTimelineFilter, FilteringByArtistsMovementsRegionsAndKinds) {
    struct Case {
        const char* name;
        ArtHistoryTimelineFilter filter;
        std::vector<std::string> profiles, events, connections;
    };
    // Choosing artist "a" brings in the profiles of its partners "b" and "c", but not their
    // events. Under the impressionism filter the connection "ac" goes because "c" is a realist.
    // For the two Asian regions one shared region is enough, so "c" stays, while "e", which has
    // none, drops out. Event kinds narrow the events and leave profiles and connections alone.
    const std::vector<Case> cases = {
        {"artist a shows its partners",
         {std::nullopt, {"a"}, {}, {}},
         {"a", "b", "c"},
         {"a-life", "a-work"},
         {"ab", "ac"}},
        {"artist with another movement", {Movement::realism, {"a"}, {}, {}}, {}, {}, {}},
        {"movement drops mixed connections",
         {Movement::impressionism, {}, {}, {}},
         {"a", "b"},
         {"a-life", "a-work", "b-place"},
         {"ab"}},
        {"regions share one",
         {std::nullopt, {}, {}, {Region::eastAsia, Region::westAsia}},
         {"c", "d"},
         {"c-work", "d-life"},
         {"cd"}},
        {"life events only",
         {std::nullopt, {}, {Kind::life}, {}},
         {"a", "b", "c", "d", "e"},
         {"a-life", "d-life"},
         {"ab", "ac", "cd"}},
        {"chosen artist outside the scope", {std::nullopt, {"d"}, {}, {Region::europe}}, {}, {}, {}},
    };
    const ArtHistoryTimeline timeline = filterFixture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto filtered = timeline.filtered(c.filter);
        EXPECT_EQ(profileIDs(filtered), c.profiles);
        EXPECT_EQ(ids(filtered.events()), c.events);
        EXPECT_EQ(ids(filtered.connections()), c.connections);
        // The year range is carried over unchanged, even when few or no records remain.
        EXPECT_EQ(filtered.years(), timeline.years());
    }
}

// The filter steps written out directly with sets of identifiers.
std::vector<std::vector<std::string>> directFilter(const ArtHistoryTimeline& t, const ArtHistoryTimelineFilter& f) {
    // The scope holds ids, not profiles. An artist with several profiles is in scope as soon as
    // one of them passes both the movement and the region test.
    std::set<std::string> scope;
    for (const auto& p : t.profiles()) {
        // An empty region set lets every profile through. Once regions are asked for, a profile
        // without regions can't pass, because the loop has nothing to match.
        bool regions = f.regions.empty();
        for (auto r : p->regions) regions = regions || f.regions.count(r);
        if ((!f.movement || *f.movement == p->movement) && regions) scope.insert(p->artistID);
    }
    std::vector<const ArtHistoryConnection*> kept;
    for (const auto& c : t.connections()) {
        // A connection needs all its artists in scope. If artists were chosen, at least one of
        // them must also take part in it, so a connection between two unchosen artists is dropped.
        bool all = true, any = false;
        for (const auto& id : c->artistIDs) {
            all = all && scope.count(id);
            any = any || f.artistIDs.count(id);
        }
        if (all && (f.artistIDs.empty() || any)) kept.push_back(c.get());
    }
    // Without chosen artists the whole scope is visible. Otherwise the chosen artists in scope are
    // visible, together with everyone named by a kept connection, which is how partners come in.
    std::set<std::string> visible;
    if (f.artistIDs.empty()) {
        visible = scope;
    } else {
        for (const auto& id : f.artistIDs)
            if (scope.count(id)) visible.insert(id);
        for (const auto* c : kept) visible.insert(c->artistIDs.begin(), c->artistIDs.end());
    }
    std::vector<std::vector<std::string>> out(3);
    std::set<std::string> shown;
    // Visibility is tested by id, so every profile of a visible artist is listed, including a
    // repeated one whose own movement or region would not pass the filter.
    for (const auto& p : t.profiles()) {
        if (visible.count(p->artistID)) {
            out[0].push_back(p->artistID);
            shown.insert(p->artistID);
        }
    }
    for (const auto& e : t.events()) {
        // Partners have their profiles shown but contribute no events: when artists were chosen,
        // an event must belong to one of them.
        if (shown.count(e->artistID) && (f.artistIDs.empty() || f.artistIDs.count(e->artistID)) &&
            (f.eventKinds.empty() || f.eventKinds.count(e->kind))) {
            out[1].push_back(e->id);
        }
    }
    for (const auto* c : kept) {
        bool all = true;
        for (const auto& id : c->artistIDs) all = all && shown.count(id);
        if (all) out[2].push_back(c->id);
    }
    return out;
}

TEST(ArtHistoryTimelineFilter, MatchesTheDirectStepsOnGeneratedData) {
    std::mt19937_64 random(3);
    const auto movements = allCases<Movement>();
    const auto regions = allCases<Region>();
    auto artist = [&] { return "artist" + std::to_string(random() % 45); };  // some have no profile
    std::vector<ArtHistoryArtistProfile> profiles;
    // With 45 draws from 45 possible ids, some artists get several profiles and others none. Only
    // the first three movements and regions are used, so that filters match often enough to leave
    // records behind.
    for (int i = 0; i < 45; ++i) {
        std::set<Region> rs;
        for (int k = static_cast<int>(random() % 3); k > 0; --k) rs.insert(regions[random() % 3]);
        profiles.push_back(profile(artist(), movements[random() % 3], rs));  // repeats happen
    }
    std::vector<ArtHistoryEvent> events;
    for (int i = 0; i < 300; ++i) {
        events.push_back(event("e" + std::to_string(i), artist(), 1850, static_cast<Kind>(random() % 3)));
    }
    std::vector<ArtHistoryConnection> connections;
    for (int i = 0; i < 80; ++i) {
        std::vector<std::string> ids;
        for (int k = 2 + static_cast<int>(random() % 2); k > 0; --k) ids.push_back(artist());
        connections.push_back(connection("c" + std::to_string(i), 1860, ids));
    }
    const ArtHistoryTimeline timeline({1800, 1900}, profiles, events, connections);
    // Each round draws an optional movement, up to two artists, at most one event kind and at most
    // one region. Empty parts are common, so the unlimited case of each part is covered along with
    // the combinations.
    for (int round = 0; round < 200; ++round) {
        ArtHistoryTimelineFilter filter;
        if (random() % 2) filter.movement = movements[random() % 3];
        for (int k = static_cast<int>(random() % 3); k > 0; --k) filter.artistIDs.insert(artist());
        for (int k = static_cast<int>(random() % 2); k > 0; --k)
            filter.eventKinds.insert(static_cast<Kind>(random() % 3));
        for (int k = static_cast<int>(random() % 2); k > 0; --k) filter.regions.insert(regions[random() % 3]);
        const auto filtered = timeline.filtered(filter);
        const auto expected = directFilter(timeline, filter);
        SCOPED_TRACE(round);
        EXPECT_EQ(profileIDs(filtered), expected[0]);
        EXPECT_EQ(ids(filtered.events()), expected[1]);
        EXPECT_EQ(ids(filtered.connections()), expected[2]);
    }
}

// Every lookup of `reduced` against a timeline built from scratch over the
// same records.
void expectSameLookups(const ArtHistoryTimeline& reduced, const std::vector<std::string>& artists,
                       const std::vector<std::string>& momentIDs) {
    // The new timeline is made from the reduced one's own record pointers, not from copies. That
    // lets the checks below compare addresses, which tells apart two records that have the same
    // id.
    const auto built =
        ArtHistoryTimeline::sharing(reduced.years(), reduced.profiles(), reduced.events(), reduced.connections());
    EXPECT_EQ(reduced.presentationEvents(), built.presentationEvents());
    // The loops below ask only for the ids they are given. Comparing the sizes first catches
    // surplus keys, such as an artist left behind with an empty list.
    EXPECT_EQ(reduced.profilesByArtistID().size(), built.profilesByArtistID().size());
    EXPECT_EQ(reduced.eventsByArtistID().size(), built.eventsByArtistID().size());
    EXPECT_EQ(reduced.presentationEventsByArtistID().size(), built.presentationEventsByArtistID().size());
    EXPECT_EQ(reduced.connectionsByArtistID().size(), built.connectionsByArtistID().size());
    EXPECT_EQ(reduced.eventsByID().size(), built.eventsByID().size());
    EXPECT_EQ(reduced.connectionsByID().size(), built.connectionsByID().size());
    for (const auto& artist : artists) {
        SCOPED_TRACE(artist);
        EXPECT_EQ(reduced.profile(artist), built.profile(artist));
        EXPECT_EQ(reduced.eventsOf(artist), built.eventsOf(artist));
        EXPECT_EQ(reduced.presentationEventsOf(artist), built.presentationEventsOf(artist));
        EXPECT_EQ(reduced.connectionsOf(artist), built.connectionsOf(artist));
    }
    // Every id is tried both as an event and as a connection, so lookups that should find nothing
    // are compared as well.
    for (const auto& id : momentIDs) {
        EXPECT_EQ(reduced.event(id), built.event(id));
        EXPECT_EQ(reduced.connection(id), built.connection(id));
    }
}

TEST(ArtHistoryTimelineFilter, ReducedTimelinesMatchTimelinesBuiltFromTheirRecords) {
    // Repeated profiles and identifiers, artists without a profile, a
    // connection naming an artist twice, and titles that repeat events.
    std::mt19937_64 random(11);
    const auto movements = allCases<Movement>();
    const auto regions = allCases<Region>();
    const std::vector<std::string> titles = {"Salon", "the salon", "Journey", "THE JOURNEY ", "Studio"};
    std::vector<std::string> artists;
    // Profiles are drawn from the first 36 names only, so artist36 to artist39 and "nobody" can
    // own events and connections without having a profile.
    for (int i = 0; i < 40; ++i) artists.push_back("artist" + std::to_string(i));
    artists.push_back("nobody");
    auto anyArtist = [&] { return artists[random() % artists.size()]; };
    std::vector<ArtHistoryArtistProfile> profiles;
    for (int i = 0; i < 45; ++i) {
        std::set<Region> rs;
        for (int k = static_cast<int>(random() % 3); k > 0; --k) rs.insert(regions[random() % 3]);
        profiles.push_back(profile(artists[random() % 36], movements[random() % 3], rs));
    }
    // These two ids belong to no record and stand for failed lookups.
    std::vector<std::string> momentIDs = {"e-none", "c-none"};
    std::vector<ArtHistoryEvent> events;
    for (int i = 0; i < 400; ++i) {
        // There are 400 events but only 380 possible ids, so some ids must repeat. The 120
        // connections below share 110 ids in the same way. This checks that a reduced timeline
        // picks the same record for a repeated id as a freshly built one.
        const std::string id = "e" + std::to_string(random() % 380);
        events.push_back(event(id, anyArtist(), 1850 + static_cast<std::int64_t>(random() % 6),
                               static_cast<Kind>(random() % 3), titles[random() % titles.size()]));
        momentIDs.push_back(id);
    }
    std::vector<ArtHistoryConnection> connections;
    for (int i = 0; i < 120; ++i) {
        std::vector<std::string> ids;
        for (int k = 2 + static_cast<int>(random() % 2); k > 0; --k) ids.push_back(anyArtist());
        const std::string id = "c" + std::to_string(random() % 110);
        connections.push_back(
            connection(id, 1850 + static_cast<std::int64_t>(random() % 6), ids, titles[random() % titles.size()]));
        momentIDs.push_back(id);
    }
    const ArtHistoryTimeline timeline({1800, 1900}, profiles, events, connections);
    // Without at least one hidden event, the comparisons of presentation lists would say little,
    // so the test stops here instead of going on.
    ASSERT_LT(timeline.presentationEvents().size(), timeline.events().size());  // the data has repeats
    {
        SCOPED_TRACE("whole timeline");
        expectSameLookups(timeline, artists, momentIDs);
    }
    auto randomFilter = [&] {
        ArtHistoryTimelineFilter filter;
        if (random() % 3 == 0) filter.movement = movements[random() % 3];
        for (int k = static_cast<int>(random() % 3); k > 0; --k) filter.artistIDs.insert(anyArtist());
        for (int k = static_cast<int>(random() % 2); k > 0; --k)
            filter.eventKinds.insert(static_cast<Kind>(random() % 3));
        for (int k = static_cast<int>(random() % 2); k > 0; --k) filter.regions.insert(regions[random() % 3]);
        return filter;
    };
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        const auto filter = randomFilter();
        const auto reduced = timeline.filtered(filter);
        expectSameLookups(reduced, artists, momentIDs);
        // Reduced again, and to artists a test of the profile keeps.
        const unsigned salt = static_cast<unsigned>(random());
        // The answer depends on the artist id and the round's salt alone, so repeated profiles of
        // one artist are kept or dropped together. About two thirds pass. Hash values vary between
        // standard libraries, which is why the expected lists below are worked out at run time.
        auto keep = [&](const ArtHistoryArtistProfile& p) { return (std::hash<std::string>{}(p.artistID) ^ salt) % 3; };
        const auto kept = reduced.filtered(randomFilter(), keep);
        expectSameLookups(kept, artists, momentIDs);
        // An empty filter on a timeline that was already reduced twice must still leave lookups
        // that agree with its records.
        expectSameLookups(kept.filtered(ArtHistoryTimelineFilter::empty()), artists, momentIDs);

        // The records of a reduction by a profile test: the test's profiles,
        // the events of their artists, the connections among them.
        const auto records = timeline.filteredRecords(filter);
        // The profile test is applied to the result of the filter and does not change the filter's
        // scope. If a chosen artist fails it and a partner passes, the partner's profile stays
        // while the connection between them goes.
        std::set<std::string> keptArtists;
        std::vector<std::string> expectedProfiles, expectedEvents, expectedConnections;
        for (const auto& p : records.profiles) {
            if (!keep(*p)) continue;
            keptArtists.insert(p->artistID);
            expectedProfiles.push_back(p->artistID);
        }
        for (const auto& e : records.events)
            if (keptArtists.count(e->artistID)) expectedEvents.push_back(e->id);
        // One rejected artist is enough to remove a connection, even if all the others named in it
        // are kept.
        for (const auto& c : records.connections) {
            if (std::all_of(c->artistIDs.begin(), c->artistIDs.end(),
                            [&](const std::string& id) { return keptArtists.count(id) > 0; }))
                expectedConnections.push_back(c->id);
        }
        const auto direct = timeline.filtered(filter, keep);
        EXPECT_EQ(profileIDs(direct), expectedProfiles);
        EXPECT_EQ(ids(direct.events()), expectedEvents);
        EXPECT_EQ(ids(direct.connections()), expectedConnections);

        // The same reduction with the kept artists as flags by number; flags
        // too short keep nothing past their end.
        const auto& numbers = timeline.profileArtistNumbers();
        // The flags are indexed by artist number, not by position in the profile list. The number
        // of profiles is used as the size because there can't be more distinct artists than
        // profiles.
        std::vector<char> flags(timeline.profiles().size(), 0);
        // Repeated profiles may write the same flag again. This does no harm, since keep gives the
        // same answer for each profile of an artist.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            flags[static_cast<std::size_t>(numbers[i])] = keep(*timeline.profiles()[i]) ? 1 : 0;
        const auto flagged = timeline.filtered(filter, flags);
        EXPECT_EQ(profileIDs(flagged), expectedProfiles);
        EXPECT_EQ(ids(flagged.events()), expectedEvents);
        EXPECT_EQ(ids(flagged.connections()), expectedConnections);
        expectSameLookups(flagged, artists, momentIDs);
        // An empty vector of flags means that no artist is kept; it is not read as the lack of a
        // test.
        EXPECT_TRUE(timeline.filtered(filter, std::vector<char>{}).profiles().empty());
    }
}

TEST(ArtHistoryTimelineFilter, ReducedTimelineListsAreMadeOnceWhenThreadsAskTogether) {
    std::vector<ArtHistoryArtistProfile> profiles;
    std::vector<ArtHistoryEvent> events;
    std::vector<ArtHistoryConnection> connections;
    std::vector<std::string> artists;
    for (int i = 0; i < 60; ++i) {
        artists.push_back("artist" + std::to_string(i));
        profiles.push_back(profile(artists.back(), i % 2 ? Movement::impressionism : Movement::realism));
        for (int k = 0; k < 4; ++k)
            events.push_back(event("e" + std::to_string(i) + "-" + std::to_string(k), artists.back(), 1850 + k));
        // The connections form a chain from each artist to the one before, so the inner artists
        // have two and the ends have one. There is no "c0".
        if (i > 0) connections.push_back(connection("c" + std::to_string(i), 1860, {artists[i - 1], artists[i]}));
    }
    const ArtHistoryTimeline timeline({1800, 1900}, profiles, events, connections);
    const ArtHistoryTimelineFilter filter{std::nullopt, {}, {Kind::life}, {}};
    for (int round = 0; round < 20; ++round) {
        // A fresh reduction each round: its lists are made on first use,
        // here by four threads at once.
        const auto reduced = timeline.filtered(filter);
        // The outer vector gets its full size before any thread starts, and each thread appends
        // only to its own entry, so collecting the results needs no lock.
        std::vector<std::vector<const void*>> seen(4);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < seen.size(); ++t) {
            // The index is captured by value because the loop goes on changing it. Everything else
            // is captured by reference and outlives the threads, which are joined within the
            // round.
            threads.emplace_back([&, t] {
                for (const auto& artist : artists) {
                    for (const auto* e : reduced.eventsOf(artist)) seen[t].push_back(e);
                    for (const auto* c : reduced.connectionsOf(artist)) seen[t].push_back(c);
                    // "artist" has six letters, so the rest of the name is the number: artist17
                    // asks for event "e17-1" and connection "c17". For artist0 the connection does
                    // not exist, and the result of that failed lookup is recorded like any other.
                    seen[t].push_back(reduced.event("e" + artist.substr(6) + "-1"));
                    seen[t].push_back(reduced.connection("c" + artist.substr(6)));
                }
            });
        }
        // The results may be read only after every thread has ended, and the reduced timeline must
        // not go out of scope while a thread still uses it.
        for (auto& thread : threads) thread.join();
        SCOPED_TRACE(round);
        EXPECT_FALSE(seen[0].empty());
        // Addresses are compared in the order they were collected, so each thread must have seen
        // the same records in the same sequence.
        for (std::size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]);
    }
}

// The event repeats the connection's year, artist and title, so at first it is hidden. The filter
// removes "b", a realist, and with it the connection, so nothing is left to repeat. Presentation
// events therefore have to be worked out from the remaining connections; narrowing the earlier
// list would lose "meet".
TEST(ArtHistoryTimelineFilter, HiddenConnectionBringsBackItsEvent) {
    const ArtHistoryTimeline timeline({1800, 1900}, {profile("a"), profile("b", Movement::realism)},
                                      {event("meet", "a", 1860, Kind::life, "Meeting")},
                                      {connection("c", 1860, {"a", "b"}, "meeting")});
    EXPECT_TRUE(timeline.presentationEvents().empty());
    const auto filtered = timeline.filtered({Movement::impressionism, {}, {}, {}});
    EXPECT_EQ(ids(filtered.presentationEvents()), std::vector<std::string>{"meet"});
}

TEST(ArtHistoryTimelineFilter, OverviewArtists) {
    const ArtHistoryTimeline joined({1800, 1900}, {profile("A"), profile("B"), profile("C")}, {},
                                    {connection("ab", 1850, {"A", "B"})});
    const ArtHistoryTimeline apart({1800, 1900}, {profile("A"), profile("B"), profile("C")}, {}, {});
    // With these counts, 11 is enough for "A" to appear by itself and 10 is not enough for "B",
    // which comes in only when it is connected to "A". The last check shows that a connection
    // without any counts brings in nobody.
    const std::unordered_map<std::string, std::int64_t> counts = {{"A", 11}, {"B", 10}, {"C", 200}};
    EXPECT_EQ(joined.overviewArtistIDs(counts), (std::unordered_set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(apart.overviewArtistIDs(counts), (std::unordered_set<std::string>{"A", "C"}));
    EXPECT_TRUE(joined.overviewArtistIDs({}).empty());
}

TEST(ArtHistoryTimelineFilter, ArtistChoices) {
    const ArtHistoryTimeline timeline = filterFixture();
    const std::unordered_map<std::string, std::string> names = {
        {"a", "Claude Monet"}, {"b", "Pierre-Auguste Renoir"}, {"c", "Gustave Courbet"}, {"d", "Hokusai"}};
    // This local function hides the fixture helper of the same name, because the choices come back
    // as profile values and not as pointers.
    auto ids = [](const std::vector<ArtHistoryArtistProfile>& profiles) {
        std::vector<std::string> out;
        for (const auto& p : profiles) out.push_back(p.artistID);
        return out;
    };
    const auto& none = ArtHistoryTimelineFilter::empty();
    // The listed ids come first in their given order: the unknown "zzz" is skipped and the
    // repeated "c" appears twice. The other profiles follow in timeline order, without those
    // already placed.
    EXPECT_EQ(ids(timeline.artistChoices(none, "", {"c", "zzz", "a", "c"}, names)),
              (std::vector<std::string>{"c", "a", "c", "b", "d", "e"}));
    // A search of white space alone is trimmed to nothing and limits nothing. The result follows
    // the profiles, not the alphabet of the names.
    EXPECT_EQ(ids(timeline.artistChoices(none, "   ", {}, names)), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // The search text is trimmed and then found anywhere in the name without regard to case, so "
    // MON\n" meets "Claude Monet".
    EXPECT_EQ(ids(timeline.artistChoices(none, " MON\n", {}, names)), std::vector<std::string>{"a"});
    EXPECT_EQ(ids(timeline.artistChoices(none, "e", {"d"}, {})), (std::vector<std::string>{"e"}));  // the id stands in
    // Only the movement and regions of the filter count here. "c" is offered although the filter
    // names artist "a" and life events, and "c" has only an artwork; "e" is a realist too but has
    // no region.
    EXPECT_EQ(ids(timeline.artistChoices({Movement::realism, {"a"}, {Kind::life}, {Region::westAsia}}, "", {}, names)),
              std::vector<std::string>{"c"});
}

}  // namespace
