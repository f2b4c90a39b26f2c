#pragma once
// Handles: an artwork or artist that keeps the catalog it belongs to alive (an
// aliasing pointer that shares the catalog's ownership). Anything kept beyond
// one call holds either an identifier or a handle, never a plain pointer.
// ArtworkCatalog::handle() makes them.

#include <memory>

#include "catalog/Artist.hpp"
#include "catalog/Artwork.hpp"

namespace ovra {

using ArtworkHandle = std::shared_ptr<const Artwork>;
using ArtistHandle = std::shared_ptr<const Artist>;

}  // namespace ovra
