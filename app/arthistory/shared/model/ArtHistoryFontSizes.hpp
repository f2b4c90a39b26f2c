#pragma once
// Font sizes of the art-history screens, in whole pixels. The text renderer
// draws a fractional size as the next whole one (10.5 as 11), which would
// overflow the label widths the layouts reserve; every art-history screen
// therefore takes its sizes from this one table: 10.5 → 10, 9.5 → 9,
// 8.5 → 8, 7.5 → 7, whole sizes as they are.

namespace ovra::ArtHistoryFontSizes {

inline constexpr int momentTitle = 10;        // moment label title (10.5)
inline constexpr int momentYear = 8;          // moment label year, monospaced (8.5)
inline constexpr int rowName = 10;            // lifespan row name, semibold (10.5)
inline constexpr int rowYears = 8;            // lifespan row years, monospaced (8.5)
inline constexpr int rowYearsGap = 7;         // the em space before the years (7)
inline constexpr int tickLabel = 10;          // year tick labels, monospaced (10)
inline constexpr int chapterHeaderTitle = 9;  // chapter header title (9.5)
inline constexpr int chapterHeaderSymbol = 9;
inline constexpr int pillTitle = 11;    // filter pills (11)
inline constexpr int listRow = 12;      // filter list rows (12)
inline constexpr int listCaption = 10;  // captions in filter lists (10.5)
inline constexpr int panelKind = 10;    // detail panel kind label (10)
inline constexpr int panelBody = 12;    // detail panel rows (12)
inline constexpr int panelYear = 11;    // detail panel years, monospaced (11)
inline constexpr int switchTitle = 11;  // the timeline/graph switch (11)

// The whole size for a size given in points with halves: rounded down, so a
// label never grows past the width measured for it.
constexpr int forPointSize(double size) { return static_cast<int>(size); }

}  // namespace ovra::ArtHistoryFontSizes
