#pragma once
// The top of a detail panel: the hero picture (the artwork, or a backdrop
// without one) over its caption block. The caption stands 16 in from the
// panel's edges and 16 above the body, and accessibility reads it as one
// element: its texts joined, none of its labels on their own.

#include <QWidget>

#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "catalog/Artwork.hpp"

namespace ovra {

class ArtworkImageProviding;

// The caption block of a hero, one accessibility element.
class ArtHistoryDetailHeroCaption : public QWidget {
    Q_OBJECT

public:
    explicit ArtHistoryDetailHeroCaption(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }
    // What accessibility reads: the caption's texts in order, or the
    // accessible name set on the caption.
    QString spokenText() const;

private:
    QWidget* content_;
};

class ArtHistoryDetailHeroHeader : public QWidget {
    Q_OBJECT

public:
    // `picture` fills the hero picture; `caption` (optional) is laid out
    // under it with the caption's insets.
    ArtHistoryDetailHeroHeader(QWidget* picture, ArtHistoryDetailHeroPicture::Content content, QWidget* caption,
                               QWidget* parent = nullptr);

    ArtHistoryDetailHeroPicture* heroPicture() const { return picture_; }
    ArtHistoryDetailHeroCaption* caption() const { return caption_; }

    // The artwork's picture for a hero `pointWidth` wide: the whole work
    // fitted, its top kept, at the pixel width of the display.
    static QWidget* artworkPicture(const Artwork& artwork, double pointWidth, double displayScale,
                                   ArtworkImageProviding* images);

private:
    ArtHistoryDetailHeroPicture* picture_;
    ArtHistoryDetailHeroCaption* caption_ = nullptr;
};

}  // namespace ovra
