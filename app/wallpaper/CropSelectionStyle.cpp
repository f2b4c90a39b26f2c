// Apart from the dialog itself: the kit's Theme shares its name with the
// catalog's art themes, so the two are never included together.
#include "wallpaper/CropSelectionStyle.hpp"

#include "ui/Theme.hpp"

namespace ovra::CropSelectionStyle {

QFont titleFont() { return Theme::font(TextStyle::headline); }

QFont captionFont() { return Theme::font(TextStyle::caption); }

}  // namespace ovra::CropSelectionStyle
