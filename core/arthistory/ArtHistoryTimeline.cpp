/*
 * Builds timelines of artists, events and connections and answers questions about them. sharing()
 * makes a full timeline: it numbers each artist by the index of its first profile, groups records
 * under those numbers and finds the events that merely repeat a connection. Filtering first yields
 * a Selection of indexes; selected() turns it into a reduced timeline that shares the records and
 * points to the full one as its origin. A reduced timeline makes its lookups and per-artist lists
 * when first asked, under call_once. Stores are otherwise unchanged once built, so copies of a
 * timeline can share one.
 */
#include "arthistory/ArtHistoryTimeline.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "support/Text.hpp"

namespace ovra {

namespace {

bool isAscii(std::string_view text) {
    // The cast matters where char is signed: a byte such as 0xE3 would be negative there and pass
    // the test.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Trimmed, lower-cased, without a leading "the ". ASCII text (most English
// titles) takes a shortcut with the same result: its only white space is
// tab to carriage return and space, and its full lower case is ASCII's.
std::string displayTitleKey(std::string_view text) {
    std::string key;
    if (isAscii(text)) {
        auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        std::size_t begin = 0, end = text.size();
        while (begin < end && space(text[begin])) ++begin;
        while (end > begin && space(text[end - 1])) --end;
        key.assign(text.substr(begin, end - begin));
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
    } else {
        key = text::lowercased(text::trimWhitespace(text));
    }
    // Runs after trimming and lower-casing, so " The Kiss" becomes "kiss". The space in the
    // pattern keeps "theatre" whole, and only one leading article is removed.
    if (key.rfind("the ", 0) == 0) key.erase(0, 4);
    return key;
}

// The display-title keys of a text, each computed when first needed.
class TitleKey {
public:
    // Only the address of the text is kept, so the text must outlive this object.
    explicit TitleKey(const ArtHistoryTimelineText& text) : text_(&text) {}
    // One matching language is enough. The Japanese keys are worked out only when the English ones
    // differ, and each key is kept for the next comparison.
    bool sameAs(TitleKey& other) {
        if (english() == other.english()) return true;
        return japanese() == other.japanese();
    }

private:
    const std::string& english() {
        if (!english_) english_ = displayTitleKey(text_->english);
        return *english_;
    }
    const std::string& japanese() {
        if (!japanese_) japanese_ = displayTitleKey(text_->japanese);
        return *japanese_;
    }
    const ArtHistoryTimelineText* text_;
    std::optional<std::string> english_, japanese_;
};

// With a repeated identifier the first item wins, because try_emplace leaves an existing entry
// alone. The map holds plain pointers, so the records must be kept alive by whoever owns `items`.
template <class T, class Key>
void keyByFirstIdentifier(ArtHistoryTimeline::IdentifierMap<T>& out, const std::vector<std::shared_ptr<const T>>& items,
                          Key key) {
    out.reserve(items.size());
    for (const auto& item : items) out.try_emplace(key(*item), item.get());
}

template <class T>
void sortChronologically(ArtHistoryTimeline::RecordList<T>& items) {
    // Stable, so records with equal year and identifier stay in the order they came in. selected()
    // relies on the same property for the index lists.
    std::stable_sort(items.begin(), items.end(), [](const T* a, const T* b) {
        if (a->year != b->year) return a->year < b->year;
        return a->id < b->id;
    });
}

// Groups items by artist number: `starts` gets one entry per number and a
// last one, `items` the item indexes of each number in item order.
// `artistsOf(item, add)` calls add(number) for each artist of the item;
// negative numbers are skipped.
template <class ArtistsOf>
void groupByArtist(std::vector<std::uint32_t>& starts, std::vector<std::uint32_t>& items, std::size_t artistCount,
                   std::size_t itemCount, ArtistsOf artistsOf) {
    // A counting sort in two passes. Each count goes one slot to the right of its artist, so that
    // the running sum turns counts into start positions. For three artists and items by artists 0,
    // 2, 0 the counts are 0, 2, 0, 1 and the starts 0, 2, 2, 3; artist 1 has an empty range.
    starts.assign(artistCount + 1, 0);
    for (std::size_t i = 0; i < itemCount; ++i) {
        artistsOf(i, [&](std::int32_t a) {
            if (a >= 0) ++starts[static_cast<std::size_t>(a) + 1];
        });
    }
    for (std::size_t a = 0; a < artistCount; ++a) starts[a + 1] += starts[a];
    items.assign(starts.back(), 0);
    // The next free place in each group; `starts` itself must stay as it is. In the example above
    // items becomes 0, 2, 1. Both passes call artistsOf, which has to add the same numbers each
    // time, all below artistCount, or the places would not match the counts.
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < itemCount; ++i) {
        artistsOf(i, [&](std::int32_t a) {
            if (a >= 0) items[next[static_cast<std::size_t>(a)]++] = static_cast<std::uint32_t>(i);
        });
    }
}

// Each group ascending by year, then identifier, as sortChronologically.
template <class T>
void sortGroupsChronologically(const std::vector<std::uint32_t>& starts, std::vector<std::uint32_t>& items,
                               const std::vector<std::shared_ptr<const T>>& records) {
    for (std::size_t a = 0; a + 1 < starts.size(); ++a) {
        // Groups of none or one are already in order.
        if (starts[a + 1] - starts[a] < 2) continue;
        std::stable_sort(items.begin() + starts[a], items.begin() + starts[a + 1],
                         [&](std::uint32_t x, std::uint32_t y) {
                             // Here a and b are records; this a hides the group number of the
                             // outer loop.
                             const T& a = *records[x];
                             const T& b = *records[y];
                             if (a.year != b.year) return a.year < b.year;
                             return a.id < b.id;
                         });
    }
}

template <class T>
std::vector<std::shared_ptr<const T>> shared(std::vector<T> values) {
    std::vector<std::shared_ptr<const T>> out;
    out.reserve(values.size());
    for (auto& value : values) out.push_back(std::make_shared<const T>(std::move(value)));
    return out;
}

// Compares position by position, so the same records in another order are not equal, and lists of
// different length are unequal. Timelines derived from one another share their records, which
// makes the pointer test settle most of such a comparison without looking at fields.
template <class T>
bool sameRecords(const std::vector<std::shared_ptr<const T>>& a, const std::vector<std::shared_ptr<const T>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x == y || *x == *y; });
}

bool sharesRegion(const std::set<ArtHistoryTimelineRegion>& a, const std::set<ArtHistoryTimelineRegion>& b) {
    return std::any_of(a.begin(), a.end(), [&](ArtHistoryTimelineRegion r) { return b.count(r) > 0; });
}

