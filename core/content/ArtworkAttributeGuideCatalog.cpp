#include "content/ArtworkAttributeGuideCatalog.hpp"

#include <algorithm>

#include "content/ContentResources.hpp"
#include "support/Json.hpp"
#include "content/ArtworkAttributeGuideJson.hpp"

namespace ovra {

ArtworkAttributeGuideCatalog::ArtworkAttributeGuideCatalog(const std::vector<ArtworkAttributeGuide>& guides) {
    for (const ArtworkAttributeGuide& guide : guides) guidesByAttribute_.try_emplace(guide.attribute, guide);
}

std::shared_ptr<const ArtworkAttributeGuideCatalog> ArtworkAttributeGuideCatalog::empty() {
    static const auto shared =
        std::make_shared<const ArtworkAttributeGuideCatalog>(std::vector<ArtworkAttributeGuide>{});
    return shared;
}

std::shared_ptr<const ArtworkAttributeGuideCatalog> ArtworkAttributeGuideCatalog::loadBundled() {
    return load(*OvraCoreResources::bundle());
}

std::shared_ptr<const ArtworkAttributeGuideCatalog> ArtworkAttributeGuideCatalog::load(const ResourceBundle& bundle) {
    return decode(content::readJsonResource(bundle, "attribute-guides"));
}

std::shared_ptr<const ArtworkAttributeGuideCatalog> ArtworkAttributeGuideCatalog::decode(std::string_view jsonData) {
    const std::vector<ArtworkAttributeGuide> guides = json::decode(jsonData, [](const json::Value& root) {
        return root.object().list("attributes", fromJson<ArtworkAttributeGuide>);
    });
    return std::make_shared<const ArtworkAttributeGuideCatalog>(guides);
}

std::set<ArtworkAttribute> ArtworkAttributeGuideCatalog::attributesWithGuides() const {
    std::set<ArtworkAttribute> attributes;
    for (const auto& [attribute, guide] : guidesByAttribute_) attributes.insert(attribute);
    return attributes;
}

const ArtworkAttributeGuide* ArtworkAttributeGuideCatalog::guide(ArtworkAttribute attribute) const {
    auto found = guidesByAttribute_.find(attribute);
    return found == guidesByAttribute_.end() ? nullptr : &found->second;
}

std::vector<ArtworkAttributeGuide> ArtworkAttributeGuideCatalog::guides(const Artwork& artwork) const {
    std::vector<ArtworkAttributeGuide> found;
    for (const ArtworkAttribute attribute : allCases<ArtworkAttribute>()) {
        if (std::find(artwork.attributes.begin(), artwork.attributes.end(), attribute) == artwork.attributes.end()) {
            continue;
        }
        if (const ArtworkAttributeGuide* guideOfAttribute = guide(attribute)) found.push_back(*guideOfAttribute);
    }
    return found;
}

}  // namespace ovra
