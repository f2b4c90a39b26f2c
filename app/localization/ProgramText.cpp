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

QString noUsageData(AppLanguage language) {
    return pick(language, "This build of Ovra sends no usage data.",
                "このビルドのOvraは利用状況データを送信しません。");
}

}  // namespace ovra::ProgramText
