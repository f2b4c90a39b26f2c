#pragma once
// How a fetched image reaches the disk cache.

namespace ovra {

enum class RemoteImagePersistence {
    none,      // never written to the disk cache
    deferred,  // written in the background after delivery
    required,  // delivered only once it is backed by an existing file
};

}  // namespace ovra
