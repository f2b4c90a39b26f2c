#pragma once
// The guide to one iconographic attribute: what to look for, what it usually
// means, where it comes from, who is known by it, a closing question and the
// sources, then a button that browses the artworks with the attribute.

#include <functional>

#include "catalog/ArtworkAttribute.hpp"
#include "viewers/ViewerSheet.hpp"

namespace ovra {

class CatalogHolder;
class LanguageState;

class AttributeGuideSheet : public ViewerSheet {
    Q_OBJECT

public:
    // `browse` may close whatever presents the sheet (and so the sheet);
    // `dismiss` runs afterwards only while the sheet is still there.
    AttributeGuideSheet(const LanguageState& shownLanguage, const CatalogHolder& catalogs, ArtworkAttribute attribute,
                        std::function<void(ArtworkAttribute)> browse, std::function<void()> dismiss,
                        QWidget* parent = nullptr);

    ArtworkAttribute attribute() const { return attribute_; }

private:
    void rebuild();

    const LanguageState& shownLanguage_;
    const CatalogHolder& catalogs_;
    ArtworkAttribute attribute_;
    std::function<void(ArtworkAttribute)> browse_;
    std::function<void()> dismiss_;
};

}  // namespace ovra
