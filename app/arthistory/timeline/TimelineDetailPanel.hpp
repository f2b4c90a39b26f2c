#pragma once
// The content of the timeline's side panel: the selection hero and the
// sections of an artist, an event, a connection or a chapter, built from a
// detail model. The panel scrolls vertically and paints the canvas colour.
// It changes nothing itself: every control calls one of its actions.

#include <QWidget>

#include <functional>
#include <string>

#include "arthistory/timeline/model/TimelineDetailModel.hpp"
#include "catalog/AppLanguage.hpp"

class QVBoxLayout;

namespace ovra {

class ArtworkImageProviding;
class HistoricalSourceImageCard;
class OverlayScrollArea;
class VisibleLoadGate;
struct HistoricalSourceImage;

class TimelineDetailPanel : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const TimelineArtworkAction&)> openArtwork;
        // A key moment or connection of the artist's sections.
        std::function<void(const ArtHistoryTimelineMomentReference&)> selectMoment;
        // A turning point or example of a chapter.
        std::function<void(const ArtHistoryTimelineMomentReference&)> selectChapterMoment;
        std::function<void(const std::string&)> selectArtist;
        std::function<void(const std::string&)> showInGallery;
        std::function<void(const std::string&)> showInGraph;
        std::function<void(const std::string&)> openLink;
        // The card of a chapter's historical source image, with its
        // identifier (none: the section lists only the topics).
        std::function<HistoricalSourceImageCard*(const HistoricalSourceImage&, const QString&, QWidget*)>
            historicalCard;
    };

    TimelineDetailPanel(Actions actions, ArtworkImageProviding* images, QWidget* parent = nullptr);

    // Rebuilds the content when the model or the language differ from the shown ones.
    void present(const TimelineDetailModel& model, AppLanguage language, double displayScale);
    const TimelineDetailModel& model() const { return model_; }
    int builds() const { return builds_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* makeHero();
    void addArtistSections(QVBoxLayout* column);
    void addMomentSections(QVBoxLayout* column);
    void addChapterSections(QVBoxLayout* column);

    Actions actions_;
    ArtworkImageProviding* images_;
    OverlayScrollArea* scroll_;
    VisibleLoadGate* gate_;
    QWidget* content_ = nullptr;
    TimelineDetailModel model_;
    AppLanguage language_ = AppLanguage::english;
    double displayScale_ = 1;
    bool hasModel_ = false;
    int builds_ = 0;
};

}  // namespace ovra