// An unset movement or an empty region set restricts nothing; otherwise one common region is
// enough. ScopeTest has to give the same answers, so a change to one belongs in the other too.
bool inScope(const ArtHistoryArtistProfile& profile, const ArtHistoryTimelineFilter& filter) {
    return (!filter.movement || *filter.movement == profile.movement) &&
           (filter.regions.empty() || sharesRegion(filter.regions, profile.regions));
}

// inScope for many profiles under one filter: the filter's regions as bits
// (when every region fits in one), tested against each profile's few regions.
class ScopeTest {
public:
    // Keeps a reference to the filter, which must outlive the test.
    explicit ScopeTest(const ArtHistoryTimelineFilter& filter) : filter_(filter) {
        for (ArtHistoryTimelineRegion region : filter.regions) {
            const auto bit = static_cast<unsigned>(region);
            // Shifting a 32-bit value by 32 or more is undefined. Such a region switches the whole
            // test to the set comparison, and the bits gathered so far go unused.
            if (bit >= 32) {
                bitsHoldRegions_ = false;
                break;
            }
            regionBits_ |= 1u << bit;
        }
    }
    bool operator()(const ArtHistoryArtistProfile& profile) const {
        if (filter_.movement && *filter_.movement != profile.movement) return false;
        if (filter_.regions.empty()) return true;
        if (!bitsHoldRegions_) return sharesRegion(filter_.regions, profile.regions);
        return std::any_of(profile.regions.begin(), profile.regions.end(), [&](ArtHistoryTimelineRegion region) {
            const auto bit = static_cast<unsigned>(region);
            // When the bits are in use, every region of the filter is below 32, so a profile
            // region from 32 up cannot be among them. The bound also keeps the shift defined.
            return bit < 32 && (regionBits_ >> bit & 1u) != 0;
        });
    }

private:
    const ArtHistoryTimelineFilter& filter_;
    std::uint32_t regionBits_ = 0;
    bool bitsHoldRegions_ = true;
};

}  // namespace

// Works out fresh keys on every call. sharing() compares many titles and therefore holds on to its
// TitleKey objects instead.
bool ArtHistoryTimelineText::hasSameDisplayTitle(const ArtHistoryTimelineText& other) const {
    TitleKey mine(*this), theirs(other);
    return mine.sameAs(theirs);
}

// Several movements share an accent, for instance renaissance and artDeco, so an accent does not
// identify its movement. The switch has no default, which lets a compiler warn about a movement
// without a case; at run time such a value gets azure.
ArtHistoryTimelineAccent accentForMovement(Movement movement) {
    using A = ArtHistoryTimelineAccent;
    switch (movement) {
    case Movement::renaissance: return A::ochre;
    case Movement::baroque: return A::indigo;
    case Movement::rococo: return A::rose;
    case Movement::neoclassicism: return A::sage;
    case Movement::romanticism: return A::violet;
    case Movement::realism: return A::teal;
    case Movement::preRaphaelite: return A::plum;
    case Movement::academic: return A::coral;
    case Movement::impressionism: return A::azure;
    case Movement::postImpressionism: return A::gold;
    case Movement::symbolism: return A::violet;
    case Movement::artNouveau: return A::teal;
    case Movement::expressionism: return A::coral;
    case Movement::cubism: return A::indigo;
    case Movement::artDeco: return A::ochre;
    case Movement::chinesePainting: return A::rose;
    case Movement::japanesePainting: return A::sage;
    case Movement::koreanPainting: return A::teal;
    case Movement::indianPainting: return A::gold;
    }
    return A::azure;
}

std::string displayName(ArtHistoryTimelineRegion region, AppLanguage language) {
    // Any language other than English gets the Japanese name.
    const bool english = language == AppLanguage::english;
    using R = ArtHistoryTimelineRegion;
    switch (region) {
    case R::europe: return english ? "Europe" : "ヨーロッパ";
    case R::eastAsia: return english ? "East Asia" : "東アジア";
    case R::southAsia: return english ? "South Asia" : "南アジア";
    case R::southeastAsia: return english ? "Southeast Asia" : "東南アジア";
    case R::westAsia: return english ? "West Asia" : "西アジア";
    case R::northAmerica: return english ? "North America" : "北アメリカ";
    case R::oceania: return english ? "Oceania" : "オセアニア";
    }
    // Reached only by a value without a case above, which gets an empty name.
    return {};
}

const ArtHistoryTimelineFilter& ArtHistoryTimelineFilter::empty() {
    // One unrestricted filter for the whole process, so callers can hold the reference without
    // owning a filter.
    static const ArtHistoryTimelineFilter value;
    return value;
}

// MARK: Construction

ArtHistoryTimeline::ArtHistoryTimeline() : store_(std::make_shared<const Store>()) {}

// Copies the document's records into the timeline's own types, so the document need not outlive
// the timeline.
ArtHistoryTimeline::ArtHistoryTimeline(const ArtHistoryTimelineDocument& document) {
    std::vector<ArtHistoryArtistProfile> profiles;
    profiles.reserve(document.profiles.size());
    for (const auto& p : document.profiles) {
        // The values are matched to fields by position, so their order has to follow the
        // declaration of ArtHistoryArtistProfile. Turning the regions into a set drops duplicates
        // and makes profiles comparable whatever order the document lists them in.
        profiles.push_back({p.artistID, p.featuredArtworkID, p.portrait, p.movement, p.accent, p.summary, p.shortName,
                            std::set<ArtHistoryTimelineRegion>(p.regions.begin(), p.regions.end())});
    }
    std::vector<ArtHistoryConnection> connections;
    connections.reserve(document.connections.size());
    for (const auto& c : document.connections) {
        // Matched by position as well: the order must follow the fields of ArtHistoryConnection.
        connections.push_back(
            {c.id, c.year, c.kind, c.artistIDs, c.featuredArtworkID, c.title, c.summary, c.sourceURL});
    }
    *this = ArtHistoryTimeline({document.startYear, document.endYear}, std::move(profiles), document.events,
                               std::move(connections));
}

// Puts each record behind its own shared pointer. From here on, filtering passes pointers along,
// and the record lives as long as some timeline or Records value holds it.
ArtHistoryTimeline::ArtHistoryTimeline(YearRange years, std::vector<ArtHistoryArtistProfile> profiles,
                                       std::vector<ArtHistoryEvent> events,
                                       std::vector<ArtHistoryConnection> connections)
    : ArtHistoryTimeline(
          sharing(years, shared(std::move(profiles)), shared(std::move(events)), shared(std::move(connections)))) {}

