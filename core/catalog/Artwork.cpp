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
    for (const std::string& run : text::decimalDigitRuns(displayYear)) {
        if (codePointCount(run) < 3) continue;
        long long number = 0;
        if (!text::parseAsciiInt64(run, number)) continue;
        if (!range) {
            range = ClosedRange<std::int64_t>{number, number};
        } else {
            range->lowerBound = std::min<std::int64_t>(range->lowerBound, number);
            range->upperBound = std::max<std::int64_t>(range->upperBound, number);
        }
    }
    return range;
}

ArtColorSet Artwork::colors() const {
    if (!visual) return {};
    return artColorFamilies(visual->hueWeights, visual->chromaticShare);
}

Artwork Artwork::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Artwork a;
    a.id = object.string("id");
    a.title = object.string("title");
    a.artistId = object.string("artistId");
    a.movement = object.enumeration<Movement>("movement");
    a.themes = object.enumerationList<Theme>("themes");
    a.attributes = object.optList("attributes", [](const json::Value& v) { return v.enumeration<ArtworkAttribute>(); });
    a.displayYear = object.string("displayYear");
    a.preciseCreationDate = object.optDecode("preciseCreationDate", DayDate::fromJson);
    a.medium = object.optString("medium");
    a.description = object.string("description");
    a.museumId = object.string("museumId");
    a.imageURL = object.url("imageURL");
    a.thumbnailURL = object.url("thumbnailURL");
    a.imageWidth = object.int64("imageWidth");
    a.imageHeight = object.int64("imageHeight");
    a.imageRevision = object.optInt64("imageRevision");
    a.sourcePageURL = object.optUrl("sourcePageURL");
    a.attribution = object.string("attribution");
    a.license = object.optEnumeration<ArtworkLicense>("license").value_or(ArtworkLicense::publicDomain);
    a.isSensitive = object.optBoolean("sensitive").value_or(false);
    a.visual = object.optDecode("visual", VisualStats::fromJson);
    return a;
}

json::OrderedJson Artwork::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    out["artistId"] = artistId;
    out["movement"] = json::toJson(movement);
    json::OrderedJson themeList = json::OrderedJson::array();
    for (Theme t : themes) themeList.push_back(json::toJson(t));
    out["themes"] = std::move(themeList);
    json::OrderedJson attributeList = json::OrderedJson::array();
    for (ArtworkAttribute at : attributes) attributeList.push_back(json::toJson(at));
    out["attributes"] = std::move(attributeList);
    out["displayYear"] = displayYear;
    json::setOptional(out, "preciseCreationDate", preciseCreationDate, [](const DayDate& d) { return d.toJson(); });
    json::setOptional(out, "medium", medium);
    out["description"] = description;
    out["museumId"] = museumId;
    out["imageURL"] = json::toJson(imageURL);
    out["thumbnailURL"] = json::toJson(thumbnailURL);
    out["imageWidth"] = imageWidth;
    out["imageHeight"] = imageHeight;
    json::setOptional(out, "imageRevision", imageRevision);
    json::setOptional(out, "sourcePageURL", sourcePageURL, [](const Url& u) { return json::toJson(u); });
    out["attribution"] = attribution;
    out["license"] = json::toJson(license);
    out["sensitive"] = isSensitive;
    json::setOptional(out, "visual", visual, [](const VisualStats& v) { return v.toJson(); });
    return out;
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
