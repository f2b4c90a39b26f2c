#include "fastimagepipeline/ScaledJPEGDecoder.hpp"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace ovra::ScaledJPEGDecoder {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failWithJump(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Warnings are not printed. The two that say the data ended before the image
// did (the file, or the scan before its next marker) fail the decode at once
// instead of leaving the missing rows grey, and instead of decoding filler
// rows of a size the file merely claims.
void onMessage(j_common_ptr info, int level) {
    if (level == -1 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER)) {
        failWithJump(info);
    }
}

// Tap positions and weights (of 256) of a two-tap linear filter, sampling at
// pixel centres.
struct Taps {
    std::vector<int> first;
    std::vector<int> weight;  // of the second tap
};

Taps linearTaps(int from, int to) {
    Taps taps;
    taps.first.resize(static_cast<std::size_t>(to));
    taps.weight.resize(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        double position = (i + 0.5) * ratio - 0.5;
        if (position < 0) position = 0;
        int first = static_cast<int>(position);
        if (first >= from - 1) {
            first = std::max(from - 2, 0);
            position = from - 1;
        }
        taps.first[static_cast<std::size_t>(i)] = first;
        taps.weight[static_cast<std::size_t>(i)] =
            from == 1 ? 0 : static_cast<int>(std::lround((position - first) * 256.0));
    }
    return taps;
}

// Blends two 0xAARRGGBB pixels, `w` of 256 towards `b`, two channels per multiply.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t redBlue = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t alphaGreen = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return redBlue | alphaGreen;
}

struct Buffers {
    std::vector<std::uint8_t> upper;  // decoded source rows, 4 bytes per pixel
    std::vector<std::uint8_t> lower;
    std::vector<std::uint8_t> middle;  // their vertical blend
    Taps columns;
    Taps rows;
    // Area averaging: each source column's output column, the number of
    // source columns per output column, and one output row of sums.
    std::vector<int> column;
    std::vector<std::uint32_t> columnCount;
    std::vector<std::uint64_t> sums;
};

// Decodes the rows in order and resamples them into `out` as they arrive:
// first vertically between the two source rows around each output row (a
// contiguous blend the compiler vectorises), then horizontally. Only two
// source rows are ever held. Owns nothing, so an error jump out of it leaks nothing.
[[gnu::noinline]] void resampleWhileDecoding(jpeg_decompress_struct& info, QImage& out, Buffers& buffers) {
    const int sourceWidth = static_cast<int>(info.output_width);
    const int sourceHeight = static_cast<int>(info.output_height);
    const int width = out.width();
    const std::size_t rowBytes = static_cast<std::size_t>(sourceWidth) * 4;
    buffers.columns = linearTaps(sourceWidth, width);
    buffers.rows = linearTaps(sourceHeight, out.height());
    buffers.upper.resize(rowBytes);
    buffers.lower.resize(rowBytes);
    buffers.middle.resize(rowBytes);
    int upperRow = -1;
    int lowerRow = -1;
    const auto readRow = [&](int y, std::vector<std::uint8_t>& into) {
        while (static_cast<int>(info.output_scanline) <= y) {
            JSAMPROW row = into.data();
            jpeg_read_scanlines(&info, &row, 1);
        }
    };
    const int lastColumn = sourceWidth - 1;
    for (int y = 0; y < out.height(); ++y) {
        const int top = buffers.rows.first[static_cast<std::size_t>(y)];
        const int bottom = std::min(top + 1, sourceHeight - 1);
        if (upperRow != top) {
            if (lowerRow == top) {
                std::swap(buffers.upper, buffers.lower);
                std::swap(upperRow, lowerRow);
            } else {
                readRow(top, buffers.upper);
                upperRow = top;
            }
        }
        if (lowerRow != bottom) {
            if (bottom == upperRow) {
                buffers.lower = buffers.upper;
            } else {
                readRow(bottom, buffers.lower);
            }
            lowerRow = bottom;
        }
        const std::uint16_t w = static_cast<std::uint16_t>(buffers.rows.weight[static_cast<std::size_t>(y)]);
        const std::uint16_t iw = static_cast<std::uint16_t>(256 - w);
        const std::uint8_t* a = buffers.upper.data();
        const std::uint8_t* b = buffers.lower.data();
        std::uint8_t* m = buffers.middle.data();
        for (std::size_t i = 0; i < rowBytes; ++i) {
            m[i] = static_cast<std::uint8_t>((a[i] * iw + b[i] * w) >> 8);
        }
        const auto* middle = reinterpret_cast<const std::uint32_t*>(m);
        auto* target = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        const int* first = buffers.columns.first.data();
        const int* weight = buffers.columns.weight.data();
        for (int x = 0; x < width; ++x) {
            target[x] = blend(middle[first[x]], middle[std::min(first[x] + 1, lastColumn)],
                              static_cast<std::uint32_t>(weight[x]));
        }
    }
}

