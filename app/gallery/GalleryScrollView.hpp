#pragma once
// The gallery's scroll view: a header widget (title, count, controls) moved
// with the scroll offset, and under it the masonry grid painted straight
// into the viewport, so that no widget is ever as tall as the grid (100,000
// cards are taller than any widget may be). Only the cards in the mount
// window have a controller.

#include <QAbstractScrollArea>
#include <QCache>
#include <QPixmap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "catalog/AppLanguage.hpp"
#include "gallery/CardController.hpp"
#include "gallery/model/GalleryGridModel.hpp"
#include "gallery/model/GalleryThumbnailGate.hpp"
#include "support/CacheMeter.hpp"

namespace ovra {

class ArtworkImageProviding;
class GalleryThumbnailGate;

class GalleryScrollView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int margin = 24;
    static constexpr int headerGap = 16;
    // How far a card's drawing may reach outside its frame (the hover shadow).
    static constexpr double cardPaintMargin = 8;

    // How a card says its text, and its spoken/tooltip title line.
    struct CardTexts {
        std::function<ArtworkCardTextWidths(const Artwork&, AppLanguage)> measure;
        std::function<QString(const Artwork&, bool title)> text;  // title or caption
        std::function<QString(const Artwork&)> titleLine;         // the tooltip
        std::function<QString(const Artwork&)> spokenLabel;       // for screen readers; the title line when unset
    };

    // `gateTimer` times the thumbnail gate's safety delay (a real timer when null).
    GalleryScrollView(ArtworkImageProviding* images, CardTexts texts, QWidget* parent = nullptr,
                      std::unique_ptr<GateTimer> gateTimer = nullptr);
    ~GalleryScrollView() override;

    // The block above the grid; owned by the view, moved by the scroll offset.
    void setHeader(QWidget* header);
    QWidget* header() const { return header_; }

    // A new result list (new revision) starting with `visibleLimit` laid out.
    void setArtworks(GalleryArtworkList list, int visibleLimit);
    void setColumns(int columns);
    void setLanguage(AppLanguage language);
    void setPinnedID(std::optional<std::string> id);

    void scrollToTop();
    // Scrolls so that the card shows, centred when asked; false when it is
    // not laid out.
    bool scrollToCard(const std::string& artworkID, bool centre);

    const GalleryGridModel& model() const { return model_; }
    // Controllers of the mounted cards, by artwork id.
    std::size_t mountedCount() const { return cards_.size(); }
    // Offline, a card without its picture says `placeholder` under its
    // symbol. Pictures that failed are asked for again when the network
    // comes back (offline → online), not each time their card remounts.
    void setOffline(bool offline, const QString& placeholder);
    bool isOffline() const { return offline_; }
    const CardController* card(const std::string& artworkID) const;
    // A card's frame in viewport coordinates; empty when not mounted.
    QRectF cardFrame(const std::string& artworkID) const;
    GalleryThumbnailGate* gate() const { return gate_; }
    // Ids of the mounted cards in grid order, their spoken labels, and the
    // click a screen reader's press stands for.
    std::vector<std::string> mountedIDs() const;
    QString cardLabel(const std::string& artworkID) const;
    void activateCard(const std::string& artworkID);
    // The card the keyboard stands on while the grid has the focus: Left and
    // Right step through the cards in order, Up and Down to the card above
    // or below in the same column, Return or Space opens it.
    const std::optional<std::string>& keyboardCard() const { return keyboardCard_; }

signals:
    void cardActivated(const Artwork& artwork);
    void visibleLimitChanged(int limit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double gridTop() const;  // in content coordinates
    // Lays out, pages and mounts for the current size and offset. After a
    // scroll step the blit has already moved what was painted: the viewport
    // is repainted whole only when the cards, their layout or the page moved.
    void refresh(bool scrolled = false);
    void syncRange();
    // True when the set of mounted cards changed.
    bool syncMounted();
    void scheduleRecheck();
    void placeHeader();
    QRectF frameInViewport(const GalleryMountedCard& card) const;
    QRectF frameInViewport(const CardController& card) const;
    const CardController* cardAt(QPointF point) const;
    void updateCard(const CardController& card);
    void setHovered(const CardController* card);
    void paintCard(QPainter& painter, const CardController& card, const QRectF& frame) const;
    // The laid-out card `step` places on (±1) or the one above or below in
    // the same column (`vertical`); none at the ends.
    std::optional<std::size_t> neighbourCard(std::size_t index, int step, bool vertical) const;
    void setKeyboardCard(std::size_t index);
    bool showsKeyboardCard(const CardController& card) const;

    ArtworkImageProviding* images_;
    CardTexts texts_;
    GalleryGridModel model_;
    QWidget* header_ = nullptr;
    GalleryThumbnailGate* gate_;
    CardPixmapCache pixmaps_;
    CacheMeter::Registration pixmapsMeter_{MemoryCache::galleryThumbnails, [this] { return pixmaps_.totalCost(); }};
    std::unordered_map<std::string, std::unique_ptr<CardController>> cards_;
    // Artworks whose picture failed, until the network comes back.
    std::unordered_set<std::string> failed_;
    // Of those, the ones the network did not answer for.
    std::unordered_set<std::string> unreachable_;
    bool offline_ = false;
    QString offlinePlaceholder_;
    // The layout and the window the mounted cards were chosen for; cleared
    // whenever the cards go or the pinned card changes.
    struct MountKey {
        std::uint64_t layoutRevision = 0;
        MasonryRange window;
        bool operator==(const MountKey&) const = default;
    };
    std::optional<MountKey> mountKey_;
    const CardController* hovered_ = nullptr;
    std::optional<std::string> keyboardCard_;
    AppLanguage language_ = AppLanguage::english;
    bool recheckPending_ = false;
    bool refreshing_ = false;
};

}  // namespace ovra
