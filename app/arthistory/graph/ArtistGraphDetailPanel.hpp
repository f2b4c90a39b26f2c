#pragma once
// The graph screen's detail panel: a column 336 points wide over the map's
// trailing side with the details of the selected artist, connection, traced
// path or walk step, Back and Close over its top edge and the walk bar at its
// bottom. Its content is rebuilt from the controller's state on every change
// of selection, filter, language or catalog; hover never rebuilds it.

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "arthistory/graph/model/ArtistGraphDetailModel.hpp"
#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/graph/model/ArtistGraphScreenController.hpp"
#include "arthistory/graph/ArtistGraphWalkBar.hpp"

class QLabel;
class QVBoxLayout;

namespace ovra {

class ArtistGraphArtistPicker;
class ArtworkImageProviding;
class CatalogHolder;
class LanguageState;
class ArtistGraphHoverModel;
class HoverButton;
class OverlayScrollArea;
class PopoverHost;

class ArtistGraphDetailPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 336;

    ArtistGraphDetailPanel(ArtistGraphScreenController& controller, const LanguageState& shownLanguage,
                           const CatalogHolder& catalogs, ArtworkImageProviding* images, ArtistGraphHoverModel& hover,
                           QWidget* parent = nullptr);
    ~ArtistGraphDetailPanel() override;

    // Rebuilds the content for the controller's state.
    void rebuild();
    QWidget* content() const { return content_; }
    ArtistGraphWalkBar* walkBar() const { return walkBar_; }
    // The trace picker's popover flag.
    bool showsPathPicker() const { return showsPathPicker_; }
    void showPathPicker(QWidget* anchor, const ArtistGraphDetailTrace& trace);
    std::int64_t buildCount() const { return builds_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildArtist(QVBoxLayout* column, const ArtistGraphDetailModel& model);
    // A connection and a walk step share their layout.
    void buildConnection(QVBoxLayout* column, const ArtistGraphDetailModel& model);
    void buildPath(QVBoxLayout* column, const ArtistGraphDetailModel& model);
    void addTraceSection(QVBoxLayout* column, const ArtistGraphDetailTrace& trace);
    QWidget* hero(const ArtistGraphDetailHero& model, QWidget* caption);
    QWidget* connectionBlock(const ArtistGraphDetailConnectionBlock& model);
    QWidget* artistRow(const ArtistGraphDetailArtistRow& model, double diameter, const QString& objectName);
    QWidget* portrait(const std::string& artistID, double diameter);

    ArtistGraphScreenController& controller_;
    const LanguageState& shownLanguage_;
    const CatalogHolder& catalogs_;
    ArtworkImageProviding* images_;
    ArtistGraphHoverModel& hover_;
    OverlayScrollArea* scroll_;
    QWidget* content_ = nullptr;
    ArtistGraphWalkBar* walkBar_;
    ArtHistoryDetailCornerButton* back_;
    ArtHistoryDetailCornerButton* close_;
    void keepPathPicker(const ArtistGraphDetailModel& model);
    // The trace picker's names of the graph's painters; needs the catalog.
    std::unordered_map<std::string, std::string> pickerNames(AppLanguage language) const;

    QPointer<ArtistGraphArtistPicker> picker_;
    QPointer<PopoverHost> pickerHost_;
    // The painter the open picker traces from, and its row's going away,
    // which closes it.
    std::string pickerOrigin_;
    QMetaObject::Connection pickerAnchorGone_;
    bool showsPathPicker_ = false;
    std::int64_t builds_ = 0;
};

}  // namespace ovra
