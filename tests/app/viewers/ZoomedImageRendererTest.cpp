// The close-look renderer's mip chain (made by hand on a pool thread, so it
// is checked pixel by pixel against the rule: converted once, then each level
// the mean of the 2 x 2 pixels above it) and its hand-over: the image drawn
// until a new chain is ready.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "viewers/ViewerWorkPool.hpp"
#include "viewers/ZoomedImageRenderer.hpp"

namespace ovra {
namespace {

// Channels that differ in every pixel, with an alpha ramp when asked.
QImage pattern(int w, int h, QImage::Format format, bool alpha) {
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(
                x, y, qRgba((x * 7 + y) & 255, (y * 5 + x * 3) & 255, (x ^ y) & 255, alpha ? 40 + (x + y) % 200 : 255));
    return image.convertToFormat(format);
}

void waitForChain(ZoomedImageRenderer& renderer) {
    for (int i = 0; i < 50 && !renderer.isChainReady(); ++i) {
        ViewerWorkPool::waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
}

TEST(ZoomedImageRendererChain, EveryLevelIsTheMeanOfTheTwoByTwoAboveIt) {
    struct Case {
        const char* name;
        int w, h;
        QImage::Format format;
        bool alpha;
        QImage::Format drawn;
    };
    // Odd sizes, a source wider than a conversion band, and formats that need
    // converting (with an alpha channel: premultiplied).
    for (const Case& c : {Case{"rgb32 odd", 1031, 517, QImage::Format_RGB32, false, QImage::Format_RGB32},
                          Case{"rgb888", 1200, 300, QImage::Format_RGB888, false, QImage::Format_RGB32},
                          Case{"argb32", 613, 611, QImage::Format_ARGB32, true, QImage::Format_ARGB32_Premultiplied},
                          Case{"indexed", 700, 90, QImage::Format_Indexed8, false, QImage::Format_RGB32},
                          Case{"grey", 520, 3, QImage::Format_Grayscale8, false, QImage::Format_RGB32}}) {
        SCOPED_TRACE(c.name);
        const QImage source = pattern(c.w, c.h, c.format, c.alpha);
        const std::vector<QImage> chain = ZoomedImageRenderer::makeChain(source);
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.front().format(), c.drawn);
        EXPECT_EQ(chain.front(), source.convertToFormat(c.drawn));
        EXPECT_TRUE(chain.back().width() <= 256 || chain.back().height() == 1);
        EXPECT_GT(chain.size(), 1u);
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const QImage& above = chain[i - 1];
            const QImage& level = chain[i];
            ASSERT_EQ(level.size(), QSize(std::max(1, above.width() / 2), std::max(1, above.height() / 2)));
            ASSERT_EQ(level.format(), c.drawn);
            int wrong = 0;
            for (int y = 0; y < level.height(); ++y)
                for (int x = 0; x < level.width(); ++x) {
                    const int x1 = std::min(2 * x + 1, above.width() - 1), y1 = std::min(2 * y + 1, above.height() - 1);
                    const QRgb got = reinterpret_cast<const QRgb*>(level.constScanLine(y))[x];
                    const QRgb raw[4] = {reinterpret_cast<const QRgb*>(above.constScanLine(2 * y))[2 * x],
                                         reinterpret_cast<const QRgb*>(above.constScanLine(2 * y))[x1],
                                         reinterpret_cast<const QRgb*>(above.constScanLine(y1))[2 * x],
                                         reinterpret_cast<const QRgb*>(above.constScanLine(y1))[x1]};
                    for (int shift : {0, 8, 16, 24}) {
                        int sum = 0;
                        for (QRgb v : raw) sum += int((v >> shift) & 0xff);
                        if (int((got >> shift) & 0xff) != (sum + 2) / 4) ++wrong;
                    }
                }
            EXPECT_EQ(wrong, 0) << "level " << i;
        }
    }
}

TEST(ZoomedImageRendererChain, TheDrawnImageChangesOnlyWhenTheNewChainIsReady) {
    ZoomedImageRenderer renderer;
    QSignalSpy ready(&renderer, &ZoomedImageRenderer::readyChanged);
    const QImage first = pattern(800, 600, QImage::Format_RGB32, false);
    const QImage second = pattern(1000, 500, QImage::Format_RGB32, false);

    // Nothing to draw until the first chain lands: the GUI thread never
    // draws the full-size image unscaled.
    renderer.setImage(first);
    EXPECT_FALSE(renderer.hasImage());
    EXPECT_EQ(renderer.imageSerial(), 0u);
    waitForChain(renderer);
    ASSERT_TRUE(renderer.isChainReady());
    EXPECT_EQ(renderer.imageSize(), first.size());
    const std::uint64_t firstSerial = renderer.imageSerial();
    EXPECT_NE(firstSerial, 0u);

    // The next image: the first stays drawn until its chain is ready.
    renderer.setImage(second);
    EXPECT_TRUE(renderer.hasImage());
    EXPECT_FALSE(renderer.isChainReady());
    EXPECT_EQ(renderer.imageSize(), first.size());
    EXPECT_EQ(renderer.imageSerial(), firstSerial);
    waitForChain(renderer);
    EXPECT_EQ(renderer.imageSize(), second.size());
    EXPECT_NE(renderer.imageSerial(), firstSerial);

    // A chain overtaken by a newer image never lands; clearing is at once.
    renderer.setImage(first);
    renderer.setImage(second);
    renderer.clear();
    EXPECT_FALSE(renderer.hasImage());
    waitForChain(renderer);
    ViewerWorkPool::waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(renderer.hasImage());
    EXPECT_GE(ready.count(), 3);
}

}  // namespace
}  // namespace ovra
