/*
 * Checks how an artwork, an image variant and an optional target width become an image address.
 * Covered are the builder for scaled Wikimedia copies, the resolver for the source site, which
 * uses such copies or a width item in the query, and the resolver for the image host, with its
 * stored widths, AVIF paths and storage keys. Two helpers build the input, and the tables compare
 * address text exactly, so a change in escaping, path order or rounding fails a case. The last
 * test ties both resolvers together by requiring equal results when no host is set.
 */
#include <gtest/gtest.h>

#include "images/ArtworkImageURLs.hpp"
#include "images/OvraCDNImageURLs.hpp"
#include "images/WikimediaThumbnailURL.hpp"

namespace ovra {
namespace {

using Target = std::optional<std::int64_t>;

// A parse failure is reported with EXPECT, because ASSERT cannot be used in a function that
// returns a value. The fallback lets the test go on after the failure. It is parsed on each call,
// even when the text is good, since value_or evaluates its argument first.
Url url(const std::string& text) {
    auto parsed = Url::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(*Url::parse("https://invalid.example/"));
}

// Builds a square artwork, so the one width decides every size rule. The full-file address is
// fixed, while the thumbnail address can be swapped to move the artwork to another host.
Artwork artwork(std::string id, std::int64_t width, std::optional<std::int64_t> revision = std::nullopt,
                std::string thumbnail = "https://commons.wikimedia.org/wiki/Special:FilePath/Example.jpg") {
    Artwork a;
    a.id = std::move(id);
    a.imageWidth = width;
    a.imageHeight = width;
    a.imageRevision = revision;
    a.imageURL = url("https://upload.wikimedia.org/wikipedia/commons/a/a9/Example.jpg");
    a.thumbnailURL = url(thumbnail);
    return a;
}

// Spaces become underscores before the address is built, and other non-ASCII characters are
// percent-encoded as UTF-8 bytes, so "â" gives %C3%A2. The two directory levels come from a hash
// of the underscored name, which is why the .tif and .TIFF spellings land in different
// directories. TIFF files get an extra .jpg because their scaled copy is a JPEG. A width of zero
// or less, or a slash in the name, gives no address.
TEST(WikimediaThumbnailURL, ScaledCopyAddresses) {
    const struct {
        const char* name;
        std::int64_t width;
        std::optional<std::string> address;
    } cases[] = {
        {"Example.jpg", 500, "https://upload.wikimedia.org/wikipedia/commons/thumb/a/a9/Example.jpg/500px-Example.jpg"},
        {"Mona Lisa.tif", 800,
         "https://upload.wikimedia.org/wikipedia/commons/thumb/a/a6/Mona_Lisa.tif/800px-Mona_Lisa.tif.jpg"},
        {"Mona_Lisa.TIFF", 800,
         "https://upload.wikimedia.org/wikipedia/commons/thumb/d/d2/Mona_Lisa.TIFF/800px-Mona_Lisa.TIFF.jpg"},
        {"Château de Versailles.jpg", 960,
         "https://upload.wikimedia.org/wikipedia/commons/thumb/d/d6/Ch%C3%A2teau_de_Versailles.jpg/"
         "960px-Ch%C3%A2teau_de_Versailles.jpg"},
        {"Example.jpg", 0, std::nullopt},
        {"Example.jpg", -3, std::nullopt},
        {"a/b.jpg", 500, std::nullopt},
        {"", 500, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto made = WikimediaThumbnailURL::make(c.name, c.width);
        // Must stop the test on a mismatch: the expected address is dereferenced below when one
        // was made.
        ASSERT_EQ(made.has_value(), c.address.has_value());
        if (made) {
            EXPECT_EQ(made->text(), *c.address);
        }
    }
}

// For a Commons file page the resolver picks a size bucket, limits it to the image width when that
// is known, then chooses between a scaled copy and a width item. A preview of a 4000 pixel image
// at target 1300 uses bucket 1280 and gets a scaled copy. At target 1920 with a 1600 pixel image
// it gets ?width=1600, since the bucket is wider than the image. Wallpapers take the width item
// even when the image is far wider than the bucket.
TEST(ArtworkImageURLs, SourceAddressesPerVariant) {
    const std::string filePage = "https://commons.wikimedia.org/wiki/Special:FilePath/Example.jpg";
    const std::string upload = "https://upload.wikimedia.org/wikipedia/commons/thumb/a/a9/Example.jpg/";
    const std::string original = "https://upload.wikimedia.org/wikipedia/commons/a/a9/Example.jpg";
    // Not a Commons file page, so thumbnail and preview must return it untouched, including its
    // own width item. A wallpaper uses the full file instead.
    const std::string elsewhere = "https://images.example.org/example.jpg?width=500";
    const struct {
        const char* name;
        // Zero or a negative number means the width is unknown, so nothing is capped: a wallpaper
        // at target 8000 asks for the top bucket, 7680. An unknown width still allows a scaled
        // copy for a thumbnail, but a preview falls back to the width item.
        std::int64_t imageWidth;
        // An existing width item is replaced where it stands, so lang=en and x=1 keep their places
        // around it while 120 becomes 500. A fragment stays behind the query that is added. The
        // encoded slash in the file name rules out a scaled copy, which leaves the width item.
        std::string thumbnail;
        ImageVariant variant;
        // Without a target the variant's default bucket applies, such as 1280 for a preview and
        // 2560 for a wallpaper. Thumbnails and originals ignore the target: 900 does not change
        // the narrow thumbnail, and 500 does not shrink the original.
        Target target;
        std::string expected;
    } cases[] = {
        {"thumbnail: scaled copy", 4000, filePage, ImageVariant::thumbnail, std::nullopt, upload + "500px-Example.jpg"},
        {"thumbnail of a narrow image: width item, never a copy", 300, filePage, ImageVariant::thumbnail, 900,
         filePage + "?width=300"},
        {"thumbnail of an unknown width: scaled copy", 0, filePage, ImageVariant::thumbnail, std::nullopt,
         upload + "500px-Example.jpg"},
        {"thumbnail: width item replaced in place", 4000,
         "https://commons.wikimedia.org/wiki/Special:FilePath/a%2Fb.jpg?lang=en&width=500&x=1", ImageVariant::thumbnail,
         std::nullopt, "https://commons.wikimedia.org/wiki/Special:FilePath/a%2Fb.jpg?lang=en&width=500&x=1"},
        {"thumbnail: name with a slash falls back to the width item", 4000,
         "https://commons.wikimedia.org/wiki/Special:FilePath/a%2Fb.jpg?lang=en&width=120&x=1", ImageVariant::thumbnail,
         std::nullopt, "https://commons.wikimedia.org/wiki/Special:FilePath/a%2Fb.jpg?lang=en&width=500&x=1"},
        {"thumbnail on another host", 4000, elsewhere, ImageVariant::thumbnail, std::nullopt, elsewhere},
        {"preview below the image width: scaled copy", 4000, filePage, ImageVariant::preview, 1300,
         upload + "1280px-Example.jpg"},
        {"preview wider than the image: width item at the image width", 1600, filePage, ImageVariant::preview, 1920,
         filePage + "?width=1600"},
        {"preview of an unknown width: width item at the bucket", 0, filePage, ImageVariant::preview, std::nullopt,
         filePage + "?width=1280"},
        {"preview on another host", 4000, elsewhere, ImageVariant::preview, 900, elsewhere},
        {"wallpaper: width item at the bucket", 8000, filePage, ImageVariant::wallpaper, 3024,
         filePage + "?width=3456"},
        {"wallpaper capped at the image width", 3000, filePage, ImageVariant::wallpaper, std::nullopt,
         filePage + "?width=2560"},
        {"wallpaper of a narrow image", 2000, filePage, ImageVariant::wallpaper, std::nullopt,
         filePage + "?width=2000"},
        {"wallpaper of an unknown width", -1, filePage, ImageVariant::wallpaper, 8000, filePage + "?width=7680"},
        {"wallpaper on another host: the full file", 4000, elsewhere, ImageVariant::wallpaper, std::nullopt, original},
        {"original", 4000, filePage, ImageVariant::original, 500, original},
        {"fragment kept after the query", 4000, filePage + "#top", ImageVariant::wallpaper, std::nullopt,
         filePage + "?width=2560#top"},
    };
    const ArtworkImageURLs resolver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolver.url(artwork("a", c.imageWidth, std::nullopt, c.thumbnail), c.variant, c.target).text(),
                  c.expected);
    }
}

// The path is built from an optional AVIF segment, an optional revision segment, the artwork id
// and the served width, in that order. Revision 1 gives the same path as no revision, while
// revision 3 adds r3. The AVIF segment appears for the thumbnail and the 1280 preview but not for
// the 3000 preview, which is served at the image's own width, nor for wallpapers at any width
// tried here.
TEST(OvraCDNImageURLs, RenditionAddresses) {
    const OvraCDNImageURLs avif(true, "cdn.example");
    const OvraCDNImageURLs plain(false, "cdn.example");
    const Artwork starry = artwork("starry-night", 3000);
    const Artwork revised = artwork("starry-night", 3000, 3);
    const Artwork firstRevision = artwork("starry-night", 3000, 1);
    const struct {
        const char* name;
        // The table holds references, so the resolvers and artworks must be declared before it and
        // outlive it.
        const OvraCDNImageURLs& resolver;
        const Artwork& artwork;
        ImageVariant variant;
        Target target;
        std::string path;
    } cases[] = {
        {"thumbnail", avif, starry, ImageVariant::thumbnail, std::nullopt, "/avif-v1/starry-night/500"},
        {"preview 1300", avif, starry, ImageVariant::preview, 1300, "/avif-v1/starry-night/1280"},
        {"preview 3000", avif, starry, ImageVariant::preview, 3000, "/starry-night/3000"},
        {"wallpaper", avif, starry, ImageVariant::wallpaper, std::nullopt, "/starry-night/3000"},
        {"wallpaper 1920 is never AVIF", avif, starry, ImageVariant::wallpaper, 1900, "/starry-night/1920"},
        {"revision 3", avif, revised, ImageVariant::thumbnail, std::nullopt, "/avif-v1/r3/starry-night/500"},
        {"revision 1", avif, firstRevision, ImageVariant::thumbnail, std::nullopt, "/avif-v1/starry-night/500"},
        {"no AVIF", plain, starry, ImageVariant::thumbnail, std::nullopt, "/starry-night/500"},
        {"no AVIF preview", plain, revised, ImageVariant::preview, 1920, "/r3/starry-night/1920"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.resolver.url(c.artwork, c.variant, c.target).text(), "https://cdn.example" + c.path);
    }
    // An original bypasses the image host and returns the artwork's own full-file address.
    EXPECT_EQ(avif.url(starry, ImageVariant::original, std::nullopt), starry.imageURL);
    // Asking for a JPEG by width leaves out the AVIF segment even on a resolver that has AVIF
    // turned on.
    EXPECT_EQ(avif.jpegURL(starry, 960).text(), "https://cdn.example/starry-night/960");
    EXPECT_EQ(avif.storedJPEGWidths(starry), (std::vector<std::int64_t>{500, 960, 1280, 1920, 3000}));
    // Characters a path may not carry are escaped.
    EXPECT_EQ(plain.url(artwork("a b/ü", 0), ImageVariant::thumbnail, std::nullopt).text(),
              "https://cdn.example/a%20b/%C3%BC/500");
}

// The variant's bucket is matched to the widths stored for the image. A wallpaper with no target
// starts at 2560, which is not stored, so the next width up, 3840, is served. A wallpaper at 5000
// starts at 5120 and gets 3840, the largest stored. A preview at 1200 starts at 1280, above a 1000
// pixel image, and gets 1000, while at target 1000 it rounds to 960 and stays there.
TEST(OvraCDNImageURLs, ServedWidths) {
    const struct {
        ImageVariant variant;
        Target target;
        std::int64_t imageWidth;
        std::int64_t served;
    } cases[] = {
        {ImageVariant::thumbnail, std::nullopt, 400, 400}, {ImageVariant::preview, 3000, 400, 400},
        {ImageVariant::wallpaper, 8000, 400, 400},         {ImageVariant::wallpaper, std::nullopt, 0, 3840},
        {ImageVariant::thumbnail, std::nullopt, -5, 500},  {ImageVariant::wallpaper, 5000, 6000, 3840},
        {ImageVariant::preview, 1000, 1000, 960},          {ImageVariant::preview, 1200, 1000, 1000},
        {ImageVariant::wallpaper, 1920, 3840, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << rawValue(c.variant) << " image " << c.imageWidth);
        EXPECT_EQ(OvraCDNImageURLs::servedWidth(c.variant, c.target, c.imageWidth), c.served);
    }
    // The list is the fixed widths below the image width, followed by the image width itself,
    // capped at 3840. An image of exactly 500 pixels must list 500 once, not twice.
    EXPECT_EQ(OvraCDNImageURLs::availableWidths(400), std::vector<std::int64_t>{400});
    EXPECT_EQ(OvraCDNImageURLs::availableWidths(3840), (std::vector<std::int64_t>{500, 960, 1280, 1920, 3840}));
    EXPECT_EQ(OvraCDNImageURLs::availableWidths(5000), (std::vector<std::int64_t>{500, 960, 1280, 1920, 3840}));
    EXPECT_EQ(OvraCDNImageURLs::availableWidths(500), std::vector<std::int64_t>{500});
}

// Ids of up to 200 characters are kept as they are. Longer ones are cut to 186 characters and
// given a hyphen and twelve hexadecimal digits, so 201 letters become 186 + 1 + 12 = 199
// characters. Changing the limit, the cut or the suffix would change the key under which a long id
// is looked up.
TEST(OvraCDNImageURLs, StorageKeysCountCharactersNotBytes) {
    EXPECT_EQ(OvraCDNImageURLs::storageKey("starry-night"), "starry-night");
    EXPECT_EQ(OvraCDNImageURLs::storageKey(std::string(200, 'a')), std::string(200, 'a'));
    const std::string longKey = OvraCDNImageURLs::storageKey(std::string(201, 'a'));
    EXPECT_EQ(longKey, std::string(186, 'a') + "-a92efd821093");
    EXPECT_EQ(longKey.size(), 199u);

    std::string accented;  // "e" + combining acute: one character, three bytes
    // These 200 characters take 600 bytes, so a limit counted in bytes would wrongly shorten the
    // key.
    for (int i = 0; i < 200; ++i) accented += "e\xCC\x81";
    EXPECT_EQ(OvraCDNImageURLs::storageKey(accented), accented);
    accented += "e\xCC\x81";
    std::string prefix;
    // The cut at 186 must fall between whole characters. Cutting by bytes or code points could
    // part an "e" from its accent.
    for (int i = 0; i < 186; ++i) prefix += "e\xCC\x81";
    EXPECT_EQ(OvraCDNImageURLs::storageKey(accented), prefix + "-1f3beec748a0");
}

TEST(OvraCDNImageURLs, WithoutAHostEveryAddressIsTheSources) {
    const OvraCDNImageURLs unconfigured(true, "");
    const ArtworkImageURLs source;
    const Artwork starry = artwork("starry-night", 3000);
    for (const ImageVariant variant : allCases<ImageVariant>()) {
        // No target, one that falls between buckets and one above the image width take different
        // branches in the source resolver, so the fallback has to pass the target on unchanged.
        for (const Target target : {Target(), Target(1300), Target(4000)}) {
            SCOPED_TRACE(::testing::Message() << rawValue(variant));
            EXPECT_EQ(unconfigured.url(starry, variant, target), source.url(starry, variant, target));
        }
    }
    // The host of this build comes from its configuration.
    EXPECT_EQ(OvraCDNImageURLs(true).url(starry, ImageVariant::thumbnail, std::nullopt).host(),
              OvraCDNImageURLs::host().empty() ? std::string_view("upload.wikimedia.org") : OvraCDNImageURLs::host());
}

}  // namespace
}  // namespace ovra
