#pragma once
// What the application state asks of whoever puts an appearance on the
// application (the UI kit's AppearanceCoordinator, or a fake in tests).

#include "services/preferences/AppearancePreference.hpp"

namespace ovra {

class ApplicationAppearanceApplying {
public:
    virtual ~ApplicationAppearanceApplying() = default;
    // Applies now, and once more right after the current turn of the event
    // loop, so windows created in the same turn receive it too.
    virtual void apply(AppearancePreference preference) = 0;
};

}  // namespace ovra
