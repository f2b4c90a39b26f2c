#include "ui/FontConfigurationWarmUp.hpp"

#include <dlfcn.h>

namespace ovra {

FontConfigurationWarmUp::FontConfigurationWarmUp() {
    // Qt's own copy of the library, only when it is already loaded: this
    // never adds a library to the process.
    void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(library, "FcInit"));
    if (!init) {
        dlclose(library);
        return;
    }
    try {
        done_ = std::async(std::launch::async, [library, init] {
            init();
            dlclose(library);
        });
    } catch (...) {
        // No thread to spare: Qt reads the configuration when it needs it.
        dlclose(library);
    }
}

FontConfigurationWarmUp::~FontConfigurationWarmUp() {
    if (done_.valid()) done_.wait();
}

}  // namespace ovra
