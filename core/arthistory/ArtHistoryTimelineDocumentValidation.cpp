// Consistency rules of the timeline document. Every broken rule becomes one
// English sentence; the groups and records are visited in a fixed order.

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "arthistory/ArtHistoryTimelineDocument.hpp"

namespace ovra {

namespace {

using Document = ArtHistoryTimelineDocument;

template <class T, class Key>
bool hasRepeats(const std::vector<T>& items, Key key) {
    std::unordered_set<std::string> seen;
    seen.reserve(items.size());
    for (const auto& item : items) {
        if (!seen.insert(key(item)).second) return true;
    }
    return false;
}

template <class E>
bool emptyOrRepeating(const std::vector<E>& values) {
    if (values.empty()) return true;
    std::set<E> seen(values.begin(), values.end());
    return seen.size() != values.size();
}

}  // namespace

std::vector<std::string> ArtHistoryTimelineDocument::validationIssues() const {
    std::vector<std::string> issues;

    std::unordered_set<std::string> profileIDs, eventIDs, connectionIDs;
    profileIDs.reserve(profiles.size());
    eventIDs.reserve(events.size());
    connectionIDs.reserve(connections.size());
    for (const auto& profile : profiles) profileIDs.insert(profile.artistID);
    for (const auto& event : events) eventIDs.insert(event.id);
    for (const auto& connection : connections) connectionIDs.insert(connection.id);

    const bool rangeIsSound = endYear >= startYear;
    auto inside = [&](std::int64_t year) { return rangeIsSound && startYear <= year && year <= endYear; };

    // The document.
    if (schemaVersion != currentSchemaVersion) {
        issues.push_back("Unsupported timeline schema version " + std::to_string(schemaVersion) + ".");
    }
    if (!rangeIsSound) issues.push_back("Timeline start year must not exceed its end year.");
    if (profileIDs.size() != profiles.size()) issues.push_back("Timeline profile identifiers must be unique.");
    if (eventIDs.size() != events.size()) issues.push_back("Timeline event identifiers must be unique.");
    if (connectionIDs.size() != connections.size()) issues.push_back("Timeline connection identifiers must be unique.");
    if (hasRepeats(editorial.chapters, [](const Chapter& c) { return c.id; })) {
        issues.push_back("Timeline chapter identifiers must be unique.");
    }

    // Profile portraits.
    for (const auto& profile : profiles) {
        const auto& portrait = profile.portrait;
        if (portrait.kind() == Portrait::Kind::remoteArtwork && portrait.artwork() &&
            portrait.artwork()->artistId != profile.artistID) {
            issues.push_back("Profile " + profile.artistID + " has a portrait for another artist.");
        }
    }

    // Profile regions.
    for (const auto& profile : profiles) {
        if (emptyOrRepeating(profile.regions)) {
            issues.push_back("Profile " + profile.artistID + " needs nonempty, unique regions.");
        }
    }

    // Events.
    for (const auto& event : events) {
        if (!profileIDs.count(event.artistID)) {
            issues.push_back("Event " + event.id + " references unknown artist " + event.artistID + ".");
        } else if (!inside(event.year)) {
            issues.push_back("Event " + event.id + " is outside the timeline range.");
        }
    }

    // Connections.
    for (const auto& connection : connections) {
        const std::set<std::string> distinct(connection.artistIDs.begin(), connection.artistIDs.end());
        if (distinct.size() < 2) {
            issues.push_back("Connection " + connection.id + " needs at least two unique artists.");
        } else if (std::any_of(distinct.begin(), distinct.end(),
                               [&](const std::string& id) { return !profileIDs.count(id); })) {
            issues.push_back("Connection " + connection.id + " references an unknown artist.");
        } else if (!inside(connection.year)) {
            issues.push_back("Connection " + connection.id + " is outside the timeline range.");
        }
    }

    // Chapter contents.
    for (const auto& chapter : editorial.chapters) {
        const std::string prefix = "Chapter " + chapter.id;

        if (!(chapter.startYear <= chapter.endYear && rangeIsSound && chapter.startYear >= startYear &&
              chapter.endYear <= endYear)) {
            issues.push_back(prefix + " has an invalid year range.");
        }

        for (const auto& moment : chapter.keyMoments) {
            if (moment.isEvent() && !eventIDs.count(moment.id)) {
                issues.push_back(prefix + " references unknown event " + moment.id + ".");
            } else if (moment.isConnection() && !connectionIDs.count(moment.id)) {
                issues.push_back(prefix + " references unknown connection " + moment.id + ".");
            }
        }

        for (const auto& example : chapter.visualExamples) {
            const auto& moment = example.moment;
            const bool isKeyMoment =
                std::find(chapter.keyMoments.begin(), chapter.keyMoments.end(), moment) != chapter.keyMoments.end();
            if (!isKeyMoment) {
                issues.push_back(prefix + " visual example is not a key moment.");
            } else if (moment.isConnection()) {
                if (!connectionIDs.count(moment.id)) {
                    issues.push_back(prefix + " visual example references unknown connection " + moment.id + ".");
                }
            } else {
                auto event =
                    std::find_if(events.begin(), events.end(), [&](const Event& e) { return e.id == moment.id; });
                if (event == events.end()) {
                    issues.push_back(prefix + " visual example references unknown event " + moment.id + ".");
                } else if (!event->artworkID || !event->sourceURL) {
                    issues.push_back(prefix + " visual event " + moment.id + " needs artwork and source.");
                }
            }
        }

        std::set<std::pair<bool, std::string>> shownMoments;
        bool repeats = false;
        for (const auto& example : chapter.visualExamples) {
            if (!shownMoments.emplace(example.moment.isEvent(), example.moment.id).second) repeats = true;
        }
        if (repeats) issues.push_back(prefix + " repeats visual examples.");

        std::set<HistoricalContextTopic> topics;
        for (const auto& image : chapter.historicalImages) topics.insert(image.topic);
        const bool exempt = chapter.visualExamples.empty() && chapter.keyMoments.empty() &&
                            topics.size() == EnumTraits<HistoricalContextTopic>::cases.size();
        if (!exempt) {
            for (const auto& [section, raw] : EnumTraits<ChapterInsightSection>::cases) {
                const auto count =
                    std::count_if(chapter.visualExamples.begin(), chapter.visualExamples.end(),
                                  [wanted = section](const ChapterVisualExample& e) { return e.section == wanted; });
                if (count != 2 && count != 3) {
                    issues.push_back(prefix + " needs two or three " + std::string(raw) + " visual examples.");
                }
            }
        }

        for (const auto& image : chapter.historicalImages) {
            for (const auto& issue : image.image.validationIssues()) issues.push_back(prefix + ": " + issue);
        }

        if (hasRepeats(chapter.historicalImages, [](const ChapterHistoricalImage& i) { return i.image.id; })) {
            issues.push_back(prefix + " repeats historical image identifiers.");
        }
    }

    // Chapter regions.
    for (const auto& chapter : editorial.chapters) {
        if (emptyOrRepeating(chapter.regions)) {
            issues.push_back("Chapter " + chapter.id + " needs nonempty, unique regions.");
        }
    }

    // Editorial anchors.
    for (const auto& anchor : editorial.anchorConnectionIDs) {
        if (!connectionIDs.count(anchor)) {
            issues.push_back("Editorial anchor references unknown connection " + anchor + ".");
        }
    }

    return issues;
}

}  // namespace ovra