// Builds a full timeline, with every table and lookup filled before it is returned. It leaves
// `origin` null, which is how the other methods recognise a full timeline. The order of the steps
// matters: artists are numbered first, then connections and events are grouped by number, and only
// then can repeats be found.
ArtHistoryTimeline ArtHistoryTimeline::sharing(YearRange years, ProfileList profiles, EventList events,
                                               ConnectionList connections) {
    auto store = std::make_shared<Store>();
    store->years = years;
    store->profiles = std::move(profiles);
    store->made.events = std::move(events);
    store->connections = std::move(connections);

    // Keyed by name rather than number, so artists that appear in a connection but have no profile
    // are included.
    store->made.connectionsByArtistID.reserve(store->profiles.size());
    for (const auto& connection : store->connections) {
        for (const auto& artist : connection->artistIDs)
            store->made.connectionsByArtistID[artist].push_back(connection.get());
    }
    // Sorting waits until all connections are in, so each list is sorted once.
    for (auto& [artist, list] : store->made.connectionsByArtistID) sortChronologically(list);

    keyByFirstIdentifier(store->made.profilesByArtistID, store->profiles,
                         [](const ArtHistoryArtistProfile& p) -> std::string_view { return p.artistID; });
    // Working tables of this construction only.
    std::pmr::monotonic_buffer_resource scratch;
    // The name-to-number table exists only in full timelines; reduced ones reach it through their
    // origin, see artistNumber().
    auto& artistNumber = store->artistNumbers;
    artistNumber.reserve(store->profiles.size());
    store->profileArtist.reserve(store->profiles.size());
    for (std::size_t i = 0; i < store->profiles.size(); ++i) {
        // A repeated profile gets the number of the first one with its identifier: for A, B, A the
        // numbers are 0, 1, 0. Number 2 then stands for no artist, yet the tables still have a
        // slot for it, so a number can always index a table sized by the profile count.
        const auto [entry, added] =
            artistNumber.try_emplace(store->profiles[i]->artistID, static_cast<std::int32_t>(i));
        store->profileArtist.push_back(entry->second);
    }
    // The answer -1 marks an artist without a profile. It must be tested before any use as an
    // index.
    auto numberOf = [&](std::string_view artistID) {
        auto found = artistNumber.find(artistID);
        return found == artistNumber.end() ? std::int32_t{-1} : found->second;
    };
    // Keeps one number for each listed artist, in the same positions as artistIDs, -1 included.
    // overviewArtistIDs() reads the two lists side by side.
    store->connectionArtists.reserve(store->connections.size());
    for (const auto& connection : store->connections) {
        std::vector<std::int32_t> numbers;
        numbers.reserve(connection->artistIDs.size());
        for (const auto& id : connection->artistIDs) numbers.push_back(numberOf(id));
        store->connectionArtists.push_back(std::move(numbers));
    }
    groupByArtist(store->artistConnectionStart, store->artistConnections, store->profiles.size(),
                  store->connections.size(), [&](std::size_t c, auto add) {
                      for (std::int32_t a : store->connectionArtists[c]) add(a);
                  });
    // The order set here is passed on: selected() copies parts of these ranges and never sorts
    // again.
    sortGroupsChronologically(store->artistConnectionStart, store->artistConnections, store->connections);
    keyByFirstIdentifier(store->made.eventsByID, store->made.events,
                         [](const ArtHistoryEvent& e) -> std::string_view { return e.id; });
    keyByFirstIdentifier(store->made.connectionsByID, store->connections,
                         [](const ArtHistoryConnection& c) -> std::string_view { return c.id; });

    // The events of each artist, in list order.
    std::pmr::unordered_map<std::string_view, std::pmr::vector<std::size_t>> eventIndices(&scratch);
    eventIndices.reserve(store->profiles.size());
    store->eventArtist.assign(store->made.events.size(), -1);
    for (std::size_t i = 0; i < store->made.events.size(); ++i) {
        auto& indices = eventIndices[store->made.events[i]->artistID];
        // A monotonic resource does not reuse the blocks a growing vector gives up, so starting
        // with room for eight avoids the small early regrowths.
        if (indices.empty()) indices.reserve(8);
        indices.push_back(i);
    }
    // Events are grouped by artist already, so the name is looked up once per artist and not once
    // per event.
    for (const auto& [artist, indices] : eventIndices) {
        const std::int32_t number = numberOf(artist);
        for (std::size_t i : indices) store->eventArtist[i] = number;
    }
    // An event has one artist, so it adds one number; a -1 is skipped, and that event appears in
    // no group.
    groupByArtist(store->artistEventStart, store->artistEvents, store->profiles.size(), store->made.events.size(),
                  [&](std::size_t e, auto add) { add(store->eventArtist[e]); });
    sortGroupsChronologically(store->artistEventStart, store->artistEvents, store->made.events);

    // An event repeats a connection when the connection has its year, lists its
    // artist and has the same display title. Only the connections of the
    // event's artist can qualify, and only those of the same year compare titles.
    // Events of artists with a profile note every connection that repeats
    // them, so that reduced timelines need not compare titles again.
    std::vector<bool> repeated(store->made.events.size(), false);
    // One slot per connection. A connection can be compared with many events and reached through
    // several artists, and its keys are worked out once at most. The vector is never resized
    // afterwards, so the references handed out by connectionTitle() stay valid.
    std::vector<std::optional<TitleKey>> connectionTitles(store->connections.size());
    auto connectionTitle = [&](std::size_t c) -> TitleKey& {
        if (!connectionTitles[c]) connectionTitles[c].emplace(store->connections[c]->title);
        return *connectionTitles[c];
    };
    std::pmr::unordered_map<const ArtHistoryConnection*, std::size_t> connectionIndex(&scratch);
    std::vector<std::vector<std::uint32_t>> repeatersOf(store->made.events.size());
    // Artists with a number use the index ranges built above. The others have no range and go
    // through the lists by name further down.
    for (const auto& [artist, indices] : eventIndices) {
        const std::int32_t number = numberOf(artist);
        if (number >= 0) {
            const auto n = static_cast<std::size_t>(number);
            const auto first = store->artistConnections.begin() + store->artistConnectionStart[n];
            const auto last = store->artistConnections.begin() + store->artistConnectionStart[n + 1];
            if (first == last) continue;
            for (std::size_t i : indices) {
                const ArtHistoryEvent& event = *store->made.events[i];
                std::optional<TitleKey> eventTitle;
                for (auto c = first; c != last; ++c) {
                    // The year is compared first because it is cheap; the title keys need string
                    // work and are made only once a year matches.
                    if (store->connections[*c]->year != event.year) continue;
                    if (!eventTitle) eventTitle.emplace(event.title);
                    if (eventTitle->sameAs(connectionTitle(*c))) {
                        repeated[i] = true;
                        // No break after a match: every repeating connection is noted. A reduced
                        // timeline may drop one of them while another remains, and the event must
                        // then still count as a repeat.
                        repeatersOf[i].push_back(*c);
                    }
                }
            }
            continue;
        }
        // For artists without a profile it is enough to know that an event is repeated. No
        // connection is noted for it, because filteredSelection() drops events whose artist has no
        // number, so no reduced timeline will ask. That is also why the search below stops at the
        // first match.
        auto own = store->made.connectionsByArtistID.find(artist);
        if (own == store->made.connectionsByArtistID.end()) continue;
        // Leads from a connection's address back to its index, which the lists by name do not
        // carry. Built once, and only when an artist without a profile has both events and
        // connections.
        if (connectionIndex.empty()) {
            connectionIndex.reserve(store->connections.size());
            for (std::size_t c = 0; c < store->connections.size(); ++c)
                connectionIndex.emplace(store->connections[c].get(), c);
        }
        for (std::size_t i : indices) {
            const ArtHistoryEvent& event = *store->made.events[i];
            std::optional<TitleKey> eventTitle;
            for (const ArtHistoryConnection* connection : own->second) {
                if (connection->year != event.year) continue;
                if (!eventTitle) eventTitle.emplace(event.title);
                // at() finds every connection here, since the lists were filled from the same
                // store->connections.
                if (eventTitle->sameAs(connectionTitle(connectionIndex.at(connection)))) {
                    repeated[i] = true;
                    break;
                }
            }
        }
    }
    // Flattens the lists into one array with start positions. Lists of none, [4, 7] and none give
    // starts 0, 0, 2, 2 and repeaters 4, 7. The extra last start closes the final range, so event
    // e always spans from repeaterStart[e] to repeaterStart[e + 1].
    store->repeaterStart.reserve(store->made.events.size() + 1);
    for (const auto& list : repeatersOf) {
        store->repeaterStart.push_back(static_cast<std::uint32_t>(store->repeaters.size()));
        store->repeaters.insert(store->repeaters.end(), list.begin(), list.end());
    }
    store->repeaterStart.push_back(static_cast<std::uint32_t>(store->repeaters.size()));
    store->made.presentationEvents.reserve(store->made.events.size());
    for (std::size_t i = 0; i < store->made.events.size(); ++i) {
        // Uses `repeated` and not the ranges just built, which are empty for repeated events of
        // artists without a profile.
        if (!repeated[i]) store->made.presentationEvents.push_back(store->made.events[i]);
    }

    store->made.eventsByArtistID.reserve(eventIndices.size());
    store->made.presentationEventsByArtistID.reserve(eventIndices.size());
    for (const auto& [artist, indices] : eventIndices) {
        // The lists take their memory from the arena inside the store, so they are valid as long
        // as the store is.
        RecordList<ArtHistoryEvent> all(&store->made.arena), shown(&store->made.arena);
        all.reserve(indices.size());
        for (std::size_t i : indices) {
            all.push_back(store->made.events[i].get());
            if (!repeated[i]) shown.push_back(store->made.events[i].get());
        }
        // The indexes came in list order, so both lists still need sorting by year and identifier.
        sortChronologically(all);
        sortChronologically(shown);
        store->made.eventsByArtistID.emplace(artist, std::move(all));
        // An artist whose events are all repeats gets no entry; listOf() answers with its empty
        // list then.
        if (!shown.empty()) store->made.presentationEventsByArtistID.emplace(artist, std::move(shown));
    }
    return ArtHistoryTimeline(std::shared_ptr<const Store>(std::move(store)));
}

