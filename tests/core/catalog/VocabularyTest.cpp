/*
 * Checks the fixed vocabularies of movements, themes, attributes and attribute categories: their
 * size and order, their raw values and their English and Japanese names. One template runs the
 * same checks over every case of an enum, and the other tests pin chosen values. Order matters
 * throughout, because a case's number serves as its position and the attributes of a category form
 * one block.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalog/ArtworkAttribute.hpp"
#include "catalog/ArtworkAttributeCategory.hpp"
#include "catalog/Movement.hpp"
#include "catalog/Theme.hpp"
#include "support/Json.hpp"

namespace {

using namespace ovra;

// Every case has a distinct raw value, and a non-empty name in both languages.
template <class E>
void expectCompleteVocabulary(std::size_t count) {
    // The expectations on allCases come first, because the loop and the final count rest on it.
    const std::vector<E> cases = allCases<E>();
    ASSERT_EQ(cases.size(), count);
    std::set<std::string_view> raws;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(rawValue(cases[i])));
        // The numbers must run from zero without gaps, in the order of allCases, so that a case
        // can be used as an index.
        EXPECT_EQ(static_cast<std::size_t>(cases[i]), i);
        // The raw value has to lead back to the same case, which also fails if two cases share
        // one.
        EXPECT_EQ(enumFromRaw<E>(rawValue(cases[i])), cases[i]);
        EXPECT_FALSE(displayName(cases[i]).empty());
        EXPECT_FALSE(displayName(cases[i], AppLanguage::japanese).empty());
        EXPECT_EQ(displayName(cases[i]), displayName(cases[i], AppLanguage::english));
        raws.insert(rawValue(cases[i]));
    }
    // The set drops duplicates, so a repeated raw value makes it smaller than the count.
    EXPECT_EQ(raws.size(), count);
}

// The counts and the ends move together when a vocabulary grows: a case appended after olive
// breaks both the 74 and the last check.
TEST(Vocabulary, CountsAndEnds) {
    expectCompleteVocabulary<Movement>(19);
    expectCompleteVocabulary<Theme>(10);
    expectCompleteVocabulary<ArtworkAttribute>(74);
    expectCompleteVocabulary<ArtworkAttributeCategory>(3);
    EXPECT_EQ(allCases<Movement>().front(), Movement::renaissance);
    EXPECT_EQ(allCases<Movement>().back(), Movement::indianPainting);
    EXPECT_EQ(allCases<ArtworkAttribute>().front(), ArtworkAttribute::book);
    EXPECT_EQ(allCases<ArtworkAttribute>().back(), ArtworkAttribute::olive);
}

// Lookup neither trims nor folds case, and near misses such as the plural "objects" give no value.
// An unknown text is an empty result here, not an error.
TEST(Vocabulary, RawValuesMatchExactly) {
    EXPECT_FALSE(enumFromRaw<Movement>("Renaissance"));
    EXPECT_FALSE(enumFromRaw<Movement>(""));
    EXPECT_FALSE(enumFromRaw<Theme>(" landscape"));
    EXPECT_FALSE(enumFromRaw<ArtworkAttribute>("Book"));
    EXPECT_FALSE(enumFromRaw<ArtworkAttributeCategory>("objects"));
    EXPECT_EQ(enumFromRaw<Movement>("postImpressionism"), Movement::postImpressionism);
    // Counted from zero, so this is the tenth movement.
    EXPECT_EQ(caseIndex(Movement::postImpressionism), 9u);
    EXPECT_EQ(rawValue(Movement::preRaphaelite), "preRaphaelite");
    EXPECT_EQ(rawValue(ArtworkAttribute::lilyAndIris), "lilyAndIris");
}

TEST(Vocabulary, Names) {
    // The first two fields hold what displayName gives, the last two what it should give.
    struct Case {
        std::string_view english, japanese, expectedEnglish, expectedJapanese;
    };
    const std::vector<Case> cases = {
        {displayName(Movement::academic), displayName(Movement::academic, AppLanguage::japanese), "Academic Art",
         "アカデミック美術"},
        {displayName(Movement::artNouveau), displayName(Movement::artNouveau, AppLanguage::japanese), "Art Nouveau",
         "アール・ヌーヴォー"},
        {displayName(Movement::indianPainting), displayName(Movement::indianPainting, AppLanguage::japanese),
         "Indian Painting", "インド絵画"},
        {displayName(Theme::plantsAndAnimals), displayName(Theme::plantsAndAnimals, AppLanguage::japanese),
         "Plants & Animals", "動植物"},
        {displayName(Theme::stillLife), displayName(Theme::stillLife, AppLanguage::japanese), "Still Life", "静物"},
        {displayName(ArtworkAttribute::book), displayName(ArtworkAttribute::book, AppLanguage::japanese), "Book",
         "書物"},
        {displayName(ArtworkAttribute::chalice), displayName(ArtworkAttribute::chalice, AppLanguage::japanese),
         "Cup & Chalice", "杯と聖杯"},
        {displayName(ArtworkAttribute::horseAndDonkey),
         displayName(ArtworkAttribute::horseAndDonkey, AppLanguage::japanese), "Horse & Donkey", "馬とロバ"},
        {displayName(ArtworkAttribute::olive), displayName(ArtworkAttribute::olive, AppLanguage::japanese), "Olive",
         "オリーブ"},
        {displayName(ArtworkAttributeCategory::nature),
         displayName(ArtworkAttributeCategory::nature, AppLanguage::japanese), "Nature & Plants", "自然と植物"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.english, c.expectedEnglish);
        EXPECT_EQ(c.japanese, c.expectedJapanese);
    }
}

// The attributes on either side of a block's edge are the ones that would change category if a
// case were inserted in the wrong place.
TEST(Vocabulary, AttributeCategoriesAreContiguousBlocks) {
    EXPECT_EQ(category(ArtworkAttribute::musicalInstrument), ArtworkAttributeCategory::object);
    EXPECT_EQ(category(ArtworkAttribute::deer), ArtworkAttributeCategory::creature);
    EXPECT_EQ(category(ArtworkAttribute::whale), ArtworkAttributeCategory::creature);
    EXPECT_EQ(category(ArtworkAttribute::rainbow), ArtworkAttributeCategory::nature);

    std::vector<ArtworkAttribute> concatenated;
    // Indexed by the category's position, so the order must follow that enum. The sizes add up to
    // the 74 attributes: 37 + 24 + 13.
    const std::vector<std::size_t> sizes = {37, 24, 13};
    for (ArtworkAttributeCategory group : allCases<ArtworkAttributeCategory>()) {
        const std::vector<ArtworkAttribute> members = attributes(group);
        EXPECT_EQ(members.size(), sizes[caseIndex(group)]);
        for (ArtworkAttribute a : members) EXPECT_EQ(category(a), group);
        concatenated.insert(concatenated.end(), members.begin(), members.end());
    }
    // Joining the groups in category order gives the full list only if each group is one unbroken
    // run, the runs follow the order of the categories, and no attribute is missing or repeated.
    EXPECT_EQ(concatenated, allCases<ArtworkAttribute>());
}

TEST(Vocabulary, JsonStringsDecodeByExactRawValue) {
    // The texts passed in are whole JSON documents, so the quotation marks inside the raw strings
    // belong to the value.
    const auto movement = [](const char* text) {
        return json::decode(text, [](const json::Value& v) { return v.enumeration<Movement>(); });
    };
    EXPECT_EQ(movement(R"("cubism")"), Movement::cubism);
    // Where enumFromRaw returns nothing, decoding throws, both for a wrong capital and for a
    // movement that is not in the vocabulary.
    EXPECT_THROW(movement(R"("Cubism")"), json::JsonError);
    EXPECT_THROW(movement(R"("fauvism")"), json::JsonError);
}

}  // namespace
