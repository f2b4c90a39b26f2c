#pragma once
// The inner loop of the relation graph layout's pair searches: among
// positions filed in slots, the ones near a point. It comes in one width per
// instruction set; every width keeps the same slots, and the layout runs the
// widest the processor has.

#include <cstddef>
#include <cstdint>

namespace ovra {

class NearSlotFilter {
public:
    // Which candidates are kept: those closer than the root of the limit
    // (disc), or closer than the limit in both coordinates (square).
    enum class Reach { disc, square };
    // How many candidates one step looks at: one, or four with SSE2 or AVX2.
    enum class Width { one, sse2, avx2 };

    NearSlotFilter(Reach reach, Width width);
    static NearSlotFilter widest(Reach reach);
    // Whether this build and the processor it runs on have the width.
    static bool runsHere(Width width);

    // Appends to `found` the slots of the runs (slots runs[2r] up to, not
    // including, runs[2r + 1]) whose node is above `above` (-1 for any) and
    // below `below` and whose offset from (x, y) is within reach, and returns
    // the new count. `found` must have room for three slots past the last one
    // kept, and the columns must be readable three slots past each run. The
    // offsets are the coordinates minus (x, y), and the disc compares
    // dy·dy + dx·dx, so that a caller can work out the same values again.
    std::size_t operator()(const std::size_t* runs, std::size_t runCount, const std::uint32_t* node, const double* xs,
                           const double* ys, std::int32_t above, std::int32_t below, double x, double y, double limit,
                           std::uint32_t* found, std::size_t count) const {
        return run_(runs, runCount, node, xs, ys, above, below, x, y, limit, found, count);
    }

private:
    using Run = std::size_t (*)(const std::size_t*, std::size_t, const std::uint32_t*, const double*, const double*,
                                std::int32_t, std::int32_t, double, double, double, std::uint32_t*, std::size_t);
    Run run_;
};

}  // namespace ovra
