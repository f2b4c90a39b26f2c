// The crop dialog's fonts from the kit's type scale.
#include "wallpaper/CropSelectionStyle.hpp"

#include "ui/UiTheme.hpp"

namespace ovra::CropSelectionStyle {

QFont titleFont() { return UiTheme::font(TextStyle::headline); }

QFont captionFont() { return UiTheme::font(TextStyle::caption); }

}  // namespace ovra::CropSelectionStyle
