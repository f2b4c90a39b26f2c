#include "gallery/GalleryTabScreen.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <atomic>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ScreenProfile.hpp"
#include "gallery/CardTextMeasurer.hpp"
#include "gallery/GalleryScrollView.hpp"
#include "gallery/model/ArtworkCardText.hpp"
#include "gallery/model/GalleryBrowsePresentation.hpp"
#include "localization/L10n.hpp"
#include "state/AppState.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/StatusBannerView.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

// Every result list the application shows gets its own revision.
std::uint64_t nextRevision() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace

GalleryTabScreen::TimerScheduler::~TimerScheduler() {
    for (auto& [token, timer] : timers_) delete timer;
}

SearchScheduler::Token GalleryTabScreen::TimerScheduler::schedule(std::chrono::milliseconds delay,
                                                                  std::function<void()> call) {
    const Token token = next_++;
    auto* timer = new QTimer(owner_);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, owner_, [this, token, call = std::move(call)] {
        if (auto found = timers_.find(token); found != timers_.end()) {
            found->second->deleteLater();
            timers_.erase(found);
        }
        call();
    });
    timers_[token] = timer;
    timer->start(delay);
    return token;
}

void GalleryTabScreen::TimerScheduler::cancel(Token token) {
    if (auto found = timers_.find(token); found != timers_.end()) {
        delete found->second;
        timers_.erase(found);
    }
}

