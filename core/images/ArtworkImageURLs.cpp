#include "images/ArtworkImageURLs.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "images/ImageSizeBucket.hpp"
#include "images/WikimediaThumbnailURL.hpp"
#include "support/Text.hpp"

namespace ovra {

namespace {

bool isFilePageAddress(const Url& url) { return url.lowercasedHost() == WikimediaThumbnailURL::filePageHost; }

}  // namespace

std::optional<Url> ArtworkImageURLs::rendition(std::int64_t width, const Url& source) {
    if (!isFilePageAddress(source) || source.path().find("Special:FilePath") == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string& text = source.text();
    const std::size_t fragmentStart = std::min(text.find('#'), text.size());
    const std::size_t queryMark = text.substr(0, fragmentStart).find('?');
    const std::string head = text.substr(0, std::min(queryMark, fragmentStart));
    const std::string query =
        queryMark == std::string::npos ? std::string() : text.substr(queryMark + 1, fragmentStart - queryMark - 1);

    // Items keep their order and written form; only the first "width" changes.
    std::vector<std::string> items;
    if (!query.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = query.find('&', start);
            items.push_back(query.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    const std::string widthItem = "width=" + std::to_string(width);
    bool replaced = false;
    for (std::string& item : items) {
        if (percentDecode(item.substr(0, item.find('='))) == "width") {
            item = widthItem;
            replaced = true;
            break;
        }
    }
    if (!replaced) items.push_back(widthItem);

    std::string result = head + "?";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) result += '&';
        result += items[i];
    }
    result += text.substr(fragmentStart);
    return Url::parse(result);
}

std::optional<Url> ArtworkImageURLs::commonsThumbnail(std::int64_t width, const Url& source) {
    if (!isFilePageAddress(source)) return std::nullopt;
    static constexpr std::string_view marker = "/wiki/Special:FilePath/";
    const std::string_view path = source.path();
    const std::size_t found = path.find(marker);
    if (found == std::string_view::npos) return std::nullopt;
    const std::string name = percentDecode(path.substr(found + marker.size()));
    if (name.empty() || !text::isValidUtf8(name)) return std::nullopt;
    return WikimediaThumbnailURL::make(name, width);
}

Url ArtworkImageURLs::url(const Artwork& artwork, ImageVariant variant,
                          std::optional<std::int64_t> targetPixelWidth) const {
    const std::int64_t imageWidth = artwork.imageWidth;
    const Url& thumbnail = artwork.thumbnailURL;
    switch (variant) {
    case ImageVariant::thumbnail:
        if (imageWidth >= 1 && imageWidth <= thumbnailWidth) {
            return rendition(imageWidth, thumbnail).value_or(thumbnail);
        }
        if (auto scaled = commonsThumbnail(thumbnailWidth, thumbnail)) return *scaled;
        return rendition(thumbnailWidth, thumbnail).value_or(thumbnail);
    case ImageVariant::preview: {
        std::int64_t bucket = ImageSizeBucket::width(ImageVariant::preview, targetPixelWidth);
        if (imageWidth > 0 && bucket < imageWidth) {
            if (auto scaled = commonsThumbnail(bucket, thumbnail)) return *scaled;
        }
        if (imageWidth > 0) bucket = std::min(bucket, imageWidth);
        return rendition(bucket, thumbnail).value_or(thumbnail);
    }
    case ImageVariant::wallpaper: {
        std::int64_t bucket = ImageSizeBucket::width(ImageVariant::wallpaper, targetPixelWidth);
        if (imageWidth > 0 && imageWidth < bucket) bucket = imageWidth;
        return rendition(bucket, thumbnail).value_or(artwork.imageURL);
    }
    case ImageVariant::original: return artwork.imageURL;
    }
    return artwork.imageURL;
}

}  // namespace ovra
