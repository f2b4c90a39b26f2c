#pragma once

#include <QPointer>
#include <QVariantAnimation>

#include <functional>
#include <optional>
#include <string>

#include "arthistory/shared/ArtHistoryDetailComponents.hpp"

namespace ovra {

class ArtistGraphHoverModel;

// A row of the panel (the shared detail row). A row of an artist is a hover
// link: pointing at it emphasises the artist on the map, and it shows a ring
// while the map's hover target is its artist. The ring fades in and out
// (ease-out, 0.18 s; at once under reduce motion); nothing ticks at rest.
class ArtistGraphPanelRow : public ArtHistoryDetailRow {
    Q_OBJECT

public:
    ArtistGraphPanelRow(QWidget* leading, const QString& title, const std::optional<QString>& subtitle,
                        bool showsChevron, bool centersLeading, std::function<void()> action,
                        QWidget* parent = nullptr);
    ~ArtistGraphPanelRow() override;

    void setHoverLink(ArtistGraphHoverModel* hover, const std::string& artistID);
    bool showsRing() const;
    // The ring's opacity on screen (0…1) and whether it is fading.
    double ringOpacity() const { return ringShown_; }
    bool isRingFading() const { return ringFade_.state() == QAbstractAnimation::Running; }
    static constexpr int ringFadeMilliseconds = 180;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void leaveRow();
    void followRing();

    QPointer<ArtistGraphHoverModel> hover_;
    std::string artistID_;
    QVariantAnimation ringFade_;
    double ringFrom_ = 0;
    double ringShown_ = 0;
    double ringTarget_ = 0;
};

}  // namespace ovra
