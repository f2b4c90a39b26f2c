#include "wallpaper/Calendar.hpp"

namespace ovra {

bool Calendar::isSameDay(Instant a, Instant b) const {
    const auto fa = fields(a);
    const auto fb = fields(b);
    if (!fa || !fb) return false;
    return fa->year == fb->year && fa->month == fb->month && fa->day == fb->day;
}

}  // namespace ovra
