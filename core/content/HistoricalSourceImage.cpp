#include "content/HistoricalSourceImage.hpp"

#include <system_error>

#include "support/Hasher.hpp"
#include "content/SourceLink.hpp"

namespace ovra {

namespace {

bool isFileNameByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

}  // namespace

double HistoricalSourceImage::aspectRatio() const {
    if (imageWidth > 0 && imageHeight > 0) {
        return static_cast<double>(imageWidth) / static_cast<double>(imageHeight);
    }
    return 1.0;
}

std::vector<std::string> HistoricalSourceImage::validationIssues() const {
    std::vector<std::string> issues;
    const std::string subject = "Historical image " + id;
    if (id.empty() || title.en.empty() || title.ja.empty() || caption.en.empty() || caption.ja.empty() ||
        sourcePublisher.empty() || attribution.empty()) {
        issues.push_back(subject + " has incomplete text or attribution.");
    }
    if (!isSecureWebAddress(imageURL) || !isSecureWebAddress(sourcePageURL)) {
        issues.push_back(subject + " has an incomplete or insecure URL.");
    }
    if (!(imageWidth > 0 && imageHeight > 0)) {
        issues.push_back(subject + " has invalid pixel dimensions.");
    }
    if (bundledFileName && !isValidBundledFileName(*bundledFileName)) {
        issues.push_back(subject + " has an invalid bundled file name.");
    }
    return issues;
}

bool HistoricalSourceImage::isValidBundledFileName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (const char c : name) {
        if (!isFileNameByte(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::optional<std::filesystem::path> bundledHistoricalImagePath(const std::filesystem::path& resourceDirectory,
                                                                std::string_view fileName) {
    if (!HistoricalSourceImage::isValidBundledFileName(fileName)) return std::nullopt;
    std::filesystem::path candidate = resourceDirectory / bundledHistoricalImagesFolder / std::string(fileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) return std::nullopt;
    return candidate;
}

}  // namespace ovra

std::size_t std::hash<ovra::HistoricalSourceImage>::operator()(
    const ovra::HistoricalSourceImage& image) const noexcept {
    return ovra::Hasher()
        .combine(image.id)
        .combine(image.title)
        .combine(image.caption)
        .combine(image.imageURL)
        .combine(image.bundledFileName)
        .combine(image.imageWidth)
        .combine(image.imageHeight)
        .combine(image.sourcePageURL)
        .combine(image.sourcePublisher)
        .combine(image.attribution)
        .combine(image.license)
        .value();
}
