#pragma once

#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <string>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"

namespace ovra {

class ArtworkCatalog;
class ArtworkImageProviding;

// The round face of an artist in a panel row: the canvas with the tint at
// 0.14, the map's 168-pixel face over it, and a ring in the tint. A face the
// map already rendered shows at once; one that loads fades in over 0.2 s
// (at once under reduce motion).
class ArtistGraphRowPortrait : public QWidget {
    Q_OBJECT

public:
    static constexpr int fadeMilliseconds = 200;

    ArtistGraphRowPortrait(const std::string& artistID, double diameter, const ArtworkCatalog* catalog,
                           ArtworkImageProviding* images, const ArtHistoryTimeline& timeline,
                           QWidget* parent = nullptr);

    bool hasFace() const { return !image_.isNull(); }
    // The face's opacity over the placeholder, 0…1.
    double faceOpacity() const { return opacity_; }
    QVariantAnimation& fade() { return fade_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void faceArrived(const QString& keyText);

    std::optional<ArtistFace> face_;
    ArtHistoryTimelineAccent tint_ = ArtHistoryTimelineAccent::ochre;
    double diameter_;
    QImage image_;
    double opacity_ = 0;
    QVariantAnimation fade_;
};

}  // namespace ovra
