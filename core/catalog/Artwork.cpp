#include "catalog/Artwork.hpp"

#include <algorithm>
#include <cmath>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "support/Hasher.hpp"
#include "support/Text.hpp"

namespace ovra {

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
    const auto note = [&range](std::string_view digits) {
        long long number = 0;
        if (digits.size() < 3 || !text::parseAsciiInt64(digits, number)) return;
        if (!range) {
            range = ClosedRange<std::int64_t>{number, number};
        } else {
            range->lowerBound = std::min<std::int64_t>(range->lowerBound, number);
            range->upperBound = std::max<std::int64_t>(range->upperBound, number);
        }
    };
    // Runs of Unicode decimal digits, found in place. A run with a digit
    // outside '0' to '9' (full-width, Arabic-Indic, ...) is no number and is
    // dropped whole; a byte that is not UTF-8 ends a run.
    const std::string_view text = displayYear;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t runStart = -1;
    bool runIsAscii = true;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t here = i;
        bool digit = false;
        bool ascii = true;
        if (bytes[i] < 0x80) {
            digit = bytes[i] >= '0' && bytes[i] <= '9';
            ++i;
        } else {
            UChar32 c = 0;
            U8_NEXT(bytes, i, length, c);
            digit = c >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
            ascii = false;
        }
        if (digit) {
            if (runStart < 0) {
                runStart = here;
                runIsAscii = true;
            }
            runIsAscii = runIsAscii && ascii;
        } else if (runStart >= 0) {
            if (runIsAscii)
                note(text.substr(static_cast<std::size_t>(runStart), static_cast<std::size_t>(here - runStart)));
            runStart = -1;
        }
    }
    if (runStart >= 0 && runIsAscii) note(text.substr(static_cast<std::size_t>(runStart)));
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