// Reduces by more than two: every decoded row is added into the sums of the
// output pixels it covers (an area average), so only one source row and one
// output row of sums are ever held, whatever size the file claims.
[[gnu::noinline]] void averageWhileDecoding(jpeg_decompress_struct& info, QImage& out, Buffers& buffers) {
    const std::int64_t sourceWidth = info.output_width;
    const std::int64_t sourceHeight = info.output_height;
    const int width = out.width();
    const int height = out.height();
    buffers.upper.resize(static_cast<std::size_t>(sourceWidth) * 4);
    // Every buffer lives in `buffers`, outside the error jump's reach.
    std::vector<int>& column = buffers.column;
    std::vector<std::uint32_t>& columnCount = buffers.columnCount;
    std::vector<std::uint64_t>& sums = buffers.sums;
    column.assign(static_cast<std::size_t>(sourceWidth), 0);
    columnCount.assign(static_cast<std::size_t>(width), 0);
    for (std::int64_t x = 0; x < sourceWidth; ++x) {
        const int bin = static_cast<int>(x * width / sourceWidth);
        column[static_cast<std::size_t>(x)] = bin;
        ++columnCount[static_cast<std::size_t>(bin)];
    }
    sums.assign(static_cast<std::size_t>(width) * 3, 0);
    int outputRow = 0;
    std::uint64_t rows = 0;
    const auto emitRow = [&] {
        auto* target = reinterpret_cast<std::uint32_t*>(out.scanLine(outputRow));
        for (int x = 0; x < width; ++x) {
            const std::uint64_t count = std::max<std::uint64_t>(1, rows * columnCount[static_cast<std::size_t>(x)]);
            const std::uint64_t* sum = &sums[static_cast<std::size_t>(x) * 3];
            const auto mean = [&](int c) { return static_cast<std::uint32_t>((sum[c] + count / 2) / count); };
            target[x] = 0xFF000000u | (mean(2) << 16) | (mean(1) << 8) | mean(0);
        }
        std::fill(sums.begin(), sums.end(), 0);
        rows = 0;
    };
    for (std::int64_t y = 0; y < sourceHeight; ++y) {
        const int bin = static_cast<int>(y * height / sourceHeight);
        if (bin != outputRow) {
            emitRow();
            outputRow = bin;
        }
        JSAMPROW row = buffers.upper.data();
        jpeg_read_scanlines(&info, &row, 1);
        const std::uint8_t* pixel = buffers.upper.data();
        for (std::int64_t x = 0; x < sourceWidth; ++x, pixel += 4) {
            std::uint64_t* sum = &sums[static_cast<std::size_t>(column[static_cast<std::size_t>(x)]) * 3];
            sum[0] += pixel[0];
            sum[1] += pixel[1];
            sum[2] += pixel[2];
        }
        ++rows;
    }
    emitRow();
}

// The first 0xFF 0xNN pair (NN = `second`) at or after `from`, or null.
const unsigned char* findMarker(const unsigned char* from, const unsigned char* end, unsigned char second) {
    while (end - from >= 2) {
        const auto* found =
            static_cast<const unsigned char*>(std::memchr(from, 0xFF, static_cast<std::size_t>(end - from - 1)));
        if (!found) return nullptr;
        if (found[1] == second) return found;
        from = found + 1;
    }
    return nullptr;
}

}  // namespace

