#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/ArtworkHighlight.hpp"
#include "content/HistoricalContextTopic.hpp"
#include "content/HistoricalSourceImage.hpp"
#include "content/LocalizedText.hpp"
#include "content/SourceLink.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"
#include "core/support/JsonErrorPath.hpp"
#include "content/ArtworkHighlightJson.hpp"
#include "content/HistoricalSourceImageJson.hpp"
#include "content/LocalizedTextJson.hpp"
#include "content/SourceLinkJson.hpp"

namespace {

using namespace ovra;

Url url(const char* text) { return *Url::parse(text); }

HistoricalSourceImage soundImage() {
    return HistoricalSourceImage{
        .id = "harbour-print",
        .title = {"Harbour at dawn", "夜明けの港"},
        .caption = {"A print of the harbour.", "港の版画。"},
        .imageURL = url("https://upload.wikimedia.org/harbour.jpg"),
        .bundledFileName = std::nullopt,
        .imageWidth = 1200,
        .imageHeight = 800,
        .sourcePageURL = url("https://commons.wikimedia.org/wiki/File:Harbour.jpg"),
        .sourcePublisher = "Wikimedia Commons",
        .attribution = "Public domain",
        .license = ArtworkLicense::publicDomain,
    };
}

const char* const soundImageJson = R"({
  "id": "harbour-print",
  "title": {"en": "Harbour at dawn", "ja": "夜明けの港"},
  "caption": {"en": "A print of the harbour.", "ja": "港の版画。"},
  "imageURL": "https://upload.wikimedia.org/harbour.jpg",
  "imageWidth": 1200,
  "imageHeight": 800,
  "sourcePageURL": "https://commons.wikimedia.org/wiki/File:Harbour.jpg",
  "sourcePublisher": "Wikimedia Commons",
  "attribution": "Public domain",
  "license": "publicDomain",
  "extra": "ignored"
})";

TEST(LocalizedText, ResolvesWithoutFallback) {
    const ArtworkHighlight::LocalizedText text{"Night", ""};
    EXPECT_EQ(text.resolved(AppLanguage::english), "Night");
    EXPECT_EQ(text.resolved(AppLanguage::japanese), "");
    EXPECT_EQ((LocalizedText{"a", "b"}.resolved(AppLanguage::japanese)), "b");
}

TEST(LocalizedText, DecodesBothKeysAndRejectsMissingOnes) {
    const auto decoded = json::decode(R"({"en": "", "ja": "夜", "other": 1})", fromJson<LocalizedText>);
    EXPECT_EQ(decoded, (LocalizedText{"", "夜"}));
    EXPECT_EQ(json::dump(toJson(decoded)), R"({"en":"","ja":"夜"})");
    for (const char* bad : {R"({"en": "x"})", R"({"en": "x", "ja": null})", R"({"en": 1, "ja": "y"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(json::decode(bad, fromJson<LocalizedText>), json::JsonError);
    }
    EXPECT_EQ(std::hash<LocalizedText>{}({"a", "b"}), std::hash<LocalizedText>{}({"a", "b"}));
}

TEST(SourceLink, DecodesAndWritesBack) {
    const char* text =
        R"({"id":"s1","title":"Collection page","publisher":"Rijksmuseum","url":"https://www.rijksmuseum.nl/en"})";
    const SourceLink source = json::decode(text, fromJson<SourceLink>);
    EXPECT_EQ(source.id, "s1");
    EXPECT_EQ(source.url.host(), "www.rijksmuseum.nl");
    EXPECT_EQ(json::dump(toJson(source)), text);
    EXPECT_TRUE(ovra::fixtures::failsAtKeyPath(
        [&] { json::decode(R"({"id":"s1","title":"t","publisher":"p","url":"not a url"})", fromJson<SourceLink>); },
        "url"));
}

TEST(HistoricalSourceImage, DecodesAndWritesBackWithoutAFileName) {
    const auto image = json::decode(soundImageJson, fromJson<HistoricalSourceImage>);
    EXPECT_EQ(image, soundImage());
    EXPECT_FALSE(image.bundledFileName.has_value());
    const json::OrderedJson written = toJson(image);
    EXPECT_FALSE(written.contains("bundledFileName"));
    std::vector<std::string> keys;
    for (const auto& item : written.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "caption", "imageURL", "imageWidth", "imageHeight",
                                              "sourcePageURL", "sourcePublisher", "attribution", "license"}));
    EXPECT_EQ(json::decode(json::dump(written), fromJson<HistoricalSourceImage>), image);

    HistoricalSourceImage withFile = image;
    withFile.bundledFileName = "harbour-print.jpg";
    EXPECT_EQ(toJson(withFile)["bundledFileName"], "harbour-print.jpg");
    EXPECT_NE(withFile, image);
    EXPECT_EQ(json::decode(json::dump(toJson(withFile)), fromJson<HistoricalSourceImage>), withFile);
}

