#pragma once
// The connections sheet: one card per curated relation of the artwork, with
// the other artwork's thumbnail, title, artist and year, the kind of
// connection, its summary, its sources and a button that opens it.

#include <QWidget>

#include <functional>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/Artwork.hpp"
#include "content/RelatedArtwork.hpp"

namespace ovra {

class ArtworkCatalog;
class ArtworkImageProviding;
class SheetHeader;

class RelatedArtworksSheet : public QWidget {
    Q_OBJECT

public:
    RelatedArtworksSheet(AppLanguage language, const ArtworkCatalog& catalog, ArtworkImageProviding* images,
                         const std::vector<RelatedArtwork>& related,
                         std::function<void(const RelatedArtwork&)> onSelect, std::function<void()> onClose,
                         QWidget* parent = nullptr);

    QSize sizeHint() const override { return {720, 560}; }
    SheetHeader* header() const { return header_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SheetHeader* header_ = nullptr;
};

}  // namespace ovra
