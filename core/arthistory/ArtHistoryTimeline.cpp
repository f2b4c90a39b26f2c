#include "arthistory/ArtHistoryTimeline.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "support/Text.hpp"

namespace ovra {

namespace {

bool isAscii(std::string_view text) {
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
    if (key.rfind("the ", 0) == 0) key.erase(0, 4);
    return key;
}

// The display-title keys of a text, each computed when first needed.
class TitleKey {
public:
    explicit TitleKey(const ArtHistoryTimelineText& text) : text_(&text) {}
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

template <class T, class Key>
void keyByFirstIdentifier(ArtHistoryTimeline::IdentifierMap<T>& out, const std::vector<std::shared_ptr<const T>>& items,
                          Key key) {
    out.reserve(items.size());
    for (const auto& item : items) out.try_emplace(key(*item), item.get());
}

template <class T>
void sortChronologically(ArtHistoryTimeline::RecordList<T>& items) {
    std::stable_sort(items.begin(), items.end(), [](const T* a, const T* b) {
        if (a->year != b->year) return a->year < b->year;
        return a->id < b->id;
    });
}

template <class T>
std::vector<std::shared_ptr<const T>> shared(std::vector<T> values) {
    std::vector<std::shared_ptr<const T>> out;
    out.reserve(values.size());
    for (auto& value : values) out.push_back(std::make_shared<const T>(std::move(value)));
    return out;
}

template <class T>
bool sameRecords(const std::vector<std::shared_ptr<const T>>& a, const std::vector<std::shared_ptr<const T>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x == y || *x == *y; });
}

bool sharesRegion(const std::set<ArtHistoryTimelineRegion>& a, const std::set<ArtHistoryTimelineRegion>& b) {
    return std::any_of(a.begin(), a.end(), [&](ArtHistoryTimelineRegion r) { return b.count(r) > 0; });
}

bool inScope(const ArtHistoryArtistProfile& profile, const ArtHistoryTimelineFilter& filter) {
    return (!filter.movement || *filter.movement == profile.movement) &&
           (filter.regions.empty() || sharesRegion(filter.regions, profile.regions));
}

}  // namespace

bool ArtHistoryTimelineText::hasSameDisplayTitle(const ArtHistoryTimelineText& other) const {
    TitleKey mine(*this), theirs(other);
    return mine.sameAs(theirs);
}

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
    return {};
}

const ArtHistoryTimelineFilter& ArtHistoryTimelineFilter::empty() {
    static const ArtHistoryTimelineFilter value;
    return value;
}

// MARK: Construction

ArtHistoryTimeline::ArtHistoryTimeline() : store_(std::make_shared<const Store>()) {}

ArtHistoryTimeline::ArtHistoryTimeline(const ArtHistoryTimelineDocument& document) {
    std::vector<ArtHistoryArtistProfile> profiles;
    profiles.reserve(document.profiles.size());
    for (const auto& p : document.profiles) {
        profiles.push_back({p.artistID, p.featuredArtworkID, p.portrait, p.movement, p.accent, p.summary, p.shortName,
                            std::set<ArtHistoryTimelineRegion>(p.regions.begin(), p.regions.end())});
    }
    std::vector<ArtHistoryConnection> connections;
    connections.reserve(document.connections.size());
    for (const auto& c : document.connections) {
        connections.push_back(
            {c.id, c.year, c.kind, c.artistIDs, c.featuredArtworkID, c.title, c.summary, c.sourceURL});
    }
    *this = ArtHistoryTimeline({document.startYear, document.endYear}, std::move(profiles), document.events,
                               std::move(connections));
}

ArtHistoryTimeline::ArtHistoryTimeline(YearRange years, std::vector<ArtHistoryArtistProfile> profiles,
                                       std::vector<ArtHistoryEvent> events,
                                       std::vector<ArtHistoryConnection> connections)
    : ArtHistoryTimeline(
          sharing(years, shared(std::move(profiles)), shared(std::move(events)), shared(std::move(connections)))) {}

