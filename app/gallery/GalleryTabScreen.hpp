#pragma once
// The Gallery and Saved tabs: a heading, the search field (gallery only),
// the catalog error banner, and the masonry grid of the results or the
// empty state, all in one GalleryScrollView.

#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "catalog/ArtworkFilter.hpp"
#include "gallery/model/SearchFieldModel.hpp"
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

    static constexpr int initialVisibleLimit = 30;
    static constexpr int changedVisibleLimit = 15;

    GalleryTabScreen(AppState& state, Mode mode, QWidget* parent = nullptr);
    ~GalleryTabScreen() override;

    Mode mode() const { return mode_; }
    GalleryScrollView* scrollView() const { return scroll_; }
    QLineEdit* searchField() const { return search_; }
    // The committed query the results are for.
    const std::string& query() const { return search_model_.query(); }

    void focusSearch();

protected:
    void activeChanged(bool active) override;

private:
    void reload(int visibleLimit);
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
    StatusBannerView* banner_ = nullptr;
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
    ArtworkFilter filters_;
    std::uint64_t revision_ = 0;
    std::shared_ptr<const std::vector<const Artwork*>> results_;
};

}  // namespace ovra
