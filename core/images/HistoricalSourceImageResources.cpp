#include "images/HistoricalSourceImageResources.hpp"

#include "support/OvraCoreResources.hpp"

namespace ovra::HistoricalSourceImageResources {

std::optional<std::filesystem::path> bundledFileURL(const HistoricalSourceImage& image) {
    if (!image.bundledFileName || image.bundledFileName->empty() || image.bundledFileName->starts_with('.') ||
        !HistoricalSourceImage::isValidBundledFileName(*image.bundledFileName)) {
        return std::nullopt;
    }
    const auto bundle = OvraCoreResources::bundle();
    if (!bundle || !bundle->directory()) return std::nullopt;
    return bundledHistoricalImagePath(*bundle->directory(), *image.bundledFileName);
}

}  // namespace ovra::HistoricalSourceImageResources
