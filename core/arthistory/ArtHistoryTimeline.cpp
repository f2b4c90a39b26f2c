#include "arthistory/ArtHistoryTimeline.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "support/Text.hpp"

namespace ovra {

namespace {

// Trimmed, lower-cased, without a leading "the ".
std::string displayTitleKey(const std::string& text) {
    std::string key = text::lowercased(text::trimWhitespace(text));
    if (key.rfind("the ", 0) == 0) key.erase(0, 4);
    return key;
}

struct TitleKey {
    std::string english;
    std::string japanese;
    explicit TitleKey(const ArtHistoryTimelineText& text)
        : english(displayTitleKey(text.english)), japanese(displayTitleKey(text.japanese)) {}
    bool sameAs(const TitleKey& other) const { return english == other.english || japanese == other.japanese; }
};

template <class T, class Key>
std::unordered_map<std::string, T> keyedByFirstIdentifier(const std::vector<T>& items, Key key) {
    std::unordered_map<std::string, T> out;
    out.reserve(items.size());
    for (const auto& item : items) out.try_emplace(key(item), item);
    return out;
}

template <class T>
void sortChronologically(std::vector<T>& items) {
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) {
        if (a.year != b.year) return a.year < b.year;
        return a.id < b.id;
    });
}

std::unordered_map<std::string, std::vector<ArtHistoryEvent>> groupedChronologically(
    const std::vector<ArtHistoryEvent>& events) {
    std::unordered_map<std::string, std::vector<ArtHistoryEvent>> groups;
    for (const auto& event : events) groups[event.artistID].push_back(event);
    for (auto& [artist, list] : groups) sortChronologically(list);
    return groups;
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
    return TitleKey(*this).sameAs(TitleKey(other));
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
        connections.push_back({c.id, c.year, c.kind, c.artistIDs, c.featuredArtworkID, c.title, c.summary, c.sourceURL});
    }
    *this = ArtHistoryTimeline({document.startYear, document.endYear}, std::move(profiles), document.events,
                               std::move(connections));
}

