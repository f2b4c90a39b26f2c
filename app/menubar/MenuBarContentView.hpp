#pragma once
// The tray panel: the artwork on the desktop (or today's pick) as a card
// with its title, artist, date and movement, description and museum, and
// the quick actions (like, next artwork, open Ovra, settings, quit); or,
// with no artwork at all, the mark and an empty state. It reads the
// application state and calls its operations; the window around it belongs
// to MenuBarPanel.

#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>

#include "catalog/Artwork.hpp"

class QLabel;

namespace ovra {

class AppState;
class HoverButton;
class MenuArtworkImage;
class OverlaySpinner;
class UnderlineLink;

class MenuBarContentView : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarContentView(AppState& state, QWidget* parent = nullptr);

    // The artwork shown now, or none for the empty state.
    const std::optional<Artwork>& shownArtwork() const { return shown_; }
    bool isDescriptionExpanded() const { return expanded_; }
    MenuArtworkImage* image() const { return image_; }

    // Whether a description needs more than three lines at the panel's width
    // in the description's font.
    static bool descriptionHasMore(const QString& description, const QFont& font);

signals:
    // Bring the main window forward (and show it).
    void openMainWindowRequested();
    void settingsRequested();
    void quitRequested();
    // Close the panel.
    void dismissRequested();

private:
    void rebuild();
    void refreshControls();
    void layoutCard();
    void openDetail();
    void openArtistBrowse();
    HoverButton* makeRoundButton(const char* identifier, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    AppState& state_;
    std::optional<Artwork> shown_;
    bool expanded_ = false;

    QWidget* card_ = nullptr;
    QWidget* empty_ = nullptr;
    MenuArtworkImage* image_ = nullptr;
    QWidget* scrim_ = nullptr;
    QWidget* textBlock_ = nullptr;
    UnderlineLink* title_ = nullptr;
    QLabel* check_ = nullptr;
    UnderlineLink* artist_ = nullptr;
    QLabel* dateMovement_ = nullptr;
    QLabel* description_ = nullptr;
    HoverButton* moreLess_ = nullptr;
    QWidget* moreLessSlot_ = nullptr;
    bool checkShown_ = false;
    QLabel* museum_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* statusRow_ = nullptr;
    QWidget* controls_ = nullptr;
    HoverButton* like_ = nullptr;
    HoverButton* next_ = nullptr;
    OverlaySpinner* spinner_ = nullptr;
    HoverButton* gallery_ = nullptr;
    HoverButton* settings_ = nullptr;
    HoverButton* quit_ = nullptr;
};

}  // namespace ovra
