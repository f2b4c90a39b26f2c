#pragma once
// The row across the top of the graph screen: the view switch, the movement,
// artist and relationship pills, the clear button and the zoom stepper. It
// keeps no state of its own: it reads the controller and hands every choice
// back to it.

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arthistory/graph/model/ArtistGraphScreenController.hpp"
#include "arthistory/shared/ArtHistoryMovementFilterList.hpp"

namespace ovra {

class CatalogHolder;
class LanguageState;
class ArtHistoryFilterClearButton;
class ArtHistoryFilterPill;
class ArtHistoryFilterRow;
class ArtHistoryViewSwitch;
class ArtHistoryZoomStepper;

class ArtistGraphFilterBar : public QWidget {
    Q_OBJECT

public:
    ArtistGraphFilterBar(ArtistGraphScreenController& controller, const LanguageState& shownLanguage,
                         const CatalogHolder& catalogs, QWidget* parent = nullptr);

    // Titles, marks, the clear button and the zoom figures from the controller.
    void refresh();
    void setShortcutsSuspended(bool suspended);
    // Room kept free at the trailing end (the detail panel's width while it shows).
    void setTrailingInset(int inset);

    ArtHistoryFilterPill* movementPill() const { return movement_; }
    ArtHistoryFilterPill* artistPill() const { return artist_; }
    ArtHistoryFilterPill* kindPill() const { return kind_; }
    ArtHistoryFilterClearButton* clearButton() const { return clear_; }
    ArtHistoryZoomStepper* zoomStepper() const { return zoom_; }
    ArtHistoryViewSwitch* viewSwitch() const { return switch_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* movementList();
    ArtHistoryMovementFilterList::Content movementListContent();
    QWidget* kindList();
    ArtHistoryFilterList::RowsFactory kindListRows();
    QWidget* artistPicker();
    std::vector<std::string> graphArtistIDs() const;
    // The texts of the clear button and the zoom stepper, in the current language.
    void applyLanguage();

    ArtistGraphScreenController& controller_;
    const LanguageState& shownLanguage_;
    const CatalogHolder& catalogs_;
    ArtHistoryViewSwitch* switch_;
    ArtHistoryFilterPill* movement_;
    ArtHistoryFilterPill* artist_;
    ArtHistoryFilterPill* kind_;
    ArtHistoryFilterClearButton* clear_ = nullptr;
    ArtHistoryZoomStepper* zoom_ = nullptr;
    std::optional<AppLanguage> appliedLanguage_;
    std::map<ArtHistoryTimelineConnectionKind, QPointer<ArtHistoryFilterRow>> kindRows_;
    QPointer<ArtHistoryFilterRow> allKindsRow_;
};

}  // namespace ovra
