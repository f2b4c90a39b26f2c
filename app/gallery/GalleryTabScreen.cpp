#include "gallery/GalleryTabScreen.hpp"

#include <QAction>
#include <QIcon>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ScreenProfile.hpp"
#include "content/ArtworkHighlightCatalog.hpp"
#include "gallery/CardTextMeasurer.hpp"
#include "gallery/ArtistDetailHeader.hpp"
#include "gallery/GalleryBackButton.hpp"
#include "gallery/GalleryControlsLayout.hpp"
#include "gallery/GalleryFilterBar.hpp"
#include "gallery/GallerySuggestionList.hpp"
#include "ui/KeyRouter.hpp"
#include "gallery/model/GalleryFilterToken.hpp"
#include "ui/ZoomShortcuts.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "gallery/GalleryScrollView.hpp"
#include "gallery/model/ArtworkCardText.hpp"
#include "gallery/model/GalleryBrowsePresentation.hpp"
#include "localization/L10n.hpp"
#include "state/AppState.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/UiTheme.hpp"
#include "localization/AppText.hpp"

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

    texts.spokenLabel = [app](const Artwork& artwork) {
        const auto& catalog = app->catalog();
        return catalog ? QString::fromStdString(cardtext::accessibleLabel(artwork, *catalog, app->language()))
                       : QString();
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
    auto* heading = new QVBoxLayout;
    heading->setSpacing(8);
    if (mode_ == Mode::gallery) {
        back_ = new GalleryBackButton(header_);
        heading->addWidget(back_, 0, Qt::AlignLeft);
        // The hover capsule reaches past the text, which lines up with the heading.
        heading->setContentsMargins(0, 0, 0, 0);
        connect(back_, &GalleryBackButton::goBack, this, &GalleryTabScreen::goBack);
        addAction(back_->shortcutAction());
    }
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    title_ = new QLabel(header_);
    title_->setObjectName(QStringLiteral("gallery.title"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(UiTheme::font(TextStyle::sectionTitle));
    title_->setFixedHeight(28);
    count_ = new QLabel(header_);
    count_->setObjectName(QStringLiteral("gallery.count"));
    count_->setTextFormat(Qt::PlainText);
    count_->setFont(UiTheme::font(15));
    chips_ = new QWidget(header_);
    chips_->setObjectName(QStringLiteral("gallery.chips"));
    auto* chipRow = new QHBoxLayout(chips_);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    titleRow->addWidget(title_);
    titleRow->addWidget(count_);
    titleRow->addWidget(chips_);
    titleRow->addStretch(1);
    heading->addLayout(titleRow);
    column->addLayout(heading);
    if (mode_ == Mode::gallery) {
        auto* controls = new GalleryControlsLayout(12);
        search_ = new QLineEdit(header_);
        search_->setObjectName(QStringLiteral("gallery-search-field"));
        search_->setClearButtonEnabled(true);
        search_->setFixedSize(340, 28);
        search_->addAction(QIcon(), QLineEdit::LeadingPosition)->setObjectName(QStringLiteral("gallery.searchSymbol"));
        styleSearchField();
        connect(&UiTheme::instance(), &UiTheme::changed, this, &GalleryTabScreen::styleSearchField);
        controls->addWidget(search_);
        connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
            // The clear button empties the field and the query at once.
            if (text.isEmpty()) {
                search_model_.clearText(true);
                search_->setFocus(Qt::OtherFocusReason);  // the clear button leaves the focus in the field
                return;
            }
            search_model_.setText(text.toStdString());
        });
        connect(search_, &QLineEdit::textChanged, this, [this] { refreshSuggestions(); });
        search_->installEventFilter(this);
        filterBar_ = new GalleryFilterBar(state_.shownLanguage(), state_.catalogs(), header_);
        controls->addWidget(filterBar_);
        connect(filterBar_, &GalleryFilterBar::filtersChosen, this, &GalleryTabScreen::chooseFilters);
        column->addLayout(controls);
        artistHeader_ = new ArtistDetailHeader(state_.shownLanguage(), state_.catalogs(), state_.navigation(),
                                               state_.artworkImages(), header_);
        column->addWidget(artistHeader_);
    } else {
        title_->hide();
        count_->hide();
        chips_->hide();
    }
    empty_ = new EmptyStateView(
        QString(), mode_ == Mode::saved ? QStringLiteral("heart") : QStringLiteral("photo.on.rectangle.angled"),
        QString(), header_);
    empty_->setObjectName(QStringLiteral("gallery.empty"));
    empty_->setMinimumHeight(280);
    column->addWidget(empty_);
    scroll_->setHeader(header_);

    connect(scroll_, &GalleryScrollView::cardActivated, this, &GalleryTabScreen::openDetail);
    connect(scroll_, &GalleryScrollView::visibleLimitChanged, this, [this](int limit) {
        if (mode_ == Mode::gallery) browse_.setVisibleLimit(limit);
    });
    const auto syncOffline = [this] {
        scroll_->setOffline(state_.isOffline(), L10n(state_.language()).offlinePlaceholder());
    };
    syncOffline();
    connect(&state_, &AppState::offlineChanged, this, syncOffline);
    connect(&state_, &AppState::languageChanged, this, [this, syncOffline] {
        syncOffline();
        scroll_->setLanguage(state_.language());
        if (artistHeader_) artistHeader_->retext();
        retext();
    });
    if (mode_ == Mode::saved) {
        connect(&state_.library(), &LibraryState::likedArtworksChanged, this, [this] { reload(initialVisibleLimit); });
        scroll_->setColumns(savedColumns);
    } else {
        zoom_ = new ZoomShortcuts(this, [this](ZoomShortcutDirection direction) {
            GalleryZoom zoom = state_.preferenceOptions().galleryZoom.get();
            zoom.levelIndex = GalleryBrowseModel::zoomed(zoom.levelIndex, direction);
            state_.preferenceOptions().galleryZoom.set(zoom);
        });
        connect(&state_.preferenceOptions().galleryZoom, &PreferenceOptionBase::changed, this,
                &GalleryTabScreen::syncZoom);
        connect(&state_.preferenceOptions().dailyShuffleGallery, &PreferenceOptionBase::changed, this, [this] {
            handle(browse_.setFilters(browse_.filters()), true);  // same filter, 15 results
        });
        state_.navigation().observe(pendingBrowseRequest, this, &GalleryTabScreen::consumePendingBrowseRequest);
        connect(&state_.navigation(), &NavigationState::detailNavigationStateChanged, this,
                &GalleryTabScreen::detailChanged);
        connect(&state_, &AppState::languageChanged, this, &GalleryTabScreen::refreshSuggestions);
        wasDetailPresented_ = state_.navigation().isDetailPresented();
        syncZoom();
    }

    scroll_->setLanguage(state_.language());
    if (mode_ == Mode::gallery) {
        consumePendingBrowseRequest();
        refreshFacetCounts();
        refreshResults();
    } else {
        reload(initialVisibleLimit);
    }
}

