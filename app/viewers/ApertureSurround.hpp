#pragma once
// Everything of the close-look frame that does not move with the image: the
// black ground, the blurred and dimmed copy of the artwork that fills the
// viewer, the soft shadow under the aperture and the darker blurred copy
// inside it (or the dark loading disc while there is no image yet). It is
// composed on a pool thread once per size, aperture and image, so a frame
// only copies it and draws the image through the circle. One composition
// runs at a time; a layout that changes meanwhile is composed when it ends,
// which also paces the work while a window is being resized.
//
// The layer is kept at one device pixel per point: it is blurred or soft
// everywhere, so a sharper copy would cost memory without showing.

#include <QImage>
#include <QObject>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>

namespace ovra {

struct ApertureSurroundLayout {
    QSize size;
    QRectF aperture;
    // 0 while there is no image; otherwise a number that changes with it.
    std::uint64_t image = 0;

    bool operator==(const ApertureSurroundLayout&) const = default;
};

class ApertureSurround : public QObject {
    Q_OBJECT

public:
    explicit ApertureSurround(QObject* parent = nullptr);
    ~ApertureSurround() override;

    // The layer made for `layout`, or null while it is being made (then the
    // composition starts, from `small`, a small copy of the image, null
    // while there is none). `ready` follows when it is done.
    QImage layer(const ApertureSurroundLayout& layout, const QImage& small);
    // The last layer made, whatever its layout (for a frame to show while a
    // new one is being made), and the layout it was made for.
    const QImage& latest() const { return layer_; }
    const std::optional<ApertureSurroundLayout>& latestLayout() const { return made_; }
    bool isComposing() const { return composing_.has_value(); }

    std::int64_t byteCount() const { return layer_.sizeInBytes(); }
    int compositionCount() const { return compositions_; }

    // The composition itself (any thread).
    static QImage compose(const ApertureSurroundLayout& layout, const QImage& small);

signals:
    void ready();

private:
    void start(const ApertureSurroundLayout& layout, const QImage& small);

    QImage layer_;
    std::optional<ApertureSurroundLayout> made_;
    std::optional<ApertureSurroundLayout> composing_;
    // What a frame asked for while another composition ran.
    std::optional<ApertureSurroundLayout> wanted_;
    QImage wantedSmall_;
    int compositions_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ovra
