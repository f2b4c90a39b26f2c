#pragma once
// The seeing paths of the resource "seeing-paths.json".

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "looking/SeeingPath.hpp"
#include "looking/SeeingPathProgress.hpp"

namespace ovra {

class ArtworkCatalog;
class ResourceBundle;

class SeeingPathCatalog {
public:
    explicit SeeingPathCatalog(std::vector<SeeingPath> paths);

    static const SeeingPathCatalog& empty();
    // Reads the file anew on each call. A missing file fails with
    // CatalogError::resourceNotFound; read and decoding errors pass on.
    static SeeingPathCatalog loadBundled();
    static SeeingPathCatalog load(const ResourceBundle& bundle);

    const std::vector<SeeingPath>& paths() const { return paths_; }

    // The first path with exactly that id, or null.
    const SeeingPath* path(std::string_view pathId) const;

    // The paths as far as they can be walked with the artworks `catalog`
    // holds: sessions at other artworks dropped, paths left empty dropped.
    SeeingPathCatalog walkable(const ArtworkCatalog& catalog) const;

    struct Continuation {
        SeeingPath path;
        SeeingPath::Session session;
    };
    // The first begun path (in catalog order) whose next session is set at
    // `artworkId`, with that session.
    std::optional<Continuation> session(
        std::string_view artworkId,
        const std::map<std::string, SeeingPathProgress, std::less<>>& progressByPathId) const;

private:
    std::vector<SeeingPath> paths_;
};

}  // namespace ovra
