/*
 * Supplies the rows that bilingual() and localized() index for ProgramText ids. A lookup casts the
 * id to a number and takes that element of the span, so unknownOption, with the value 1, reads the
 * second row. The span points at a constant table that lasts as long as the program.
 */
#include "localization/ProgramText.hpp"

namespace ovra {

namespace {

// std::to_array takes the length from the rows themselves, so a forgotten row shortens the table
// and fails the check below. Keep %1 and %2 in both languages of a row.
constexpr auto programTextRows = std::to_array<TextRow<ProgramText>>({
    {ProgramText::commandLineDescription,
     {"Look at public-domain paintings and put one on the desktop each day.",
      "パブリックドメインの絵画を眺め、毎日一枚をデスクトップに飾ります。"}},
    {ProgramText::unknownOption, {"unknown option '%1'", "不明なオプション '%1'"}},
    {ProgramText::unknownArgument, {"unknown argument '%1'", "不明な引数 '%1'"}},
    {ProgramText::commandLineHelpHint,
     {"Try 'ovra --help' for the options.", "オプションは 'ovra --help' で確認できます。"}},
    {ProgramText::aboutVersion, {"Version %1 (%2)", "バージョン %1 (%2)"}},
    {ProgramText::aboutLicence, {"Free software under the MIT licence.", "MITライセンスのフリーソフトウェアです。"}},
    {ProgramText::aboutDataTitle, {"Data", "データ"}},
    {ProgramText::aboutDataCommons,
     {"Wikimedia Commons: the artwork images, public domain or under the licence each names",
      "ウィキメディア・コモンズ：作品の画像（パブリックドメイン、または各画像に記されたライセンス）"}},
    {ProgramText::aboutDataNaturalEarth,
     {"Natural Earth: the map's land and coasts, public domain",
      "Natural Earth：地図の陸地と海岸線（パブリックドメイン）"}},
    {ProgramText::aboutDataOpenStreetMap,
     {"OpenStreetMap: map tiles where the build names a tile server, © OpenStreetMap contributors, ODbL",
      "OpenStreetMap：ビルドでタイルサーバーが指定された場合の地図タイル（© OpenStreetMap contributors、ODbL）"}},
    {ProgramText::aboutLibrariesTitle, {"Libraries", "ライブラリ"}},
    {ProgramText::aboutLibrary, {"%1: %2", "%1：%2"}},
    {ProgramText::noUsageData,
     {"This build of Ovra sends no usage data.", "このビルドのOvraは利用状況データを送信しません。"}},
});
// The last id is named here: noUsageData is 12, so 13 rows are required.
static_assert(textRowsInOrder(programTextRows, ProgramText::noUsageData));

}  // namespace

template <>
std::span<const TextRow<ProgramText>> textRows<ProgramText>() {
    return programTextRows;
}

}  // namespace ovra
