/*
 * Looks up how an artist is pictured, named, captioned and ordered, going on to the next source
 * when a preferred one has no answer. faces() runs faceArtwork() for the graph's artists that have
 * a profile, while shortName() and names() rest on name(). Nothing is kept between calls, and the
 * returned faces and names own their data instead of pointing into the catalog.
 */
#include "arthistory/shared/model/ArtistGraphArtists.hpp"

#include <unordered_set>

#include "support/StringMap.hpp"

namespace ovra::ArtistGraphArtists {

std::optional<ArtistFace> faceArtwork(const ArtHistoryArtistProfile& profile, const ArtworkCatalog& catalog) {
    const auto& portrait = profile.portrait;
    if (portrait.kind() == ArtHistoryPortrait::Kind::catalogArtwork) {
        // A portrait whose artwork this catalog lacks is no dead end: control falls through to the
        // featured artwork below.
        if (const Artwork* artwork = catalog.artwork(portrait.artworkID()))
            return ArtistFace{*artwork, ArtistFaceAnchor::top};
    }
    if (portrait.kind() == ArtHistoryPortrait::Kind::remoteArtwork && portrait.artwork()) {
        return ArtistFace{*portrait.artwork(), ArtistFaceAnchor::top};
    }
    if (const Artwork* featured = catalog.artwork(profile.featuredArtworkID)) {
        return ArtistFace{*featured, ArtistFaceAnchor::center};
    }
    // The last resort scans the artworks in order and stops at the artist's first.
    for (const Artwork& artwork : catalog.artworks()) {
        if (artwork.artistId == profile.artistID) return ArtistFace{artwork, ArtistFaceAnchor::center};
    }
    return std::nullopt;
}

std::string name(std::string_view artistID, const ArtworkCatalog& catalog, AppLanguage language) {
    if (const Artist* artist = findIn(catalog.artistsById(), artistID)) return catalog.displayName(*artist, language);
    return std::string(artistID);
}

std::string shortName(std::string_view artistID, const ArtworkCatalog& catalog, AppLanguage language,
                      const ArtHistoryTimeline& timeline) {
    // A profile may exist without a short name, so both are checked before falling back to the
    // full name.
    if (const auto* profile = timeline.profile(artistID); profile && profile->shortName) {
        return language == AppLanguage::japanese ? profile->shortName->japanese : profile->shortName->english;
    }
    return name(artistID, catalog, language);
}

std::vector<std::string> ranked(const std::vector<std::string>& artistIDs, const ArtworkCatalog& catalog,
                                const std::vector<std::string>& graphArtistIDs) {
    const std::unordered_set<std::string_view> wanted(artistIDs.begin(), artistIDs.end());
    // Holds views, not copies, so the ids inserted here have to outlive both loops.
    std::unordered_set<std::string_view> listed;
    std::vector<std::string> result;
    for (const auto& ranked : catalog.rankedArtists()) {
        const std::string& id = ranked.artist.id;
        // The wanted test comes first, so only wanted ids enter the set, and insert() reports
        // false for a repeat. With a, b, c wanted, b, a ranked and c, a in the graph, the result
        // is b, a, c.
        if (wanted.contains(id) && listed.insert(id).second) result.push_back(id);
    }
    for (const std::string& id : graphArtistIDs) {
        if (wanted.contains(id) && listed.insert(id).second) result.push_back(id);
    }
    return result;
}

std::unordered_map<std::string, std::string> names(const std::vector<std::string>& graphArtistIDs,
                                                   const ArtworkCatalog& catalog, AppLanguage language) {
    std::unordered_map<std::string, std::string> result;
    for (const std::string& id : graphArtistIDs) result.emplace(id, name(id, catalog, language));
    return result;
}

std::string caption(const ArtHistoryArtistProfile& profile, const ArtworkCatalog& catalog, AppLanguage language) {
    std::string movement(displayName(profile.movement, language));
    const Artist* artist = findIn(catalog.artistsById(), profile.artistID);
    // Both years are needed and must not run backwards; equal years pass.
    if (!artist || !artist->birthDate || !artist->deathDate || artist->deathDate->year < artist->birthDate->year) {
        return movement;
    }
    return std::to_string(artist->birthDate->year) + "\u2013" + std::to_string(artist->deathDate->year) + " \u00B7 " +
           movement;
}

std::vector<ArtistGraphFace> faces(const ArtworkCatalog& catalog, const std::vector<std::string>& graphArtistIDs,
                                   const ArtHistoryTimeline& timeline) {
    std::vector<ArtistGraphFace> result;
    for (const std::string& id : graphArtistIDs) {
        const auto* profile = timeline.profile(id);
        if (!profile) continue;
        // The face is a local value, so its artwork can be moved into the result.
        if (auto face = faceArtwork(*profile, catalog)) {
            result.push_back(ArtistGraphFace{id, std::move(face->artwork), face->anchor});
        }
    }
    return result;
}

}  // namespace ovra::ArtistGraphArtists