GalleryTabScreen::~GalleryTabScreen() { delete suggestionList_.data(); }

void GalleryTabScreen::focusSearch() {
    if (!search_) return;
    // Asking for the field again offers the suggestions again, even when the
    // field already had the focus and the list had been closed.
    suggestions_.undismiss();
    search_->setFocus(Qt::ShortcutFocusReason);
    search_->selectAll();
    syncSuggestionList();
}

void GalleryTabScreen::styleSearchField() {
    if (!search_) return;
    // The application style draws the field as a capsule, with the accent
    // ring while the keyboard is in it; the magnifying glass sits in front.
    const UiTheme& theme = UiTheme::instance();
    search_->setProperty("ovra.capsule", true);
    search_->update();
    if (auto* symbol = search_->findChild<QAction*>(QStringLiteral("gallery.searchSymbol")))
        symbol->setIcon(QIcon(IconRegistry::pixmap(QStringLiteral("magnifyingglass"), 13, theme.secondary(),
                                                   search_->devicePixelRatioF())));
}

void GalleryTabScreen::activeChanged(bool) { consumePendingBrowseRequest(); }

void GalleryTabScreen::refreshSuggestions() {
    if (!search_) return;
    const std::string text = search_->text().toStdString();
    std::vector<ArtworkSearchSuggestion> found;
    if (const auto& catalog = state_.catalog(); catalog && GallerySuggestionsModel::hasText(text))
        found = catalog->gallery().suggestions(SearchFieldModel::trimmed(text), state_.language());
    suggestions_.setText(text, std::move(found));
    syncSuggestionList();
}

