#pragma once
// The measures of the art-history detail panels (the timeline's and the
// graph's) and the few rules their components follow: padding and alignment
// of a detail row, tooltips, the hero's accessibility texts, the chrome's
// appearance per colour scheme. Sizes are in points.

#include <optional>
#include <string>

#include "ui/model/ThemeColors.hpp"

namespace ovra::ArtHistoryDetailStyle {

inline constexpr double panelWidth = 336;
inline constexpr double panelInset = 8;  // top, bottom and trailing
// The width of a page the panel covers: its width and its trailing inset.
inline constexpr double panelOcclusion = panelWidth + 2 * panelInset;
inline constexpr double panelCornerRadius = 18;

inline constexpr double rowMinimumHeight = 40;
inline constexpr double rowCornerRadius = 8;
inline constexpr double rowFillOpacity = 0.045;
inline constexpr double rowSpacing = 8;
inline constexpr double rowTextSpacing = 4;
inline constexpr int rowMaximumLines = 2;

inline constexpr double cornerButtonFrame = 40;
inline constexpr double cornerButtonCircle = 28;

inline constexpr double linkHeight = 24;
inline constexpr double linkHitHeight = 40;
inline constexpr double tagFillOpacity = 0.05;

inline constexpr double prominentHeight = 40;
inline constexpr double prominentCornerRadius = 9;
inline constexpr double prominentPadding = 16;
inline constexpr double prominentDisabledOpacity = 0.35;

// Stops of the hero's fade into the panel: (position, opacity of the panel colour).
struct FadeStop {
    double position = 0;
    double opacity = 0;
};
inline constexpr FadeStop heroFadeStops[] = {{0.72, 0}, {0.9, 0.55}, {1.0, 1.0}};
inline constexpr double heroCueInset = 16;
inline constexpr double heroCueHeight = 24;

struct ChromeAppearance {
    double borderOpacity = 0;  // primary colour
    double shadowOpacity = 0;  // black
    double shadowBlur = 24;
    double shadowOffsetX = -8;
    double shadowOffsetY = 4;
    bool operator==(const ChromeAppearance&) const = default;
};
ChromeAppearance chrome(ColorScheme scheme);

struct CornerButtonAppearance {
    double shadowOpacity = 0;
    double shadowRadius = 8;
    double shadowOffsetY = 2;
};
CornerButtonAppearance cornerButton(ColorScheme scheme);

// How a detail row lays out its label.
struct RowLayout {
    double horizontalPadding = 8;
    double verticalPadding = 0;
    // True: the leading view is centred on the text; false: it sits on the
    // title's first baseline.
    bool centresLeading = false;
};
RowLayout rowLayout(bool hasSubtitle, bool centersLeading);

// The row's tooltip: the title, or the title, a line break and the subtitle.
std::string rowTooltip(const std::string& title, const std::optional<std::string>& subtitle);

// The hero button's accessible name: the work's title, else the open text.
std::string heroAccessibleName(const std::string& openTitle, const std::optional<std::string>& workTitle);

}  // namespace ovra::ArtHistoryDetailStyle
