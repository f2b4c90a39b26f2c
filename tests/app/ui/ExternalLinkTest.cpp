#include "ui/ExternalLink.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ovra {
namespace {

struct RecordingOpener {
    RecordingOpener() {
        ExternalLink::setOpenerForTesting([this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        });
    }
    ~RecordingOpener() { ExternalLink::setOpenerForTesting({}); }
    std::vector<QString> opened;
};

TEST(ExternalLink, OpensOnlyWebAddresses) {
    struct Case {
        const char* text;
        bool opens;
    };
    const Case cases[] = {
        {"https://commons.wikimedia.org/wiki/File:Example_(1889).jpg", true},
        {"http://example.org/", true},
        {"HTTPS://EXAMPLE.ORG/path?q=1#frag", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org/file", false},
        {"https://", false},
        {"//example.org/no-scheme", false},
        {"relative/path", false},
        {"", false},
        {"data:text/html,<b>x</b>", false},
    };
    for (const auto& c : cases) {
        RecordingOpener recorder;
        EXPECT_EQ(ExternalLink::open(QString::fromUtf8(c.text)), c.opens) << c.text;
        EXPECT_EQ(recorder.opened.size(), c.opens ? 1u : 0u) << c.text;
    }
}

TEST(ExternalLink, KeepsParenthesesOfTheAddress) {
    RecordingOpener recorder;
    ASSERT_TRUE(ExternalLink::open(QUrl(QStringLiteral("https://commons.wikimedia.org/wiki/File:A_(detail).jpg"))));
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_TRUE(recorder.opened.front().endsWith(QStringLiteral("A_(detail).jpg")));
}

}  // namespace
}  // namespace ovra
