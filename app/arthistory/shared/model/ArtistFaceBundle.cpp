/*
 * Builds the name of an artwork's pre-cut face file and looks it up in the face folder. The
 * artwork overload of fileURL() chains the steps: folder, name, then the checked lookup. An empty
 * result means there is no such file, and nothing is cached, so each lookup asks the file system
 * again.
 */
#include "arthistory/shared/model/ArtistFaceBundle.hpp"

#include <system_error>

#include "content/HistoricalSourceImage.hpp"
#include "images/OvraCDNImageURLs.hpp"
#include "support/OvraCoreResources.hpp"

namespace ovra::ArtistFaceBundle {

std::string fileName(std::string_view artworkID, std::optional<std::int64_t> imageRevision, ArtistFaceAnchor anchor) {
    std::string name = OvraCDNImageURLs::storageKey(artworkID);
    // Revision 3 with the centre anchor ends in ".r3.center.jpg"; revision 1 and no revision share
    // the plain ".center.jpg".
    if (imageRevision && *imageRevision >= 2) name += ".r" + std::to_string(*imageRevision);
    name += '.';
    name += rawValue(anchor);
    name += ".jpg";
    return name;
}

std::optional<std::filesystem::path> folder() {
    const auto bundle = OvraCoreResources::bundle();
    if (!bundle || !bundle->directory()) return std::nullopt;
    // A bundle in "data/core" gives "data/ArtistFaces"; whether that folder exists is not checked
    // here.
    return bundle->directory()->parent_path() / std::string(folderName);
}

std::optional<std::filesystem::path> fileURL(const std::filesystem::path& folder, std::string_view fileName) {
    // Checked before the name touches the file system, so it never leaves the folder.
    if (!HistoricalSourceImage::isValidBundledFileName(fileName)) return std::nullopt;
    auto candidate = folder / std::string(fileName);
    // With an error code, a file system failure counts as no file instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) return std::nullopt;
    return candidate;
}

std::optional<std::filesystem::path> fileURL(const Artwork& artwork, ArtistFaceAnchor anchor) {
    const auto faces = folder();
    if (!faces) return std::nullopt;
    return fileURL(*faces, fileName(artwork.id, artwork.imageRevision, anchor));
}

}  // namespace ovra::ArtistFaceBundle
