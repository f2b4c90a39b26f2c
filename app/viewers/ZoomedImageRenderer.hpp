#pragma once
// Draws a large image zoomed and clipped, fast enough for every frame of a
// pinch or drag: on arrival the image is converted once and halved into a
// mip chain off the GUI thread; each frame then draws only the visible part
// of the smallest level that is still at least as wide as the drawn image.
// Nothing is rescaled or converted per frame. A blurred copy for backdrops
// is made once per size and display scale.

#include <QImage>
#include <QObject>
#include <QRectF>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace ovra {

class ZoomedImageRenderer : public QObject {
    Q_OBJECT

public:
    explicit ZoomedImageRenderer(QObject* parent = nullptr);
    ~ZoomedImageRenderer() override;

    // Takes a new image: the chain is made on a pool thread and replaces what
    // is drawn when it is done (readyChanged); until then the previous image,
    // if any, is still drawn. Drawing the new image unscaled in the meantime
    // would cost the GUI thread a frame of several times its budget. A null
    // image empties the renderer at once.
    void setImage(const QImage& image);
    // The same, with the chain made on this thread (tests and benchmarks).
    void setImageNow(const QImage& image);
    void clear() { setImage({}); }

    bool hasImage() const { return !levels_.empty(); }
    bool isChainReady() const { return chainReady_; }
    QSize imageSize() const { return levels_.empty() ? QSize() : levels_.front().size(); }
    const std::vector<QImage>& levels() const { return levels_; }
    // A number that changes whenever the drawn image does (0 without one).
    std::uint64_t imageSerial() const { return levels_.empty() ? 0 : serial_; }
    // Bytes held in the chain.
    std::int64_t byteCount() const;

    // Draws the whole image into `imageRect` (points), painting only what
    // falls inside the painter's clip or `visible` (points).
    void draw(QPainter& painter, const QRectF& imageRect, const QRectF& visible, double devicePixelRatio) const;

    // The level a frame draws from when the whole image is `deviceWidth`
    // device pixels wide: the smallest one at least that wide. Only with an
    // image.
    const QImage& levelFor(double deviceWidth) const;

    // The halving chain of an image down to at most 256 pixels wide.
    static std::vector<QImage> makeChain(const QImage& image);
    // A small box blur in place (a few passes approximate a Gaussian).
    static void boxBlur(QImage& image, int radius);

signals:
    void readyChanged();

private:
    std::vector<QImage> levels_;
    bool chainReady_ = false;
    std::uint64_t serial_ = 0;
    std::shared_ptr<std::atomic<std::uint64_t>> generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
};

}  // namespace ovra
