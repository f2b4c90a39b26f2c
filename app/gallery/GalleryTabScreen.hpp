#pragma once
// The Gallery and Saved tabs: a heading, the search field (gallery only),
// and the masonry grid of the results or the
// empty state, all in one GalleryScrollView.

#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "catalog/ArtworkFacetCounts.hpp"
#include "catalog/ArtworkFilter.hpp"
#include "catalog/ScreenProfile.hpp"
#include "gallery/GallerySuggestionList.hpp"
#include "gallery/model/GalleryBrowseModel.hpp"
#include "gallery/model/GallerySuggestionsModel.hpp"
#include "gallery/model/SearchFieldModel.hpp"
#include "ui/TabScreen.hpp"
#include "state/MainWindowTab.hpp"

class QLabel;
class QLineEdit;

namespace ovra {

class AppState;
class ArtistDetailHeader;
class EmptyStateView;
class GalleryBackButton;
class GalleryFilterBar;

class HoverButton;
class ZoomShortcuts;
class GalleryScrollView;
struct Artwork;

class GalleryTabScreen : public TabScreen {
    Q_OBJECT

public:
    enum class Mode { gallery, saved };

    static constexpr int initialVisibleLimit = GalleryBrowseModel::firstVisibleLimit;
    static constexpr int changedVisibleLimit = GalleryBrowseModel::changedVisibleLimit;
    static constexpr int savedColumns = 5;

    GalleryTabScreen(AppState& state, Mode mode, QWidget* parent = nullptr);
    ~GalleryTabScreen() override;

    Mode mode() const { return mode_; }
    GalleryScrollView* scrollView() const { return scroll_; }
    QLineEdit* searchField() const { return search_; }
    // The committed query the results are for.
    const std::string& query() const { return browse_.query(); }
    const GalleryBrowseModel& browse() const { return browse_; }
    const ArtworkFacetCounts& facetCounts() const { return facetCounts_; }
    GalleryFilterBar* filterBar() const { return filterBar_; }
    GalleryBackButton* backButton() const { return back_; }
    ArtistDetailHeader* artistHeader() const { return artistHeader_; }
    ZoomShortcuts* zoomShortcuts() const { return zoom_; }
    // The chip of a filter token ("theme:landscape", "fits", …) and "Clear all".
    HoverButton* chip(const QString& tokenID) const;
    HoverButton* clearAllButton() const { return clearAll_; }
    GallerySuggestionList* suggestionList() const { return suggestionList_; }
    const GallerySuggestionsModel& suggestions() const { return suggestions_; }
    // The field's committed text and whether a commit waits for the pause in typing.
    const SearchFieldModel& searchModel() const { return search_model_; }

    void focusSearch();
    // Re-selecting the Gallery tab: empty trail, query and filter, scrolled to the top.
    void startOver();
    void setScreenProfile(const ScreenProfile& screen);
    void chooseFilters(const ArtworkFilter& filters);
    void goBack(int steps);

signals:
    // Going back to a detail left from another tab shows that tab.
    void tabRequested(MainWindowTab tab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void activeChanged(bool active) override;
    void shortcutsSuspendedChanged(bool suspended) override;

private:
    void styleSearchField();
    void reload(int visibleLimit);
    void refreshResults();
    void refreshFacetCounts();
    void handle(GalleryBrowseModel::Changes changes, bool always);
    void showQueryInField();
    void consumePendingBrowseRequest();
    void detailChanged();
    void syncZoom();
    void rebuildChips();
    void refreshSuggestions();
    void syncSuggestionList();
    void pickSuggestion(const ArtworkSearchSuggestion& suggestion);
    bool handleSearchEscape();
    void retext();
    void queryCommitted();
    void openDetail(const Artwork& artwork);

    AppState& state_;
    Mode mode_;
    GalleryScrollView* scroll_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* count_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* chips_ = nullptr;
    HoverButton* clearAll_ = nullptr;
    GalleryBackButton* back_ = nullptr;
    ArtistDetailHeader* artistHeader_ = nullptr;
    GalleryFilterBar* filterBar_ = nullptr;
    QPointer<GallerySuggestionList> suggestionList_;
    GallerySuggestionsModel suggestions_;
    bool escapeRegistered_ = false;
    ZoomShortcuts* zoom_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    // Single-shot timers on this screen, by token.
    class TimerScheduler final : public SearchScheduler {
    public:
        explicit TimerScheduler(QObject* owner) : owner_(owner) {}
        ~TimerScheduler() override;
        Token schedule(std::chrono::milliseconds delay, std::function<void()> call) override;
        void cancel(Token token) override;

    private:
        QObject* owner_;
        Token next_ = 1;
        std::map<Token, QTimer*> timers_;
    };
    TimerScheduler scheduler_{this};
    SearchFieldModel search_model_;
    GalleryBrowseModel browse_;
    ArtworkFacetCounts facetCounts_;
    ScreenProfile screen_ = ScreenProfile::defaultProfile();
    bool wasDetailPresented_ = false;
    std::uint64_t revision_ = 0;
    std::shared_ptr<const std::vector<const Artwork*>> results_;
};

}  // namespace ovra