void GalleryTabScreen::syncSuggestionList() {
    if (!search_) return;
    if (!suggestions_.showsSuggestions()) {
        if (suggestionList_) suggestionList_->hide();
        return;
    }
    if (!suggestionList_) {
        // Over everything in the window, never a window of its own.
        suggestionList_ = new GallerySuggestionList(window());
        connect(suggestionList_, &GallerySuggestionList::hovered, this, [this](const std::string& id) {
            suggestions_.hover(id);
            syncSuggestionList();
        });
        connect(suggestionList_, &GallerySuggestionList::picked, this, &GalleryTabScreen::pickSuggestion);
    }
    if (suggestionList_->parentWidget() != window()) suggestionList_->setParent(window());
    suggestionList_->show(suggestions_.suggestions(), suggestions_.selection().selectedID, state_.language());
    suggestionList_->move(search_->mapTo(window(), QPoint(0, GallerySuggestionList::offsetBelowField)));
    suggestionList_->raise();
}

void GalleryTabScreen::pickSuggestion(const ArtworkSearchSuggestion& suggestion) {
    // The gallery takes the suggestion's query (an artwork's title with its
    // artist, so that only that work matches); the field shows what was
    // picked: the artwork's title, the artist's or the museum's name.
    search_model_.commitNow(suggestion.query);
    search_->setText(QString::fromStdString(suggestion.title));
    suggestions_.dismiss();
    search_->clearFocus();
    syncSuggestionList();
}

bool GalleryTabScreen::handleSearchEscape() {
    if (!search_ || !search_->hasFocus()) return false;
    if (suggestions_.escape() == GallerySuggestionsModel::EscapeEffect::dropFocus) search_->clearFocus();
    syncSuggestionList();
    return true;
}

bool GalleryTabScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!escapeRegistered_) {
                if (auto* router = KeyRouter::of(this)) {
                    router->addEscapeHandler(EscapeRank::tabControl, this, [this] { return handleSearchEscape(); });
                    escapeRegistered_ = true;
                }
            }
            suggestions_.setFocused(true);
            syncSuggestionList();
            break;
        case QEvent::FocusOut:
            suggestions_.setFocused(false);
            syncSuggestionList();
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (suggestions_.move(key->key() == Qt::Key_Up ? -1 : 1)) {
                    syncSuggestionList();
                    return true;
                }
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (const auto* chosen = suggestions_.selectedSuggestion()) {
                    pickSuggestion(ArtworkSearchSuggestion(*chosen));
                } else {
                    // Commits at once; the field keeps the focus.
                    search_model_.commitNow();
                    suggestions_.dismiss();
                    syncSuggestionList();
                }
                return true;
            case Qt::Key_Escape: return handleSearchEscape();
            default: break;
            }
            break;
        }
        default: break;
        }
    }
    return TabScreen::eventFilter(watched, event);
}

void GalleryTabScreen::shortcutsSuspendedChanged(bool suspended) {
    if (back_) back_->setSuspended(suspended);
    if (zoom_) zoom_->setSuspended(suspended);
}

void GalleryTabScreen::syncZoom() {
    if (!zoom_) return;
    const std::int64_t level = state_.preferenceOptions().galleryZoom.get().levelIndex;
    zoom_->setCanZoom(GalleryBrowseModel::canZoom(level, ZoomShortcutDirection::zoomIn),
                      GalleryBrowseModel::canZoom(level, ZoomShortcutDirection::zoomOut));
    const std::int64_t clamped =
        std::clamp(level, GalleryBrowseModel::smallestZoomLevel, GalleryBrowseModel::largestZoomLevel);
    scroll_->setColumns(int(GalleryZoom::columnLevels[std::size_t(clamped)]));
}

