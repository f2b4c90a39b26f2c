#pragma once

#include <avif/avif.h>

#include <QByteArray>

namespace ovra {

// libavif, opened on first use rather than linked. The library brings in every
// AV1 codec it was built with, encoders included, which a process that never
// meets an AVIF image should not pay for at start-up. Only the types come from
// the header; the functions the pipeline calls are looked up once.
class AvifLibrary {
public:
    decltype(&avifPeekCompatibleFileType) peekCompatibleFileType = nullptr;
    decltype(&avifDecoderCreate) decoderCreate = nullptr;
    decltype(&avifDecoderDestroy) decoderDestroy = nullptr;
    decltype(&avifDecoderSetIOMemory) decoderSetIOMemory = nullptr;
    decltype(&avifDecoderParse) decoderParse = nullptr;
    decltype(&avifDecoderNextImage) decoderNextImage = nullptr;
    decltype(&avifRGBImageSetDefaults) rgbImageSetDefaults = nullptr;
    decltype(&avifImageYUVToRGB) imageYUVToRGB = nullptr;

    // The loaded library, or null when it is missing or lacks one of the
    // functions. Thread-safe; the first call loads, later calls only read.
    static const AvifLibrary* instance();
    // The name the library is opened by (its SONAME, as the build found it).
    static const char* soname();

    // Whether `data` is an AVIF file. Data that does not start with an ISO
    // file-type box is answered without loading the library; without the
    // library nothing is AVIF.
    static bool isAVIF(const QByteArray& data);

private:
    bool load();
};

}  // namespace ovra
