// Apart from the dialog itself: the kit's Theme shares its name with the
// catalog's art themes, so the two are never included together.
#include "wallpaper/CropSelectionStyle.hpp"

#include "ui/UiTheme.hpp"

namespace ovra::CropSelectionStyle {

QFont titleFont() { return UiTheme::font(TextStyle::headline); }

QFont captionFont() { return UiTheme::font(TextStyle::caption); }

}  // namespace ovra::CropSelectionStyle
