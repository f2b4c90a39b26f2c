#include "localization/GraphMapText.hpp"

namespace ovra::GraphMapText {

namespace {

QString pick(AppLanguage language, const char* english, const char* japanese) {
    return QString::fromUtf8(language == AppLanguage::japanese ? japanese : english);
}

}  // namespace

QString legendName(AppLanguage language) { return pick(language, "Line styles", "線の種類"); }
QString legendSolid(AppLanguage language) { return pick(language, "Crossed paths", "直接の交流"); }
QString legendDashed(AppLanguage language) { return pick(language, "Influence", "影響"); }
QString legendDotted(AppLanguage language) { return pick(language, "Parallel paths", "対比"); }

}  // namespace ovra::GraphMapText
