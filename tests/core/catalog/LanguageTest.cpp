#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/LanguagePreference.hpp"

namespace {

using namespace ovra;

TEST(Language, RawValuesAndLocales) {
    EXPECT_EQ(allCases<AppLanguage>(), (std::vector<AppLanguage>{AppLanguage::english, AppLanguage::japanese}));
    EXPECT_EQ(enumFromRaw<AppLanguage>("ja"), AppLanguage::japanese);
    EXPECT_FALSE(enumFromRaw<AppLanguage>("EN"));
    EXPECT_FALSE(enumFromRaw<AppLanguage>("japanese"));
    EXPECT_FALSE(enumFromRaw<LanguagePreference>("ja"));
    EXPECT_EQ(enumFromRaw<LanguagePreference>("japanese"), LanguagePreference::japanese);
    EXPECT_EQ(localeIdentifier(AppLanguage::english), "en_US");
    EXPECT_EQ(localeIdentifier(AppLanguage::japanese), "ja_JP");
    EXPECT_EQ(displayName(LanguagePreference::system, AppLanguage::english), "Match System");
    EXPECT_EQ(displayName(LanguagePreference::system, AppLanguage::japanese), "システムに合わせる");
    EXPECT_EQ(displayName(LanguagePreference::japanese, AppLanguage::english), "日本語");
    EXPECT_EQ(displayName(LanguagePreference::english, AppLanguage::japanese), "English");
}

TEST(Language, JoiningList) {
    using Parts = std::vector<std::optional<std::string>>;
    struct Case {
        const char* label;
        AppLanguage language;
        Parts parts;
        std::optional<std::string> joined;
    };
    const std::vector<Case> cases = {
        {"absent and blank dropped", AppLanguage::english, {std::nullopt, "  ", "N"}, "N"},
        {"english separator", AppLanguage::english, {"N", "L"}, "N, L"},
        {"japanese separator", AppLanguage::japanese, {"N", "L"}, "N、L"},
        {"parts are trimmed",
         AppLanguage::english,
         {" French\n", "\u30001701 \u2013 1765 "},
         "French, 1701 \u2013 1765"},
        {"no parts", AppLanguage::english, {}, std::nullopt},
        {"only absent and blank", AppLanguage::japanese, {std::nullopt, "", " \n\t"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(joiningList(c.language, c.parts), c.joined);
    }
}

TEST(Language, PreferenceResolution) {
    using Tags = std::vector<std::string>;
    struct Case {
        LanguagePreference preference;
        Tags tags;
        AppLanguage language;
    };
    const std::vector<Case> cases = {
        {LanguagePreference::system, {}, AppLanguage::english},
        {LanguagePreference::system, {"ja"}, AppLanguage::japanese},
        {LanguagePreference::system, {"ja-JP"}, AppLanguage::japanese},
        {LanguagePreference::system, {"ja-Jpan-JP", "en"}, AppLanguage::japanese},
        {LanguagePreference::system, {"JA-jp"}, AppLanguage::english},
        {LanguagePreference::system, {"fr", "ja"}, AppLanguage::english},
        {LanguagePreference::english, {"ja-JP"}, AppLanguage::english},
        {LanguagePreference::japanese, {}, AppLanguage::japanese},
        {LanguagePreference::japanese, {"en-US"}, AppLanguage::japanese},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(resolved(cases[i].preference, cases[i].tags), cases[i].language);
    }
}

}  // namespace