bool isComplete(const QByteArray& data) {
    // Entropy-coded data never holds 0xFF followed by a marker byte, so the
    // last start-of-scan marker belongs to the image's last scan, and an
    // end-of-image marker must follow it. 0xFF is rare in the data, so the
    // search jumps from one to the next.
    const auto* begin = reinterpret_cast<const unsigned char*>(data.constData());
    const auto* end = begin + data.size();
    const unsigned char* lastScan = nullptr;
    for (const unsigned char* scan = findMarker(begin, end, 0xDA); scan; scan = findMarker(scan + 1, end, 0xDA)) {
        lastScan = scan;
    }
    return lastScan && findMarker(lastScan + 2, end, 0xD9);
}

bool looksLikeJPEG(const QByteArray& data) {
    return data.size() > 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
           static_cast<unsigned char>(data[1]) == 0xD8 && static_cast<unsigned char>(data[2]) == 0xFF;
}

namespace {

// Decodes to `requested`, or at the stored size when none is given.
std::optional<QImage> decodeTo(const QByteArray& data, std::optional<QSize> requested, long long allocationLimitBytes) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failWithJump;
    errors.base.emit_message = onMessage;
    // Everything with a destructor is declared before the jump target, so a
    // failure never skips a lifetime.
    QImage out;
    Buffers buffers;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return QImage();
    }
    jpeg_create_decompress(&info);
    // Progressive and multi-scan files keep every coefficient of the stored
    // image in memory whatever the output scale; past the limit the library
    // fails instead of allocating.
    info.mem->max_memory_to_use = static_cast<long>(allocationLimitBytes);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        // Left to the general reader, which cannot bound the library's memory:
        // refuse here a multi-scan file whose coefficients alone (at most two
        // bytes per sample) would pass the limit.
        const bool tooLarge = jpeg_has_multiple_scans(&info) &&
                              static_cast<long long>(info.image_width) * info.image_height * info.num_components >
                                  allocationLimitBytes / 2;
        jpeg_destroy_decompress(&info);
        if (tooLarge) return QImage();
        return std::nullopt;
    }
    // Frame dimensions are 16-bit numbers.
    const QSize size =
        requested ? *requested : QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
    // The smallest of the scales 1/8, 2/8, 4/8 and 8/8 (the ones with fast
    // inverse transforms) whose output still covers the target.
    info.out_color_space = JCS_EXT_BGRX;  // the byte order of QImage::Format_RGB32 here
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; info.scale_num *= 2) {
        jpeg_calc_output_dimensions(&info);
        if (static_cast<int>(info.output_width) >= size.width() &&
            static_cast<int>(info.output_height) >= size.height())
            break;
    }
    jpeg_calc_output_dimensions(&info);
    const int sourceWidth = static_cast<int>(info.output_width);
    const int sourceHeight = static_cast<int>(info.output_height);
    // Down to half the size, two linear taps see every pixel and the rows can
    // be resampled as they are decoded; beyond that (only below an eighth of
    // the stored size) the rows are area-averaged as they are decoded.
    const bool linear = size.width() * 2 >= sourceWidth && size.height() * 2 >= sourceHeight;
    const QSize decodedSize = size;
    if (static_cast<long long>(decodedSize.width()) * decodedSize.height() * 4 > allocationLimitBytes) {
        jpeg_destroy_decompress(&info);
        return QImage();
    }
    out = QImage(decodedSize, QImage::Format_RGB32);
    if (out.isNull()) {
        jpeg_destroy_decompress(&info);
        return QImage();
    }
    jpeg_start_decompress(&info);
    if (decodedSize == QSize(sourceWidth, sourceHeight)) {
        uchar* const first = out.bits();
        const qsizetype stride = out.bytesPerLine();
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = first + stride * static_cast<qsizetype>(info.output_scanline);
            jpeg_read_scanlines(&info, &row, 1);
        }
    } else if (linear) {
        resampleWhileDecoding(info, out, buffers);
    } else {
        averageWhileDecoding(info, out, buffers);
    }
    jpeg_destroy_decompress(&info);
    return out;
}

}  // namespace

std::optional<QImage> decode(const QByteArray& data, QSize size, long long allocationLimitBytes) {
    return decodeTo(data, size, allocationLimitBytes);
}

std::optional<QImage> decodeAtStoredSize(const QByteArray& data, long long allocationLimitBytes) {
    return decodeTo(data, std::nullopt, allocationLimitBytes);
}

}  // namespace ovra::ScaledJPEGDecoder
