/*
 * Tests the decoding of remote images: output size under a width cap, orientation, recognition of
 * AVIF, and failure on damaged or oversized data. Helpers draw a red and blue picture and encode
 * it in memory, and some tests then patch header bytes to change the orientation or the claimed
 * size. The bytes usually become a source, pass through the decoder with an optional width, and
 * the result is judged by its size and by the colour at chosen points. Failures are expected as a
 * RemoteImagePipelineError of kind decodeFailed. The tests share helpers but no state.
 */
#include <gtest/gtest.h>

#include <avif/avif.h>
#include <jpeglib.h>

#include <cstdlib>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "fastimagepipeline/RemoteImageDecoder.hpp"
#include "fastimagepipeline/RemoteImagePipelineError.hpp"
#include "fastimagepipeline/ScaledJPEGDecoder.hpp"

namespace ovra {
namespace {

// A left half red and right half blue picture, so orientation shows.
QImage twoColourImage(int width, int height) {
    // Integer division sets the seam: 64 columns give 0 to 31 red and 32 to 63 blue, and an odd
    // width makes the blue part one column wider. A new QImage has uninitialised pixels, so the
    // loops must write each one.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixelColor(x, y, x < width / 2 ? Qt::red : Qt::blue);
    return image;
}

QByteArray encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    // ASSERT macros need a function that returns void, so a failed write is only recorded here and
    // the caller still gets whatever bytes were written.
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The rotation counts anti-clockwise quarter turns and is stored as a transform property beside
// the pixels, which stay unturned. With the default of zero no such property is set.
QByteArray encodeAVIF(const QImage& source, int rotationQuarterTurns = 0) {
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
    avifImage* image = avifImageCreate(rgba.width(), rgba.height(), 8, AVIF_PIXEL_FORMAT_YUV444);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    // rgb only borrows the pixels of rgba, which must therefore outlive the conversion below. The
    // cast is needed because the field is not const, though the conversion to YUV only reads from
    // it.
    rgb.pixels = const_cast<uint8_t*>(rgba.constBits());
    rgb.rowBytes = static_cast<uint32_t>(rgba.bytesPerLine());
    EXPECT_EQ(avifImageRGBToYUV(image, &rgb), AVIF_RESULT_OK);
    if (rotationQuarterTurns) {
        image->transformFlags |= AVIF_TRANSFORM_IROT;
        image->irot.angle = static_cast<uint8_t>(rotationQuarterTurns);
    }
    avifEncoder* encoder = avifEncoderCreate();
    encoder->speed = AVIF_SPEED_FASTEST;
    avifRWData output = AVIF_DATA_EMPTY;
    EXPECT_EQ(avifEncoderWrite(encoder, image, &output), AVIF_RESULT_OK);
    // The constructor copies the encoded bytes, so it has to run before avifRWDataFree releases
    // them.
    QByteArray bytes(reinterpret_cast<const char*>(output.data), static_cast<qsizetype>(output.size));
    avifRWDataFree(&output);
    avifEncoderDestroy(encoder);
    avifImageDestroy(image);
    return bytes;
}

// Inserts an Exif block carrying only the orientation tag after the JPEG's SOI marker.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation) {
    // The block has 32 bytes: 6 of Exif header, 8 of TIFF header, 2 for the entry count, 12 for
    // the entry and 4 for the next directory. In big-endian order a SHORT fills the first two of
    // the four value bytes, so an orientation of 1 to 8 goes in the second.
    const char exif[] = {'E',  'x',
                         'i',  'f',
                         0,    0,  // Exif header
                         'M',  'M',
                         0,    42,
                         0,    0,
                         0,    8,  // big-endian TIFF header
                         0,    1,  // one entry
                         0x01, 0x12,
                         0,    3,
                         0,    0,
                         0,    1,  // orientation, SHORT, count 1
                         0,    static_cast<char>(orientation),
                         0,    0,  // value
                         0,    0,
                         0,    0};  // no next directory
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment length counts its own two bytes but not the marker, so 32 becomes 34, written
    // high byte first as 0x00 0x22.
    const int length = static_cast<int>(sizeof exif) + 2;
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
    segment.append(exif, sizeof exif);
    // The insertion works on a copy, so a caller can reuse one encoded JPEG for several
    // orientations.
    QByteArray out = jpeg;
    out.insert(2, segment);
    return out;
}

// A progressive CMYK JPEG of flat grey; Qt cannot write CMYK itself.
QByteArray progressiveCMYKJPEG(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors. The standard handler exits the process on a fatal error, so control does not come
    // back here after one.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, and the progressive scan script depends on the
    // components that the defaults set up, so these calls must keep this order.
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4, 0x80);
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    // The address and size of the memory buffer are final only after jpeg_finish_compress. The
    // buffer belongs to the caller and jpeg_destroy_compress leaves it alone, so it is copied here
    // and freed separately.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

// Computes the checksum that PNG chunks carry, bit by bit with the reflected polynomial. The term
// 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
// applied only in the first case.
std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// fromData gives no source for empty bytes, so the dereference needs non-empty input.
RemoteImageSource source(const QByteArray& bytes) { return *RemoteImageSource::fromData(bytes); }

// Without a width the result has the stored size and is not turned. With one, the stored
// orientation is applied and the picture is reduced to fit, never enlarged.
QImage decode(const QByteArray& bytes, std::optional<std::int64_t> width) {
    return RemoteImageDecoder::imageIO().decode(source(bytes), width);
}

// The margins of 200 and 60 leave room for lossy coding and resampling. A blend of both halves,
// near 128 in each channel, passes neither test.
bool isReddish(QColor c) { return c.red() > 200 && c.blue() < 60; }
bool isBluish(QColor c) { return c.blue() > 200 && c.red() < 60; }

TEST(RemoteImageDecoder, MaxPixelSizeRaisesTheBoundForPortraitImages) {
    // For portrait sizes the bound on the longer side is cap × height / width, so the width can
    // still reach the cap: 960 × 4000 / 3000 = 1280. Halves go up, as 500 × 1001 / 1000 = 500.5
    // gives 501 and 1 × 5 / 2 gives 3. Landscape, square, unknown and zero-width sizes keep the
    // cap.
    const struct {
        std::optional<QSize> size;
        std::int64_t cap;
        std::int64_t expected;
    } cases[] = {
        {QSize(4000, 3000), 960, 960}, {QSize(3000, 4000), 960, 1280}, {QSize(1000, 1001), 500, 501},
        {QSize(800, 800), 300, 300},   {std::nullopt, 700, 700},       {QSize(0, 50), 40, 40},
        {QSize(2, 5), 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.size ? c.size->width() : -1) << "x" << (c.size ? c.size->height() : -1));
        EXPECT_EQ(RemoteImageDecoder::maxPixelSize(c.cap, c.size), c.expected);
    }
    // The overload that takes a source reads the size from the bytes: 960 × 40 / 30 = 1280. When
    // no size can be read, the cap comes back unchanged.
    EXPECT_EQ(RemoteImageDecoder::maxPixelSize(960, source(encode(twoColourImage(30, 40), "PNG"))), 1280);
    EXPECT_EQ(RemoteImageDecoder::maxPixelSize(960, source("not an image")), 960);
}