ArtHistoryTimeline ArtHistoryTimeline::sharing(YearRange years, ProfileList profiles, EventList events,
                                               ConnectionList connections) {
    auto store = std::make_shared<Store>();
    store->years = years;
    store->profiles = std::move(profiles);
    store->events = std::move(events);
    store->connections = std::move(connections);

    store->connectionsByArtistID.reserve(store->profiles.size());
    for (const auto& connection : store->connections) {
        for (const auto& artist : connection->artistIDs)
            store->connectionsByArtistID[artist].push_back(connection.get());
    }
    for (auto& [artist, list] : store->connectionsByArtistID) sortChronologically(list);

    keyByFirstIdentifier(store->profilesByArtistID, store->profiles,
                         [](const ArtHistoryArtistProfile& p) -> std::string_view { return p.artistID; });
    // Working tables of this construction only.
    std::pmr::monotonic_buffer_resource scratch;
    std::pmr::unordered_map<std::string_view, std::int32_t> artistNumber(&scratch);
    artistNumber.reserve(store->profiles.size());
    store->profileArtist.reserve(store->profiles.size());
    for (std::size_t i = 0; i < store->profiles.size(); ++i) {
        const auto [entry, added] =
            artistNumber.try_emplace(store->profiles[i]->artistID, static_cast<std::int32_t>(i));
        store->profileArtist.push_back(entry->second);
    }
    auto numberOf = [&](std::string_view artistID) {
        auto found = artistNumber.find(artistID);
        return found == artistNumber.end() ? std::int32_t{-1} : found->second;
    };
    store->connectionArtists.reserve(store->connections.size());
    for (const auto& connection : store->connections) {
        std::vector<std::int32_t> numbers;
        numbers.reserve(connection->artistIDs.size());
        for (const auto& id : connection->artistIDs) numbers.push_back(numberOf(id));
        store->connectionArtists.push_back(std::move(numbers));
    }
    keyByFirstIdentifier(store->eventsByID, store->events,
                         [](const ArtHistoryEvent& e) -> std::string_view { return e.id; });
    keyByFirstIdentifier(store->connectionsByID, store->connections,
                         [](const ArtHistoryConnection& c) -> std::string_view { return c.id; });

    // The events of each artist, in list order.
    std::pmr::unordered_map<std::string_view, std::pmr::vector<std::size_t>> eventIndices(&scratch);
    eventIndices.reserve(store->profiles.size());
    store->eventArtist.assign(store->events.size(), -1);
    for (std::size_t i = 0; i < store->events.size(); ++i) {
        auto& indices = eventIndices[store->events[i]->artistID];
        if (indices.empty()) indices.reserve(8);
        indices.push_back(i);
    }
    for (const auto& [artist, indices] : eventIndices) {
        const std::int32_t number = numberOf(artist);
        for (std::size_t i : indices) store->eventArtist[i] = number;
    }

    // An event repeats a connection when the connection has its year, lists its
    // artist and has the same display title. Only the connections of the
    // event's artist can qualify, and only those of the same year compare titles.
    std::vector<bool> repeated(store->events.size(), false);
    std::pmr::unordered_map<const ArtHistoryConnection*, TitleKey> connectionTitles(&scratch);
    for (const auto& [artist, indices] : eventIndices) {
        auto own = store->connectionsByArtistID.find(artist);
        if (own == store->connectionsByArtistID.end()) continue;
        for (std::size_t i : indices) {
            const ArtHistoryEvent& event = *store->events[i];
            std::optional<TitleKey> eventTitle;
            for (const ArtHistoryConnection* connection : own->second) {
                if (connection->year != event.year) continue;
                if (!eventTitle) eventTitle.emplace(event.title);
                auto title = connectionTitles.find(connection);
                if (title == connectionTitles.end())
                    title = connectionTitles.emplace(connection, TitleKey(connection->title)).first;
                if (eventTitle->sameAs(title->second)) {
                    repeated[i] = true;
                    break;
                }
            }
        }
    }
    store->presentationEvents.reserve(store->events.size());
    for (std::size_t i = 0; i < store->events.size(); ++i) {
        if (!repeated[i]) store->presentationEvents.push_back(store->events[i]);
    }

    store->eventsByArtistID.reserve(eventIndices.size());
    store->presentationEventsByArtistID.reserve(eventIndices.size());
    for (const auto& [artist, indices] : eventIndices) {
        RecordList<ArtHistoryEvent> all(&store->arena), shown(&store->arena);
        all.reserve(indices.size());
        for (std::size_t i : indices) {
            all.push_back(store->events[i].get());
            if (!repeated[i]) shown.push_back(store->events[i].get());
        }
        sortChronologically(all);
        sortChronologically(shown);
        store->eventsByArtistID.emplace(artist, std::move(all));
        if (!shown.empty()) store->presentationEventsByArtistID.emplace(artist, std::move(shown));
    }
    return ArtHistoryTimeline(std::shared_ptr<const Store>(std::move(store)));
}

