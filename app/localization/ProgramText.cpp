#include "localization/ProgramText.hpp"

namespace ovra::ProgramText {

namespace {

QString pick(AppLanguage language, const char* english, const char* japanese) {
    return QString::fromUtf8(language == AppLanguage::japanese ? japanese : english);
}

}  // namespace

QString commandLineDescription(AppLanguage language) {
    return pick(language, "Look at public-domain paintings and put one on the desktop each day.",
                "パブリックドメインの絵画を眺め、毎日一枚をデスクトップに飾ります。");
}

QString unknownOption(AppLanguage language, const QString& option) {
    return pick(language, "unknown option '%1'", "不明なオプション '%1'").arg(option);
}

QString unknownArgument(AppLanguage language, const QString& argument) {
    return pick(language, "unknown argument '%1'", "不明な引数 '%1'").arg(argument);
}

QString commandLineHelpHint(AppLanguage language) {
    return pick(language, "Try 'ovra --help' for the options.", "オプションは 'ovra --help' で確認できます。");
}

QString aboutMenuItem(AppLanguage language) { return pick(language, "About Ovra", "Ovraについて"); }

QString aboutTitle(AppLanguage language) { return pick(language, "About Ovra", "Ovraについて"); }

QString aboutVersion(AppLanguage language, const QString& version, const QString& build) {
    return pick(language, "Version %1 (%2)", "バージョン %1 (%2)").arg(version, build);
}

QString aboutLicence(AppLanguage language) {
    return pick(language, "Free software under the MIT licence.", "MITライセンスのフリーソフトウェアです。");
}

QString aboutDataTitle(AppLanguage language) { return pick(language, "Data", "データ"); }

QStringList aboutDataSources(AppLanguage language) {
    return {
        pick(language, "Wikimedia Commons: the artwork images, public domain or under the licence each names",
             "ウィキメディア・コモンズ：作品の画像（パブリックドメイン、または各画像に記されたライセンス）"),
        pick(language, "Natural Earth: the map's land and coasts, public domain",
             "Natural Earth：地図の陸地と海岸線（パブリックドメイン）"),
        pick(
            language,
            "OpenStreetMap: map tiles where the build names a tile server, © OpenStreetMap contributors, ODbL",
            "OpenStreetMap：ビルドでタイルサーバーが指定された場合の地図タイル（© OpenStreetMap contributors、ODbL）")};
}

QString aboutLibrariesTitle(AppLanguage language) { return pick(language, "Libraries", "ライブラリ"); }

QStringList aboutLibraries(AppLanguage language) {
    const QString licence = pick(language, "%1: %2", "%1：%2");
    return {licence.arg(QStringLiteral("Qt"), QStringLiteral("LGPL-3.0")),
            licence.arg(QStringLiteral("ICU"), QStringLiteral("Unicode License")),
            licence.arg(QStringLiteral("simdjson"), QStringLiteral("Apache-2.0")),
            licence.arg(QStringLiteral("nlohmann-json"), QStringLiteral("MIT")),
            licence.arg(QStringLiteral("libjpeg-turbo"), QStringLiteral("IJG, BSD-3-Clause, Zlib")),
            licence.arg(QStringLiteral("libavif"), QStringLiteral("BSD-2-Clause"))};
}

QString aboutClose(AppLanguage language) { return pick(language, "Close", "閉じる"); }

QString noUsageData(AppLanguage language) {
    return pick(language, "This build of Ovra sends no usage data.",
                "このビルドのOvraは利用状況データを送信しません。");
}

}  // namespace ovra::ProgramText