void GalleryTabScreen::queryCommitted() {
    if (mode_ != Mode::gallery) return;
    handle(browse_.setQuery(search_model_.query()), false);
}

void GalleryTabScreen::chooseFilters(const ArtworkFilter& filters) { handle(browse_.setFilters(filters), false); }

void GalleryTabScreen::handle(GalleryBrowseModel::Changes changes, bool always) {
    if (changes.filters) refreshFacetCounts();
    if (changes.any() || always) {
        refreshResults();
        scroll_->scrollToTop();
    }
}

void GalleryTabScreen::showQueryInField() {
    if (!search_) return;
    const QString text = QString::fromStdString(browse_.query());
    if (search_->text() != text) search_->setText(text);
    // Already the model's query: committing it changes nothing further.
    search_model_.commitNow(browse_.query());
}

void GalleryTabScreen::consumePendingBrowseRequest() {
    if (mode_ != Mode::gallery || !isActive()) return;
    const auto request = state_.navigation().pending(pendingBrowseRequest);
    if (!request) return;
    const auto changes = browse_.consume(*request);
    state_.navigation().clear(pendingBrowseRequest);
    showQueryInField();
    handle(changes, true);
}

void GalleryTabScreen::goBack(int steps) {
    auto back = browse_.goBack(steps);
    if (!back) return;
    showQueryInField();
    handle(back->changes, true);
    if (back->point.origin.tab != MainWindowTab::gallery) emit tabRequested(back->point.origin.tab);
    state_.navigation().returnToDetail(back->point.origin.detail);
}

void GalleryTabScreen::startOver() {
    if (mode_ != Mode::gallery) return;
    const auto changes = browse_.startOver();
    if (search_) {
        search_->clear();
        search_model_.clearText(true);
    }
    handle(changes, true);
    scroll_->scrollToTop();
}

void GalleryTabScreen::setScreenProfile(const ScreenProfile& screen) {
    if (screen == screen_) return;
    screen_ = screen;
    if (mode_ != Mode::gallery) return;
    refreshFacetCounts();
    handle(browse_.setFilters(browse_.filters()), true);
}

void GalleryTabScreen::detailChanged() {
    const bool presented = state_.navigation().isDetailPresented();
    // Opening a detail takes the keyboard from the field (the overlay takes
    // it and gives it back on closing); a pending commit still lands.
    const bool closed = wasDetailPresented_ && !presented;
    wasDetailPresented_ = presented;
    if (!closed) return;
    // Back on the gallery: centre the card the user had opened.
    if (auto target = browse_.takeReturnTarget()) {
        scroll_->scrollToCard(*target, true);
        scroll_->setPinnedID(std::nullopt);
    }
}

void GalleryTabScreen::refreshFacetCounts() {
    const auto& catalog = state_.catalog();
    if (!catalog) return;
    const auto& highlights = state_.catalogs().artworkHighlights();
    static const GuideArtworkIDs none;
    facetCounts_ = catalog->gallery().facetCounts(browse_.filters(), screen_,
                                                  highlights ? highlights->artworkIDsWithHighlights() : none);
}

namespace {

// A result list pointing into the visible catalog, keeping it (and, for the
// Saved tab, the liked artworks) alive, so it stays readable after the
// application state swaps its catalogs.
struct KeptList {
    std::shared_ptr<const ArtworkCatalog> catalog;
    ArtworkHandles handles;
    std::vector<const Artwork*> artworks;
};

}  // namespace

