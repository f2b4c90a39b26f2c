#include "wallpaper/RotationFrequency.hpp"

namespace ovra {

std::string_view displayName(RotationFrequency frequency, AppLanguage language) {
    const bool japanese = language == AppLanguage::japanese;
    switch (frequency) {
    case RotationFrequency::off: return japanese ? "オフ" : "Off";
    case RotationFrequency::daily: return japanese ? "毎日" : "Daily";
    }
    return {};
}

}  // namespace ovra
