#include "localization/ProgramText.hpp"

namespace ovra {

namespace {

constexpr auto programTextRows = std::to_array<TextRow<ProgramText>>({
    {ProgramText::commandLineDescription,
     {"Look at public-domain paintings and put one on the desktop each day.",
      "パブリックドメインの絵画を眺め、毎日一枚をデスクトップに飾ります。"}},
    {ProgramText::noUsageData,
     {"This build of Ovra sends no usage data.", "このビルドのOvraは利用状況データを送信しません。"}},
});
static_assert(textRowsInOrder(programTextRows, ProgramText::noUsageData));

}  // namespace

template <>
std::span<const TextRow<ProgramText>> textRows<ProgramText>() {
    return programTextRows;
}

}  // namespace ovra
