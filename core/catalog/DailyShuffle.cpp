#include "catalog/DailyShuffle.hpp"

namespace ovra {

std::uint64_t DailyShuffle::seed(std::chrono::year_month_day date) {
    using namespace std::chrono;
    const std::int64_t year = static_cast<int>(date.year());
    std::int64_t dayOfYear = 1;
    if (date.ok()) {
        const sys_days start = year_month_day(date.year(), January, day(1));
        dayOfYear = (sys_days(date) - start).count() + 1;
    }
    return static_cast<std::uint64_t>(year * 1000 + dayOfYear);
}

}  // namespace ovra
