#pragma once
// The places of an artwork in a popover: its title and a close button, a
// chooser when there are two places, the map of the chosen place, its name,
// locality and source links. The museum is shown first when it is listed.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/ArtworkPlace.hpp"
#include "viewers/model/ArtworkPlacesPresentation.hpp"

class QVBoxLayout;

namespace ovra {

class PlaceMapView;

class ArtworkPlacesPopover : public QWidget {
    Q_OBJECT

public:
    ArtworkPlacesPopover(std::vector<ArtworkPlace> places, const QString& artworkTitle, AppLanguage language,
                         std::function<void()> close, QWidget* parent = nullptr);

    const ArtworkPlacesPresentation& presentation() const { return presentation_; }
    void select(const std::string& placeID);
    PlaceMapView* map() const { return map_; }

private:
    void rebuildPlace();

    ArtworkPlacesPresentation presentation_;
    AppLanguage language_;
    std::function<void()> close_;
    QVBoxLayout* column_ = nullptr;
    QWidget* chooser_ = nullptr;
    QWidget* placeBox_ = nullptr;
    PlaceMapView* map_ = nullptr;
};

}  // namespace ovra
