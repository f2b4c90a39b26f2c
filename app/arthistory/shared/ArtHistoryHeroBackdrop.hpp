#pragma once
// The picture of a detail hero without an artwork: a colour washing down (or
// across) into the canvas.

#include <QColor>
#include <QWidget>

#include <optional>

#include "arthistory/ArtHistoryTimelineVocabulary.hpp"

namespace ovra {

class ArtHistoryHeroBackdrop : public QWidget {
    Q_OBJECT

public:
    enum class Direction { down, diagonal };

    ArtHistoryHeroBackdrop(QColor from, Direction direction, QWidget* parent = nullptr);
    // The wash of a movement: its accent at 0.3, or the secondary colour at
    // 0.2 without one; read in the current appearance when painted.
    explicit ArtHistoryHeroBackdrop(std::optional<ArtHistoryTimelineAccent> accent, QWidget* parent = nullptr);

    QColor from() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> from_;
    std::optional<ArtHistoryTimelineAccent> accent_;
    Direction direction_ = Direction::down;
};

}  // namespace ovra
