#include "data/SyntheticCatalog.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "data/BenchRandom.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogLocalizationJson.hpp"

namespace ovra::bench {
namespace {

constexpr std::array<std::string_view, 19> kMovements{
    "renaissance",     "baroque",          "rococo",         "neoclassicism", "romanticism",
    "realism",         "preRaphaelite",    "academic",       "impressionism", "postImpressionism",
    "symbolism",       "artNouveau",       "expressionism",  "cubism",        "artDeco",
    "chinesePainting", "japanesePainting", "koreanPainting", "indianPainting"};

constexpr std::array<std::string_view, 10> kThemes{"abstract",  "drawings",  "figurative",       "illustration",
                                                   "landscape", "mythology", "plantsAndAnimals", "posters",
                                                   "religion",  "stillLife"};

constexpr std::array<std::string_view, 74> kAttributes{"book",
                                                       "key",
                                                       "mirror",
                                                       "scythe",
                                                       "compass",
                                                       "hammerAndAnvil",
                                                       "wheel",
                                                       "purse",
                                                       "coin",
                                                       "flag",
                                                       "axe",
                                                       "halberd",
                                                       "scales",
                                                       "bowAndArrow",
                                                       "sword",
                                                       "knife",
                                                       "armour",
                                                       "chariot",
                                                       "railway",
                                                       "ship",
                                                       "heart",
                                                       "eye",
                                                       "severedHead",
                                                       "breast",
                                                       "flayedSkin",
                                                       "hair",
                                                       "skull",
                                                       "umbrella",
                                                       "sandal",
                                                       "jewel",
                                                       "staff",
                                                       "jar",
                                                       "cross",
                                                       "chalice",
                                                       "crown",
                                                       "candle",
                                                       "musicalInstrument",
                                                       "deer",
                                                       "hare",
                                                       "ox",
                                                       "pig",
                                                       "sheep",
                                                       "cat",
                                                       "monkey",
                                                       "horseAndDonkey",
                                                       "lion",
                                                       "ermine",
                                                       "goat",
                                                       "dove",
                                                       "cock",
                                                       "eagle",
                                                       "peacock",
                                                       "swan",
                                                       "serpent",
                                                       "dragon",
                                                       "unicorn",
                                                       "butterfly",
                                                       "bee",
                                                       "fly",
                                                       "fish",
                                                       "whale",
                                                       "rainbow",
                                                       "moon",
                                                       "lightning",
                                                       "rain",
                                                       "lilyAndIris",
                                                       "rose",
                                                       "apple",
                                                       "grapesAndBread",
                                                       "shell",
                                                       "spring",
                                                       "pomegranate",
                                                       "palm",
                                                       "olive"};

constexpr std::array<std::string_view, 5> kLicenses{"publicDomain", "cc0", "ccBy4", "ccBySa3", "ccBySa4"};

constexpr std::array<std::string_view, 40> kTitleWords{
    "Portrait", "Landscape", "garden",    "River",  "Evening",   "Madonna", "Still", "Life",     "with",   "Flowers",
    "Harbour",  "Café",      "Boulevard", "Saint",  "Jérôme",    "Young",   "Woman", "Reading",  "Letter", "Storm",
    "Sea",      "Mountain",  "Village",   "Winter", "Morning",   "Bridge",  "Water", "Lilies",   "Études", "Dancers",
    "Forest",   "Cathedral", "Sunset",    "Fête",   "Pastorale", "Orchard", "Mill",  "Shepherd", "Nymphs", "Tiger"};

constexpr std::array<std::string_view, 32> kSentenceWords{
    "the",     "painter", "shows",   "a",        "quiet",   "scene",    "of",       "light",
    "falling", "across",  "figures", "gathered", "near",    "an",       "open",     "window",
    "while",   "colour",  "and",     "line",     "suggest", "movement", "in",       "composition",
    "that",    "early",   "critics", "admired",  "for",     "its",      "delicate", "balance"};

constexpr std::array<std::string_view, 24> kFirstNames{
    "Jan",     "Pieter", "Claude",    "Camille",   "Berthe",  "Édouard",   "Gustave",  "Katsushika",
    "Utagawa", "Mary",   "Élisabeth", "Francisco", "Diego",   "Rembrandt", "Johannes", "Albrecht",
    "Hilma",   "Gwen",   "Józef",     "Ilya",      "Vincent", "Paul",      "Henri",    "Artemisia"};

constexpr std::array<std::string_view, 24> kLastNames{
    "van der Meer", "Brueghel", "Moreau",        "Pissarro", "Morisot",   "Manet",    "Courbet",  "Hokusai",
    "Hiroshige",    "Cassatt",  "Vigée Le Brun", "de Goya",  "Velázquez", "van Rijn", "Vermeer",  "Dürer",
    "af Klint",     "John",     "Chełmoński",    "Repin",    "van Gogh",  "Cézanne",  "Rousseau", "Gentileschi"};

constexpr std::array<std::string_view, 16> kCities{
    "Paris",   "Amsterdam", "London", "New York",       "Tokyo",  "Madrid", "Vienna", "Washington",
    "Chicago", "Florence",  "Kyoto",  "St. Petersburg", "Berlin", "Oslo",   "Boston", "Munich"};

constexpr std::array<std::string_view, 8> kMediums{"Oil on canvas",   "Oil on panel",   "Tempera on panel",
                                                   "Woodblock print", "Watercolour",    "Ink on silk",
                                                   "Fresco",          "Pastel on paper"};

constexpr std::array<std::string_view, 24> kJapaneseWords{
    "庭", "川", "夕暮れ", "聖母", "静物", "花", "港", "カフェ", "大通り", "聖人", "若い女性", "手紙",
    "嵐", "海", "山",     "村",   "冬",   "朝", "橋", "睡蓮",   "踊り子", "森",   "大聖堂",   "果樹園"};

constexpr std::array<std::string_view, 12> kJapaneseSentenceParts{
    "画家は",           "静かな情景を",   "窓から差し込む光とともに", "描いている。",   "色彩と線が",
    "動きを感じさせ、", "当時の批評家は", "その繊細な均衡を",         "高く評価した。", "人物たちは",
    "画面の中央に",     "集まっている。"};

void appendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// "0.ddd" for thousandths below 1000, written without the C locale's help.
std::string fraction(std::size_t thousandths) {
    std::string digits = std::to_string(1000 + thousandths % 1000);
    return "0." + digits.substr(1);
}

void key(std::string& out, std::string_view name) {
    appendEscaped(out, name);
    out += ':';
}

std::string artistId(std::size_t i) { return "artist-" + std::to_string(i); }
std::string museumId(std::size_t i) { return "museum-" + std::to_string(i); }
std::string artworkId(std::size_t i) { return "artwork-" + std::to_string(i); }

std::size_t artistCount(std::size_t artworks) { return artworks / 20 + 1; }
std::size_t museumCount(std::size_t artworks) { return artworks / 60 + 1; }

std::string sentences(BenchRandom& random, std::size_t minCount, std::size_t maxCount) {
    std::string text;
    const std::size_t count = minCount + random.below(maxCount - minCount + 1);
    for (std::size_t s = 0; s < count; ++s) {
        if (!text.empty()) text += ' ';
        const std::size_t words = 12 + random.below(14);
        for (std::size_t w = 0; w < words; ++w) {
            std::string_view word = random.pick(kSentenceWords);
            if (w == 0) {
                text += static_cast<char>(word[0] - 'a' + 'A');
                text += word.substr(1);
            } else {
                text += ' ';
                text += word;
            }
        }
        text += '.';
    }
    return text;
}

std::string japaneseSentences(BenchRandom& random, std::size_t minCount, std::size_t maxCount) {
    std::string text;
    const std::size_t count = minCount + random.below(maxCount - minCount + 1);
    for (std::size_t s = 0; s < count; ++s) {
        for (std::size_t p = 0; p < 4; ++p) text += random.pick(kJapaneseSentenceParts);
    }
    return text;
}

std::string title(BenchRandom& random) {
    std::string text;
    const std::size_t words = 2 + random.below(6);
    for (std::size_t w = 0; w < words; ++w) {
        if (w > 0) text += ' ';
        text += random.pick(kTitleWords);
    }
    return text;
}

void appendDate(std::string& out, std::int64_t year, BenchRandom& random) {
    out += "{\"year\":" + std::to_string(year) + ",\"month\":" + std::to_string(1 + random.below(12)) +
           ",\"day\":" + std::to_string(1 + random.below(28)) + '}';
}

void appendArtist(std::string& out, std::size_t i, BenchRandom& random) {
    out += '{';
    key(out, "id");
    appendEscaped(out, artistId(i));
    out += ',';
    key(out, "name");
    appendEscaped(out, std::string(random.pick(kFirstNames)) + " " + std::string(random.pick(kLastNames)));
    if (random.chance(80)) {
        out += ',';
        key(out, "wikidataID");
        appendEscaped(out, "Q" + std::to_string(1000 + i * 7));
    }
    if (random.chance(90)) {
        out += ',';
        key(out, "nationality");
        appendEscaped(out, random.chance(50) ? "French" : "Dutch");
    }
    const std::int64_t born = 1300 + static_cast<std::int64_t>(random.below(600));
    if (random.chance(90)) {
        out += ',';
        key(out, "birthDate");
        appendDate(out, born, random);
    }
    if (random.chance(85)) {
        out += ',';
        key(out, "deathDate");
        appendDate(out, born + 30 + static_cast<std::int64_t>(random.below(60)), random);
    }
    out += ',';
    key(out, "bio");
    appendEscaped(out, sentences(random, 4, 8));
    if (random.chance(70)) {
        out += ',';
        key(out, "bioSourceURL");
        appendEscaped(out, "https://en.wikipedia.org/wiki/Synthetic_artist_" + std::to_string(i));
    }
    out += '}';
}

void appendMuseum(std::string& out, std::size_t i, BenchRandom& random) {
    out += '{';
    key(out, "id");
    appendEscaped(out, museumId(i));
    out += ',';
    key(out, "name");
    appendEscaped(out, "Musée " + std::string(random.pick(kLastNames)) + " of " + std::string(random.pick(kCities)));
    out += ',';
    key(out, "city");
    appendEscaped(out, random.pick(kCities));
    if (random.chance(90)) {
        out += ',';
        key(out, "country");
        appendEscaped(out, "France");
    }
    if (random.chance(80)) {
        out += ',';
        key(out, "website");
        appendEscaped(out, "https://museum-" + std::to_string(i) + ".example.org/");
    }
    out += '}';
}

void appendArtwork(std::string& out, std::size_t i, std::size_t artworkCount, BenchRandom& random) {
    const std::string id = artworkId(i);
    out += '{';
    key(out, "id");
    appendEscaped(out, id);
    out += ',';
    key(out, "title");
    appendEscaped(out, title(random));
    out += ',';
    key(out, "artistId");
    appendEscaped(out, artistId(random.below(artistCount(artworkCount))));
    out += ',';
    key(out, "movement");
    appendEscaped(out, random.pick(kMovements));
    out += ',';
    key(out, "themes");
    out += '[';
    const std::size_t themeCount = random.below(4);
    for (std::size_t t = 0; t < themeCount; ++t) {
        if (t > 0) out += ',';
        appendEscaped(out, random.pick(kThemes));
    }
    out += ']';
    if (random.chance(70)) {
        out += ',';
        key(out, "attributes");
        out += '[';
        const std::size_t count = random.below(5);
        for (std::size_t a = 0; a < count; ++a) {
            if (a > 0) out += ',';
            appendEscaped(out, random.pick(kAttributes));
        }
        out += ']';
    }
    const std::int64_t year = 1300 + static_cast<std::int64_t>(random.below(640));
    out += ',';
    key(out, "displayYear");
    switch (random.below(4)) {
    case 0: appendEscaped(out, std::to_string(year)); break;
    case 1: appendEscaped(out, "c. " + std::to_string(year)); break;
    case 2: appendEscaped(out, std::to_string(year) + "\u2013" + std::to_string(year + 3)); break;
    default: appendEscaped(out, std::to_string(year / 10 * 10) + "s"); break;
    }
    if (random.chance(10)) {
        out += ',';
        key(out, "preciseCreationDate");
        appendDate(out, year, random);
    }
    if (random.chance(85)) {
        out += ',';
        key(out, "medium");
        appendEscaped(out, random.pick(kMediums));
    }
    out += ',';
    key(out, "description");
    appendEscaped(out, sentences(random, 2, 5));
    out += ',';
    key(out, "museumId");
    appendEscaped(out, museumId(random.below(museumCount(artworkCount))));
    const std::string file = "Synthetic_" + id + ".jpg";
    out += ',';
    key(out, "imageURL");
    appendEscaped(out, "https://upload.wikimedia.org/wikipedia/commons/a/ab/" + file);
    out += ',';
    key(out, "thumbnailURL");
    appendEscaped(out, "https://upload.wikimedia.org/wikipedia/commons/thumb/a/ab/" + file + "/640px-" + file);
    const std::size_t width = 800 + random.below(5200);
    const std::size_t height = 800 + random.below(4200);
    out += ",\"imageWidth\":" + std::to_string(width) + ",\"imageHeight\":" + std::to_string(height);
    if (random.chance(50)) out += ",\"imageRevision\":" + std::to_string(random.below(1000000));
    if (random.chance(90)) {
        out += ',';
        key(out, "sourcePageURL");
        appendEscaped(out, "https://commons.wikimedia.org/wiki/File:" + file);
    }
    out += ',';
    key(out, "attribution");
    appendEscaped(out, "Synthetic Artist, public domain, via Wikimedia Commons");
    if (random.chance(30)) {
        out += ',';
        key(out, "license");
        appendEscaped(out, random.pick(kLicenses));
    }
    if (random.chance(1)) out += ",\"sensitive\":true";
    if (random.chance(80)) {
        out += ",\"visual\":{\"borderPlainness\":" + fraction(random.below(1000)) +
               ",\"meanSaturation\":" + fraction(random.below(1000)) +
               ",\"meanLuminance\":" + fraction(random.below(1000));
        if (random.chance(90)) {
            out += ",\"hueWeights\":[";
            for (int h = 0; h < 24; ++h) {
                if (h > 0) out += ',';
                out += fraction(random.below(42));
            }
            out += "],\"chromaticShare\":" + fraction(random.below(1000));
        }
        out += '}';
    }
    out += '}';
}

}  // namespace

std::string syntheticCatalogJson(std::size_t artworkCount) {
    BenchRandom random(0x0A57CA7A10C0FFEEULL ^ artworkCount);
    std::string out;
    out.reserve(artworkCount * 1400 + 4096);
    out += "{\"artists\":[";
    for (std::size_t i = 0; i < artistCount(artworkCount); ++i) {
        if (i > 0) out += ",\n";
        appendArtist(out, i, random);
    }
    out += "],\n\"museums\":[";
    for (std::size_t i = 0; i < museumCount(artworkCount); ++i) {
        if (i > 0) out += ",\n";
        appendMuseum(out, i, random);
    }
    out += "],\n\"artworks\":[";
    for (std::size_t i = 0; i < artworkCount; ++i) {
        if (i > 0) out += ",\n";
        appendArtwork(out, i, artworkCount, random);
    }
    out += "]}\n";
    return out;
}

std::string syntheticOverlayJson(std::size_t artworkCount) {
    BenchRandom random(0x0FE71A7E5EEDULL ^ artworkCount);
    std::string out;
    out.reserve(artworkCount * 500 + 4096);
    out += "{\"artworks\":{";
    bool first = true;
    for (std::size_t i = 0; i < artworkCount; ++i) {
        const bool hasTitle = random.chance(85);
        const bool hasDescription = random.chance(50);
        if (!hasTitle && !hasDescription) continue;
        if (!first) out += ",\n";
        first = false;
        key(out, artworkId(i));
        out += '{';
        if (hasTitle) {
            std::string text;
            const std::size_t words = 1 + random.below(4);
            for (std::size_t w = 0; w < words; ++w) {
                if (w > 0) text += "の";
                text += random.pick(kJapaneseWords);
            }
            key(out, "title");
            appendEscaped(out, text);
        }
        if (hasDescription) {
            if (hasTitle) out += ',';
            key(out, "description");
            appendEscaped(out, japaneseSentences(random, 2, 4));
        }
        out += '}';
    }
    out += "},\n\"artists\":{";
    first = true;
    for (std::size_t i = 0; i < artistCount(artworkCount); ++i) {
        if (!random.chance(90)) continue;
        if (!first) out += ",\n";
        first = false;
        key(out, artistId(i));
        out += "{\"name\":";
        appendEscaped(out, std::string(random.pick(kJapaneseWords)) + "・" + std::string(random.pick(kJapaneseWords)));
        out += ",\"bio\":";
        appendEscaped(out, japaneseSentences(random, 3, 6));
        out += '}';
    }
    out += "},\n\"museums\":{";
    for (std::size_t i = 0; i < museumCount(artworkCount); ++i) {
        if (i > 0) out += ",\n";
        key(out, museumId(i));
        out += "{\"name\":";
        appendEscaped(out, std::string(random.pick(kJapaneseWords)) + "美術館");
        out += '}';
    }
    out += "}}\n";
    return out;
}

std::shared_ptr<const ArtworkCatalog> syntheticCatalogFromJson(std::string_view catalogJson,
                                                               std::string_view overlayJson) {
    ArtworkCatalog::SeedFile seed = ArtworkCatalog::SeedFile::decode(catalogJson);
    ArtworkCatalog::Localizations localizations;
    try {
        localizations.emplace(AppLanguage::japanese, json::decode(overlayJson, [](const json::Value& root) {
                                  return fromJson<CatalogLocalization>(root);
                              }));
    } catch (const json::JsonError&) {}
    return ArtworkCatalog::make(std::move(seed.artworks), std::move(seed.artists), std::move(seed.museums),
                                std::move(localizations));
}

std::shared_ptr<const ArtworkCatalog> syntheticCatalog(std::size_t artworkCount) {
    return syntheticCatalogFromJson(syntheticCatalogJson(artworkCount), syntheticOverlayJson(artworkCount));
}

}  // namespace ovra::bench
