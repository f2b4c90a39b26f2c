// The timeline's paint cache: one picture per look, text layouts within their
// byte budget.
#include <QFont>

#include <gtest/gtest.h>

#include "arthistory/timeline/TimelinePaintCache.hpp"

namespace ovra {
namespace {

TEST(TimelinePaintCache, OnePicturePerLook) {
    TimelinePaintCache cache;
    const QColor fill(200, 180, 120), wash(0, 0, 0, 40), outline(90, 60, 20);
    const QImage& first = cache.capsuleEnds(24, fill, wash, outline, 1);
    EXPECT_EQ(&cache.capsuleEnds(24, fill, wash, outline, 1), &first);
    EXPECT_EQ(cache.imageCount(), 1);
    // Each thing that changes the pixels makes a picture of its own.
    cache.capsuleEnds(24, fill, wash, outline, 2);
    cache.capsuleEnds(26, fill, wash, outline, 1);
    cache.capsuleEnds(24, fill, wash, QColor(0, 0, 0, 0), 1);
    cache.marker(true, false, fill, fill, outline, 1);
    cache.marker(false, true, fill, fill, outline, 1);
    cache.marker(true, true, fill, fill, outline, 1);
    cache.facePlaceholder(fill, outline, 1);
    EXPECT_EQ(cache.imageCount(), 8);
    cache.clear();
    EXPECT_EQ(cache.imageCount(), 0);
}

TEST(TimelinePaintCache, TextLayoutsStayWithinTheirBudget) {
    TimelinePaintCache cache;
    const QFont font;
    cache.text(QStringLiteral("Claude Monet"), font, 1);
    cache.text(QStringLiteral("Claude Monet"), font, 1);
    cache.text(QStringLiteral("Claude Monet"), font, 2);
    EXPECT_EQ(cache.textCount(), 2);
    // Far more text than the budget holds: the cache empties itself and
    // never holds more than its budget.
    const QString line(2000, QLatin1Char('x'));
    for (int i = 0; i < 400; ++i) {
        cache.text(line + QString::number(i), font, 1);
        ASSERT_LE(cache.textBytes(), TimelinePaintCache::textBudgetBytes);
    }
    EXPECT_LT(cache.textCount(), 400);
    EXPECT_GT(cache.textCount(), 0);
}

}  // namespace
}  // namespace ovra
