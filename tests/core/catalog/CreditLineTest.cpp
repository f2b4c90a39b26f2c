#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalog/CreditLine.hpp"
#include "catalog/MuseumCredit.hpp"
#include "catalog/SourcePageTitle.hpp"

namespace ovra {
namespace {

using Rights = CreditLine::Rights;

TEST(CreditLine, ParsesTheTwoShapes) {
    struct Case {
        const char* text;
        std::optional<CreditLine> expected;
    };
    const Case cases[] = {
        {"Public domain", CreditLine{Rights::publicDomain, std::nullopt, false}},
        {"CC0", CreditLine{Rights::cc0, std::nullopt, false}},
        {"Public domain, via Wikimedia Commons", CreditLine{Rights::publicDomain, std::nullopt, true}},
        {"Public domain, Rijksmuseum, via Wikimedia Commons", CreditLine{Rights::publicDomain, "Rijksmuseum", true}},
        {"CC0, Statens Museum for Kunst", CreditLine{Rights::cc0, "Statens Museum for Kunst", false}},
        {"Public domain, ", CreditLine{Rights::publicDomain, std::nullopt, false}},
        {"Public domain,  Rijksmuseum ", CreditLine{Rights::publicDomain, " Rijksmuseum ", false}},
        {"public domain", std::nullopt},
        {"Public domain.", std::nullopt},
        {"Public domainX", std::nullopt},
        {"CC BY 4.0, Some Museum, via Wikimedia Commons", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CreditLine::parse(c.text), c.expected);
    }
}

TEST(CreditLine, JapaneseTextRenamesTheHolder) {
    const auto line = CreditLine::parse("CC0, Rijksmuseum, via Wikimedia Commons");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->japanese([](const std::string& name) { return "<" + name + ">"; }),
              "CC0（<Rijksmuseum>、Wikimedia Commons提供）");
    EXPECT_EQ(CreditLine::parse("Public domain")->japanese([](const std::string&) { return std::string("x"); }),
              "パブリックドメイン");
}

TEST(CreditLine, MuseumCredit) {
    Museum bare{"m", "Nowhere Gallery", std::nullopt, std::nullopt, std::nullopt};
    Museum full{"m", "Mauritshuis", "The Hague", "Netherlands", std::nullopt};
    Museum cityOnly{"m", "Städel", "Frankfurt", std::nullopt, std::nullopt};
    Museum unknownCountry{"m", "Museum", "Town", "Atlantis", std::nullopt};
    EXPECT_EQ(museumCredit(bare, "Nowhere Gallery", AppLanguage::english), "Nowhere Gallery");
    EXPECT_EQ(museumCredit(full, "Mauritshuis", AppLanguage::english), "Mauritshuis, The Hague, Netherlands");
    EXPECT_EQ(museumCredit(cityOnly, "Städel", AppLanguage::english), "Städel, Frankfurt");
    EXPECT_EQ(museumCredit(full, "マウリッツハイス美術館", AppLanguage::japanese),
              "マウリッツハイス美術館（オランダ）");
    EXPECT_EQ(museumCredit(full, "国立美術館オランダ", AppLanguage::japanese), "国立美術館オランダ");
    EXPECT_EQ(museumCredit(cityOnly, "シュテーデル美術館", AppLanguage::japanese), "シュテーデル美術館");
    EXPECT_EQ(museumCredit(unknownCountry, "博物館", AppLanguage::japanese), "博物館");
}

TEST(SourcePageTitle, NamesReferenceSitesAndInstitutions) {
    struct Case {
        const char* url;
        const char* title;
    };
    const Case cases[] = {
        {"https://www.wikidata.org/wiki/Q5582", "Wikidata"},
        {"https://wikidata.org/wiki/Q5582", "Wikidata"},
        {"https://en.wikipedia.org/wiki/Vincent_van_Gogh", "Wikipedia"},
        {"https://ja.wikipedia.org/wiki/x", "Wikipedia"},
        {"https://JA.Wikipedia.ORG/wiki/x", "Wikipedia"},
        {"https://wikipedia.org/", "Wikipedia"},
        {"https://notwikipedia.org/", "notwikipedia.org"},
        {"https://commons.wikimedia.org/wiki/File:x.jpg", "commons.wikimedia.org"},
        {"https://www.metmuseum.org/art/collection/search/436535", "The Metropolitan Museum of Art"},
        {"http://WWW.RIJKSMUSEUM.NL:8080/nl/collectie?x=1", "Rijksmuseum"},
        {"https://collections.louvre.fr/ark:/53355/cl010062370", "Musée du Louvre"},
        {"https://louvre.fr/", "louvre.fr"},
        {"https://collections.mfa.org/objects/1", "Museum of Fine Arts, Boston"},
        {"https://shop.metmuseum.org/", "shop.metmuseum.org"},
        {"file:///tmp/page.html", "file:///tmp/page.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto url = Url::parse(c.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(SourcePageTitle::resolved(*url), c.title);
    }
}

}  // namespace
}  // namespace ovra