bool ArtHistoryTimeline::operator==(const ArtHistoryTimeline& other) const {
    // Copies share a store, so this settles them at once. Otherwise only the years and the records
    // are compared: the numbers, groups and lookups follow from those.
    if (store_ == other.store_) return true;
    return years() == other.years() && sameRecords(profiles(), other.profiles()) &&
           sameRecords(events(), other.events()) && sameRecords(connections(), other.connections());
}

// MARK: Curated values

namespace {
// Exactly one of the two is set: the document after a successful load, the error after a failed
// one.
struct CuratedLoad {
    std::shared_ptr<const ArtHistoryTimelineDocument> document;
    std::exception_ptr error;
};

// The curated values live as long as the process and are never destroyed:
// a worker thread (the graph's layout warm-up) may still read them while the
// process exits.
const CuratedLoad& curatedLoad() {
    static const CuratedLoad* load = new CuratedLoad([] {
        CuratedLoad result;
        // The exception is caught inside the initializer. If it escaped, the static would remain
        // uninitialised and each later call would load again; this way the load runs once and its
        // failure is kept for curatedDocumentError().
        try {
            result.document =
                std::make_shared<const ArtHistoryTimelineDocument>(ArtHistoryTimelineDocument::loadBundled());
        } catch (...) {
            result.error = std::current_exception();
        }
        return result;
    }());
    return *load;
}
}  // namespace

// The pointer is null when the load failed.
const std::shared_ptr<const ArtHistoryTimelineDocument>& ArtHistoryTimeline::curatedDocument() {
    return curatedLoad().document;
}

// Null when the load succeeded.
std::exception_ptr ArtHistoryTimeline::curatedDocumentError() { return curatedLoad().error; }

const ArtHistoryTimeline& ArtHistoryTimeline::curated() {
    static const ArtHistoryTimeline* timeline = new ArtHistoryTimeline([] {
        const auto& document = curatedDocument();
        // Without a document the curated timeline is empty instead of failing;
        // curatedDocumentError() tells that case from a document with no records.
        return document ? ArtHistoryTimeline(*document) : ArtHistoryTimeline();
    }());
    return *timeline;
}

// MARK: Lookups

namespace {
template <class T>
const T* lookUp(const ArtHistoryTimeline::IdentifierMap<T>& map, std::string_view id) {
    auto found = map.find(id);
    // An unknown identifier gives null, not an error.
    return found == map.end() ? nullptr : found->second;
}
template <class T>
const ArtHistoryTimeline::RecordList<T>& listOf(const ArtHistoryTimeline::ArtistMap<T>& map, std::string_view id) {
    // One empty list per record type, kept for the whole process, so the returned reference is
    // valid for a missing artist too.
    static const ArtHistoryTimeline::RecordList<T> none;
    auto found = map.find(id);
    return found == map.end() ? none : found->second;
}
}  // namespace

// Gives the artist's number in this timeline, or -1. A reduced timeline has no names of its own:
// it takes the origin's number and translates it. If the origin has A, B, C and B, C remain, the
// translation table is -1, 0, 1, so "C" goes from 2 to 1 and "A" gives -1.
std::int32_t ArtHistoryTimeline::artistNumber(std::string_view artistID) const {
    const Store& store = *store_;
    const Store& numbered = store.origin ? *store.origin : store;
    auto found = numbered.artistNumbers.find(artistID);
    if (found == numbered.artistNumbers.end()) return -1;
    return store.origin ? store.numberOfOriginArtist[static_cast<std::size_t>(found->second)] : found->second;
}

