#pragma once
// A historical image (a print, a photograph, a document) shown beside an
// artwork's context or a timeline chapter.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/ArtworkLicense.hpp"
#include "content/LocalizedText.hpp"
#include "support/Url.hpp"

namespace ovra {

struct HistoricalSourceImage {
    std::string id;  // unique within the lens or chapter that lists it
    LocalizedText title;
    LocalizedText caption;
    Url imageURL;
    // A copy of the image in the "BundledHistoricalImages" resource folder.
    std::optional<std::string> bundledFileName;
    std::int64_t imageWidth = 0;
    std::int64_t imageHeight = 0;
    Url sourcePageURL;
    std::string sourcePublisher;
    std::string attribution;
    ArtworkLicense license{};

    // The rendition under which the image pipeline files and budgets every
    // historical image.
    static constexpr std::string_view cacheRenditionName = "historical-context";

    // Width over height when both are positive, otherwise 1.
    double aspectRatio() const;

    // The problems of this image as English sentences: text and credit,
    // addresses, size, file name, in that order. Empty when it is sound.
    std::vector<std::string> validationIssues() const;

    // A bundled file name is a non-empty run of ASCII letters, digits, "-",
    // "." and "_" that does not begin with ".".
    static bool isValidBundledFileName(std::string_view name);

    friend bool operator==(const HistoricalSourceImage&, const HistoricalSourceImage&) = default;
};

// The folder of the core resources that holds the bundled historical images.
inline constexpr std::string_view bundledHistoricalImagesFolder = "BundledHistoricalImages";

// The bundled copy of a historical image inside the core resource folder
// `resourceDirectory`: present only when `fileName` passes
// isValidBundledFileName and names a regular file there. The name is checked
// before it touches the file system, so it can never leave the folder.
std::optional<std::filesystem::path> bundledHistoricalImagePath(const std::filesystem::path& resourceDirectory,
                                                                std::string_view fileName);

}  // namespace ovra

template <>
struct std::hash<ovra::HistoricalSourceImage> {
    std::size_t operator()(const ovra::HistoricalSourceImage& image) const noexcept;
};
