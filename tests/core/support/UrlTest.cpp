#include <gtest/gtest.h>

#include <string>

#include "support/LockIsolated.hpp"
#include "support/Url.hpp"

#include <thread>
#include <vector>

namespace {

using ovra::Url;

TEST(UrlParsing, Components) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        const char* path;
        const char* query;
        const char* fragment;
    };
    const Case cases[] = {
        {"https://upload.wikimedia.org/wikipedia/commons/a/a9/Example.jpg", "https", "upload.wikimedia.org",
         "/wikipedia/commons/a/a9/Example.jpg", "", ""},
        {"HTTPS://Example.ORG:8443/a%20b?x=1&y=2#top", "HTTPS", "Example.ORG", "/a%20b", "x=1&y=2", "top"},
        {"http://user@[::1]:80/", "http", "[::1]", "/", "", ""},
        {"mailto:someone@example.org", "mailto", "", "someone@example.org", "", ""},
        {"relative/path", "", "", "relative/path", "", ""},
        {"file:///tmp/x", "file", "", "/tmp/x", "", ""},
        {"a/b:c", "", "", "a/b:c", "", ""},
        {"x?y:z#w", "", "", "x", "y:z", "w"},
        {"http://h/x?q=[1]#[f]", "http", "h", "/x", "q=[1]", "[f]"},
        {"http://[::1]/p", "http", "[::1]", "/p", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = Url::parse(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->text(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
    const auto url = Url::parse("HTTPS://Example.ORG:8443/a%20b");
    EXPECT_EQ(url->lowercasedScheme(), "https");
    EXPECT_EQ(url->lowercasedHost(), "example.org");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->lastPathComponent(), "a b");
}

TEST(UrlParsing, RejectedTexts) {
    for (const char* text :
         {"", "not a url", "https://example.org/é", "https://example.org/%zz", "https://example.org/%4", "1http://x",
          "https://example.org:99999/", "https://example.org:8a/", "a#b#c", "https://exa[mple.org/",
          "https://example.org/a]b", "http://[::1]x/", "http://[::1/", "https://h/a[b?c"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::parse(text).has_value());
    }
}

TEST(UrlParsing, PercentEncoding) {
    EXPECT_EQ(ovra::percentEncode("Mona Lisa.tif"), "Mona%20Lisa.tif");
    EXPECT_EQ(ovra::percentEncode("a/b", "/"), "a/b");
    EXPECT_EQ(ovra::percentDecode("Mona%20Lisa%2"), "Mona Lisa%2");
    EXPECT_EQ(ovra::percentDecode(ovra::percentEncode("日本")), "日本");
}

TEST(LockIsolatedValue, SerialisesAccess) {
    ovra::LockIsolated<int> counter(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) counter.withLock([](int& v) { ++v; });
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter.value(), 8000);
}

}  // namespace
