#pragma once
// The canvas's rows and moment buttons as drawn: the presentation worked
// out by the model, with the texts, face and colour the drawing needs,
// made when an item is first drawn or read.

#include <QString>

#include <memory>

#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "arthistory/timeline/model/TimelineCanvasPresentation.hpp"

namespace ovra {

struct TimelineCanvasRow : TimelineRowPresentation {
    // The label's texts and the face are worked out when the row is first
    // drawn or read: a layout of thousands of artists draws a few dozen.
    mutable bool hasText = false;
    mutable QString name;  // as drawn (elided to the label frame)
    mutable QString fullName;
    mutable QString years;
    mutable bool showsYears = false;
    // The drawn width of the name with its years.
    mutable double labelWidth = 0;
    // Shared with the labels (an artwork record is large; rows are many).
    mutable std::shared_ptr<const ArtistFace> face;
    mutable bool showsFace = false;
    // The colour of the artist's movement, read with the texts.
    mutable ArtHistoryTimelineAccent accent = ArtHistoryTimelineAccent::azure;
};

struct TimelineCanvasMoment : TimelineMomentPresentation {
    QString key;
    QString title;  // as drawn
    QString fullTitle;
    QString year;
};

}  // namespace ovra
