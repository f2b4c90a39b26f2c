#pragma once
// The gallery's filter bar: five facet pills opening popovers of checkable
// values with their counts (the colour pill only where the catalog has image
// statistics to answer it), and the fits-screen and guide toggles. It keeps
// no state: it shows the filter and counts it is given and reports every
// new filter the user chooses.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtColor.hpp"
#include "catalog/ArtworkFacetCounts.hpp"
#include "catalog/ArtworkFilter.hpp"

class QLineEdit;
class QVBoxLayout;

namespace ovra {

class CatalogHolder;
class LanguageState;
class HoverButton;
class PopoverHost;

class GalleryFilterBar : public QWidget {
    Q_OBJECT

public:
    enum class Facet { theme, attributes, movement, color, artist };

    GalleryFilterBar(const LanguageState& shownLanguage, const CatalogHolder& catalogs, QWidget* parent = nullptr);

    // The popovers open in this host (the window's); without one the bar
    // makes its own over its window.
    void setPopoverHost(PopoverHost* host) { host_ = host; }
    void show(const ArtworkFilter& filters, const ArtworkFacetCounts& counts);
    void retext();

    HoverButton* pill(Facet facet) const { return pills_[int(facet)]; }
    HoverButton* fitsScreenPill() const { return fits_; }
    HoverButton* guidePill() const { return guide_; }
    // The open popover's content, if any.
    QWidget* openPopover() const { return openContent_; }
    std::optional<Facet> openFacet() const { return openFacet_; }

    // A pill or toggle with a text label and an optional symbol before or after it.
    static void styleTextButton(HoverButton* button, const QString& text, const QFont& font,
                                const QString& leadingSymbol, const QString& trailingSymbol,
                                std::function<QColor()> ink, std::function<QColor()> border);

signals:
    void filtersChosen(const ArtworkFilter& filters);

private:
    // Pills carry the selected state of their facet or toggle.
    void syncSelectedState();
    void toggle(Facet facet);
    void openFacet(Facet facet);
    void fillList(Facet facet, QVBoxLayout* rows, const QString& artistQuery);
    void addRow(QVBoxLayout* rows, const QString& objectName, const QString& title, std::optional<ArtColor> swatch,
                bool selected, std::int64_t count, std::function<ArtworkFilter(const ArtworkFilter&)> change);
    PopoverHost* host();
    QColor ink(bool active) const;
    QColor border(bool active) const;

    const LanguageState& shownLanguage_;
    const CatalogHolder& catalogs_;
    PopoverHost* host_ = nullptr;
    ArtworkFilter filters_;
    ArtworkFacetCounts counts_;
    HoverButton* pills_[5] = {};
    HoverButton* fits_ = nullptr;
    HoverButton* guide_ = nullptr;
    QWidget* openContent_ = nullptr;
    std::optional<Facet> openFacet_;
    QVBoxLayout* openRows_ = nullptr;
    QLineEdit* artistSearch_ = nullptr;
    int rowWidth_ = 200;
};

}  // namespace ovra
