#pragma once
// Paints an artist graph scene: lines, region capsules, discs with faces and
// rings, and the name and relation labels, blended from a previous scene
// while the highlight changes; and the hover emphasis layer.
//
// The drawing splits in two so the surface can cache it: the base layer
// (everything but the labels) is what its tiles hold; the labels are small
// pictures drawn on top every frame, so fades and motion never repaint text.

#include <QColor>
#include <QImage>
#include <QPainter>

#include <memory>
#include <unordered_map>

#include "arthistory/graph/model/ArtistGraphFades.hpp"
#include "arthistory/graph/model/ArtistGraphScene.hpp"
#include "ui/model/ThemeColors.hpp"

namespace ovra {

using ArtistGraphFaces = std::unordered_map<std::string, QImage>;

namespace ArtistGraphColors {
QColor ground(ColorScheme scheme);
QColor foreground(ColorScheme scheme);
QColor accent(Movement movement, ColorScheme scheme);
double lineOpacity(ArtistGraphProminence p, bool dark);
double lineWidth(ArtistGraphProminence p, bool manyYears);
double regionOpacity(ArtistGraphProminence p);
double artistOpacity(ArtistGraphProminence p, bool dark);
}  // namespace ArtistGraphColors

struct ArtistGraphPaintInput {
    const ArtistGraphScene* scene = nullptr;
    const ArtistGraphScene* previous = nullptr;
    double blend = 1;
    ColorScheme scheme = ColorScheme::light;
    double scale = 1;  // device pixels per point, for name pictures and faces
    const ArtistGraphFaces* faces = nullptr;
    // Fades at `now`; none draws every label and face fully.
    const ArtistGraphFades* fades = nullptr;
    double now = 0;
};

namespace ArtistGraphPainter {
// The base layer in scene coordinates; artists outside `visible` are skipped.
void paintBase(QPainter& painter, const ArtistGraphPaintInput& input, const RectD& visible);
// The labels of the scene and the labels still leaving, in scene coordinates.
void paintLabels(QPainter& painter, const ArtistGraphPaintInput& input, const RectD& visible);
// One label: the plate and the picture, at opacity `opacity`.
void paintLabel(QPainter& painter, const ArtistGraphLabelContent& content, const RectD& frame, double opacity,
                ColorScheme scheme, double scale);
// A whole frame, as one vector drawing: base layer then labels, with the
// scene's origin at `origin` in the painter.
void draw(QPainter& painter, const ArtistGraphPaintInput& input, PointD origin, SizeD size);
}  // namespace ArtistGraphPainter

namespace ArtistGraphEmphasisPainter {
void draw(QPainter& painter, const ArtistGraphScene& scene, PointD origin, const ArtistGraphSceneEmphasis& emphasis,
          const ArtistGraphFaces* faces, ColorScheme scheme);
}  // namespace ArtistGraphEmphasisPainter

}  // namespace ovra