void GalleryTabScreen::refreshResults() {
    auto kept = std::make_shared<KeptList>();
    kept->catalog = state_.catalog();
    if (const auto& catalog = kept->catalog) {
        const auto& environment = state_.environment();
        std::optional<std::uint64_t> seed;
        if (environment.calendar && environment.dateProvider)
            seed = GalleryBrowseModel::dailySeed(state_.preferenceOptions().dailyShuffleGallery.get(),
                                                 environment.dateProvider(), *environment.calendar);
        const auto& highlights = state_.catalogs().artworkHighlights();
        static const GuideArtworkIDs none;
        kept->artworks = catalog->gallery().browseResults(browse_.query(), browse_.filters(), screen_, seed,
                                                          highlights ? highlights->artworkIDsWithHighlights() : none);
    }
    browse_.coverReturnTarget(kept->artworks);
    results_ = std::shared_ptr<const std::vector<const Artwork*>>(kept, &kept->artworks);
    revision_ = nextRevision();
    scroll_->setPinnedID(browse_.returnScrollTarget());
    scroll_->setArtworks({results_, revision_}, browse_.visibleLimit());
    retext();
}

void GalleryTabScreen::reload(int visibleLimit) {
    if (mode_ == Mode::gallery) {
        browse_.setVisibleLimit(visibleLimit);
        refreshResults();
        return;
    }
    auto kept = std::make_shared<KeptList>();
    kept->catalog = state_.catalog();
    kept->handles = state_.library().likedArtworks();
    for (const ArtworkHandle& artwork : kept->handles) kept->artworks.push_back(artwork.get());
    results_ = std::shared_ptr<const std::vector<const Artwork*>>(kept, &kept->artworks);
    revision_ = nextRevision();
    scroll_->setArtworks({results_, revision_}, visibleLimit);
    retext();
}

HoverButton* GalleryTabScreen::chip(const QString& tokenID) const {
    return chips_ ? chips_->findChild<HoverButton*>(QStringLiteral("gallery.chip.") + tokenID) : nullptr;
}

void GalleryTabScreen::rebuildChips() {
    auto* row = static_cast<QHBoxLayout*>(chips_->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    clearAll_ = nullptr;
    const auto& catalog = state_.catalog();
    const ArtworkFilter& filters = browse_.filters();
    if (!catalog || filters.count() == 0) {
        chips_->hide();
        return;
    }
    const AppLanguage language = state_.language();
    const L10n l10n(language);
    const QFont font = UiTheme::font(10, true);
    auto wash = [] {
        QColor c = UiTheme::instance().secondary();
        c.setAlphaF(0.12f);
        return c;
    };
    for (const auto& token : GalleryFilterToken::tokens(filters)) {
        auto* chip = new HoverButton(chips_);
        const QString title = QString::fromStdString(token.title(*catalog, language));
        chip->setObjectName(QStringLiteral("gallery.chip.") + QString::fromStdString(token.id()));
        chip->setText(title);
        chip->setFont(font);
        // 8 on each side, the closing mark (8) 4 after the text.
        const QSize size(int(std::ceil(QFontMetricsF(font).horizontalAdvance(title) + 28)), 22);
        chip->setFixedSize(size);
        chip->setFixedContentSize(size);
        chip->setContentPainter(
            [inner = title, font, wash](QPainter& painter, const QRectF& rect, const HoverButton& self) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(wash());
                painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
                painter.setFont(font);
                painter.setPen(UiTheme::instance().primary());
                const double w = QFontMetricsF(font).horizontalAdvance(inner);
                painter.drawText(QRectF(rect.left() + 8, rect.top(), w + 1, rect.height()), Qt::AlignVCenter, inner);
                painter.drawPixmap(QPointF(rect.left() + 8 + w + 4, rect.center().y() - 4),
                                   IconRegistry::pixmap(QStringLiteral("xmark"), 8, UiTheme::instance().primary(),
                                                        self.devicePixelRatioF()));
                painter.restore();
            });
        const QString help = l10n.removeFilter(title);
        chip->setToolTip(help);
        chip->setAccessibleName(help);
        connect(chip, &QAbstractButton::clicked, this,
                [this, token] { chooseFilters(token.removedFrom(browse_.filters())); });
        row->addWidget(chip);
    }
    if (filters.count() >= 2) {
        clearAll_ = new HoverButton(chips_);
        clearAll_->setObjectName(QStringLiteral("gallery.clearAll"));
        GalleryFilterBar::styleTextButton(clearAll_, QString::fromUtf8(localized(AppText::galleryClearAll, language)),
                                          font, QString(), QString(), [] { return UiTheme::instance().secondary(); },
                                          {});
        clearAll_->setFixedSize(clearAll_->width() - 8, 22);
        clearAll_->setFixedContentSize(clearAll_->size());
        // The query stays.
        connect(clearAll_, &QAbstractButton::clicked, this, [this] { chooseFilters(ArtworkFilter{}); });
        row->addWidget(clearAll_);
    }
    chips_->show();
}