TEST(RemoteImageDecoder, DownscalesToTheWidthCapInEveryFormat) {
    // The height follows the ratio and is rounded: 800 × 200 / 600 = 266.7 gives 267. Without the
    // raised bound that portrait would be held to 200 high and come out only 150 wide.
    const struct {
        const char* format;
        QSize stored;
        std::int64_t width;
        QSize expected;
    } cases[] = {
        {"JPEG", {800, 600}, 200, {200, 150}},  // landscape
        {"JPEG", {600, 800}, 200, {200, 267}},  // portrait: the height bound is raised
        {"PNG", {600, 800}, 150, {150, 200}},   {"WEBP", {400, 300}, 100, {100, 75}},
        {"JPEG", {300, 200}, 1000, {300, 200}},  // never enlarged
        {"PNG", {64, 64}, 64, {64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.stored.width() << "x" << c.stored.height());
        const QByteArray bytes = encode(twoColourImage(c.stored.width(), c.stored.height()), c.format);
        const QImage scaled = decode(bytes, c.width);
        EXPECT_EQ(scaled.size(), c.expected);
        EXPECT_TRUE(isReddish(scaled.pixelColor(2, scaled.height() / 2)));
        EXPECT_EQ(decode(bytes, std::nullopt).size(), c.stored);
    }
}

TEST(RemoteImageDecoder, ScaledJPEGMatchesASmoothReductionOfTheFullImage) {
    // A smooth picture, so that any two sound resamplings agree closely.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    // Red grows from left to right and green from top to bottom, so a shift or flip in either
    // direction raises the measured difference.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 255 / 1600, y * 255 / 1200, 128));
    QByteArray progressive;
    {
        // The inner scope ends the writer and its buffer before the bytes are used.
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(true);
        writer.write(picture);
    }
    const std::pair<const char*, QByteArray> files[] = {
        {"baseline", encode(picture, "JPEG")},
        {"progressive", progressive},
        {"greyscale", encode(picture.convertToFormat(QImage::Format_Grayscale8), "JPEG")},
    };
    for (const auto& [name, bytes] : files) {
        const QImage full = decode(bytes, std::nullopt).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(full.size(), QSize(1600, 1200));
        // The widths run from a slight reduction to a strong one. An eighth of 1600 is 200, so 150
        // and 37 lie below that step and the others above it.
        for (const std::int64_t width : {1500, 1000, 700, 300, 150, 37}) {
            SCOPED_TRACE(testing::Message() << name << " to " << width);
            const QImage scaled = decode(bytes, width).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(scaled.width(), width);
            const QImage reference = full.scaled(scaled.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            double difference = 0;
            for (int y = 0; y < scaled.height(); ++y)
                for (int x = 0; x < scaled.width(); ++x) {
                    const QRgb a = scaled.pixel(x, y);
                    const QRgb b = reference.pixel(x, y);
                    difference +=
                        std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                }
            // The sum covers three channels, so this is the mean error per channel value, which
            // must stay below 2 of 255 steps.
            EXPECT_LT(difference / (3.0 * scaled.width() * scaled.height()), 2.0);
        }
    }
}

TEST(RemoteImageDecoder, OrientationIsAppliedOnlyWhenDownscaling) {
    // Stored 400 × 200, left half red; where the red half ends up per Exif orientation.
    const struct {
        // Orientations 2 and 3 move the red half to the right, 4 only flips top and bottom, 6 puts
        // red at the top and 8 at the bottom.
        int orientation;
        QSize size;
        QPoint red;
        QPoint blue;
    } cases[] = {
        {1, {100, 50}, {5, 25}, {95, 25}}, {2, {100, 50}, {95, 25}, {5, 25}}, {3, {100, 50}, {95, 25}, {5, 25}},
        {4, {100, 50}, {5, 25}, {95, 25}}, {6, {50, 100}, {25, 5}, {25, 95}}, {8, {50, 100}, {25, 95}, {25, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QByteArray jpeg = withExifOrientation(encode(twoColourImage(400, 200), "JPEG"), c.orientation);
        // At full size the Exif tag has no effect: even for orientations 6 and 8 the picture stays
        // 400 × 200 with red on the left.
        const QImage full = decode(jpeg, std::nullopt);
        EXPECT_EQ(full.size(), QSize(400, 200));
        EXPECT_TRUE(isReddish(full.pixelColor(5, 100)));

        // The cap bounds the width as shown, after the turn, and the longer
        // side no more than the stored size allows.
        const QImage scaled = decode(jpeg, 100);
        EXPECT_EQ(scaled.size(), c.size);
        EXPECT_TRUE(isReddish(scaled.pixelColor(c.red)));
        EXPECT_TRUE(isBluish(scaled.pixelColor(c.blue)));
    }
}

TEST(RemoteImageDecoder, DecodesAVIFWithItsRotation) {
    const QByteArray plain = encodeAVIF(twoColourImage(64, 48));
    ASSERT_TRUE(source(plain).isAVIF());
    EXPECT_EQ(source(plain).pixelSize(), QSize(64, 48));
    EXPECT_EQ(decode(plain, std::nullopt).size(), QSize(64, 48));
    // The seam falls at column 16 of 32, so columns 2 and 29 lie well inside their halves.
    const QImage half = decode(plain, 32);
    EXPECT_EQ(half.size(), QSize(32, 24));
    EXPECT_TRUE(isReddish(half.pixelColor(2, 12)));
    EXPECT_TRUE(isBluish(half.pixelColor(29, 12)));
    EXPECT_EQ(decode(plain, 500).size(), QSize(64, 48));

    // A quarter turn anti-clockwise puts the left (red) half at the bottom.
    const QByteArray turned = encodeAVIF(twoColourImage(64, 48), 1);
    EXPECT_EQ(decode(turned, std::nullopt).size(), QSize(64, 48));
    // The stored 64 × 48 is landscape, so the longer side is bounded by 32. Shown after the turn
    // as 48 × 64, the picture shrinks by half to 24 × 32.
    const QImage rotated = decode(turned, 32);
    EXPECT_EQ(rotated.size(), QSize(24, 32));
    EXPECT_TRUE(isBluish(rotated.pixelColor(12, 2)));
    EXPECT_TRUE(isReddish(rotated.pixelColor(12, 29)));
}

TEST(RemoteImageDecoder, RecognisesAVIFByItsFileTypeBox) {
    const QByteArray avif = encodeAVIF(twoColourImage(16, 16));
    // The same file-type box with every brand changed to that of an MP4 video.
    QByteArray video = avif;
    // A box starts with a four-byte big-endian size, of which the low two bytes suffice for a box
    // this short. The uchar casts keep bytes above 0x7F from being sign-extended.
    const int boxSize = (uchar(avif[2]) << 8) | uchar(avif[3]);
    ASSERT_EQ(avif.mid(4, 4), "ftyp");
    ASSERT_LE(boxSize, avif.size());
    video.replace(8, 4, "isom");
    // The major brand sits at offset 8, a minor version at 12, and compatible brands follow from
    // 16 in steps of four. Each brand must change, since one left as AVIF could still identify the
    // file.
    for (int offset = 16; offset + 4 <= boxSize; offset += 4) video.replace(offset, 4, "isom");
    const std::pair<const char*, QByteArray> cases[] = {
        {"AVIF", avif},
        {"another brand", video},
        {"box type not first", QByteArray("\0\0\0\x18") + "free" + avif.mid(8)},
        {"shorter than a box header", avif.left(7)},
        {"JPEG", encode(twoColourImage(8, 8), "JPEG")},
    };
    // Matched to cases by index, so a case added or moved there needs the same change here.
    const bool expected[] = {true, false, false, false, false};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(source(cases[i].second).isAVIF(), expected[i]);
    }
}

TEST(RemoteImageDecoder, DamagedSourcesFailWithDecodeFailed) {
    const QByteArray jpeg = encode(twoColourImage(200, 100), "JPEG");
    const QByteArray avif = encodeAVIF(twoColourImage(64, 48));
    // A PNG header announcing 40000 × 40000 pixels, far past the allocation limit.
    QByteArray huge = encode(twoColourImage(4, 4), "PNG");
    // 0x9C40 is 40000, given once for the width and once for the height. At four bytes a pixel the
    // picture would take 6.4 billion bytes.
    const char dimensions[8] = {0, 0, char(0x9C), 0x40, 0, 0, char(0x9C), 0x40};
    huge.replace(16, 8, QByteArray(dimensions, 8));
    // In a PNG the IHDR type starts at offset 12 and its 13 data bytes at 16; the checksum covers
    // these 17 bytes and is stored at 29, high byte first. Without a new one, the file could be
    // rejected for its checksum instead of its size.
    const std::uint32_t crc = crc32(huge.mid(12, 17));
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    const std::pair<const char*, QByteArray> cases[] = {
        {"not an image", "these bytes are not an image"},
        {"JPEG cut inside its header", jpeg.left(60)},
        {"AVIF cut in half", avif.left(avif.size() / 2)},
        {"PNG past the allocation limit", huge},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Full-size and reduced decoding must both report the same error kind. An exception of
        // another type is not caught here and fails the test.
        for (const auto width : {std::optional<std::int64_t>(), std::optional<std::int64_t>(100)}) {
            try {
                decode(bytes, width);
                ADD_FAILURE() << "decoded";
            } catch (const RemoteImagePipelineError& error) {
                EXPECT_EQ(error.kind(), RemoteImagePipelineError::Kind::decodeFailed);
            }
        }
    }
    // Empty data is turned away earlier: there is no source, so the decoder is not reached.
    EXPECT_FALSE(RemoteImageSource::fromData(QByteArray()).has_value());
}

TEST(RemoteImageDecoder, FullSizeJPEGPastTheAllocationLimitFails) {
    QByteArray jpeg = encode(twoColourImage(64, 48), "JPEG");
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // If the marker were not found, the index of -1 would make the loop below overwrite unrelated
    // header bytes.
    ASSERT_GT(frame, 0);
    // After the two marker bytes come two of length and one of precision, so the height starts at
    // offset 5 and the width at 7. Both become 0xEA60, which is 60000.
    for (int i = 0; i < 4; ++i) jpeg[frame + 5 + i] = static_cast<char>(i % 2 ? 0x60 : 0xEA);  // 60000 × 60000
    // Shows that the patched header is still readable and gives the new size, so the edit reached
    // the right fields.
    EXPECT_EQ(source(jpeg).pixelSize(), QSize(60000, 60000));
    try {
        decode(jpeg, std::nullopt);
        ADD_FAILURE() << "decoded";
    } catch (const RemoteImagePipelineError& error) {
        EXPECT_EQ(error.kind(), RemoteImagePipelineError::Kind::decodeFailed);
    }
}

TEST(RemoteImageDecoder, ProgressiveJPEGPastTheAllocationLimitFails) {
    // A progressive file holds every coefficient of the stored image in memory,
    // however small the output: 24000 × 24000 pixels need well over the limit.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(twoColourImage(64, 48)));
    }
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    // The marker 0xFF 0xC2 starts a progressive frame, so this also confirms that the writer did
    // produce a progressive file.
    ASSERT_GT(frame, 0);
    // 0x5DC0 is 24000. At one two-byte coefficient per pixel, the brightness component alone needs
    // 1.152 billion bytes.
    for (int i = 0; i < 4; ++i) jpeg[frame + 5 + i] = static_cast<char>(i % 2 ? 0xC0 : 0x5D);  // 24000 × 24000
    ASSERT_EQ(source(jpeg).pixelSize(), QSize(24000, 24000));
    try {
        decode(jpeg, 100);
        ADD_FAILURE() << "decoded";
    } catch (const RemoteImagePipelineError& error) {
        EXPECT_EQ(error.kind(), RemoteImagePipelineError::Kind::decodeFailed);
    }

    // CMYK files go to the general reader, which has no such bound: 12000 ×
    // 12000 pixels of four samples need more than the limit in coefficients.
    const QByteArray small = progressiveCMYKJPEG(64, 48);
    // The unpatched file has to decode first, which ties the failures below to the changed
    // dimensions and not to the CMYK format.
    EXPECT_EQ(decode(small, 32).size(), QSize(32, 24));
    QByteArray cmyk = small;
    const qsizetype cmykFrame = cmyk.indexOf(QByteArray("\xFF\xC2", 2));
    ASSERT_GT(cmykFrame, 0);
    // 0x2EE0 is 12000. Four samples per pixel at two bytes each make 1.152 billion bytes of
    // coefficients.
    for (int i = 0; i < 4; ++i) cmyk[cmykFrame + 5 + i] = static_cast<char>(i % 2 ? 0xE0 : 0x2E);  // 12000 × 12000
    ASSERT_EQ(source(cmyk).pixelSize(), QSize(12000, 12000));
    for (const auto width : {std::optional<std::int64_t>(), std::optional<std::int64_t>(100)}) {
        try {
            decode(cmyk, width);
            ADD_FAILURE() << "decoded";
        } catch (const RemoteImagePipelineError& error) {
            EXPECT_EQ(error.kind(), RemoteImagePipelineError::Kind::decodeFailed);
        }
    }
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// Passes only if decoding throws the expected kind. An image that comes back is reported with its
// size, which shows whether a damaged file was decoded in full or reduced.
void expectDecodeFailed(const QByteArray& bytes, std::optional<std::int64_t> width) {
    try {
        const QImage image = decode(bytes, width);
        ADD_FAILURE() << "decoded " << image.width() << "x" << image.height();
    } catch (const RemoteImagePipelineError& error) {
        EXPECT_EQ(error.kind(), RemoteImagePipelineError::Kind::decodeFailed);
    }
}

TEST(RemoteImageDecoder, JPEGDataCutShortFailsInsteadOfDecodingGrey) {
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(twoColourImage(1200, 800)));
    }
    const QByteArray baseline = encode(twoColourImage(1200, 800), "JPEG");
    for (const auto& [name, jpeg] : {std::pair{"baseline", baseline}, std::pair{"progressive", progressive}}) {
        // A JPEG ends with a two-byte end marker, so even the share of 0.999 loses at least one
        // byte of it, while nearly all the picture data is still there.
        for (const double kept : {0.5, 0.9, 0.999}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(kept));
            const QByteArray cut = jpeg.left(static_cast<qsizetype>(jpeg.size() * kept));
            for (const auto width :
                 {std::optional<std::int64_t>(), std::optional<std::int64_t>(600), std::optional<std::int64_t>(100)}) {
                expectDecodeFailed(cut, width);
            }
        }
        // Bytes after the end marker are harmless.
        EXPECT_EQ(decode(jpeg + QByteArray(64, '\0'), 600).width(), 600);
    }
}

