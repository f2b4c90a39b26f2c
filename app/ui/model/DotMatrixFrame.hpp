#pragma once
// One frame of the animated dot-matrix placeholder: a grid of dots whose size
// and opacity follow a slow wave around a wandering centre, tinted by the
// artwork's palette. Each frame depends on the time alone.

#include <cstdint>
#include <vector>

#include "ui/model/ArtworkLoadingPalette.hpp"

namespace ovra {

enum class DotMatrixScheme { light, dark };

struct DotMatrixDot {
    float x = 0;
    float y = 0;
    float radius = 0;
    float opacity = 0;
    // Index into DotMatrixFrame::colors, or -1 for the primary colour.
    int color = -1;
};

struct DotMatrixFrame {
    // Grids larger than this draw nothing.
    static constexpr std::int64_t maximumDots = 250'000;

    std::vector<DotMatrixDot> dots;    // rows top to bottom, columns left to right
    std::vector<PaletteColor> colors;  // the palette as drawn in the scheme

    // `t` is seconds since the reference date (0 for a still frame).
    // Nothing is drawn unless the sizes are finite, the spacing and radius
    // positive, and the grid has 2 to maximumDots points each way round.
    static DotMatrixFrame make(double width, double height, double spacing, double baseRadius, double t,
                               const std::vector<PaletteColor>& palette, DotMatrixScheme scheme);

    // The same frame written into `out` (its storage is reused).
    static void make(DotMatrixFrame& out, double width, double height, double spacing, double baseRadius, double t,
                     const std::vector<PaletteColor>& palette, DotMatrixScheme scheme);

    // The dot's fixed pseudo-random number in [0, 1) (0.00001 steps).
    static double dotHash(std::uint64_t column, std::uint64_t row);
    // The palette entry the hash picks: the first whose running weight
    // reaches it, else the last.
    static int pick(const std::vector<PaletteColor>& palette, double u);
};

}  // namespace ovra
