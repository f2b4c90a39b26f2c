#pragma once
// "‹ Back to <title>" above the gallery heading while the back trail has
// points: a click goes back one step, Ctrl+[ too (unless the screen's
// shortcuts rest), and the context menu lists every older artwork.

#include <QAction>

#include <string>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "ui/HoverButton.hpp"

class QMenu;

namespace ovra {

class ArtworkCatalog;
struct Artwork;

class GalleryBackButton : public HoverButton {
    Q_OBJECT

public:
    static constexpr int maximumWidth = 260;

    explicit GalleryBackButton(QWidget* parent = nullptr);

    // Most recent first; an empty list hides the button.
    void setDestinations(const std::vector<const Artwork*>& destinations, const ArtworkCatalog* catalog,
                         AppLanguage language);
    void setSuspended(bool suspended);

    QAction* shortcutAction() const { return shortcut_; }
    // The context menu as it would open now (owned by the caller).
    QMenu* makeMenu(QWidget* parent) const;
    int destinationCount() const { return int(titles_.size()); }
    // "Back to <title>" for every destination, most recent first: the
    // accessibility actions name the older ones with these.
    QStringList backTexts() const;
    // What a menu entry or an accessibility action does.
    void goBackSteps(int steps) { emit goBack(steps); }

signals:
    void goBack(int steps);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refresh();

    QAction* shortcut_;
    std::vector<std::string> titles_;  // catalog titles, most recent first
    AppLanguage language_ = AppLanguage::english;
    bool suspended_ = true;
};

}  // namespace ovra
