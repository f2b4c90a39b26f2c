#pragma once
// The topics under which the timeline files its chapter images.

#include <array>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

enum class HistoricalContextTopic { time, society, making, reception };

template <>
struct EnumTraits<HistoricalContextTopic> {
    static constexpr std::array<std::pair<HistoricalContextTopic, std::string_view>, 4> cases{{
        {HistoricalContextTopic::time, "time"},
        {HistoricalContextTopic::society, "society"},
        {HistoricalContextTopic::making, "making"},
        {HistoricalContextTopic::reception, "reception"},
    }};
};

}  // namespace ovra
