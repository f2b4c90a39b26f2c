// The development picture server is taken only on this computer, and asks
// for every picture by the CDN's own path.

#include <gtest/gtest.h>

#include "catalog/Artwork.hpp"
#include "services/images/DevelopmentImageHost.hpp"

namespace ovra {
namespace {

TEST(DevelopmentImageHost, OnlyALoopbackAddressWithAPortIsTaken) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
        {"http://127.0.0.1:8765/", "http://127.0.0.1:8765"},
        {"http://localhost:9000", "http://localhost:9000"},
        {"HTTP://LOCALHOST:9000", "HTTP://LOCALHOST:9000"},
        {"http://[::1]:8765", "http://[::1]:8765"},
        {"https://127.0.0.1:8443", "https://127.0.0.1:8443"},
        {"http://127.0.0.1", nullptr},
        {"http://192.168.1.10:8765", nullptr},
        {"http://example.org:80", nullptr},
        {"http://127.0.0.1.example.org:80", nullptr},
        {"http://user@evil.example:80@127.0.0.1:8765", nullptr},
        {"ftp://127.0.0.1:21", nullptr},
        {"file:///tmp/pictures", nullptr},
        {"http://127.0.0.1:8765/images", nullptr},
        {"http://127.0.0.1:8765/?x=1", nullptr},
        {"127.0.0.1:8765", nullptr},
        {"", nullptr},
    };
    for (const auto& [text, base] : cases) {
        const auto host = DevelopmentImageHost::fromText(text);
        if (base) {
            // ASSERT leaves the test here, so base() is not read from an empty optional; rows
            // after a failing one are then not run.
            ASSERT_TRUE(host.has_value()) << text;
            EXPECT_EQ(host->base(), base) << text;
        } else {
            EXPECT_FALSE(host.has_value()) << text;
        }
    }
}

TEST(DevelopmentImageHost, EveryVariantAsksThePathOfTheCDN) {
    const auto host = DevelopmentImageHost::fromText("http://127.0.0.1:8765");
    ASSERT_TRUE(host);
    Artwork artwork;
    artwork.id = "vermeer-view-of-delft";
    artwork.imageWidth = 3000;
    artwork.imageHeight = 2400;
    // No width is given for the thumbnail, while the wallpaper below asks for 2560. Both share
    // host and artwork id, so the two addresses can differ only in what follows that prefix.
    const std::string thumbnail = host->url(artwork, ImageVariant::thumbnail, std::nullopt).text();
    EXPECT_TRUE(thumbnail.starts_with("http://127.0.0.1:8765/vermeer-view-of-delft/")) << thumbnail;
    const std::string wallpaper = host->url(artwork, ImageVariant::wallpaper, 2560).text();
    EXPECT_TRUE(wallpaper.starts_with("http://127.0.0.1:8765/vermeer-view-of-delft/")) << wallpaper;
    EXPECT_NE(thumbnail, wallpaper) << "the width is part of the address";
    EXPECT_EQ(thumbnail.find("avif"), std::string::npos);
}

// A historical image is asked by its identifier, kept as one path segment.
TEST(DevelopmentImageHost, HistoricalImagesAskTheirOwnPath) {
    // The base is given with its trailing slash, yet the expected addresses hold a single slash
    // before "historical".
    const auto host = DevelopmentImageHost::fromText("http://127.0.0.1:8765/");
    ASSERT_TRUE(host);
    HistoricalSourceImage image;
    image.imageURL = *Url::parse("https://upload.wikimedia.org/wikipedia/commons/f/f8/Printer_in_1568-ce.png");
    // Reserved characters in the id are percent-encoded: a/b?c#d becomes a%2Fb%3Fc%23d, so it can
    // open neither a new segment nor a query or fragment. A width of 0 is raised to 1.
    const struct {
        std::string id;
        std::int64_t width;
        std::string expected;
    } cases[] = {
        {"amman-printing-shop-1568", 1280, "http://127.0.0.1:8765/historical/amman-printing-shop-1568/1280"},
        {"a/b?c#d", 4096, "http://127.0.0.1:8765/historical/a%2Fb%3Fc%23d/4096"},
        {"plate", 0, "http://127.0.0.1:8765/historical/plate/1"},
    };
    for (const auto& c : cases) {
        // Only the id and the width change between rows; the image's own imageURL stays set and
        // must not show in the result.
        image.id = c.id;
        EXPECT_EQ(host->historicalURL(image, c.width).text(), c.expected);
    }
}

}  // namespace
}  // namespace ovra
