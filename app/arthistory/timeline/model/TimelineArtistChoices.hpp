#pragma once
// The artists the artist filter offers while its popover is open: the
// choices for the filter in their order, each with its shown name and that
// name folded once, so a typed query only compares folded strings.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"

namespace ovra {

class TimelineArtistChoices {
public:
    struct Choice {
        std::string artistID;
        std::string name;
        // The name in lower case, as the query is compared with it.
        std::string folded;
    };

    TimelineArtistChoices() = default;
    // The choices `timeline.artistChoices` gives for the filter and no
    // query, each artist once.
    TimelineArtistChoices(const ArtHistoryTimeline& timeline, const ArtHistoryTimelineFilter& filter,
                          const std::vector<std::string>& orderedArtistIDs,
                          const std::unordered_map<std::string, std::string>& names);

    const std::vector<Choice>& all() const { return choices_; }
    // Positions in all() of the choices whose name holds the query without
    // its surrounding blanks, regardless of case; every choice for a blank
    // query. The same choices, in the same order, as artistChoices gives for
    // that query.
    std::vector<std::uint32_t> matching(std::string_view query) const;

private:
    std::vector<Choice> choices_;
};

}  // namespace ovra
