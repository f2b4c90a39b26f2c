/*
 * Works out the panel values that depend on the colour scheme or on a row's content, without
 * keeping any state.
 */
#include "arthistory/shared/model/ArtHistoryDetailStyle.hpp"

namespace ovra::ArtHistoryDetailStyle {

ChromeAppearance chrome(ColorScheme scheme) {
    // The blur and the offsets keep the defaults of the struct in both schemes.
    ChromeAppearance appearance;
    const bool dark = scheme == ColorScheme::dark;
    appearance.borderOpacity = dark ? 0.16 : 0.08;
    appearance.shadowOpacity = dark ? 0.38 : 0.16;
    return appearance;
}

CornerButtonAppearance cornerButton(ColorScheme scheme) {
    CornerButtonAppearance appearance;
    appearance.shadowOpacity = scheme == ColorScheme::dark ? 0.22 : 0.10;
    return appearance;
}

RowLayout rowLayout(bool hasSubtitle, bool centersLeading) {
    RowLayout layout;
    layout.verticalPadding = hasSubtitle ? 8 : 0;
    // A subtitle centres the leading view whatever centersLeading says.
    layout.centresLeading = hasSubtitle || centersLeading;
    return layout;
}

std::string rowTooltip(const std::string& title, const std::optional<std::string>& subtitle) {
    if (!subtitle) return title;
    // A subtitle that is present but empty still adds the line break.
    return title + "\n" + *subtitle;
}

std::string heroAccessibleName(const std::string& openTitle, const std::optional<std::string>& workTitle) {
    return workTitle ? *workTitle : openTitle;
}

}  // namespace ovra::ArtHistoryDetailStyle