const ArtHistoryTimeline::Lookups& ArtHistoryTimeline::lookups() const {
    const Store& store = *store_;
    // A full timeline had these filled in by sharing().
    if (!store.origin) return store.made;
    // Timelines are const and may be shared between threads, so the first caller fills the lookups
    // while others wait. The flag belongs to the store, which means all copies of a timeline
    // profit from one run.
    std::call_once(store.lookupsMade, [&store] {
        // Only artists with a profile have records here (see selected()).
        Lookups& made = store.made;
        const std::size_t eventCount = store.eventCount();
        // The events come first, since the steps below take their pointers from made.events and
        // not from the origin.
        made.events.reserve(eventCount);
        for (std::size_t i = 0; i < eventCount; ++i) made.events.push_back(store.eventAt(i));
        // An event is a repeat when its range of repeaters is not empty. This holds for every
        // event here, because the connections were noted for all events of artists with a profile.
        auto repeated = [&](std::size_t e) { return store.repeaterStart[e + 1] > store.repeaterStart[e]; };
        made.presentationEvents.reserve(eventCount);
        for (std::size_t i = 0; i < eventCount; ++i) {
            if (!repeated(i)) made.presentationEvents.push_back(made.events[i]);
        }
        keyByFirstIdentifier(made.profilesByArtistID, store.profiles,
                             [](const ArtHistoryArtistProfile& p) -> std::string_view { return p.artistID; });
        keyByFirstIdentifier(made.eventsByID, made.events,
                             [](const ArtHistoryEvent& e) -> std::string_view { return e.id; });
        keyByFirstIdentifier(made.connectionsByID, store.connections,
                             [](const ArtHistoryConnection& c) -> std::string_view { return c.id; });
        const std::size_t artistCount = store.profiles.size();
        made.eventsByArtistID.reserve(artistCount);
        made.presentationEventsByArtistID.reserve(artistCount);
        made.connectionsByArtistID.reserve(artistCount);
        for (std::size_t n = 0; n < artistCount; ++n) {
            // Only the artist's first profile has a number equal to its index. Later profiles of
            // the same artist are passed over, as their groups are empty.
            if (store.profileArtist[n] != static_cast<std::int32_t>(n)) continue;
            const std::string_view artist = store.profiles[n]->artistID;
            RecordList<ArtHistoryEvent> all(&made.arena), shown(&made.arena);
            // The range is already in chronological order, so nothing is sorted here.
            for (std::uint32_t k = store.artistEventStart[n]; k < store.artistEventStart[n + 1]; ++k) {
                const std::uint32_t e = store.artistEvents[k];
                all.push_back(made.events[e].get());
                if (!repeated(e)) shown.push_back(made.events[e].get());
            }
            if (!all.empty()) made.eventsByArtistID.emplace(artist, std::move(all));
            if (!shown.empty()) made.presentationEventsByArtistID.emplace(artist, std::move(shown));
            RecordList<ArtHistoryConnection> links(&made.arena);
            for (std::uint32_t k = store.artistConnectionStart[n]; k < store.artistConnectionStart[n + 1]; ++k)
                links.push_back(store.connections[store.artistConnections[k]].get());
            if (!links.empty()) made.connectionsByArtistID.emplace(artist, std::move(links));
        }
    });
    return store.made;
}

// The same lists as in lookups(), but placed by artist number. They have their own once flag, so
// asking for one artist's events does not also make the maps by identifier.
const ArtHistoryTimeline::ArtistLists& ArtHistoryTimeline::artistLists() const {
    const Store& store = *store_;
    std::call_once(store.artistListsMade, [&store] {
        ArtistLists& lists = store.artistLists;
        const std::size_t artistCount = store.profiles.size();
        lists.events.reserve(artistCount);
        lists.presentationEvents.reserve(artistCount);
        lists.connections.reserve(artistCount);
        for (std::size_t n = 0; n < artistCount; ++n) {
            // All three lists are added before the skip below. A number without an artist gets
            // empty lists, and the position in each vector remains equal to the artist number.
            auto& all = lists.events.emplace_back(&lists.arena);
            auto& shown = lists.presentationEvents.emplace_back(&lists.arena);
            auto& links = lists.connections.emplace_back(&lists.arena);
            if (store.profileArtist[n] != static_cast<std::int32_t>(n)) continue;
            for (std::uint32_t k = store.artistEventStart[n]; k < store.artistEventStart[n + 1]; ++k) {
                const std::uint32_t e = store.artistEvents[k];
                const ArtHistoryEvent* event = store.eventAt(e).get();
                all.push_back(event);
                if (store.repeaterStart[e + 1] == store.repeaterStart[e]) shown.push_back(event);
            }
            for (std::uint32_t k = store.artistConnectionStart[n]; k < store.artistConnectionStart[n + 1]; ++k)
                links.push_back(store.connections[store.artistConnections[k]].get());
        }
    });
    return store.artistLists;
}

const ArtHistoryArtistProfile* ArtHistoryTimeline::profile(std::string_view artistID) const {
    const std::int32_t n = artistNumber(artistID);
    // An artist's number is the index of its first profile, so it leads straight to the record.
    return n < 0 ? nullptr : store_->profiles[static_cast<std::size_t>(n)].get();
}
const ArtHistoryEvent* ArtHistoryTimeline::event(std::string_view eventID) const {
    // On a reduced timeline the first call makes all its lookups, not just this one.
    return lookUp(lookups().eventsByID, eventID);
}
const ArtHistoryConnection* ArtHistoryTimeline::connection(std::string_view connectionID) const {
    return lookUp(lookups().connectionsByID, connectionID);
}
// A reduced timeline answers per artist from its lists by number, without
// making its lookups by identifier.
const ArtHistoryTimeline::RecordList<ArtHistoryEvent>& ArtHistoryTimeline::eventsOf(std::string_view artistID) const {
    // The map of a full timeline also knows artists without a profile, who have no number. In a
    // reduced timeline every record belongs to numbered artists, so the lists by number are
    // complete.
    if (!store_->origin) return listOf(store_->made.eventsByArtistID, artistID);
    static const RecordList<ArtHistoryEvent> none;
    const std::int32_t n = artistNumber(artistID);
    return n < 0 ? none : artistLists().events[static_cast<std::size_t>(n)];
}
const ArtHistoryTimeline::RecordList<ArtHistoryEvent>& ArtHistoryTimeline::presentationEventsOf(
    std::string_view artistID) const {
    // Leaves out events that repeat a connection; otherwise the same two routes as eventsOf().
    if (!store_->origin) return listOf(store_->made.presentationEventsByArtistID, artistID);
    static const RecordList<ArtHistoryEvent> none;
    const std::int32_t n = artistNumber(artistID);
    return n < 0 ? none : artistLists().presentationEvents[static_cast<std::size_t>(n)];
}
const ArtHistoryTimeline::RecordList<ArtHistoryConnection>& ArtHistoryTimeline::connectionsOf(
    std::string_view artistID) const {
    if (!store_->origin) return listOf(store_->made.connectionsByArtistID, artistID);
    static const RecordList<ArtHistoryConnection> none;
    const std::int32_t n = artistNumber(artistID);
    return n < 0 ? none : artistLists().connections[static_cast<std::size_t>(n)];
}

