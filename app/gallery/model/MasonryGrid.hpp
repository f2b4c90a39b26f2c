#pragma once
// The gallery's masonry geometry: equal columns, every new card under the
// shortest column, frames snapped to device pixels. Pure value code; the
// grid view keeps the returned value and passes it back to extend it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ovra {

struct Artwork;

struct MasonryPoint {
    double x = 0;
    double y = 0;
    bool operator==(const MasonryPoint&) const = default;
};

struct MasonrySize {
    double width = 0;
    double height = 0;
    bool operator==(const MasonrySize&) const = default;
};

struct MasonryColumn {
    double minX = 0;
    double width = 0;
    bool operator==(const MasonryColumn&) const = default;
};

// A closed range of y values in grid coordinates.
struct MasonryRange {
    double lower = 0;
    double upper = 0;
    bool operator==(const MasonryRange&) const = default;
};

// Height of item `index` when placed in a column `columnWidth` wide. Called
// once per newly placed item, in item order.
class MasonryHeightFunction {
public:
    virtual ~MasonryHeightFunction() = default;
    virtual double operator()(std::size_t index, double columnWidth) = 0;
};

template <class F>
class MasonryHeightLambda final : public MasonryHeightFunction {
public:
    explicit MasonryHeightLambda(F f) : f_(std::move(f)) {}
    double operator()(std::size_t index, double columnWidth) override { return f_(index, columnWidth); }

private:
    F f_;
};

struct MasonryGrid {
    double width = 0;
    double scale = 1;
    std::vector<std::string> itemIDs;
    std::vector<MasonryPoint> positions;
    std::vector<MasonrySize> sizes;
    std::vector<double> columnHeights;
    double totalHeight = 0;

    bool operator==(const MasonryGrid&) const = default;

    // A new grid for `ids`: extends this one when width, scale and column
    // count are unchanged and `ids` starts with this grid's ids, otherwise
    // lays everything out again.
    MasonryGrid laidOut(const std::vector<std::string>& ids, double width, int columns, double spacing, double scale,
                        MasonryHeightFunction& height) const;
    template <class F>
    MasonryGrid laidOut(const std::vector<std::string>& ids, double width, int columns, double spacing, double scale,
                        F height) const {
        MasonryHeightLambda<F> function(std::move(height));
        return laidOut(ids, width, columns, spacing, scale, static_cast<MasonryHeightFunction&>(function));
    }

    // The same result as `*this = laidOut(...)`, done in place. When the
    // caller knows that `ids` starts with the ids this grid placed (the same
    // result list, only more of it revealed), `leadingIDsUnchanged` skips
    // comparing them, so paging costs only the new items.
    void layOutInPlace(std::vector<std::string> ids, double width, int columns, double spacing, double scale,
                       MasonryHeightFunction& height, bool leadingIDsUnchanged = false);

    // Indices (ascending) of the items whose vertical extent meets the range;
    // touching counts. Zero-width items never meet anything.
    std::vector<std::size_t> indices(MasonryRange range) const;

    // The columns for a width, count and spacing at a scale.
    static std::vector<MasonryColumn> columnsFor(double width, int columns, double spacing, double scale);
};

// ---- The gallery card's height rule ----

// Single-line widths of a card's two texts in their fonts.
struct ArtworkCardTextWidths {
    double title = 0;
    double caption = 0;
    bool operator==(const ArtworkCardTextWidths&) const = default;
};

// One line of the title style and of the caption style.
struct ArtworkCardMetrics {
    double titleLineHeight = 0;
    double captionLineHeight = 0;
    bool operator==(const ArtworkCardMetrics&) const = default;
};

namespace masonry {

// Spacing between picture and label, and between the label's two texts.
inline constexpr double pictureLabelSpacing = 8;
inline constexpr double labelLineSpacing = 4;

// k > 0 and finite.
bool isUsableScale(double scale);
// floor(value * k + 1e-6) / k, when k is usable and value finite.
double floorToPixels(double value, double scale);
// ceil(value * k - 1e-6) / k.
double ceilToPixels(double value, double scale);
// round(value * k) / k, halves away from zero.
double roundToPixels(double value, double scale);

// Width over height when both are above zero, otherwise 1.
double pictureAspectRatio(std::int64_t imageWidth, std::int64_t imageHeight);
// Picture box height for a column width, snapped up to device pixels.
double pictureHeight(double columnWidth, double aspectRatio, double scale);
// 1 or 2: the card shows at most two lines of each text.
int lineCount(double columnWidth, double singleLineWidth);
// Unsnapped card height: picture, 8, title lines, 4, caption lines.
double cardHeight(const Artwork& artwork, double columnWidth, const ArtworkCardTextWidths& widths,
                  const ArtworkCardMetrics& metrics, double scale);

}  // namespace masonry
}  // namespace ovra
