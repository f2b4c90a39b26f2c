#pragma once
// Draws the timeline canvas as its view presents it: the body (chapter
// bands, rules, moment guides and buttons, lifespan rows with faces) in
// document coordinates, and the year header over it. The cached drawing
// fills pre-mixed colours and blits sprites and laid-out texts; the
// straightforward drawing (the measure for the cached one) strokes and lays
// out everything on every frame.

#include <QRect>
#include <QRectF>
#include <QRegion>

#include "arthistory/timeline/model/TimelineCanvasPresentation.hpp"

class QPainter;

namespace ovra {

class TimelineCanvasView;

class TimelineCanvasPainter {
public:
    explicit TimelineCanvasPainter(TimelineCanvasView& view) : v_(view) {}

    // The whole canvas for an exposed region of the widget: body, header
    // and the keyboard's focus ring.
    void paint(QPainter& painter, const QRegion& exposedRegion);
    // `doc` is the part of the body to draw, in document coordinates; the
    // painter is translated to the document.
    void paintCached(QPainter& painter, const QRectF& doc);
    void paintStraightforward(QPainter& painter, const QRectF& doc);
    void paintHeader(QPainter& painter);

    static QRectF toQRect(const TimelineCanvasRect& r);
    // The focus's relationship lines, with a ring on every bar they join;
    // `cached`: the strokes drawn from the view's pictures of them.
    void paintRelationshipLines(QPainter& painter, const QRectF& doc, bool cached = false);

private:
    void paintRows(QPainter& painter, const QRectF& doc, bool cached);
    void paintMoments(QPainter& painter, const QRectF& doc, bool cached);
    // Whether a connection moment's guide lies on its drawn relationship line.
    bool underRelationshipLine(const ArtHistoryTimelineMomentLabel& label) const;
    TimelineCanvasView& v_;
};

}  // namespace ovra