std::optional<ArtHistoryTimelineText> ArtHistoryTimeline::title(const ArtHistoryTimelineMomentReference& moment) const {
    if (moment.isEvent()) {
        // An event identifier that is not found ends in nullopt; it is not looked for among the
        // connections.
        if (const auto* found = event(moment.id)) return found->title;
    } else if (const auto* found = connection(moment.id)) {
        return found->title;
    }
    return std::nullopt;
}

// One identifier for an event, all the listed ones for a connection, in their order and including
// artists without a profile. An unknown moment gives an empty list.
std::vector<std::string> ArtHistoryTimeline::artistIDs(const ArtHistoryTimelineMomentReference& moment) const {
    if (moment.isEvent()) {
        if (const auto* found = event(moment.id)) return {found->artistID};
    } else if (const auto* found = connection(moment.id)) {
        return found->artistIDs;
    }
    return {};
}

std::vector<Movement> ArtHistoryTimeline::movements() const {
    std::set<Movement> present;
    for (const auto& profile : profiles()) present.insert(profile->movement);
    std::vector<Movement> out;
    // Walking all the cases gives each movement once, in the order of allCases and independent of
    // the order of the profiles.
    for (Movement movement : allCases<Movement>()) {
        if (present.count(movement)) out.push_back(movement);
    }
    return out;
}

// MARK: Filter, overview and choices

ArtHistoryTimeline ArtHistoryTimeline::filtered(const ArtHistoryTimelineFilter& filter) const {
    return selected(filteredSelection(filter));
}

// Narrows the filter's result by a test on profiles. The test is called only for profiles that the
// filter kept, and once for each of them.
ArtHistoryTimeline ArtHistoryTimeline::filtered(
    const ArtHistoryTimelineFilter& filter,
    const std::function<bool(const ArtHistoryArtistProfile&)>& keepProfile) const {
    const Store& store = *store_;
    Selection selection = filteredSelection(filter);
    // Every record the filter keeps belongs to artists with a profile, so
    // the kept artists are flags by number.
    std::vector<char> kept(store.profiles.size(), 0);
    std::size_t keptProfiles = 0;
    for (std::uint32_t i : selection.profiles) {
        if (!keepProfile(*store.profiles[i])) continue;
        // One accepted profile keeps the artist, and with it the artist's events. The profile list
        // itself retains only the accepted profiles.
        kept[static_cast<std::size_t>(store.profileArtist[i])] = 1;
        // Accepted indexes are moved to the front of the vector being read. The write position
        // never passes the read position, so no index is overwritten before its turn; the resize
        // below cuts off the rest.
        selection.profiles[keptProfiles++] = i;
    }
    selection.profiles.resize(keptProfiles);
    auto isKept = [&](std::int32_t a) { return a >= 0 && kept[static_cast<std::size_t>(a)]; };
    std::erase_if(selection.events, [&](std::uint32_t e) { return !isKept(store.eventArtist[e]); });
    // A connection stays only if all its artists do.
    std::erase_if(selection.connections, [&](std::uint32_t c) {
        const auto& artists = store.connectionArtists[c];
        return !std::all_of(artists.begin(), artists.end(), isKept);
    });
    return selected(selection);
}

// `keepArtist` is indexed by the artist numbers of this very timeline. A reduced timeline numbers
// its artists anew, so flags made for another timeline would pick the wrong artists. Numbers past
// the end of the vector count as not kept.
ArtHistoryTimeline ArtHistoryTimeline::filtered(const ArtHistoryTimelineFilter& filter,
                                                const std::vector<char>& keepArtist) const {
    const Store& store = *store_;
    Selection selection = filteredSelection(filter);
    auto isKept = [&](std::int32_t a) {
        return a >= 0 && static_cast<std::size_t>(a) < keepArtist.size() && keepArtist[static_cast<std::size_t>(a)];
    };
    std::erase_if(selection.profiles, [&](std::uint32_t i) { return !isKept(store.profileArtist[i]); });
    std::erase_if(selection.events, [&](std::uint32_t e) { return !isKept(store.eventArtist[e]); });
    std::erase_if(selection.connections, [&](std::uint32_t c) {
        const auto& artists = store.connectionArtists[c];
        return !std::all_of(artists.begin(), artists.end(), isKept);
    });
    return selected(selection);
}

// Gives the filter's result as shared records in this timeline's order, without building a store.
// The records remain valid after the timeline is gone.
ArtHistoryTimeline::Records ArtHistoryTimeline::filteredRecords(const ArtHistoryTimelineFilter& filter) const {
    const Store& store = *store_;
    const Selection selection = filteredSelection(filter);
    Records records;
    records.profiles.reserve(selection.profiles.size());
    for (std::uint32_t i : selection.profiles) records.profiles.push_back(store.profiles[i]);
    records.events.reserve(selection.events.size());
    for (std::uint32_t i : selection.events) records.events.push_back(store.eventAt(i));
    records.connections.reserve(selection.connections.size());
    for (std::uint32_t i : selection.connections) records.connections.push_back(store.connections[i]);
    return records;
}

