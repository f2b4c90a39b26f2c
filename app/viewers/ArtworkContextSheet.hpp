#pragma once
// The historical background of one artwork: its own context (work scope), or
// its movement's and the historical forces' that list it (era scope), each a
// section with a period, an overview, example artworks (era) and lenses with
// their historical images and sources.

#include <functional>

#include "catalog/Artwork.hpp"
#include "content/ArtworkContextScope.hpp"
#include "content/ArtworkContextSelection.hpp"
#include "viewers/ViewerSheet.hpp"

namespace ovra {

class ArtworkImageProviding;
class CatalogHolder;
class HistoricalSourceImageProviding;
class LanguageState;
class VisibleLoadGate;

class ArtworkContextSheet : public ViewerSheet {
    Q_OBJECT

public:
    ArtworkContextSheet(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                        ArtworkImageProviding* artworkImages, HistoricalSourceImageProviding* historicalImages,
                        const Artwork& artwork, const QString& movementTitle, const ArtworkContextSelection& selection,
                        ArtworkContextScope scope, std::function<void()> dismiss, QWidget* parent = nullptr);

    ArtworkContextScope scope() const { return scope_; }
    VisibleLoadGate* visibility() const { return gate_; }

private:
    void rebuild(const QString& movementTitle);
    void contextSection(QLayout* into, const QString& title, const ArtworkContext& context, const QString& section,
                        const std::vector<Artwork>& examples, const QString& examplesTitle);

    const LanguageState& shownLanguage_;
    const CatalogHolder& catalogs_;
    ArtworkImageProviding* artworkImages_;
    HistoricalSourceImageProviding* historicalImages_;
    Artwork artwork_;
    ArtworkContextSelection selection_;
    ArtworkContextScope scope_;
    std::function<void()> dismiss_;
    VisibleLoadGate* gate_ = nullptr;
};

}  // namespace ovra
