#pragma once
// The bundled catalogs read ahead on threads of their own, so that reading
// them overlaps the rest of start-up. The loaders it hands out give what was
// read, waiting for it when it is not ready yet, and throw what the reading
// threw; the application state calls them in its usual order. Each catalog
// read ahead is handed out once and not kept here (the state may let it go
// while idle); asked again, a loader reads it again.

#include <future>
#include <memory>

#include "state/AppStateEnvironment.hpp"

namespace ovra {

class ResourcePreload {
public:
    // Starts reading at once: the artwork catalog and then its contexts on
    // one thread, the other content catalogs on another.
    explicit ResourcePreload(AppStateResources source = AppStateResources::bundled());
    // Waits for both threads.
    ~ResourcePreload();

    ResourcePreload(const ResourcePreload&) = delete;
    ResourcePreload& operator=(const ResourcePreload&) = delete;

    // Loaders over the reading ahead. The contexts are the ones read for the
    // catalog read ahead; asked for another catalog (the empty one after a
    // failure), or asked again, they are read again for it, on the caller's
    // thread. The artwork catalog too is read again after its first call.
    AppStateResources resources() const;

private:
    struct Results;
    std::shared_ptr<Results> results_;
    std::future<void> catalogs_;
    std::future<void> content_;
};

}  // namespace ovra