// Works in steps: artists in scope, connections whose artists are all in scope, the artists
// visible through them, then the records of those. The result holds ascending indexes into this
// timeline and can only be used with it.
ArtHistoryTimeline::Selection ArtHistoryTimeline::filteredSelection(const ArtHistoryTimelineFilter& filter) const {
    // Artists are numbered by their first profile (see Store), so the sets of
    // the filter steps are flags by number.
    const Store& store = *store_;
    const std::size_t artistCount = store.profiles.size();
    // Tests by name, since the filter knows artists by identifier and not by number.
    auto chosen = [&](const std::string& id) { return filter.artistIDs.count(id) > 0; };
    const bool choosesArtists = !filter.artistIDs.empty();

    std::vector<char> scope(artistCount, 0);
    const ScopeTest inFilterScope(filter);
    for (std::size_t i = 0; i < artistCount; ++i) {
        // Flags are set per artist, so one profile in scope puts the artist in scope, whichever of
        // its profiles it is.
        if (inFilterScope(*store.profiles[i])) scope[static_cast<std::size_t>(store.profileArtist[i])] = 1;
    }
    auto allIn = [](const std::vector<std::int32_t>& artists, const std::vector<char>& flags) {
        // A -1 fails the test, so a connection that lists an artist without a profile is never
        // kept. An empty list passes.
        return std::all_of(artists.begin(), artists.end(),
                           [&](std::int32_t a) { return a >= 0 && flags[static_cast<std::size_t>(a)]; });
    };

    std::vector<std::uint32_t> keptConnections;
    for (std::size_t c = 0; c < store.connections.size(); ++c) {
        if (!allIn(store.connectionArtists[c], scope)) continue;
        const auto& ids = store.connections[c]->artistIDs;
        // With chosen artists a connection must list at least one of them. This drops connections
        // that list nobody, which pass when no artist is chosen.
        if (choosesArtists && std::none_of(ids.begin(), ids.end(), chosen)) continue;
        keptConnections.push_back(static_cast<std::uint32_t>(c));
    }

    std::vector<char> visible;
    // Without chosen artists, whoever is in scope is visible. The flags can be moved because
    // nothing below reads `scope` in this case.
    if (!choosesArtists) {
        visible = std::move(scope);
    } else {
        visible.assign(artistCount, 0);
        for (std::size_t i = 0; i < artistCount; ++i) {
            const auto a = static_cast<std::size_t>(store.profileArtist[i]);
            if (scope[a] && chosen(store.profiles[i]->artistID)) visible[a] = 1;
        }
        // Brings in the partners of the chosen artists: with A chosen and a connection between A
        // and B, B becomes visible too. The numbers can serve as indexes unchecked, since allIn()
        // has ruled out -1 for these connections.
        for (std::uint32_t c : keptConnections) {
            for (std::int32_t a : store.connectionArtists[c]) visible[static_cast<std::size_t>(a)] = 1;
        }
    }

    Selection selection;
    for (std::size_t i = 0; i < artistCount; ++i) {
        if (visible[static_cast<std::size_t>(store.profileArtist[i])])
            selection.profiles.push_back(static_cast<std::uint32_t>(i));
    }
    for (std::size_t e = 0; e < store.eventCount(); ++e) {
        const std::int32_t a = store.eventArtist[e];
        if (a < 0 || !visible[static_cast<std::size_t>(a)]) continue;
        const auto& event = store.eventAt(e);
        // Partners are shown with their profiles and connections but without their events: in the
        // example above, B's events are left out. An empty set of kinds, tested next, allows every
        // kind.
        if (choosesArtists && !chosen(event->artistID)) continue;
        if (!filter.eventKinds.empty() && !filter.eventKinds.count(event->kind)) continue;
        selection.events.push_back(static_cast<std::uint32_t>(e));
    }
    for (std::uint32_t c : keptConnections) {
        if (allIn(store.connectionArtists[c], visible)) selection.connections.push_back(c);
    }
    return selection;
}

// Makes the reduced timeline for a selection of this one. Names are not looked up and titles are
// not compared again: the parent's numbers, groups and repeats are translated to the new indexes.
// If a selected record belongs to an artist without a selected profile, the work so far is dropped
// and the general construction takes over.
ArtHistoryTimeline ArtHistoryTimeline::selected(const Selection& selection) const {
    const Store& parent = *store_;
    // The fallback goes through sharing(), so its result is a full timeline without an origin. The
    // records are still shared.
    auto fromScratch = [&] {
        ProfileList profiles;
        for (std::uint32_t i : selection.profiles) profiles.push_back(parent.profiles[i]);
        EventList events;
        for (std::uint32_t i : selection.events) events.push_back(parent.eventAt(i));
        ConnectionList connections;
        for (std::uint32_t i : selection.connections) connections.push_back(parent.connections[i]);
        return sharing(parent.years, std::move(profiles), std::move(events), std::move(connections));
    };

    auto store = std::make_shared<Store>();
    store->years = parent.years;
    // The events stay where they are: named by their index in the first
    // timeline of the chain.
    store->origin = parent.origin ? parent.origin : store_;
    // The new number of each artist: the index of its first selected profile.
    std::vector<std::int32_t> number(parent.profiles.size(), -1);
    store->profiles.reserve(selection.profiles.size());
    store->profileArtist.reserve(selection.profiles.size());
    store->originProfileArtist.reserve(selection.profiles.size());
    // Sized by the origin's profiles, not the parent's, because artistNumber() enters it with a
    // number from the origin. Artists that were not selected stay at -1.
    store->numberOfOriginArtist.assign(store->origin->profiles.size(), -1);
    for (std::uint32_t i : selection.profiles) {
        const std::int32_t p = parent.profileArtist[i];
        // The artist's number in the origin: the parent's own when the
        // parent is the origin.
        const std::int32_t originNumber = parent.origin ? parent.originProfileArtist[i] : p;
        std::int32_t& n = number[static_cast<std::size_t>(p)];
        // Only the artist's first selected profile sets its number. If the parent's numbers 1 and
        // 3 are selected, they become 0 and 1; further profiles of the same artist reuse the
        // number through the reference.
        if (n < 0) {
            n = static_cast<std::int32_t>(store->profiles.size());
            store->numberOfOriginArtist[static_cast<std::size_t>(originNumber)] = n;
        }
        store->profileArtist.push_back(n);
        // Kept so that a later reduction of this timeline can fill its own translation table
        // without going back to names.
        store->originProfileArtist.push_back(originNumber);
        store->profiles.push_back(parent.profiles[i]);
    }
    auto renumber = [&](std::int32_t a) { return a < 0 ? std::int32_t{-1} : number[static_cast<std::size_t>(a)]; };
    // Records of artists without a selected profile are keyed by name only;
    // such selections take the general construction.
    constexpr std::uint32_t none = UINT32_MAX;
    // Leads from the parent's event index to the new one, with `none` for events left out. The
    // repeats and the artists' lists below are translated with it and with connectionIndex, so
    // both tables must be complete before those steps.
    std::vector<std::uint32_t> eventIndex(parent.eventCount(), none);
    store->originEvent.reserve(selection.events.size());
    store->eventArtist.reserve(selection.events.size());
    for (std::uint32_t i : selection.events) {
        const std::int32_t a = renumber(parent.eventArtist[i]);
        if (a < 0) return fromScratch();
        eventIndex[i] = static_cast<std::uint32_t>(store->originEvent.size());
        store->eventArtist.push_back(a);
        // Stores the index in the origin and not in the parent, so reading an event takes one step
        // however many times a timeline was reduced.
        store->originEvent.push_back(parent.originEventIndex(i));
    }
    std::vector<std::uint32_t> connectionIndex(parent.connections.size(), none);
    store->connections.reserve(selection.connections.size());
    store->connectionArtists.reserve(selection.connections.size());
    for (std::uint32_t i : selection.connections) {
        // A copy, because the numbers are rewritten and the parent must not change.
        std::vector<std::int32_t> artists = parent.connectionArtists[i];
        for (std::int32_t& a : artists) {
            a = renumber(a);
            if (a < 0) return fromScratch();
        }
        connectionIndex[i] = static_cast<std::uint32_t>(store->connections.size());
        store->connectionArtists.push_back(std::move(artists));
        store->connections.push_back(parent.connections[i]);
    }

    // An event stays a repeat while one of the connections it repeats stays.
    store->repeaterStart.reserve(selection.events.size() + 1);
    for (std::uint32_t i : selection.events) {
        store->repeaterStart.push_back(static_cast<std::uint32_t>(store->repeaters.size()));
        // If an event was repeated by connections 4 and 7 and only 7 was selected, its range holds
        // just the new index of 7 and it remains a repeat. With neither selected the range is
        // empty, and the event is presented again.
        for (std::uint32_t r = parent.repeaterStart[i]; r < parent.repeaterStart[i + 1]; ++r) {
            const std::uint32_t c = connectionIndex[parent.repeaters[r]];
            if (c != none) store->repeaters.push_back(c);
        }
    }
    store->repeaterStart.push_back(static_cast<std::uint32_t>(store->repeaters.size()));

    // Each artist's lists keep the parent's order: a part of a stably sorted
    // list is the stably sorted part. The lists of records and the lookups
    // by identifier follow from these when first asked for.
    const std::size_t artistCount = store->profiles.size();
    store->artistEventStart.assign(artistCount + 1, 0);
    store->artistConnectionStart.assign(artistCount + 1, 0);
    store->artistEvents.reserve(store->originEvent.size());
    // Two per connection is only a guess at the size; the vector grows if connections list more
    // artists.
    store->artistConnections.reserve(store->connections.size() * 2);
    for (std::size_t n = 0; n < artistCount; ++n) {
        // The starts are written before the skip below, so a number that stands for a repeated
        // profile gets an empty range and not a gap in the table.
        store->artistEventStart[n] = static_cast<std::uint32_t>(store->artistEvents.size());
        store->artistConnectionStart[n] = static_cast<std::uint32_t>(store->artistConnections.size());
        if (store->profileArtist[n] != static_cast<std::int32_t>(n)) continue;
        // Finds the same artist's number in the parent, whose sorted ranges are then copied
        // without the records left out.
        const auto p = static_cast<std::size_t>(parent.profileArtist[selection.profiles[n]]);
        for (std::uint32_t k = parent.artistEventStart[p]; k < parent.artistEventStart[p + 1]; ++k) {
            const std::uint32_t e = eventIndex[parent.artistEvents[k]];
            if (e != none) store->artistEvents.push_back(e);
        }
        for (std::uint32_t k = parent.artistConnectionStart[p]; k < parent.artistConnectionStart[p + 1]; ++k) {
            const std::uint32_t c = connectionIndex[parent.artistConnections[k]];
            if (c != none) store->artistConnections.push_back(c);
        }
    }
    // The closing entries, which let the last artist's ranges be read like the others.
    store->artistEventStart[artistCount] = static_cast<std::uint32_t>(store->artistEvents.size());
    store->artistConnectionStart[artistCount] = static_cast<std::uint32_t>(store->artistConnections.size());
    return ArtHistoryTimeline(std::shared_ptr<const Store>(std::move(store)));
}