bool ArtHistoryTimeline::operator==(const ArtHistoryTimeline& other) const {
    if (store_ == other.store_) return true;
    return years() == other.years() && sameRecords(profiles(), other.profiles()) &&
           sameRecords(events(), other.events()) && sameRecords(connections(), other.connections());
}

// MARK: Curated values

namespace {
struct CuratedLoad {
    std::shared_ptr<const ArtHistoryTimelineDocument> document;
    std::exception_ptr error;
};

const CuratedLoad& curatedLoad() {
    static const CuratedLoad load = [] {
        CuratedLoad result;
        try {
            result.document =
                std::make_shared<const ArtHistoryTimelineDocument>(ArtHistoryTimelineDocument::loadBundled());
        } catch (...) {
            result.error = std::current_exception();
        }
        return result;
    }();
    return load;
}
}  // namespace

const std::shared_ptr<const ArtHistoryTimelineDocument>& ArtHistoryTimeline::curatedDocument() {
    return curatedLoad().document;
}

std::exception_ptr ArtHistoryTimeline::curatedDocumentError() { return curatedLoad().error; }

const ArtHistoryTimeline& ArtHistoryTimeline::curated() {
    static const ArtHistoryTimeline timeline = [] {
        const auto& document = curatedDocument();
        return document ? ArtHistoryTimeline(*document) : ArtHistoryTimeline();
    }();
    return timeline;
}

// MARK: Lookups

namespace {
template <class T>
const T* lookUp(const ArtHistoryTimeline::IdentifierMap<T>& map, std::string_view id) {
    auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}
template <class T>
const ArtHistoryTimeline::RecordList<T>& listOf(const ArtHistoryTimeline::ArtistMap<T>& map, std::string_view id) {
    static const ArtHistoryTimeline::RecordList<T> none;
    auto found = map.find(id);
    return found == map.end() ? none : found->second;
}
}  // namespace

const ArtHistoryArtistProfile* ArtHistoryTimeline::profile(std::string_view artistID) const {
    return lookUp(store_->profilesByArtistID, artistID);
}
const ArtHistoryEvent* ArtHistoryTimeline::event(std::string_view eventID) const {
    return lookUp(store_->eventsByID, eventID);
}
const ArtHistoryConnection* ArtHistoryTimeline::connection(std::string_view connectionID) const {
    return lookUp(store_->connectionsByID, connectionID);
}
const ArtHistoryTimeline::RecordList<ArtHistoryEvent>& ArtHistoryTimeline::eventsOf(std::string_view artistID) const {
    return listOf(store_->eventsByArtistID, artistID);
}
const ArtHistoryTimeline::RecordList<ArtHistoryEvent>& ArtHistoryTimeline::presentationEventsOf(
    std::string_view artistID) const {
    return listOf(store_->presentationEventsByArtistID, artistID);
}
const ArtHistoryTimeline::RecordList<ArtHistoryConnection>& ArtHistoryTimeline::connectionsOf(
    std::string_view artistID) const {
    return listOf(store_->connectionsByArtistID, artistID);
}

std::optional<ArtHistoryTimelineText> ArtHistoryTimeline::title(const ArtHistoryTimelineMomentReference& moment) const {
    if (moment.isEvent()) {
        if (const auto* found = event(moment.id)) return found->title;
    } else if (const auto* found = connection(moment.id)) {
        return found->title;
    }
    return std::nullopt;
}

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
    for (Movement movement : allCases<Movement>()) {
        if (present.count(movement)) out.push_back(movement);
    }
    return out;
}

// MARK: Filter, overview and choices

ArtHistoryTimeline ArtHistoryTimeline::filtered(const ArtHistoryTimelineFilter& filter) const {
    Records records = filteredRecords(filter);
    return sharing(years(), std::move(records.profiles), std::move(records.events), std::move(records.connections));
}

