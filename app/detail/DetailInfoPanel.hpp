#pragma once
// The 320-point column beside the detail image: tombstone, description,
// context rows, taxonomy chips, credits with the rights line, a preview of the related
// artworks, and the action bar pinned below. As tall as its content, and
// scrolling only when the card's height is smaller.

#include <QPointer>
#include <QWidget>

#include <vector>

#include "catalog/Artwork.hpp"
#include "catalog/ArtworkAttribute.hpp"
#include "catalog/Theme.hpp"
#include "content/ArtworkContextScope.hpp"
#include "state/MainWindowTab.hpp"

class QScrollArea;
class QVBoxLayout;

namespace ovra {

class ArtworkDetailLicenseLine;
class ArtworkImageProviding;
class CatalogHolder;
class DetailActionBar;
class LanguageState;

class DetailInfoPanel : public QWidget {
    Q_OBJECT

public:
    DetailInfoPanel(const LanguageState& shownLanguage, const CatalogHolder& catalogs, ArtworkImageProviding* images,
                    QWidget* parent = nullptr);

    // Rebuilds the texts for the artwork in the current language.
    void setArtwork(const Artwork& artwork);
    DetailActionBar* actionBar() const { return actionBar_; }
    ArtworkDetailLicenseLine* rightsLine() const { return rights_; }
    // The panel's height for a card of `maximum` height: content and bar,
    // never more than `maximum`.
    int preferredHeight(int maximum) const;
    // The panel's controls in reading order: links, chips, the related
    // preview, then the action bar's buttons.
    std::vector<QWidget*> focusChain() const;

signals:
    void artistLinkActivated(const QString& artistId);
    void movementLinkActivated();
    void themeChipActivated(ovra::Theme theme);
    void relatedPreviewActivated();
    void contextRowActivated(ovra::ArtworkContextScope scope);
    void attributeChipActivated(ovra::ArtworkAttribute attribute);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildContent(const Artwork& artwork);

    const LanguageState& shownLanguage_;
    const CatalogHolder& catalogs_;
    ArtworkImageProviding* images_;
    QScrollArea* scroll_ = nullptr;
    QPointer<QWidget> content_;
    DetailActionBar* actionBar_ = nullptr;
    ArtworkDetailLicenseLine* rights_ = nullptr;
};

}  // namespace ovra
