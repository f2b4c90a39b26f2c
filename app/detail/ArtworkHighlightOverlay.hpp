#pragma once
// The highlight markers over the detail image: one softly pulsing round
// button per curated highlight, placed on the image's aspect-fit rectangle.
// Which highlight's commentary is open lives with the overlay's owner; the
// markers only report clicks.

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Artwork.hpp"
#include "content/ArtworkHighlight.hpp"

namespace ovra {

class ArtworkHighlightMarkerButton : public QAbstractButton {
    Q_OBJECT

public:
    ArtworkHighlightMarkerButton(int index, QWidget* parent);

    int index() const { return index_; }
    const std::string& highlightID() const { return highlightID_; }
    void setHighlightID(std::string id) { highlightID_ = std::move(id); }
    // Seconds since the markers appeared; negative before this one starts.
    void setAnimationTime(std::optional<double> seconds);
    bool isAnimating() const { return time_.has_value(); }

    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int index_;
    std::string highlightID_;
    std::optional<double> time_;
    bool hovered_ = false;
};

class ArtworkHighlightOverlay : public QWidget {
    Q_OBJECT

public:
    ArtworkHighlightOverlay(QWidget* parent = nullptr);

    // The artwork and its highlights, in catalog order; markers whose point
    // is not a finite number are left out.
    void setHighlights(const Artwork& artwork, const std::vector<ArtworkHighlight>& highlights,
                       const QString& accessibilityHint, AppLanguage language);
    void setReduceMotion(bool reduce);
    bool reduceMotion() const { return reduceMotion_; }
    // Injected time source for the pulse, in seconds.
    void setClock(std::function<double()> clock);

    std::vector<ArtworkHighlightMarkerButton*> markers() const;
    ArtworkHighlightMarkerButton* marker(const std::string& highlightID) const;
    bool isTicking() const { return tick_.isActive(); }

signals:
    void markerClicked(const QString& highlightID);
    // A click on the picture between the markers.
    void backgroundClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layoutMarkers();
    void syncTicking();
    void advance();

    Artwork artwork_;
    std::vector<ArtworkHighlight> highlights_;
    std::vector<QPointer<ArtworkHighlightMarkerButton>> markers_;
    bool reduceMotion_ = false;
    QTimer tick_;
    std::function<double()> clock_;
    double startedAt_ = 0;
};

}  // namespace ovra