GalleryTabScreen::GalleryTabScreen(AppState& state, Mode mode, QWidget* parent)
    : TabScreen(parent),
      state_(state),
      mode_(mode),
      search_model_(scheduler_, [this](const std::string&) { queryCommitted(); }) {
    setObjectName(mode == Mode::gallery ? QStringLiteral("gallery.screen") : QStringLiteral("saved.screen"));
    AppState* app = &state_;
    GalleryScrollView::CardTexts texts;
    texts.measure = [app](const Artwork& artwork, AppLanguage language) {
        const auto& catalog = app->catalog();
        if (!catalog) return ArtworkCardTextWidths{};
        return CardTextMeasurer::widths(ArtworkCardText::of(artwork, *catalog, language));
    };
    texts.text = [app](const Artwork& artwork, bool title) {
        const auto& catalog = app->catalog();
        if (!catalog) return QString();
        const auto text = ArtworkCardText::of(artwork, *catalog, app->language());
        return QString::fromStdString(title ? text.title : text.caption);
    };
    texts.titleLine = [app](const Artwork& artwork) {
        const auto& catalog = app->catalog();
        return catalog ? QString::fromStdString(cardtext::titleLine(artwork, *catalog, app->language())) : QString();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new GalleryScrollView(state_.artworkImages(), std::move(texts), this);
    layout->addWidget(scroll_);

    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("gallery.header"));
    auto* column = new QVBoxLayout(header_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    banner_ = new StatusBannerView(false, header_);
    column->addWidget(banner_);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    title_ = new QLabel(header_);
    title_->setObjectName(QStringLiteral("gallery.title"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(UiTheme::font(TextStyle::sectionTitle));
    count_ = new QLabel(header_);
    count_->setObjectName(QStringLiteral("gallery.count"));
    count_->setTextFormat(Qt::PlainText);
    titleRow->addWidget(title_);
    titleRow->addWidget(count_);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    if (mode_ == Mode::gallery) {
        search_ = new QLineEdit(header_);
        search_->setObjectName(QStringLiteral("gallery-search-field"));
        search_->setClearButtonEnabled(true);
        search_->setMaximumWidth(360);
        column->addWidget(search_);
        connect(search_, &QLineEdit::textEdited, this,
                [this](const QString& text) { search_model_.setText(text.toStdString()); });
        connect(search_, &QLineEdit::returnPressed, this, [this] { search_model_.commitNow(); });
    }
    empty_ = new EmptyStateView(QString(), mode_ == Mode::saved ? QStringLiteral("heart")
                                                                 : QStringLiteral("photo.on.rectangle.angled"),
                                QString(), header_);
    empty_->setObjectName(QStringLiteral("gallery.empty"));
    empty_->setMinimumHeight(280);
    column->addWidget(empty_);
    scroll_->setHeader(header_);

    connect(scroll_, &GalleryScrollView::cardActivated, this, &GalleryTabScreen::openDetail);
    connect(&state_, &AppState::languageChanged, this, [this] {
        scroll_->setLanguage(state_.language());
        retext();
    });
    connect(&state_, &AppState::lastErrorMessageChanged, this, &GalleryTabScreen::retext);
    if (mode_ == Mode::saved) connect(&state_, &AppState::likedArtworksChanged, this, [this] { reload(initialVisibleLimit); });

    scroll_->setLanguage(state_.language());
    reload(initialVisibleLimit);
}

GalleryTabScreen::~GalleryTabScreen() = default;

void GalleryTabScreen::focusSearch() {
    if (!search_) return;
    search_->setFocus(Qt::ShortcutFocusReason);
    search_->selectAll();
}

void GalleryTabScreen::activeChanged(bool) {}

void GalleryTabScreen::queryCommitted() {
    reload(changedVisibleLimit);
    scroll_->scrollToTop();
}

void GalleryTabScreen::reload(int visibleLimit) {
    // The list points into the visible catalog and keeps it alive, so it stays
    // readable after the application state swaps its catalogs.
    struct KeptList {
        std::shared_ptr<const ArtworkCatalog> catalog;
        AppState::ArtworkHandles handles;
        std::vector<const Artwork*> artworks;
    };
    auto kept = std::make_shared<KeptList>();
    kept->catalog = state_.catalog();
    if (mode_ == Mode::saved) {
        kept->handles = state_.likedArtworks();
        for (const ArtworkHandle& artwork : kept->handles) kept->artworks.push_back(artwork.get());
    } else if (kept->catalog) {
        kept->artworks = kept->catalog->gallery().browseResults(search_model_.query(), filters_,
                                                                ScreenProfile::defaultProfile(), std::nullopt,
                                                                GuideArtworkIDs{});
    }
    results_ = std::shared_ptr<const std::vector<const Artwork*>>(kept, &kept->artworks);
    revision_ = nextRevision();
    scroll_->setArtworks({results_, revision_}, visibleLimit);
    retext();
}

void GalleryTabScreen::retext() {
    const AppLanguage language = state_.language();
    const bool ja = language == AppLanguage::japanese;
    const L10n l10n(language);
    const bool isEmpty = !results_ || results_->empty();
    const auto& error = state_.lastErrorMessage();
    banner_->setMessages(std::nullopt, error);
    banner_->setVisible(error.has_value());

    if (mode_ == Mode::saved) {
        // The Saved tab has no heading: only the grid or its empty state.
        title_->hide();
        count_->hide();
        empty_->setTexts(ja ? QStringLiteral("保存した作品はまだありません") : QStringLiteral("No saved artworks yet"),
                         ja ? QStringLiteral("作品のハートをクリックすると、保存した作品がここに表示されます。")
                            : QStringLiteral("Click the heart on any piece to save it here."));
    } else {
        const QString trimmed = QString::fromStdString(GalleryBrowsePresentation::trimmedQuery(search_model_.query()));
        const auto presentation = GalleryBrowsePresentation::make(
            search_model_.query(), filters_, language, l10n.noResults(trimmed).toStdString(),
            l10n.noFilteredResults(trimmed).toStdString());
        title_->setText(QString::fromStdString(presentation.title));
        count_->setText(filters_.count() > 0 && results_ ? QString::number(results_->size()) : QString());
        // A catalog that failed to load says so instead of "no matches".
        const bool catalogFailed = error.has_value() && state_.catalog() && state_.catalog()->artworks().empty();
        empty_->setTexts(ja ? QStringLiteral("該当する作品がありません") : QStringLiteral("No matching artworks"),
                         catalogFailed ? *error : QString::fromStdString(presentation.emptyStateDescription));
        if (search_)
            search_->setPlaceholderText(ja ? QStringLiteral("タイトル・画家名で検索")
                                           : QStringLiteral("Search title or artist"));
    }
    empty_->setVisible(isEmpty);
}

void GalleryTabScreen::openDetail(const Artwork& artwork) {
    std::vector<Artwork> list;
    if (results_) {
        list.reserve(results_->size());
        for (const Artwork* a : *results_) list.push_back(*a);
    }
    state_.showDetail(artwork, list);
}

}  // namespace ovra
