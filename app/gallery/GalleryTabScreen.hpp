#pragma once
// The Gallery and Saved tabs: a heading, the search field (gallery only),
// the catalog error banner, and the masonry grid of the results or the
// empty state, all in one GalleryScrollView.

#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

#include "catalog/ArtworkFilter.hpp"
#include "mainwindow/TabScreen.hpp"

class QLabel;
class QLineEdit;

namespace ovra {

class AppState;
class EmptyStateView;
class GalleryScrollView;
class StatusBannerView;
struct Artwork;

class GalleryTabScreen : public TabScreen {
    Q_OBJECT

public:
    enum class Mode { gallery, saved };

    static constexpr int searchDebounceMilliseconds = 240;
    static constexpr int initialVisibleLimit = 30;
    static constexpr int changedVisibleLimit = 15;

    GalleryTabScreen(AppState& state, Mode mode, QWidget* parent = nullptr);
    ~GalleryTabScreen() override;

    Mode mode() const { return mode_; }
    GalleryScrollView* scrollView() const { return scroll_; }
    QLineEdit* searchField() const { return search_; }
    // The committed query the results are for.
    const std::string& query() const { return query_; }

    void focusSearch();

protected:
    void activeChanged(bool active) override;

private:
    void reload(int visibleLimit);
    void retext();
    void commitQuery();
    void openDetail(const Artwork& artwork);

    AppState& state_;
    Mode mode_;
    GalleryScrollView* scroll_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* count_ = nullptr;
    QLineEdit* search_ = nullptr;
    StatusBannerView* banner_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    QTimer debounce_;
    std::string query_;
    ArtworkFilter filters_;
    std::uint64_t revision_ = 0;
    std::shared_ptr<const std::vector<const Artwork*>> results_;
};

}  // namespace ovra
