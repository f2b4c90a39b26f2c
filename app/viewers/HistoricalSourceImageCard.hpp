#pragma once
// One historical source image in a card: the image (which opens the
// inspector), its title, its caption and a link to its source with the
// credit and licence. The image loads only while the card is on screen.
//
// ContextArtworkThumbnail: the image of an example artwork in the context
// sheet, filling its frame, on a tint of the artwork's colours while loading.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <stop_token>

#include "catalog/Artwork.hpp"
#include "content/HistoricalSourceImage.hpp"

class QLabel;

namespace ovra {

class ActivitySpinner;
class ArtworkImageLoader;
class ArtworkImageProviding;
class HistoricalSourceImageProviding;
class HoverButton;
class HistoricalImageInspectionView;
class LanguageState;

class HistoricalSourceImageCard : public QWidget {
    Q_OBJECT

public:
    HistoricalSourceImageCard(const LanguageState& shownLanguage, HistoricalSourceImageProviding* images,
                              const HistoricalSourceImage& sourceImage, const QString& identifier,
                              QWidget* parent = nullptr);
    ~HistoricalSourceImageCard() override;

    // Starts the load when the card comes on screen, stops it when it leaves.
    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return onScreen_; }
    ArtworkImageLoader* loader() const { return loader_; }
    HoverButton* imageButton() const { return image_; }
    // Turns over the image area while the image loads.
    ActivitySpinner* spinner() const { return spinner_; }
    QString imageLoadAccessibilityValue() const;
    // Opens the inspector with the card's loaded image as its preview.
    void openInspector();
    HistoricalImageInspectionView* inspector() const;

    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    const LanguageState& shownLanguage_;
    HistoricalSourceImageProviding* images_;
    HistoricalSourceImage sourceImage_;
    QString identifier_;
    ArtworkImageLoader* loader_ = nullptr;
    HoverButton* image_ = nullptr;
    ActivitySpinner* spinner_ = nullptr;
    std::optional<std::stop_source> task_;
    bool onScreen_ = false;
    QPointer<HistoricalImageInspectionView> inspector_;
    // The sheet host that shows the inspector (as a QObject: it may be half
    // gone while the window is torn down).
    QPointer<QObject> host_;
};

class ContextArtworkThumbnail : public QWidget {
    Q_OBJECT

public:
    ContextArtworkThumbnail(ArtworkImageProviding* images, const Artwork& artwork, QWidget* parent = nullptr);
    ~ContextArtworkThumbnail() override;
    void setOnScreen(bool onScreen);
    ArtworkImageLoader* loader() const { return loader_; }
    ActivitySpinner* spinner() const { return spinner_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    ArtworkImageProviding* images_;
    Artwork artwork_;
    ArtworkImageLoader* loader_ = nullptr;
    ActivitySpinner* spinner_ = nullptr;
    std::optional<std::stop_source> task_;
};

}  // namespace ovra
