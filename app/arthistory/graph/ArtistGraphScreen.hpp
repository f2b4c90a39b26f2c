#pragma once
// The Art History tab's graph: the filter bar across the top, the map below
// it and, while something is selected, the detail panel over the map's
// trailing side. The controller holds the state; this widget wires the
// application state, the keys and the views to it.

#include <QPointer>

#include <memory>

#include "arthistory/graph/model/ArtistGraphScreenController.hpp"
#include "ui/TabScreen.hpp"

namespace ovra {

class ArtworkImageProviding;
class CatalogHolder;
class LanguageState;
class NavigationState;
class ArtHistoryDetailPanelChrome;
class ArtistGraphDetailPanel;
class ArtistGraphFilterBar;
class ArtistGraphHoverModel;
class ArtistGraphMapView;
class EmptyStateView;

class ArtistGraphScreen : public TabScreen {
    Q_OBJECT

public:
    explicit ArtistGraphScreen(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                               NavigationState& navigation, ArtworkImageProviding* images, QWidget* parent = nullptr);
    ~ArtistGraphScreen() override;

    ArtistGraphScreenController& controller() { return *controller_; }
    ArtistGraphHoverModel& hover() { return *hover_; }
    ArtistGraphFilterBar* filterBar() const { return filterBar_; }
    // Null until the layout has loaded.
    ArtistGraphMapView* mapView() const { return mapView_; }
    ArtistGraphDetailPanel* panel() const { return panel_; }
    EmptyStateView* failure() const { return failure_; }

protected:
    void activeChanged(bool active) override;
    void prepareHidden() override;
    void shortcutsSuspendedChanged(bool suspended) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Port;

    void startLoading();
    void layoutArrived();
    void prepareMap();
    void showFailure();
    void stateChanged();
    void placePanel();
    void presentPanel(bool presented);
    void updateInput();
    void applyLanguage();
    bool takesArrowKey(QObject* receiver, QEvent* event) const;

    const LanguageState& shownLanguage_;
    const CatalogHolder& catalogs_;
    ArtworkImageProviding* images_;
    std::unique_ptr<Port> port_;
    std::unique_ptr<ArtistGraphScreenController> controller_;
    ArtistGraphHoverModel* hover_;
    ArtistGraphFilterBar* filterBar_;
    QWidget* mapArea_;
    ArtistGraphMapView* mapView_ = nullptr;
    ArtistGraphDetailPanel* panel_;
    EmptyStateView* failure_ = nullptr;
    ArtHistoryDetailPanelChrome* chrome_;
    bool panelPresented_ = false;
    bool escapeRegistered_ = false;
    bool loadingStarted_ = false;
    bool preparedHidden_ = false;
};

}  // namespace ovra
