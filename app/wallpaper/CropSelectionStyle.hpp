#pragma once
// The kit's fonts for the crop dialog's texts.

#include <QFont>

namespace ovra::CropSelectionStyle {

QFont titleFont();    // headline
QFont captionFont();  // caption

}  // namespace ovra::CropSelectionStyle
