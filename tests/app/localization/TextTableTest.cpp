// Properties every fixed text holds, whatever table it sits in: both
// languages written, no pair of texts kept twice, the same inserted markers
// in both languages, no computer brand named.
#include "localization/TextTable.hpp"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "localization/AppText.hpp"
#include "localization/GraphText.hpp"
#include "localization/L10n.hpp"
#include "localization/ProgramText.hpp"
#include "localization/TimelineText.hpp"
#include "localization/UiText.hpp"
#include "localization/ViewerText.hpp"

namespace ovra {
namespace {

struct TableRow {
    std::string where;  // "AppText 12"
    Bilingual text;
};

template <class Id>
void collect(const char* table, std::vector<TableRow>& out) {
    const auto rows = textRows<Id>();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The lookup is an index: each row sits at its id.
        EXPECT_EQ(static_cast<std::size_t>(rows[i].id), i) << table;
        out.push_back({std::string(table) + " " + std::to_string(i), rows[i].text});
    }
}

const std::vector<TableRow>& allRows() {
    static const std::vector<TableRow> rows = [] {
        std::vector<TableRow> out;
        collect<AppText>("AppText", out);
        collect<UiText>("UiText", out);
        collect<TimelineText>("TimelineText", out);
        collect<GraphText>("GraphText", out);
        collect<ViewerText>("ViewerText", out);
        collect<ProgramText>("ProgramText", out);
        return out;
    }();
    return rows;
}

// Words that tie a text to one make of computer or one desktop.
const QRegularExpression& brandWords() {
    static const QRegularExpression pattern(
        QStringLiteral("\\b(Mac|Macs|macOS|MacBook|iMac|Apple|Finder|Dock|Windows|Linux|GNOME|KDE|Ubuntu|Plasma|"
                       "iPhone|iPad|PC)\\b|マック|アップル|ファインダー|ウインドウズ|ウィンドウズ|リナックス"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The markers a text has for inserted values ("%1", "{name}") and its
// keyword separators, in order.
std::vector<std::string> markers(const char* text) {
    static const QRegularExpression marker(QStringLiteral("%\\d|\\{\\w*\\}|\\|"));
    std::vector<std::string> out;
    for (auto it = marker.globalMatch(QString::fromUtf8(text)); it.hasNext();)
        out.push_back(it.next().captured().toStdString());
    return out;
}

TEST(TextTables, EveryTextIsWrittenInBothLanguages) {
    // English sets no marks around a title; Japanese sets brackets.
    const std::vector<std::string> englishMayBeEmpty{"AppText " + std::to_string(int(AppText::titleOpeningMark)),
                                                     "AppText " + std::to_string(int(AppText::titleClosingMark))};
    for (const TableRow& row : allRows()) {
        SCOPED_TRACE(row.where);
        EXPECT_STRNE(row.text.japanese, "");
        if (std::find(englishMayBeEmpty.begin(), englishMayBeEmpty.end(), row.where) == englishMayBeEmpty.end()) {
            EXPECT_STRNE(row.text.english, "");
        }
    }
}

TEST(TextTables, NoPairOfTextsIsKeptTwice) {
    std::map<std::pair<std::string, std::string>, std::string> seen;
    for (const TableRow& row : allRows()) {
        const auto [at, inserted] = seen.emplace(std::pair{row.text.english, row.text.japanese}, row.where);
        EXPECT_TRUE(inserted) << row.where << " repeats " << at->second << ": " << row.text.english;
    }
}

TEST(TextTables, BothLanguagesHaveTheSameMarkers) {
    for (const TableRow& row : allRows()) {
        // Keyword lists may differ in length; inserted values may not.
        auto values = [](std::vector<std::string> m) {
            std::erase(m, "|");
            std::sort(m.begin(), m.end());
            return m;
        };
        EXPECT_EQ(values(markers(row.text.english)), values(markers(row.text.japanese))) << row.where;
    }
}

TEST(TextTables, NoTextNamesAComputerBrandOrDesktop) {
    for (const TableRow& row : allRows()) {
        for (const char* text : {row.text.english, row.text.japanese}) {
            EXPECT_FALSE(brandWords().match(QString::fromUtf8(text)).hasMatch()) << row.where << ": " << text;
        }
    }
    // The update notices are the other texts the settings show.
    for (AppLanguage language : {AppLanguage::english, AppLanguage::japanese}) {
        for (auto notice : {UpdateSettingsNotice::moveToApplications, UpdateSettingsNotice::installsWhenOvraQuits}) {
            const QString text = L10n(language).updateSettingsNotice(notice);
            EXPECT_FALSE(brandWords().match(text).hasMatch()) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Applications"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("アプリケーションフォルダ"))) << text.toStdString();
        }
    }
    // And every literal of the texts with inserted values.
    QFile source(QStringLiteral(OVRA_TESTS_DIR "/../app/localization/L10n.cpp"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString code = QString::fromUtf8(source.readAll());
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    for (auto it = literal.globalMatch(code); it.hasNext();) {
        const QString text = it.next().captured(1);
        if (text.endsWith(QLatin1String(".hpp"))) continue;  // include lines
        EXPECT_FALSE(brandWords().match(text).hasMatch()) << text.toStdString();
    }
}

TEST(TextTables, LookupsReadTheLanguageAsked) {
    EXPECT_STREQ(localized(AppText::tabSaved, AppLanguage::english), "Saved");
    EXPECT_STREQ(localized(AppText::tabSaved, AppLanguage::japanese), "保存");
    EXPECT_STREQ(localized(AppText::tabSaved, true), "保存");
    EXPECT_STREQ(localized(GraphText::nextHelp, AppLanguage::english), "Next (→)");
    EXPECT_EQ(L10n(AppLanguage::japanese).text(AppText::commandQuit), QStringLiteral("Ovraを終了"));
    EXPECT_EQ(L10n(AppLanguage::english).text(ViewerText::viewRightArea), QStringLiteral("View right area"));
    EXPECT_EQ(L10n(AppLanguage::english).text(UiText::supportPostText),
              QStringLiteral("A masterpiece on your desktop.\n\nOvra turns public-domain masterpieces into desktop "
                             "wallpapers."));
}

TEST(TextTables, KeywordsListEnglishWordsThenJapaneseOnes) {
    const std::vector<std::string> timeline{"timeline", "history", "art history", "artists",
                                            "年表",     "美術史",  "画家",        "つながり"};
    EXPECT_EQ(textKeywords(AppText::keywordsTimeline), timeline);
    const std::vector<std::string> settings{"settings", "preferences", "設定"};
    EXPECT_EQ(textKeywords(AppText::keywordsSettings), settings);
    // Not a keyword list: one word per language.
    const std::vector<std::string> run{"Run", "実行"};
    EXPECT_EQ(textKeywords(AppText::launcherRunHint), run);
}

// Each menu of the menu bar opens with Alt and a letter in both languages
// (Japanese sets the letter in brackets after the title, as desktops do).
TEST(TextTables, MenuTitlesHaveAnAccessKeyInBothLanguages) {
    for (const AppText menu : {AppText::menuApp, AppText::menuEdit, AppText::menuView}) {
        const Bilingual& title = bilingual(menu);
        EXPECT_NE(std::string(title.english).find('&'), std::string::npos) << title.english;
        EXPECT_NE(std::string(title.japanese).find("(&"), std::string::npos) << title.japanese;
    }
}

}  // namespace
}  // namespace ovra