void GalleryTabScreen::retext() {
    const AppLanguage language = state_.language();
    const bool ja = language == AppLanguage::japanese;
    const L10n l10n(language);
    const bool isEmpty = !results_ || results_->empty();
    // A catalog that failed to load leaves no artworks at all: the gallery
    // says so in place of its results rather than "no matching artworks".
    // (Other errors show in the window's banner.)
    const bool catalogFailed = mode_ == Mode::gallery && (!state_.catalog() || state_.catalog()->artworks().empty());
    const QString catalogFailure = l10n.catalogLoadFailed();

    if (mode_ == Mode::saved) {
        // The Saved tab has no heading: only the grid or its empty state.
        empty_->setTexts(QString::fromUtf8(localized(AppText::savedEmptyTitle, ja)),
                         QString::fromUtf8(localized(AppText::savedEmptyDescription, ja)));
    } else {
        const std::string& query = browse_.query();
        const ArtworkFilter& filters = browse_.filters();
        const QString trimmed = QString::fromStdString(GalleryBrowsePresentation::trimmedQuery(query));
        const auto presentation =
            GalleryBrowsePresentation::make(query, filters, language, l10n.noResults(trimmed).toStdString(),
                                            l10n.noFilteredResults(trimmed).toStdString());
        title_->setText(QString::fromStdString(presentation.title));
        const bool filtered = filters.count() > 0;
        count_->setText(filtered && results_ ? QString::number(results_->size()) : QString());
        count_->setVisible(filtered);
        if (catalogFailed) {
            empty_->setSystemImage(QStringLiteral("exclamationmark.triangle"));
            empty_->setTexts(catalogFailure, QString());
        } else {
            empty_->setSystemImage(QString::fromStdString(presentation.emptyStateSystemImage));
            empty_->setTexts(QString::fromUtf8(localized(AppText::galleryNoMatchingArtworks, ja)),
                             QString::fromStdString(presentation.emptyStateDescription));
        }
        if (search_) {
            const QString placeholder = QString::fromUtf8(localized(AppText::gallerySearchPlaceholder, ja));
            search_->setPlaceholderText(placeholder);
            search_->setAccessibleName(placeholder);
            // The magnifying glass in front is a button to assistive technology.
            if (auto* symbol = search_->findChild<QAction*>(QStringLiteral("gallery.searchSymbol")))
                symbol->setText(QString::fromUtf8(localized(AppText::gallerySearch, ja)));
            // The field's own clear button.
            if (auto* clear = search_->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
                const QString help = QString::fromUtf8(localized(AppText::galleryClearSearch, ja));
                clear->setText(help);
                clear->setToolTip(help);
            }
        }
        rebuildChips();
        filterBar_->show(filters, facetCounts_);
        // Exactly one known artist and no query: that artist's header.
        const auto profile = state_.catalog() ? state_.catalog()->artistProfile(query, filters) : std::nullopt;
        if (profile) artistHeader_->setProfile(*profile);
        artistHeader_->setVisible(profile.has_value());
        const auto& catalog = state_.catalog();
        back_->setDestinations(browse_.backTrail().destinations(), catalog.get(), language);
        back_->setSuspended(shortcutsSuspended());
    }
    empty_->setVisible(isEmpty);
}

void GalleryTabScreen::openDetail(const Artwork& artwork) {
    const ArtworkCatalog* catalog = state_.catalog().get();
    ArtworkHandles list;
    if (results_) {
        list.reserve(results_->size());
        for (const Artwork* a : *results_) list.push_back(artworkHandleIn(catalog, *a));
    }
    state_.navigation().showDetail(artworkHandleIn(catalog, artwork), std::move(list));
}

}  // namespace ovra
