// The zone file reader: the input is the content of a TZif file. Accepted
// files must give offsets in range and changes in time order.

#include <optional>
#include <stdexcept>

#include "FuzzSupport.hpp"
#include "wallpaper/TimeZoneRules.hpp"

using namespace ovra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<TimeZoneRules> rules;
    try {
        rules = TimeZoneRules::parse(fuzz::bytes(data, size));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    constexpr std::int32_t largest = 167 * 3600 + 59 * 60 + 59;
    const auto inRange = [&](std::int32_t offset) { return offset >= -largest && offset <= largest; };
    fuzz::require(inRange(rules->initialOffset()), "the starting offset is in range");

    std::vector<std::int64_t> probes = {-(std::int64_t{1} << 55), -9'300'000'000'000, 0, 9'300'000'000'000,
                                        std::int64_t{1} << 55};
    std::int32_t previous = rules->initialOffset();
    for (std::size_t i = 0; i < rules->transitions().size(); ++i) {
        const auto& t = rules->transitions()[i];
        fuzz::require(i == 0 || t.at > rules->transitions()[i - 1].at, "changes are in time order");
        fuzz::require(t.offset != previous, "every change changes the offset");
        fuzz::require(inRange(t.offset), "offsets are in range");
        previous = t.offset;
        if (probes.size() < 4000) {
            for (const std::int64_t ms : {t.at * 1000 - 1, t.at * 1000, t.at * 1000 + 3'600'000}) probes.push_back(ms);
        }
    }
    for (const std::int64_t ms : probes) {
        fuzz::require(inRange(rules->offsetAt(ms)), "the offset at a moment is in range");
        fuzz::require(inRange(rules->offsetForLocal(ms)), "the offset of a wall time is in range");
        if (const auto change = rules->previousChange(ms)) {
            fuzz::require(*change * 1000 <= ms, "the previous change is not after the moment");
            fuzz::require(rules->offsetAt(*change * 1000) != rules->offsetAt(*change * 1000 - 1),
                          "the previous change changes the offset");
        }
    }
    return 0;
}