ArtHistoryTimeline::ArtHistoryTimeline(YearRange years, std::vector<ArtHistoryArtistProfile> profiles,
                                       std::vector<ArtHistoryEvent> events,
                                       std::vector<ArtHistoryConnection> connections)
    : years_(years), profiles_(std::move(profiles)), events_(std::move(events)), connections_(std::move(connections)) {
    // An event repeats a connection when the connection has its year, lists its
    // artist and has the same display title. Connections are looked up by year
    // so that only same-year pairs compare titles.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> connectionsByYear;
    for (std::size_t i = 0; i < connections_.size(); ++i) connectionsByYear[connections_[i].year].push_back(i);
    std::unordered_map<std::size_t, TitleKey> connectionTitles;

    presentationEvents_.reserve(events_.size());
    for (const auto& event : events_) {
        bool repeated = false;
        auto sameYear = connectionsByYear.find(event.year);
        if (sameYear != connectionsByYear.end()) {
            std::optional<TitleKey> eventTitle;
            for (std::size_t index : sameYear->second) {
                const auto& connection = connections_[index];
                if (std::find(connection.artistIDs.begin(), connection.artistIDs.end(), event.artistID) ==
                    connection.artistIDs.end()) {
                    continue;
                }
                if (!eventTitle) eventTitle.emplace(event.title);
                auto title = connectionTitles.find(index);
                if (title == connectionTitles.end()) title = connectionTitles.emplace(index, TitleKey(connection.title)).first;
                if (eventTitle->sameAs(title->second)) {
                    repeated = true;
                    break;
                }
            }
        }
        if (!repeated) presentationEvents_.push_back(event);
    }

    profilesByArtistID_ = keyedByFirstIdentifier(profiles_, [](const ArtHistoryArtistProfile& p) { return p.artistID; });
    eventsByID_ = keyedByFirstIdentifier(events_, [](const ArtHistoryEvent& e) { return e.id; });
    connectionsByID_ = keyedByFirstIdentifier(connections_, [](const ArtHistoryConnection& c) { return c.id; });
    eventsByArtistID_ = groupedChronologically(events_);
    presentationEventsByArtistID_ = groupedChronologically(presentationEvents_);
    for (const auto& connection : connections_) {
        for (const auto& artist : connection.artistIDs) connectionsByArtistID_[artist].push_back(connection);
    }
    for (auto& [artist, list] : connectionsByArtistID_) sortChronologically(list);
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
            result.document = std::make_shared<const ArtHistoryTimelineDocument>(ArtHistoryTimelineDocument::loadBundled());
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

const std::vector<ArtHistoryEvent>& ArtHistoryTimeline::presentationEventsOf(const std::string& artistID) const {
    static const std::vector<ArtHistoryEvent> none;
    auto found = presentationEventsByArtistID_.find(artistID);
    return found == presentationEventsByArtistID_.end() ? none : found->second;
}

const std::vector<ArtHistoryConnection>& ArtHistoryTimeline::connectionsOf(const std::string& artistID) const {
    static const std::vector<ArtHistoryConnection> none;
    auto found = connectionsByArtistID_.find(artistID);
    return found == connectionsByArtistID_.end() ? none : found->second;
}

std::optional<ArtHistoryTimelineText> ArtHistoryTimeline::title(const ArtHistoryTimelineMomentReference& moment) const {
    if (moment.isEvent()) {
        auto found = eventsByID_.find(moment.id);
        if (found != eventsByID_.end()) return found->second.title;
    } else {
        auto found = connectionsByID_.find(moment.id);
        if (found != connectionsByID_.end()) return found->second.title;
    }
    return std::nullopt;
}

std::vector<std::string> ArtHistoryTimeline::artistIDs(const ArtHistoryTimelineMomentReference& moment) const {
    if (moment.isEvent()) {
        auto found = eventsByID_.find(moment.id);
        if (found != eventsByID_.end()) return {found->second.artistID};
    } else {
        auto found = connectionsByID_.find(moment.id);
        if (found != connectionsByID_.end()) return found->second.artistIDs;
    }
    return {};
}

std::vector<Movement> ArtHistoryTimeline::movements() const {
    std::vector<Movement> out;
    for (Movement movement : allCases<Movement>()) {
        if (std::any_of(profiles_.begin(), profiles_.end(),
                        [&](const ArtHistoryArtistProfile& p) { return p.movement == movement; })) {
            out.push_back(movement);
        }
    }
    return out;
}

// MARK: Filter, overview and choices

ArtHistoryTimeline ArtHistoryTimeline::filtered(const ArtHistoryTimelineFilter& filter) const {
    std::unordered_set<std::string> scope;
    for (const auto& profile : profiles_) {
        if (inScope(profile, filter)) scope.insert(profile.artistID);
    }

    const bool choosesArtists = !filter.artistIDs.empty();
    std::vector<const ArtHistoryConnection*> keptConnections;
    for (const auto& connection : connections_) {
        const bool allInScope = std::all_of(connection.artistIDs.begin(), connection.artistIDs.end(),
                                            [&](const std::string& id) { return scope.count(id) > 0; });
        if (!allInScope) continue;
        if (choosesArtists && std::none_of(connection.artistIDs.begin(), connection.artistIDs.end(),
                                           [&](const std::string& id) { return filter.artistIDs.count(id) > 0; })) {
            continue;
        }
        keptConnections.push_back(&connection);
    }

    std::unordered_set<std::string> visible;
    if (!choosesArtists) {
        visible = scope;
    } else {
        for (const auto& id : filter.artistIDs) {
            if (scope.count(id)) visible.insert(id);
        }
        for (const auto* connection : keptConnections) visible.insert(connection->artistIDs.begin(), connection->artistIDs.end());
    }

    std::vector<ArtHistoryArtistProfile> profiles;
    std::unordered_set<std::string> visibleProfiles;
    for (const auto& profile : profiles_) {
        if (visible.count(profile.artistID)) {
            profiles.push_back(profile);
            visibleProfiles.insert(profile.artistID);
        }
    }

    std::vector<ArtHistoryEvent> events;
    for (const auto& event : events_) {
        if (!visibleProfiles.count(event.artistID)) continue;
        if (choosesArtists && !filter.artistIDs.count(event.artistID)) continue;
        if (!filter.eventKinds.empty() && !filter.eventKinds.count(event.kind)) continue;
        events.push_back(event);
    }

    std::vector<ArtHistoryConnection> connections;
    for (const auto* connection : keptConnections) {
        if (std::all_of(connection->artistIDs.begin(), connection->artistIDs.end(),
                        [&](const std::string& id) { return visibleProfiles.count(id) > 0; })) {
            connections.push_back(*connection);
        }
    }

    return ArtHistoryTimeline(years_, std::move(profiles), std::move(events), std::move(connections));
}

std::set<std::string> ArtHistoryTimeline::overviewArtistIDs(
    const std::unordered_map<std::string, std::int64_t>& artworkCounts) const {
    std::set<std::string> result;
    for (const auto& profile : profiles_) {
        auto count = artworkCounts.find(profile.artistID);
        if (count != artworkCounts.end() && count->second > 10) result.insert(profile.artistID);
    }
    const std::set<std::string> seeds = result;
    for (const auto& connection : connections_) {
        if (std::any_of(connection.artistIDs.begin(), connection.artistIDs.end(),
                        [&](const std::string& id) { return seeds.count(id) > 0; })) {
            result.insert(connection.artistIDs.begin(), connection.artistIDs.end());
        }
    }
    return result;
}

std::vector<ArtHistoryArtistProfile> ArtHistoryTimeline::artistChoices(
    const ArtHistoryTimelineFilter& filter, const std::string& query, const std::vector<std::string>& orderedArtistIDs,
    const std::unordered_map<std::string, std::string>& names) const {
    const std::string trimmed = text::trimWhitespace(query);
    const std::string needle = text::lowercased(trimmed);

    std::vector<const ArtHistoryArtistProfile*> candidates;
    const std::unordered_set<std::string> ordered(orderedArtistIDs.begin(), orderedArtistIDs.end());
    for (const auto& id : orderedArtistIDs) {
        auto found = profilesByArtistID_.find(id);
        if (found != profilesByArtistID_.end()) candidates.push_back(&found->second);
    }
    for (const auto& profile : profiles_) {
        if (!ordered.count(profile.artistID)) candidates.push_back(&profile);
    }

    std::vector<ArtHistoryArtistProfile> result;
    for (const auto* profile : candidates) {
        if (!inScope(*profile, filter)) continue;
        if (!needle.empty()) {
            auto name = names.find(profile->artistID);
            const std::string& shown = name != names.end() ? name->second : profile->artistID;
            if (text::lowercased(shown).find(needle) == std::string::npos) continue;
        }
        result.push_back(*profile);
    }
    return result;
}

}  // namespace ovra