TEST(HistoricalSourceImage, DecodingFailsOnMissingOrWrongValues) {
    const auto withKey = [](const std::string& key, const std::string& value) {
        json::OrderedJson object = json::OrderedJson::parse(soundImageJson);
        if (value.empty()) {
            object.erase(key);
        } else {
            object[key] = json::OrderedJson::parse(value);
        }
        return json::dump(object);
    };
    const struct {
        const char* key;
        const char* value;  // empty: the key is removed
        const char* path;
    } cases[] = {
        {"license", "", "license"},
        {"license", R"("public domain")", "license"},
        {"imageWidth", "12.5", "imageWidth"},
        {"imageHeight", R"("800")", "imageHeight"},
        {"imageURL", R"("no scheme here")", "imageURL"},
        {"caption", R"({"en":"x"})", "caption.ja"},
        {"sourcePublisher", "null", "sourcePublisher"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        EXPECT_TRUE(ovra::fixtures::failsAtKeyPath(
            [&] { json::decode(withKey(c.key, c.value), fromJson<HistoricalSourceImage>); }, c.path));
    }
    EXPECT_FALSE(json::decode(withKey("bundledFileName", "null"), fromJson<HistoricalSourceImage>).bundledFileName);
}

TEST(HistoricalSourceImage, AspectRatio) {
    HistoricalSourceImage image = soundImage();
    EXPECT_EQ(image.aspectRatio(), 1.5);
    image.imageWidth = 0;
    EXPECT_EQ(image.aspectRatio(), 1.0);
    image.imageWidth = 10;
    image.imageHeight = -5;
    EXPECT_EQ(image.aspectRatio(), 1.0);
    EXPECT_EQ(HistoricalSourceImage::cacheRenditionName, "historical-context");
}

TEST(HistoricalSourceImage, ValidationSentences) {
    const struct {
        const char* name;
        std::function<void(HistoricalSourceImage&)> change;
        std::vector<std::string> issues;
    } cases[] = {
        {"sound", [](HistoricalSourceImage&) {}, {}},
        {"blank text counts as text", [](HistoricalSourceImage& i) { i.attribution = " "; }, {}},
        {"empty Japanese title",
         [](HistoricalSourceImage& i) { i.title.ja = ""; },
         {"Historical image harbour-print has incomplete text or attribution."}},
        {"empty identifier leaves two blanks",
         [](HistoricalSourceImage& i) { i.id = ""; },
         {"Historical image  has incomplete text or attribution."}},
        {"page over http",
         [](HistoricalSourceImage& i) { i.sourcePageURL = url("http://example.org/page"); },
         {"Historical image harbour-print has an incomplete or insecure URL."}},
        {"page without host",
         [](HistoricalSourceImage& i) { i.sourcePageURL = url("https:/page"); },
         {"Historical image harbour-print has an incomplete or insecure URL."}},
        {"capitalised scheme",
         [](HistoricalSourceImage& i) { i.imageURL = url("HTTPS://example.org/a.jpg"); },
         {"Historical image harbour-print has an incomplete or insecure URL."}},
        {"zero width",
         [](HistoricalSourceImage& i) { i.imageWidth = 0; },
         {"Historical image harbour-print has invalid pixel dimensions."}},
        {"valid file name", [](HistoricalSourceImage& i) { i.bundledFileName = "harbour_print-1.jpg"; }, {}},
        {"everything at once",
         [](HistoricalSourceImage& i) {
             i.caption.ja = "";
             i.imageURL = url("http://example.org/a.jpg");
             i.imageHeight = 0;
             i.bundledFileName = ".hidden.jpg";
         },
         {"Historical image harbour-print has incomplete text or attribution.",
          "Historical image harbour-print has an incomplete or insecure URL.",
          "Historical image harbour-print has invalid pixel dimensions.",
          "Historical image harbour-print has an invalid bundled file name."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HistoricalSourceImage image = soundImage();
        c.change(image);
        EXPECT_EQ(image.validationIssues(), c.issues);
    }
}

TEST(HistoricalSourceImage, BundledFileNameRule) {
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"", false},
        {".jpg", false},
        {"a/b.jpg", false},
        {"..", false},
        {"a b.jpg", false},
        {"caf\xC3\xA9.jpg", false},
        {"a\\b.jpg", false},
        {std::string("a\0b.jpg", 7), false},
        {"Harbour_1-a.b.jpg", true},
        {"x", true},
        {"a..b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HistoricalSourceImage::isValidBundledFileName(c.name), c.valid);
    }
}

TEST(HistoricalSourceImage, BundledCopyLookupChecksTheNameFirst) {
    const std::filesystem::path root =
        std::filesystem::path(OVRA_TESTS_DIR) / "core/content/fixtures/bundle-with-images";
    const auto found = bundledHistoricalImagePath(root, "harbour-print.txt");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->filename(), "harbour-print.txt");
    // A file that exists one folder up is out of reach, as is a hidden one.
    EXPECT_TRUE(std::filesystem::exists(root / "outside.txt"));
    EXPECT_FALSE(bundledHistoricalImagePath(root, "../outside.txt"));
    EXPECT_FALSE(bundledHistoricalImagePath(root, ".hidden.txt"));
    EXPECT_TRUE(std::filesystem::exists(root / "BundledHistoricalImages/.hidden.txt"));
    EXPECT_FALSE(bundledHistoricalImagePath(root, "missing.jpg"));
    EXPECT_FALSE(bundledHistoricalImagePath(root, ""));
}

TEST(HistoricalContextTopic, RawValuesInDeclarationOrder) {
    EXPECT_EQ(allCases<HistoricalContextTopic>(),
              (std::vector<HistoricalContextTopic>{HistoricalContextTopic::time, HistoricalContextTopic::society,
                                                   HistoricalContextTopic::making, HistoricalContextTopic::reception}));
    EXPECT_EQ(enumFromRaw<HistoricalContextTopic>("making"), HistoricalContextTopic::making);
    EXPECT_FALSE(enumFromRaw<HistoricalContextTopic>("Making"));
    EXPECT_THROW(
        json::decode(R"("TIME")", [](const json::Value& v) { return v.enumeration<HistoricalContextTopic>(); }),
        json::JsonError);
}

}  // namespace
