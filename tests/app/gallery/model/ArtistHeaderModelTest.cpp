// The artist header's texts and portrait choice.
#include <gtest/gtest.h>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "gallery/model/ArtistHeaderModel.hpp"

namespace ovra {
namespace {

// The works text comes in as a finished argument, so detailLine only has to place it among the
// other parts. The artworkCount of 3 set here agrees with that text.
TEST(ArtistHeaderModel, DetailLineVariants) {
    ArtistProfile profile;
    profile.artist.id = "vermeer";
    profile.artworkCount = 3;
    // Nationality and life dates join with a comma, and a middle dot then sets them off from the
    // works text. A range that starts and ends in the same year collapses, so 1665 to 1665 reads
    // "(1665)". With a birth date alone the line says "b. 1632" rather than leaving an open dash.
    struct Case {
        std::optional<std::string> nationality;
        std::optional<DayDate> born, died;
        std::optional<ClosedRange<std::int64_t>> active;
        std::string expected;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "3 works"},
        {std::nullopt, std::nullopt, std::nullopt, ClosedRange<std::int64_t>{1665, 1665}, "3 works (1665)"},
        {"Dutch", std::nullopt, std::nullopt, ClosedRange<std::int64_t>{1657, 1675},
         "Dutch \u00B7 3 works (1657\u20131675)"},
        {"Dutch", DayDate{1632, 10, 31}, DayDate{1675, 12, 15}, std::nullopt, "Dutch, 1632 \u2013 1675 \u00B7 3 works"},
        {std::nullopt, DayDate{1632, 10, 31}, std::nullopt, std::nullopt, "b. 1632 \u00B7 3 works"},
    };
    // One profile serves all rows, so the loop writes the four optional fields even when they are
    // empty. Otherwise "Dutch" from the fourth row would leak into the fifth.
    for (const auto& c : cases) {
        profile.artist.nationality = c.nationality;
        profile.artist.birthDate = c.born;
        profile.artist.deathDate = c.died;
        profile.activeYears = c.active;
        EXPECT_EQ(ArtistHeaderModel::detailLine(profile, AppLanguage::english, "3 works"), c.expected) << c.expected;
    }
}

TEST(ArtistHeaderModel, SourceLabelAndPortrait) {
    const Url page = *Url::parse("https://en.wikipedia.org/wiki/Johannes_Vermeer");
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The rest of the label is left open.
    EXPECT_EQ(ArtistHeaderModel::sourceLabel(page, AppLanguage::japanese).rfind("出典: ", 0), 0u);
    EXPECT_EQ(ArtistHeaderModel::sourceLabel(page, AppLanguage::english).rfind("Source: ", 0), 0u);

    Artwork known;
    known.id = "milkmaid";
    const auto catalog = ArtworkCatalog::make({known}, {}, {});
    ArtHistoryArtistProfile profile;
    EXPECT_EQ(ArtistHeaderModel::portraitArtwork(nullptr, *catalog), nullptr);
    profile.portrait = ArtHistoryPortrait::catalogArtwork("milkmaid");
    // This must be an ASSERT, because the next line dereferences the result.
    ASSERT_NE(ArtistHeaderModel::portraitArtwork(&profile, *catalog), nullptr);
    EXPECT_EQ(ArtistHeaderModel::portraitArtwork(&profile, *catalog)->id, "milkmaid");
    profile.portrait = ArtHistoryPortrait::catalogArtwork("unknown-id");
    EXPECT_EQ(ArtistHeaderModel::portraitArtwork(&profile, *catalog), nullptr);
    profile.portrait = ArtHistoryPortrait::unavailable();
    EXPECT_EQ(ArtistHeaderModel::portraitArtwork(&profile, *catalog), nullptr);
}

}  // namespace
}  // namespace ovra
