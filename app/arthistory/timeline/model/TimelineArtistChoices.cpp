/*
 * Builds the list of artists a filter can offer and searches it by name. The constructor does the
 * costly work once, asking the timeline with an empty query and lower-casing each name, so that
 * matching needs only one scan of the kept list.
 */
#include "arthistory/timeline/model/TimelineArtistChoices.hpp"

#include <unordered_set>

#include "support/Text.hpp"

namespace ovra {

TimelineArtistChoices::TimelineArtistChoices(const ArtHistoryTimeline& timeline, const ArtHistoryTimelineFilter& filter,
                                             const std::vector<std::string>& orderedArtistIDs,
                                             const std::unordered_map<std::string, std::string>& names) {
    const auto profiles = timeline.artistChoices(filter, "", orderedArtistIDs, names);
    choices_.reserve(profiles.size());
    // The set holds views of the ids in profiles, so profiles has to outlive the loop unchanged.
    std::unordered_set<std::string_view> seen;
    seen.reserve(profiles.size());
    for (const auto& profile : profiles) {
        // An artist ranked twice is offered once, where it first comes.
        if (!seen.insert(profile.artistID).second) continue;
        Choice choice;
        choice.artistID = profile.artistID;
        const auto name = names.find(profile.artistID);
        // An artist missing from names is shown, and found, by its identifier.
        choice.name = name != names.end() ? name->second : profile.artistID;
        choice.folded = text::lowercased(choice.name);
        choices_.push_back(std::move(choice));
    }
}

std::vector<std::uint32_t> TimelineArtistChoices::matching(std::string_view query) const {
    // The query goes through the same folding as the names, or letters differing only in case
    // would not meet.
    const std::string needle = text::lowercased(text::trimWhitespace(query));
    std::vector<std::uint32_t> shown;
    shown.reserve(needle.empty() ? choices_.size() : 64);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        if (needle.empty() || choices_[i].folded.find(needle) != std::string::npos)
            shown.push_back(static_cast<std::uint32_t>(i));
    }
    return shown;
}

}  // namespace ovra
