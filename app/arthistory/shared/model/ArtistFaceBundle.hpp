#pragma once
// Where an artist's face comes from before it is drawn: the anchor of the
// face square within an image, the names of pre-cut face files and the
// folder that holds them ("ArtistFaces", beside the core resource bundle in
// the application's data directory). The folder may be absent or empty: then
// every face is cut from an artwork image.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalog/Artwork.hpp"
#include "support/Enum.hpp"

namespace ovra {

// Where the face square lies in an image: at the top (a portrait) or in the
// centre (any other picture of the artist's).
enum class ArtistFaceAnchor { top, center };

template <>
struct EnumTraits<ArtistFaceAnchor> {
    using E = ArtistFaceAnchor;
    static constexpr std::array<std::pair<E, std::string_view>, 2> cases{{
        {E::top, "top"},
        {E::center, "center"},
    }};
};

namespace ArtistFaceBundle {

inline constexpr std::string_view folderName = "ArtistFaces";

// "<storage key>[.r<revision>].<anchor>.jpg"; the revision part only for
// revisions of 2 and more.
std::string fileName(std::string_view artworkID, std::optional<std::int64_t> imageRevision, ArtistFaceAnchor anchor);

// The face folder beside the core bundle, or none without a bundle.
std::optional<std::filesystem::path> folder();

// The face file of a name inside `folder`: only a plain file name (letters,
// digits, "-", "." and "_", not starting with ".") that names a regular file
// there; anything else, such as a name with "/" or "..", is no face file.
std::optional<std::filesystem::path> fileURL(const std::filesystem::path& folder, std::string_view fileName);

// The face file of an artwork in the face folder, or none.
std::optional<std::filesystem::path> fileURL(const Artwork& artwork, ArtistFaceAnchor anchor);

}  // namespace ArtistFaceBundle

}  // namespace ovra
