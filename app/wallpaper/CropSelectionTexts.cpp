#include "wallpaper/CropSelectionTexts.hpp"

namespace ovra::CropSelectionTexts {

namespace {

QString pick(AppLanguage language, const char* english, const char* japanese)
{
    return QString::fromUtf8(language == AppLanguage::japanese ? japanese : english);
}

}  // namespace

QString title(AppLanguage language) { return pick(language, "Choose Area", "範囲を選択"); }

QString cancel(AppLanguage language) { return pick(language, "Cancel", "キャンセル"); }

QString useThisArea(AppLanguage language) { return pick(language, "Use This Area", "この範囲を使用"); }

QString alreadyFits(const QString& artworkTitle, AppLanguage language)
{
    if (language == AppLanguage::japanese) {
        return QStringLiteral("「") + artworkTitle + QStringLiteral("」は画面の縦横比に合っています — 切り抜きは不要です。");
    }
    return artworkTitle + QStringLiteral(" already fits your screen's proportions -- no cropping needed.");
}

}  // namespace ovra::CropSelectionTexts
