#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalog/DisplayYearPhrase.hpp"

namespace ovra {
namespace {

struct YearCase {
    const char* input;
    std::optional<std::string> expected;  // nothing for undated phrases
};

const YearCase kYearCases[] = {
    {"1889", "1889年"},
    {" 1889 ", "1889年"},
    {"c. 1889", "1889年頃"},
    {"ca.1503", "1503年頃"},
    {"Circa 1650", "1650年頃"},
    {"1503–1506", "1503–1506年"},
    {"1503-06", "1503-06年"},
    {"c. 1503–1519", "1503–1519年頃"},
    {"1880s", "1880年代"},
    {"c. 1880s", "1880年代頃"},
    {"early 1880s", "1880年代前半"},
    {"mid-1880s", "1880年代半ば"},
    {"late 1890s", "1890年代後半"},
    {"early to mid 1880s", "1880年代前半から半ば"},
    {"mid to late 1880s", "1880年代半ばから後半"},
    {"19th century", "19世紀"},
    {"first half of the 16th century", "16世紀前半"},
    {"second half of the 1880s", "1880年代後半"},
    {"First half of the 1880s", "1880年代前半"},
    {"probably 1665", "おそらく1665年"},
    {"dated 1520", "1520年"},
    {"after 1500", "1500年以降"},
    {"after c. 1500", "1500年頃以降"},
    {"1650 or later", "1650年以降"},
    {"1880s or later", "1880年代以降"},
    {"1500 to 1520", "1500年から1520年"},
    {"1500—1520", "1500年から1520年"},
    {"1880s–1890s", "1880年代から1890年代"},
    {"late 1880s to early 1890s", "1880年代後半から1890年代前半"},
    {"mid-1880s–early 1890s", "1880年代半ばから1890年代前半"},
    {"1503 – 1519", "1503年から1519年"},
    {"c. 1503 – 1519", "c. 1503 – 1519"},
    {"1880s-1890s", "1880s-1890s"},
    {"Date unknown", std::nullopt},
    {"undated", std::nullopt},
    {"not dated", std::nullopt},
    {"n.d.", std::nullopt},
    {"c. n.d.", "c. n.d."},
    {"c. 16th century", "c. 16th century"},
    {"c. 1880s–1890s", "c. 1880s–1890s"},
    {"early 20th century", "early 20th century"},
    {"1500–1520–1530", "1500–1520–1530"},
    {"18890", "18890"},
    {"12", "12"},
    {"", ""},
    // Unrecognised text comes back untrimmed.
    {"  Spring 1890 ", "  Spring 1890 "},
    // Digits are copied as written, never converted.
    {"١٨٨٩", "١٨٨٩年"},
};

TEST(DisplayYearPhrase, RendersEveryKnownShape) {
    for (const YearCase& c : kYearCases) {
        SCOPED_TRACE(std::string("input: '") + c.input + "'");
        EXPECT_EQ(DisplayYearPhrase::japanese(c.input), c.expected);
    }
}

TEST(DisplayYearPhrase, LateToEarlyHyphenBeforeQualifierSplitsRange) {
    EXPECT_EQ(DisplayYearPhrase::japanese("1880s-early 1890s"), "1880年代から1890年代前半");
    EXPECT_EQ(DisplayYearPhrase::japanese("1885-late 1890s"), "1885年から1890年代後半");
}

TEST(DisplayYearPhrase, OverlongTextComesBackUnchanged) {
    const std::string run(40'000, ' ');
    // A range whose separator is padded to exactly the limit is still read.
    const std::string padded = "1500" + std::string(DisplayYearPhrase::maxLength - 11, ' ') + "to 1520";
    ASSERT_EQ(padded.size(), DisplayYearPhrase::maxLength);
    struct Case {
        std::string input;
        std::optional<std::string> expected;  // nothing: the input unchanged
    };
    const std::vector<Case> cases = {
        {padded, "1500年から1520年"},
        {"1500" + std::string(DisplayYearPhrase::maxLength - 10, ' ') + "to 1520", std::nullopt},
        {"1500" + run + "to 1520", std::nullopt},
        {"a" + run + "b or later", std::nullopt},
        {"1880s" + run + "–" + run + "1890s", std::nullopt},
        {"first half of the" + run + "x", std::nullopt},
        // Surrounding white space is trimmed before the length counts.
        {run + "1889" + run, "1889年"},
        {run, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input of " << c.input.size() << " bytes");
        EXPECT_EQ(DisplayYearPhrase::japanese(c.input), c.expected.value_or(c.input));
    }
}

}  // namespace
}  // namespace ovra
