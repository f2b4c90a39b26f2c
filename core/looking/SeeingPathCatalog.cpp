#include "looking/SeeingPathCatalog.hpp"

#include "catalog/ArtworkCatalog.hpp"
#include "support/OvraCoreResources.hpp"
#include "content/ContentResources.hpp"
#include "looking/LookingIdentifiers.hpp"
#include "looking/LookingJson.hpp"

namespace ovra {

SeeingPathCatalog::SeeingPathCatalog(std::vector<SeeingPath> paths) : paths_(std::move(paths)) {}

const SeeingPathCatalog& SeeingPathCatalog::empty() {
    static const SeeingPathCatalog catalog{std::vector<SeeingPath>{}};
    return catalog;
}

SeeingPathCatalog SeeingPathCatalog::loadBundled() { return load(*OvraCoreResources::bundle()); }

SeeingPathCatalog SeeingPathCatalog::load(const ResourceBundle& bundle) {
    return SeeingPathCatalog(looking::decodeSeeingPathFile(content::readJsonResource(bundle, "seeing-paths")));
}

const SeeingPath* SeeingPathCatalog::path(std::string_view pathId) const {
    const std::string key = looking::canonicalIdentifier(pathId);
    for (const SeeingPath& path : paths_) {
        if (path.id == key) return &path;
    }
    return nullptr;
}

SeeingPathCatalog SeeingPathCatalog::walkable(const ArtworkCatalog& catalog) const {
    std::vector<SeeingPath> walkablePaths;
    for (const SeeingPath& path : paths_) {
        SeeingPath kept = path.keepingSessions(
            [&](const SeeingPath::Session& session) { return catalog.artworksById().contains(session.artworkId); });
        if (!kept.sessions.empty()) walkablePaths.push_back(std::move(kept));
    }
    return SeeingPathCatalog(std::move(walkablePaths));
}

std::optional<SeeingPathCatalog::Continuation> SeeingPathCatalog::session(
    std::string_view artworkId, const std::map<std::string, SeeingPathProgress, std::less<>>& progressByPathId) const {
    if (progressByPathId.empty()) return std::nullopt;
    const std::string key = looking::canonicalIdentifier(artworkId);
    for (const SeeingPath& path : paths_) {
        const auto progress = progressByPathId.find(path.id);
        if (progress == progressByPathId.end() || progress->second.sessionRecords().empty()) continue;
        const SeeingPath::Session* next = progress->second.nextSession(path);
        if (next == nullptr) continue;
        if (next->artworkId == key) return Continuation{path, *next};
    }
    return std::nullopt;
}

}  // namespace ovra
