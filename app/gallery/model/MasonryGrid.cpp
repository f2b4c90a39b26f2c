#include "gallery/model/MasonryGrid.hpp"

#include <algorithm>
#include <cmath>

#include "catalog/Artwork.hpp"

namespace ovra {

namespace masonry {

bool isUsableScale(double scale) { return scale > 0 && std::isfinite(scale); }

double floorToPixels(double value, double scale) {
    if (!isUsableScale(scale) || !std::isfinite(value)) return value;
    return std::floor(value * scale + 0.000001) / scale;
}

double ceilToPixels(double value, double scale) {
    if (!isUsableScale(scale) || !std::isfinite(value)) return value;
    return std::ceil(value * scale - 0.000001) / scale;
}

double roundToPixels(double value, double scale) {
    if (!isUsableScale(scale) || !std::isfinite(value)) return value;
    return std::round(value * scale) / scale;  // std::round: halves away from zero
}

double pictureAspectRatio(std::int64_t imageWidth, std::int64_t imageHeight) {
    if (imageWidth > 0 && imageHeight > 0) return double(imageWidth) / double(imageHeight);
    return 1.0;
}

double pictureHeight(double columnWidth, double aspectRatio, double scale) {
    const double raw = aspectRatio > 0 ? columnWidth / aspectRatio : columnWidth;
    return ceilToPixels(raw, scale);
}

int lineCount(double columnWidth, double singleLineWidth) { return columnWidth < singleLineWidth ? 2 : 1; }

double cardHeight(const Artwork& artwork, double columnWidth, const ArtworkCardTextWidths& widths,
                  const ArtworkCardMetrics& metrics, double scale) {
    const double picture =
        pictureHeight(columnWidth, pictureAspectRatio(artwork.imageWidth, artwork.imageHeight), scale);
    return picture + pictureLabelSpacing + metrics.titleLineHeight * lineCount(columnWidth, widths.title) +
           labelLineSpacing + metrics.captionLineHeight * lineCount(columnWidth, widths.caption);
}

}  // namespace masonry

std::vector<MasonryColumn> MasonryGrid::columnsFor(double width, int columns, double spacing, double scale) {
    const int n = columns >= 2 ? columns : 1;
    std::vector<MasonryColumn> result(static_cast<std::size_t>(n));
    if (n == 1) {
        result[0] = {0, width};
        return result;
    }
    const double raw = (width - double(n - 1) * spacing) / double(n);
    const double w = masonry::floorToPixels(raw, scale);
    for (int j = 0; j < n - 1; ++j) result[std::size_t(j)] = {double(j) * (w + spacing), w};
    const double lastMinX = double(n - 1) * (w + spacing);
    result[std::size_t(n - 1)] = {lastMinX, width - lastMinX};
    return result;
}

namespace {

bool startsWith(const std::vector<std::string>& ids, const std::vector<std::string>& prefix) {
    return ids.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), ids.begin());
}

}  // namespace

void MasonryGrid::layOutInPlace(std::vector<std::string> ids, double newWidth, int columns, double spacing,
                                double newScale, MasonryHeightFunction& height, bool leadingIDsUnchanged) {
    const auto cols = columnsFor(newWidth, columns, spacing, newScale);
    const std::size_t n = cols.size();

    const bool degenerate =
        std::any_of(cols.begin(), cols.end(), [](const MasonryColumn& c) { return !(c.width > 0); });
    if (degenerate) {
        const std::size_t count = ids.size();
        width = newWidth;
        scale = newScale;
        itemIDs = std::move(ids);
        positions.assign(count, MasonryPoint{});
        sizes.assign(count, MasonrySize{});
        columnHeights.assign(n, 0.0);
        totalHeight = 0;
        return;
    }

    // Exact comparisons on purpose: any change of width or scale lays out again.
    const bool leadingIDsMatch =
        leadingIDsUnchanged || (positions.size() == itemIDs.size() && startsWith(ids, itemIDs));
    const bool extend = width == newWidth && scale == newScale && columnHeights.size() == n &&
                        sizes.size() == positions.size() && ids.size() >= positions.size() && leadingIDsMatch;
    std::size_t m = positions.size();
    if (!extend) {
        m = 0;
        positions.clear();
        sizes.clear();
        columnHeights.assign(n, 0.0);
    }
    width = newWidth;
    scale = newScale;
    itemIDs = std::move(ids);
    positions.reserve(itemIDs.size());
    sizes.reserve(itemIDs.size());

    for (std::size_t i = m; i < itemIDs.size(); ++i) {
        std::size_t target = 0;
        for (std::size_t j = 1; j < n; ++j)
            if (columnHeights[j] < columnHeights[target]) target = j;
        const MasonryColumn& column = cols[target];
        const double h = masonry::roundToPixels(height(i, column.width), scale);
        positions.push_back({column.minX, columnHeights[target]});
        sizes.push_back({column.width, h});
        columnHeights[target] += h + spacing;
    }
    totalHeight = *std::max_element(columnHeights.begin(), columnHeights.end()) - spacing;
}

MasonryGrid MasonryGrid::laidOut(const std::vector<std::string>& ids, double newWidth, int columns, double spacing,
                                 double newScale, MasonryHeightFunction& height) const {
    MasonryGrid result = *this;
    result.layOutInPlace(ids, newWidth, columns, spacing, newScale, height, false);
    return result;
}

std::vector<std::size_t> MasonryGrid::indices(MasonryRange range) const {
    std::vector<std::size_t> result;
    const std::size_t count = std::min(positions.size(), sizes.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double y = positions[i].y;
        if (sizes[i].width > 0 && y <= range.upper && y + sizes[i].height >= range.lower) result.push_back(i);
    }
    return result;
}

}  // namespace ovra