ArtHistoryTimeline::Records ArtHistoryTimeline::filteredRecords(const ArtHistoryTimelineFilter& filter) const {
    // Artists are numbered by their first profile (see Store), so the sets of
    // the filter steps are flags by number.
    const Store& store = *store_;
    const std::size_t artistCount = store.profiles.size();
    auto chosen = [&](const std::string& id) { return filter.artistIDs.count(id) > 0; };
    const bool choosesArtists = !filter.artistIDs.empty();

    std::vector<char> scope(artistCount, 0);
    for (std::size_t i = 0; i < artistCount; ++i) {
        if (inScope(*store.profiles[i], filter)) scope[static_cast<std::size_t>(store.profileArtist[i])] = 1;
    }
    auto allIn = [](const std::vector<std::int32_t>& artists, const std::vector<char>& flags) {
        return std::all_of(artists.begin(), artists.end(),
                           [&](std::int32_t a) { return a >= 0 && flags[static_cast<std::size_t>(a)]; });
    };

    std::vector<std::size_t> keptConnections;
    for (std::size_t c = 0; c < store.connections.size(); ++c) {
        if (!allIn(store.connectionArtists[c], scope)) continue;
        const auto& ids = store.connections[c]->artistIDs;
        if (choosesArtists && std::none_of(ids.begin(), ids.end(), chosen)) continue;
        keptConnections.push_back(c);
    }

    std::vector<char> visible;
    if (!choosesArtists) {
        visible = scope;
    } else {
        visible.assign(artistCount, 0);
        for (std::size_t i = 0; i < artistCount; ++i) {
            const auto a = static_cast<std::size_t>(store.profileArtist[i]);
            if (scope[a] && chosen(store.profiles[i]->artistID)) visible[a] = 1;
        }
        for (std::size_t c : keptConnections) {
            for (std::int32_t a : store.connectionArtists[c]) visible[static_cast<std::size_t>(a)] = 1;
        }
    }

    Records records;
    for (std::size_t i = 0; i < artistCount; ++i) {
        if (visible[static_cast<std::size_t>(store.profileArtist[i])]) records.profiles.push_back(store.profiles[i]);
    }
    for (std::size_t e = 0; e < store.events.size(); ++e) {
        const std::int32_t a = store.eventArtist[e];
        if (a < 0 || !visible[static_cast<std::size_t>(a)]) continue;
        const auto& event = store.events[e];
        if (choosesArtists && !chosen(event->artistID)) continue;
        if (!filter.eventKinds.empty() && !filter.eventKinds.count(event->kind)) continue;
        records.events.push_back(event);
    }
    for (std::size_t c : keptConnections) {
        if (allIn(store.connectionArtists[c], visible)) records.connections.push_back(store.connections[c]);
    }
    return records;
}

std::unordered_set<std::string> ArtHistoryTimeline::overviewArtistIDs(
    const std::unordered_map<std::string, std::int64_t>& artworkCounts) const {
    std::unordered_set<std::string> result;
    for (const auto& profile : profiles()) {
        auto count = artworkCounts.find(profile->artistID);
        if (count != artworkCounts.end() && count->second > 10) result.insert(profile->artistID);
    }
    const std::unordered_set<std::string> seeds = result;
    for (const auto& connection : connections()) {
        const auto& ids = connection->artistIDs;
        if (std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return seeds.count(id) > 0; })) {
            result.insert(ids.begin(), ids.end());
        }
    }
    return result;
}

std::vector<ArtHistoryArtistProfile> ArtHistoryTimeline::artistChoices(
    const ArtHistoryTimelineFilter& filter, const std::string& query, const std::vector<std::string>& orderedArtistIDs,
    const std::unordered_map<std::string, std::string>& names) const {
    const std::string needle = text::lowercased(text::trimWhitespace(query));

    std::vector<const ArtHistoryArtistProfile*> candidates;
    const std::unordered_set<std::string_view> ordered(orderedArtistIDs.begin(), orderedArtistIDs.end());
    for (const auto& id : orderedArtistIDs) {
        if (const auto* found = profile(id)) candidates.push_back(found);
    }
    for (const auto& p : profiles()) {
        if (!ordered.count(p->artistID)) candidates.push_back(p.get());
    }

    std::vector<ArtHistoryArtistProfile> result;
    for (const auto* candidate : candidates) {
        if (!inScope(*candidate, filter)) continue;
        if (!needle.empty()) {
            auto name = names.find(candidate->artistID);
            const std::string& shown = name != names.end() ? name->second : candidate->artistID;
            if (text::lowercased(shown).find(needle) == std::string::npos) continue;
        }
        result.push_back(*candidate);
    }
    return result;
}

}  // namespace ovra