TEST(RemoteImageDecoder, EndMarkerMustFollowTheLastScan) {
    // Marker pairs at the edges of the data, next to other 0xFF bytes, and
    // end markers that belong to an earlier scan (an embedded preview).
    const struct {
        const char* name;
        QByteArray bytes;
        bool complete;
    } cases[] = {
        {"scan then end", QByteArray::fromHex("ffd8ffda0102ff00ffd9"), true},
        {"end marker as the last two bytes", QByteArray::fromHex("ffdaffd9"), true},
        {"0xFF run before the end marker", QByteArray::fromHex("ffda01ffffffd9"), true},
        {"0xFF run before the scan marker", QByteArray::fromHex("ffffffda01ffd9"), true},
        {"restart markers in the scan", QByteArray::fromHex("ffda01ffd002ffd703ffd9"), true},
        {"no scan", QByteArray::fromHex("ffd8ffe00010ffd9"), false},
        {"cut after the scan", QByteArray::fromHex("ffd8ffda0102ff00"), false},
        {"cut between 0xFF and 0xD9", QByteArray::fromHex("ffda0102ff"), false},
        {"end marker only before the last scan", QByteArray::fromHex("ffda01ffd9ffda0203"), false},
        {"end marker overlapping the scan marker", QByteArray::fromHex("ffdad9"), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaledJPEGDecoder::isComplete(c.bytes), c.complete);
        // The same far from the start of a longer buffer, past any short-cut
        // the search takes on small inputs.
        const QByteArray padded = QByteArray(4096, '\x11') + c.bytes;
        EXPECT_EQ(ScaledJPEGDecoder::isComplete(padded), c.complete);
    }
}

