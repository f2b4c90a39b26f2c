#include "catalog/Artwork.hpp"

#include <algorithm>
#include <cmath>

#include "support/Hasher.hpp"
#include "support/Text.hpp"

namespace ovra {
namespace {

// Digit runs are measured in characters: a non-ASCII digit takes several bytes.
std::size_t codePointCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

double Artwork::aspectRatio() const {
    if (imageWidth > 0 && imageHeight > 0) {
        return static_cast<double>(imageWidth) / static_cast<double>(imageHeight);
    }
    return 1.0;
}

ArtworkOrientation Artwork::orientation() const {
    if (imageWidth <= 0 || imageHeight <= 0) return ArtworkOrientation::square;
    return orientationForAspectRatio(aspectRatio());
}

bool Artwork::fitsScreen(double screenAspectRatio, double tolerance) const {
    return std::abs(aspectRatio() - screenAspectRatio) <= tolerance;
}

std::optional<ClosedRange<std::int64_t>> Artwork::documentedCreationYearRange() const {
    std::optional<ClosedRange<std::int64_t>> range;
    const auto note = [&range](std::string_view run) {
        if (codePointCount(run) < 3) return;
        long long number = 0;
        if (!text::parseAsciiInt64(run, number)) return;
        if (!range) {
            range = ClosedRange<std::int64_t>{number, number};
        } else {
            range->lowerBound = std::min<std::int64_t>(range->lowerBound, number);
            range->upperBound = std::max<std::int64_t>(range->upperBound, number);
        }
    };
    // In ASCII text the decimal digits are '0' to '9' alone: the runs are
    // found without decoding or copying. Other text goes through Unicode.
    const std::string_view text = displayYear;
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] < '0' || text[i] > '9') {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
            note(text.substr(start, i - start));
        }
        return range;
    }
    for (const std::string& run : text::decimalDigitRuns(displayYear)) note(run);
    return range;
}

ArtColorSet Artwork::colors() const {
    if (!visual) return {};
    return artColorFamilies(visual->hueWeights, visual->chromaticShare);
}

}  // namespace ovra

std::size_t std::hash<ovra::Artwork>::operator()(const ovra::Artwork& a) const noexcept {
    return ovra::Hasher()
        .combine(a.id)
        .combine(a.title)
        .combine(a.artistId)
        .combine(a.movement)
        .combine(a.themes)
        .combine(a.attributes)
        .combine(a.displayYear)
        .combine(a.preciseCreationDate)
        .combine(a.medium)
        .combine(a.description)
        .combine(a.museumId)
        .combine(a.imageURL)
        .combine(a.thumbnailURL)
        .combine(a.imageWidth)
        .combine(a.imageHeight)
        .combine(a.imageRevision)
        .combine(a.sourcePageURL)
        .combine(a.attribution)
        .combine(a.license)
        .combine(a.isSensitive)
        .combine(a.visual)
        .value();
}
