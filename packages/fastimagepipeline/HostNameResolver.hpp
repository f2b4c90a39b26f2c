#pragma once
// Finds out whether a host name resolves to any address, without blocking the
// caller.

#include <functional>
#include <string>

namespace ovra {

class HostNameResolver {
public:
    using Answer = std::function<void(bool resolves)>;

    virtual ~HostNameResolver() = default;

    // Looks `host` (in its ASCII form) up and calls `answer` once, on any
    // thread, possibly after the caller has gone: so `answer` must hold
    // nothing of the caller's strongly. Returns at once.
    virtual void resolve(std::string host, Answer answer) const = 0;

    // The system's resolver (getaddrinfo). Each lookup runs on a detached
    // thread of its own that holds only the name and the answer, so nothing
    // waits for a lookup that never ends. Answers true when no thread can be
    // started (the caller then learns nothing from the lookup).
    static const HostNameResolver& system();
};

}  // namespace ovra
