#pragma once
// The commentary of one highlight in a fixed 360 × 250 scrolling frame:
// title with its position, observation, selectable detail and the sources
// that support it, each a link to its page.

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "content/ArtworkHighlightSource.hpp"

namespace ovra {

struct ArtworkHighlightPopoverContent {
    std::optional<QString> positionLabel;
    QString title;
    std::optional<QString> observation;
    QString detail;
    std::vector<ArtworkHighlightSource> sources;
    QString sourceSectionTitle;
    std::function<QString(ArtworkHighlightSourceBasis)> sourceBasisLabel;
};

class ArtworkHighlightPopover : public QWidget {
    Q_OBJECT

public:
    explicit ArtworkHighlightPopover(const ArtworkHighlightPopoverContent& content, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {360, 250}; }
};

}  // namespace ovra