// Chooses the artists with more than ten artworks and everyone who shares a connection with one of
// them. It goes one step only: with 12 works for A, 3 for B and none for C, and connections A to B
// and B to C, the result is A and B.
std::unordered_set<std::string> ArtHistoryTimeline::overviewArtistIDs(
    const std::unordered_map<std::string, std::int64_t>& artworkCounts) const {
    const Store& store = *store_;
    std::unordered_set<std::string> result;
    // Seeds and members as flags by artist number; artists without a profile
    // are never seeds and join by name.
    std::vector<char> seed(store.profiles.size(), 0), member(store.profiles.size(), 0);
    for (std::size_t i = 0; i < store.profiles.size(); ++i) {
        const auto a = static_cast<std::size_t>(store.profileArtist[i]);
        if (member[a]) continue;
        auto count = artworkCounts.find(store.profiles[i]->artistID);
        // Eleven artworks is the least that counts. An artist missing from the counts is treated
        // as having too few.
        if (count != artworkCounts.end() && count->second > 10) {
            seed[a] = member[a] = 1;
            result.insert(store.profiles[i]->artistID);
        }
    }
    for (std::size_t c = 0; c < store.connections.size(); ++c) {
        const auto& artists = store.connectionArtists[c];
        // Tests `seed` and not `member`. With `member`, artists added by one connection would pull
        // in others through the next, and the result would depend on the order of the connections.
        if (std::none_of(artists.begin(), artists.end(),
                         [&](std::int32_t a) { return a >= 0 && seed[static_cast<std::size_t>(a)]; })) {
            continue;
        }
        const auto& ids = store.connections[c]->artistIDs;
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const std::int32_t a = artists[k];
            // Flags spare artists with a number a second insertion. Those without one have no
            // flag, and the set itself drops their duplicates.
            if (a >= 0) {
                if (member[static_cast<std::size_t>(a)]) continue;
                member[static_cast<std::size_t>(a)] = 1;
            }
            result.insert(ids[k]);
        }
    }
    return result;
}

// Lists the profiles that fit the filter and the query: first those named in orderedArtistIDs, in
// that order, then the rest in timeline order. Identifiers without a profile are passed over.
std::vector<ArtHistoryArtistProfile> ArtHistoryTimeline::artistChoices(
    const ArtHistoryTimelineFilter& filter, const std::string& query, const std::vector<std::string>& orderedArtistIDs,
    const std::unordered_map<std::string, std::string>& names) const {
    // Trimmed and lower-cased once here, since each name is lower-cased before the search. A query
    // of nothing but white space becomes empty and matches everyone.
    const std::string needle = text::lowercased(text::trimWhitespace(query));

    std::vector<const ArtHistoryArtistProfile*> candidates;
    // The views point into orderedArtistIDs, which outlives this set.
    const std::unordered_set<std::string_view> ordered(orderedArtistIDs.begin(), orderedArtistIDs.end());
    for (const auto& id : orderedArtistIDs) {
        if (const auto* found = profile(id)) candidates.push_back(found);
    }
    for (const auto& p : profiles()) {
        if (!ordered.count(p->artistID)) candidates.push_back(p.get());
    }

    std::vector<ArtHistoryArtistProfile> result;
    for (const auto* candidate : candidates) {
        // Only the movement and regions of the filter count here; its chosen artists and event
        // kinds do not narrow the choices.
        if (!inScope(*candidate, filter)) continue;
        if (!needle.empty()) {
            auto name = names.find(candidate->artistID);
            // An artist without an entry in `names` is searched by identifier. The query may match
            // anywhere in the text, not just at its start.
            const std::string& shown = name != names.end() ? name->second : candidate->artistID;
            if (text::lowercased(shown).find(needle) == std::string::npos) continue;
        }
        // Copies the profile, so the result does not depend on the timeline staying alive.
        result.push_back(*candidate);
    }
    return result;
}

}  // namespace ovra
