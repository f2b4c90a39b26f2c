#include "fastimagepipeline/AvifLibrary.hpp"

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <type_traits>

namespace ovra {

namespace {

// The run-time name of the libavif the header belongs to, read from the
// library at configure time.
constexpr const char* libraryName = OVRA_AVIF_SONAME;

}  // namespace

const char* AvifLibrary::soname() { return libraryName; }

const AvifLibrary* AvifLibrary::instance() {
    static std::once_flag once;
    static AvifLibrary library;
    static bool loaded = false;
    std::call_once(once, [] { loaded = library.load(); });
    return loaded ? &library : nullptr;
}

bool AvifLibrary::load() {
    // The handle stays open for the life of the process.
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    const auto resolve = [handle](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        return function != nullptr;
    };
    return resolve(peekCompatibleFileType, "avifPeekCompatibleFileType") &&
           resolve(decoderCreate, "avifDecoderCreate") && resolve(decoderDestroy, "avifDecoderDestroy") &&
           resolve(decoderSetIOMemory, "avifDecoderSetIOMemory") && resolve(decoderParse, "avifDecoderParse") &&
           resolve(decoderNextImage, "avifDecoderNextImage") &&
           resolve(rgbImageSetDefaults, "avifRGBImageSetDefaults") && resolve(imageYUVToRGB, "avifImageYUVToRGB");
}

bool AvifLibrary::isAVIF(const QByteArray& data) {
    // An AVIF file opens with its "ftyp" box: a 32-bit size, then the type.
    if (data.size() < 8 || std::memcmp(data.constData() + 4, "ftyp", 4) != 0) return false;
    const AvifLibrary* avif = instance();
    if (!avif) return false;
    const avifROData bytes{reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())};
    return avif->peekCompatibleFileType(&bytes) == AVIF_TRUE;
}

}  // namespace ovra