TEST(RemoteImageDecoder, SmallFileClaimingAHugeSizeNeverDecodesAtThatSize) {
    // 64 × 48 pixels of data under a frame header claiming 60000 × 60000.
    QByteArray jpeg = encode(twoColourImage(64, 48), "JPEG");
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    // Writes 60000 into both height and width, as the scan data still describes only 64 × 48
    // pixels. The cap of 300 must not turn this into a picture.
    for (int i = 0; i < 4; ++i) jpeg[frame + 5 + i] = static_cast<char>(i % 2 ? 0x60 : 0xEA);
    expectDecodeFailed(jpeg, 300);

    // A real image reduced far below an eighth is area-averaged row by row.
    const QImage wide = decode(encode(twoColourImage(8000, 400), "JPEG"), 100);
    EXPECT_EQ(wide.size(), QSize(100, 5));
    EXPECT_TRUE(isReddish(wide.pixelColor(5, 2)));
    EXPECT_TRUE(isBluish(wide.pixelColor(94, 2)));
}

TEST(RemoteImageDecoder, WidthCapBoundsQuarterTurnedImages) {
    // Asked for at 300 px. Stored tall (100 × 6100), orientations 5 to 8
    // show it wide; stored wide and thin (44069 × 23), they show it tall and
    // thin. Either way the result stays within 300 wide and the longer side
    // within what the stored size allows.
    struct Case {
        QSize stored;
        int orientation;
        QSize shown;
    };
    // The 100 × 6100 picture turned is 6100 wide, so it shrinks to 300 and its height to 100 × 300
    // / 6100 = 4.9, giving 5. Upright it is already under the cap and stays as it is. For 44069 ×
    // 23 the short side would be 0.16 and is held at 1.
    const Case cases[] = {
        {{100, 6100}, 1, {100, 6100}}, {{100, 6100}, 5, {300, 5}}, {{100, 6100}, 6, {300, 5}},
        {{100, 6100}, 7, {300, 5}},    {{100, 6100}, 8, {300, 5}}, {{44069, 23}, 1, {300, 1}},
        {{44069, 23}, 5, {1, 300}},    {{44069, 23}, 6, {1, 300}}, {{44069, 23}, 7, {1, 300}},
        {{44069, 23}, 8, {1, 300}},
    };
    QByteArray tall;
    QByteArray thin;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.width() << "x" << c.stored.height() << " orientation "
                                        << c.orientation);
        // Each stored size is encoded once, on first use, and shared by its orientations; the
        // stored width of 100 tells the two apart. A third stored size would need a buffer of its
        // own.
        QByteArray& jpeg = c.stored.width() == 100 ? tall : thin;
        if (jpeg.isEmpty()) jpeg = encode(twoColourImage(c.stored.width(), c.stored.height()), "JPEG");
        const QImage image = decode(withExifOrientation(jpeg, c.orientation), 300);
        EXPECT_EQ(image.size(), c.shown);
    }
}

}  // namespace
}  // namespace ovra
