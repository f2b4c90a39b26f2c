#pragma once
// At most one guide per iconographic attribute.

#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "catalog/Artwork.hpp"
#include "catalog/ArtworkAttribute.hpp"
#include "support/OvraCoreResources.hpp"
#include "content/ArtworkAttributeGuide.hpp"

namespace ovra {

class ArtworkAttributeGuideCatalog {
public:
    using GuidesByAttribute = std::map<ArtworkAttribute, ArtworkAttributeGuide>;

    // The first guide of each attribute wins; later ones are ignored.
    explicit ArtworkAttributeGuideCatalog(const std::vector<ArtworkAttributeGuide>& guides);

    // No guides; the same shared object on every call.
    static std::shared_ptr<const ArtworkAttributeGuideCatalog> empty();

    // The catalog of the "attribute-guides" resource. Fails with the
    // catalog's resource-not-found error, a read error or a JSON error.
    static std::shared_ptr<const ArtworkAttributeGuideCatalog> loadBundled();
    static std::shared_ptr<const ArtworkAttributeGuideCatalog> load(const ResourceBundle& bundle);
    static std::shared_ptr<const ArtworkAttributeGuideCatalog> decode(std::string_view jsonData);

    const GuidesByAttribute& guidesByAttribute() const { return guidesByAttribute_; }
    std::set<ArtworkAttribute> attributesWithGuides() const;
    const ArtworkAttributeGuide* guide(ArtworkAttribute attribute) const;
    // The guides of the artwork's attributes, in the attributes' declaration
    // order, each once.
    std::vector<ArtworkAttributeGuide> guides(const Artwork& artwork) const;

private:
    GuidesByAttribute guidesByAttribute_;
};

}  // namespace ovra
