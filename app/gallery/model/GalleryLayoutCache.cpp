#include "gallery/model/GalleryLayoutCache.hpp"

#include <algorithm>

#include "catalog/Artwork.hpp"

namespace ovra {

GalleryLayoutCache::GalleryLayoutCache(MetricsFor metrics, Measure measure)
    : metricsFor_(std::move(metrics)), measure_(std::move(measure)) {}

bool GalleryLayoutCache::refresh(const GalleryArtworkList& list, int visibleLimit, int columns, double width,
                                 double scale, AppLanguage language) {
    const std::size_t revealed = std::min<std::size_t>(std::size_t(std::max(visibleLimit, 0)), list.size());
    const bool sameList = revisionKey_ && *revisionKey_ == list.revision;
    if (language_ && *language_ == language && columns == columns_ && width == grid_.width && scale == grid_.scale &&
        revealed == grid_.itemIDs.size() && sameList)
        return false;

    if (!sameList || !language_ || *language_ != language) byIndex_.clear();
    if (!language_ || *language_ != language) {
        textWidths_.clear();
        grid_ = MasonryGrid{};
        metrics_ = metricsFor_ ? metricsFor_(language) : ArtworkCardMetrics{};
    }
    revisionKey_ = list.revision;
    columns_ = columns;
    language_ = language;

    // Only the ids past the laid-out ones are new when the list is the same.
    std::vector<std::string> ids;
    std::size_t from = 0;
    if (sameList && grid_.itemIDs.size() <= revealed) {
        ids = std::move(grid_.itemIDs);
        from = ids.size();
    }
    ids.reserve(revealed);
    for (std::size_t i = from; i < revealed; ++i) ids.push_back(list.at(i).id);

    // A relayout (resize, zoom) reads each card's widths by position, without
    // a lookup by id; only cards not laid out before are looked up or measured.
    auto height = [&](std::size_t i, double columnWidth) {
        while (byIndex_.size() <= i) {
            const Artwork& artwork = list.at(byIndex_.size());
            auto found = textWidths_.find(artwork.id);
            if (found == textWidths_.end())
                found =
                    textWidths_.emplace(artwork.id, measure_ ? measure_(artwork, language) : ArtworkCardTextWidths{})
                        .first;
            byIndex_.push_back(found->second);
        }
        return masonry::cardHeight(list.at(i), columnWidth, byIndex_[i], metrics_, scale);
    };
    MasonryHeightLambda<decltype(height)> function(height);
    grid_.layOutInPlace(std::move(ids), width, columns, spacing, scale, function, sameList && from > 0);
    ++revision_;
    return true;
}

}  // namespace ovra
