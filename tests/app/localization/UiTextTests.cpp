/*
 * Checks the fixed interface texts by walking their tables and failing on a row that breaks a
 * rule. Two tests compare row ids with positions, look for empty strings and sample a few lookups.
 * The last one runs a shared pattern of brand words over three tables, the update notices from
 * L10n and the string literals in the source of L10n.cpp, which it reads from disk at run time.
 */
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include "localization/L10n.hpp"
#include "localization/AppText.hpp"
#include "localization/UiText.hpp"
#include "localization/ViewerText.hpp"

using namespace ovra;

namespace {

// Words that tie a text to one make of computer or one desktop.
const QRegularExpression& brandWords() {
    // The word boundaries enclose just the Latin names, so "dock" matches but "docking" does not.
    // The Japanese names match anywhere, since Japanese puts no spaces between words.
    static const QRegularExpression pattern(
        QStringLiteral("\\b(Mac|Macs|macOS|MacBook|iMac|Apple|Finder|Dock|Windows|Linux|GNOME|KDE|Ubuntu|Plasma|"
                       "iPhone|iPad|PC)\\b|マック|アップル|ファインダー|ウインドウズ|ウィンドウズ|リナックス"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

}  // namespace

TEST(UiTextTable, EveryEntryIsInItsPlaceWithBothLanguages) {
    const auto& table = uiTextTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A row's id must equal its index: the row at index 3 must carry the id whose value is 3.
        // Inserting an enumerator without its row in the same place breaks this.
        EXPECT_EQ(static_cast<std::size_t>(table[i].id), i);
        EXPECT_STRNE(table[i].english, "") << i;
        EXPECT_STRNE(table[i].japanese, "") << i;
    }
    // The loop cannot notice two rows that swapped texts but kept their ids; these exact strings
    // can.
    EXPECT_EQ(L10n(AppLanguage::japanese).text(UiText::panelQuit), QStringLiteral("Ovraを終了"));
    EXPECT_EQ(L10n(AppLanguage::english).text(UiText::supportPostText),
              QStringLiteral("A masterpiece on your desktop.\n\nOvra turns public-domain masterpieces into desktop "
                             "wallpapers."));
}

TEST(ViewerTextTable, EveryEntryIsInItsPlaceWithBothLanguages) {
    const auto& table = viewerTextTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(table[i].id), i);
        EXPECT_STRNE(table[i].english, "") << i;
        EXPECT_STRNE(table[i].japanese, "") << i;
    }
    EXPECT_EQ(viewerText(ViewerText::lookLeft, AppLanguage::japanese), QString::fromUtf8("左側を見る"));
    EXPECT_EQ(viewerText(ViewerText::viewRightArea, AppLanguage::english), QStringLiteral("View right area"));
}

TEST(UiTextTable, NoShippedTextNamesAComputerBrandOrDesktop) {
    for (const UiTextEntry& entry : uiTextTable()) {
        for (const char* text : {entry.english, entry.japanese}) {
            // The tables hold UTF-8 bytes, which must be decoded before the Japanese names can
            // match.
            EXPECT_FALSE(brandWords().match(QString::fromUtf8(text)).hasMatch()) << text;
        }
    }
    for (const AppTextEntry& entry : appTextTable()) {
        for (const char* text : {entry.english, entry.japanese}) {
            EXPECT_FALSE(brandWords().match(QString::fromUtf8(text)).hasMatch()) << text;
        }
    }
    for (const ViewerTextEntry& entry : viewerTextTable()) {
        for (const char* text : {entry.english, entry.japanese}) {
            EXPECT_FALSE(brandWords().match(QString::fromUtf8(text)).hasMatch()) << text;
        }
    }
    // The update notices are the other texts these screens show.
    for (AppLanguage language : {AppLanguage::english, AppLanguage::japanese}) {
        for (auto notice : {UpdateSettingsNotice::moveToApplications, UpdateSettingsNotice::installsWhenOvraQuits}) {
            const QString text = L10n(language).updateSettingsNotice(notice);
            EXPECT_FALSE(brandWords().match(text).hasMatch()) << text.toStdString();
            // The brand pattern does not contain this word, so it is looked for separately, in
            // this exact case.
            EXPECT_FALSE(text.contains(QStringLiteral("Applications"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("アプリケーションフォルダ"))) << text.toStdString();
        }
    }
    // And every literal of the shared string table's source.
    QFile source(QStringLiteral(OVRA_TESTS_DIR "/../app/localization/L10n.cpp"));
    // Stops here on failure, because an empty source would let the loop below pass without
    // checking anything.
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString code = QString::fromUtf8(source.readAll());
    // A backslash is consumed together with the character after it, so an escaped quote does not
    // end the literal.
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    for (auto it = literal.globalMatch(code); it.hasNext();) {
        const QString text = it.next().captured(1);
        if (text.endsWith(QLatin1String(".hpp"))) continue;  // include lines
        EXPECT_FALSE(brandWords().match(text).hasMatch()) << text.toStdString();
    }
}
