#include "detail/ArtworkDetailOverlay.hpp"

#include <QApplication>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "detail/ArtworkHighlightOverlay.hpp"
#include "detail/ArtworkHighlightPopover.hpp"
#include "detail/DetailActionBar.hpp"
#include "detail/DetailArtworkImage.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "detail/RelatedArtworksSheet.hpp"
#include "detail/model/ArtworkHighlightLayout.hpp"
#include "detail/model/DetailCardGeometry.hpp"
#include "detail/model/WallpaperApplyDecision.hpp"
#include "localization/L10n.hpp"
#include "state/AppState.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/SheetHost.hpp"
#include "ui/UiTheme.hpp"
#include "content/ArtworkPlaceCatalog.hpp"
#include "viewers/ArtworkContextSheet.hpp"
#include "viewers/ArtworkMonocularView.hpp"
#include "viewers/AttributeGuideSheet.hpp"
#include "viewers/ArtworkPlacesPopover.hpp"
#include "wallpaper/CropSelectionView.hpp"
#include "wallpaper/WallpaperPresentation.hpp"

namespace ovra {

namespace {

// The crop dialog's layer: a scrim over the whole overlay with the dialog
// centred on a rounded panel. A click on the scrim cancels.
class CropDialogLayer : public QWidget {
public:
    CropDialogLayer(CropSelectionView* dialog, std::function<void()> onScrim, QWidget* parent)
        : QWidget(parent), dialog_(dialog), onScrim_(std::move(onScrim)) {
        setObjectName(QStringLiteral("artwork.crop.layer"));
        dialog->setParent(this);
        dialog->setObjectName(QStringLiteral("artwork.crop.dialog"));
    }
    CropSelectionView* dialog() const { return dialog_; }
    static QColor panelColor() { return UiTheme::instance().isDark() ? QColor(44, 44, 46) : QColor(246, 246, 246); }

    // The panel around the dialog, sized to what the dialog shows now.
    void placeDialog() {
        const int width = 480;
        const int height = std::min(dialog_->sizeHint().height(), this->height() - 48);
        panel_ = QRect((this->width() - width - 48) / 2, (this->height() - height - 48) / 2, width + 48, height + 48);
        dialog_->setGeometry(panel_.adjusted(24, 24, -24, -24));
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeDialog(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0, 0, 0, int(0.28 * 255)));
        for (int i = 1; i <= 6; ++i) {
            QPainterPath shadow;
            shadow.addRoundedRect(QRectF(panel_).adjusted(-i * 2, -i * 2 + 14, i * 2, i * 2 + 14), 16 + i * 2,
                                  16 + i * 2);
            p.fillPath(shadow, QColor(0, 0, 0, 10));
        }
        QPainterPath path;
        path.addRoundedRect(QRectF(panel_), 16, 16);
        // Opaque: nothing of the detail behind may show through the dialog.
        p.fillPath(path, panelColor());
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (!panel_.contains(event->position().toPoint()) && onScrim_) onScrim_();
    }

private:
    CropSelectionView* dialog_;
    std::function<void()> onScrim_;
    QRect panel_;
};

}  // namespace

ArtworkDetailOverlay::ArtworkDetailOverlay(AppState& state, ArtworkDetailEnvironment environment,
                                           const ScreenProfile& screenProfile, MainWindowTab coveredTab,
                                           QWidget* parent)
    : QWidget(parent),
      state_(state),
      environment_(std::move(environment)),
      screenProfile_(screenProfile),
      coveredTab_(coveredTab) {
    setObjectName(QStringLiteral("artwork.detail"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (state_.navigation().detailNavigationState().selectedArtwork)
        artwork_ = *state_.navigation().detailNavigationState().selectedArtwork;

    image_ = new DetailArtworkImage(state_.shownLanguage(), state_.network(), state_.artworkImages(),
                                    state_.wallpaperCoordinator(), artwork_, this);
    highlights_ = new ArtworkHighlightOverlay(this);
    panel_ = new DetailInfoPanel(state_.shownLanguage(), state_.catalogs(), state_.artworkImages(), this);
    close_ = new HoverButton(this);
    close_->setObjectName(QStringLiteral("artwork.detail.close"));
    close_->setShape(ControlHighlightShape::circle());
    close_->setTreatment(ControlHighlightTreatment::washOverDarkSurface);
    close_->setFixedSize(40, 40);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton&) {
        // A disc that stands out from the dark backdrop in both schemes
        // (a translucent black one vanishes on it in dark mode).
        p.setPen(Qt::NoPen);
        p.setBrush(UiTheme::instance().isDark() ? QColor(92, 92, 96, 235) : QColor(0, 0, 0, int(0.35 * 255)));
        p.drawEllipse(r.adjusted(4, 4, -4, -4));
        const QPixmap pm =
            IconRegistry::pixmap(QStringLiteral("xmark"), 14, Qt::white, p.device()->devicePixelRatioF());
        p.drawPixmap(QRectF(r.center() - QPointF(7, 7), QSizeF(14, 14)), pm, QRectF(pm.rect()));
    });
    // Whatever is open, the close button ends the detail.
    connect(close_, &QAbstractButton::clicked, this, [this] { state_.navigation().dismissDetail(); });

    connect(image_, &DetailArtworkImage::clicked, this, [this] { setFocusingImage(!isFocusingImage_); });
    connect(image_, &DetailArtworkImage::showsPictureChanged, this, [this] {
        syncHighlights();
        syncTabOrder();
        syncPopover();
    });
    connect(highlights_, &ArtworkHighlightOverlay::backgroundClicked, this,
            [this] { setFocusingImage(!isFocusingImage_); });
    connect(highlights_, &ArtworkHighlightOverlay::markerClicked, this, [this](const QString& id) {
        ArtworkDetailPresentation next = presentation_;
        next.presentedHighlightID = id.toStdString();
        setPresentation(next);
    });

    DetailActionBar* bar = panel_->actionBar();
    connect(bar, &DetailActionBar::wallpaperClicked, this, &ArtworkDetailOverlay::setAsWallpaper);
    connect(bar, &DetailActionBar::likeClicked, this, [this] { state_.library().toggleLike(artwork_.id); });
    connect(bar, &DetailActionBar::highlightsToggled, this, [this] {
        ArtworkDetailPresentation next = presentation_;
        next.areHighlightsVisible = !next.areHighlightsVisible;
        setPresentation(next);
    });
    connect(panel_, &DetailInfoPanel::artistLinkActivated, this, [this](const QString& id) {
        state_.navigation().followDetailLink(BrowseDestination::artist(id.toStdString()), coveredTab_);
    });
    connect(panel_, &DetailInfoPanel::movementLinkActivated, this, [this] {
        state_.navigation().followDetailLink(BrowseDestination::movement(artwork_.movement), coveredTab_);
    });
    connect(panel_, &DetailInfoPanel::themeChipActivated, this, [this](Theme theme) {
        state_.navigation().followDetailLink(BrowseDestination::theme(theme), coveredTab_);
    });
    connect(bar, &DetailActionBar::monocularRequested, this, &ArtworkDetailOverlay::openMonocular);
    connect(bar, &DetailActionBar::placesRequested, this, [this] {
        ArtworkDetailPresentation next = presentation_;
        next.isPlacesPresented = true;
        setPresentation(next);
    });
    connect(panel_, &DetailInfoPanel::contextRowActivated, this, [this](ArtworkContextScope scope) {
        ArtworkDetailPresentation next = presentation_;
        next.presentedContextScope = scope;
        setPresentation(next);
    });
    connect(panel_, &DetailInfoPanel::attributeChipActivated, this, [this](ArtworkAttribute attribute) {
        ArtworkDetailPresentation next = presentation_;
        next.presentedAttribute = attribute;
        setPresentation(next);
    });
    connect(panel_, &DetailInfoPanel::relatedPreviewActivated, this, [this] {
        ArtworkDetailPresentation next = presentation_;
        next.isRelatedArtworksPresented = true;
        setPresentation(next);
    });

    connect(&state_.navigation(), &NavigationState::detailNavigationStateChanged, this, [this] {
        const auto& selected = state_.navigation().detailNavigationState().selectedArtwork;
        if (selected && selected->id != artwork_.id) {
            artwork_ = *selected;
            artworkChanged();
        }
    });
    connect(panel_->actionBar(), &DetailActionBar::errorDismissed, this,
            [this] { state_.messages().setLastErrorMessage(std::nullopt); });
    const auto refresh = [this] { refreshActionBar(); };
    connect(&state_.library(), &LibraryState::likedArtworkIdsChanged, this, refresh);
    connect(&state_.wallpaper(), &WallpaperState::isApplyingWallpaperChanged, this, refresh);
    connect(&state_.wallpaper(), &WallpaperState::scheduleChanged, this, refresh);
    connect(&state_.messages(), &StatusMessages::lastErrorMessageChanged, this, refresh);
    connect(&state_, &AppState::languageChanged, this, [this] {
        panel_->setArtwork(artwork_);
        syncHighlights();
        rebuildPopover();
        rebuildPlaces();
        refreshActionBar();
        syncTabOrder();
        relayout();
    });
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        panel_->setArtwork(artwork_);
        refreshActionBar();
        syncTabOrder();
        relayout();
        update();
    });

    // Escape: the crop dialog at the close-look rank, the overlay's own
    // presentation after the window's sheets and popovers; the window's
    // detail handler then dismisses the detail.
    if (KeyRouter* router = environment_.router) {
        router->addEscapeHandler(EscapeRank::closeLook, this, [this] {
            // The close-look viewer is the top-most thing over the card.
            if (monocular_) {
                closeMonocular();
                return true;
            }
            if (!isChoosingArea()) return false;
            closeCropDialog();
            return true;
        });
        router->addEscapeHandler(EscapeRank::popover, this, [this] { return cancelPresentation(); });
    }
    qApp->installEventFilter(this);

    panel_->setArtwork(artwork_);
    syncHighlights();
    refreshActionBar();
    syncTabOrder();
}

ArtworkDetailOverlay::~ArtworkDetailOverlay() {
    *alive_ = false;
    qApp->removeEventFilter(this);
    // While the window itself is being torn down (only its QWidget part is
    // left), its hosts go with it: telling them would call into the gone
    // window.
    if (window() != this && window()->metaObject() == &QWidget::staticMetaObject) return;
    if (environment_.popovers && popover_) environment_.popovers->close(popover_);
    if (environment_.popovers && placesPopover_) environment_.popovers->close(placesPopover_);
    // The inspector over the context sheet goes with it (its card closes it).
    if (environment_.sheets && guideSheet_) environment_.sheets->dismiss(guideSheet_);
    if (environment_.sheets && contextSheet_) environment_.sheets->dismiss(contextSheet_);
    if (environment_.sheets && relatedSheet_) environment_.sheets->dismiss(relatedSheet_);
    // The window clears its close-look flag itself when the detail goes
    // (and may be half gone itself by now).
}

void ArtworkDetailOverlay::artworkChanged() {
    // A fresh presentation: highlights visible, nothing open.
    setPresentation(ArtworkDetailPresentation{});
    if (monocular_) monocular_->setArtwork(artwork_);
    image_->setArtwork(artwork_);
    panel_->setArtwork(artwork_);
    syncHighlights();
    refreshActionBar();
    syncTabOrder();
    relayout();
}

bool ArtworkDetailOverlay::isCurrentWallpaper() const {
    const auto& last = state_.wallpaper().schedule().lastArtworkId;
    return last && *last == artwork_.id;
}

void ArtworkDetailOverlay::refreshActionBar() {
    const L10n l10n(state_.language());
    close_->setToolTip(l10n.detailClose());
    close_->setAccessibleName(l10n.detailClose());
    DetailActionBarState s;
    s.language = state_.language();
    s.isApplyingWallpaper = state_.wallpaper().isApplyingWallpaper();
    s.isCurrentWallpaper = isCurrentWallpaper();
    s.isLiked = state_.library().likedArtworkIds().contains(artwork_.id);
    s.hasHighlights = !state_.catalogs().artworkHighlights()->highlights(artwork_.id).empty();
    s.areHighlightsVisible = presentation_.areHighlightsVisible;
    s.hasPlaces = !ArtworkPlaceCatalog::places(artwork_.id, artwork_.museumId).empty();
    s.errorMessage = state_.messages().lastErrorMessage();
    panel_->actionBar()->setState(s);
}

void ArtworkDetailOverlay::syncTabOrder() {
    // Close, the panel's links and chips, the related preview, the action
    // bar, then the markers.
    std::vector<QWidget*> chain{close_};
    for (QWidget* w : panel_->focusChain()) chain.push_back(w);
    for (QWidget* w : highlights_->markers()) chain.push_back(w);
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void ArtworkDetailOverlay::syncHighlights() {
    const L10n l10n(state_.language());
    // Markers point at places in the picture: none (no buttons to hit, none
    // to announce) while it is loading or failed, only its sentence.
    static const std::vector<ArtworkHighlight> none;
    const auto& all = state_.catalogs().artworkHighlights()->highlights(artwork_.id);
    const bool pictureShown = image_->showsPicture();
    highlights_->setHighlights(artwork_, pictureShown ? all : none, l10n.detailHighlightHint(), state_.language());
    if (environment_.reduceMotion) highlights_->setReduceMotion(environment_.reduceMotion());
    const bool show =
        pictureShown && !all.empty() && presentation_.areHighlightsVisible && !isChoosingArea() && !monocular_;
    highlights_->setVisible(show);
    highlights_->raise();
}

void ArtworkDetailOverlay::setPresentation(const ArtworkDetailPresentation& requested) {
    // A context scope without content is never presented, nor a map
    // without places.
    ArtworkDetailPresentation next = requested;
    next = next.presentingContext(next.presentedContextScope, state_.catalogs().artworkContexts()->selection(artwork_));
    if (next.isPlacesPresented && ArtworkPlaceCatalog::places(artwork_.id, artwork_.museumId).empty())
        next.isPlacesPresented = false;
    if (next == presentation_) return;
    const bool visibilityChanged = next.areHighlightsVisible != presentation_.areHighlightsVisible;
    presentation_ = next;
    if (visibilityChanged) {
        syncHighlights();
        refreshActionBar();
    }
    syncPopover();
    syncPlaces();
    syncSheets();
}

bool ArtworkDetailOverlay::cancelPresentation() {
    const auto next = presentation_.cancelling();
    if (!next) return false;
    setPresentation(*next);
    return true;
}

void ArtworkDetailOverlay::rebuildPopover() {
    // The open commentary is built again (its texts are chosen when it is
    // made); it stays the presented highlight.
    if (!popover_ || !environment_.popovers) return;
    QWidget* old = popover_;
    popover_ = nullptr;
    popoverHighlightID_.reset();
    rebuildingPopover_ = true;
    environment_.popovers->close(old);
    rebuildingPopover_ = false;
    syncPopover();
}

void ArtworkDetailOverlay::rebuildPlaces() {
    // The open places are built again (their texts are chosen when they are
    // made), on the place that was chosen; they stay presented.
    if (!placesPopover_ || !environment_.popovers) return;
    const auto* open = static_cast<const ArtworkPlacesPopover*>(placesPopover_.data());
    const std::optional<std::string> chosen = open->presentation().selectedID;
    QWidget* old = placesPopover_;
    placesPopover_ = nullptr;
    rebuildingPopover_ = true;
    environment_.popovers->close(old);
    rebuildingPopover_ = false;
    syncPlaces();
    if (chosen && placesPopover_) static_cast<ArtworkPlacesPopover*>(placesPopover_.data())->select(*chosen);
}

void ArtworkDetailOverlay::syncPopover() {
    const auto& wanted = presentation_.areHighlightsVisible ? presentation_.presentedHighlightID : std::nullopt;
    if (popoverHighlightID_ == wanted && (popover_ || !wanted)) return;
    if (popover_ && environment_.popovers) {
        QWidget* old = popover_;
        popover_ = nullptr;
        popoverHighlightID_.reset();
        environment_.popovers->close(old);
    }
    if (!wanted || !environment_.popovers) return;
    ArtworkHighlightMarkerButton* marker = highlights_->marker(*wanted);
    const auto& all = state_.catalogs().artworkHighlights()->highlights(artwork_.id);
    const auto found = std::find_if(all.begin(), all.end(), [&](const ArtworkHighlight& h) { return h.id == *wanted; });
    if (!marker || found == all.end()) return;
    const AppLanguage language = state_.language();
    const L10n l10n(language);
    ArtworkHighlightPopoverContent content;
    if (auto label = ArtworkHighlightLayout::positionLabel(int(found - all.begin()), int(all.size())))
        content.positionLabel = QString::fromStdString(*label);
    content.title = QString::fromStdString(found->title.resolved(language));
    if (found->observation) content.observation = QString::fromStdString(found->observation->resolved(language));
    content.detail = QString::fromStdString(found->detail.resolved(language));
    content.sources = state_.catalogs().artworkHighlights()->sources(artwork_.id, found->id);
    content.sourceSectionTitle = l10n.detailHighlightSources();
    content.sourceBasisLabel = [language](ArtworkHighlightSourceBasis basis) {
        return L10n(language).artworkHighlightSourceBasis(basis);
    };
    auto* popover = new ArtworkHighlightPopover(content);
    popover_ = popover;
    popoverHighlightID_ = wanted;
    const std::string id = *wanted;
    environment_.popovers->open(popover, marker, [this, alive = alive_, popover, id] {
        if (!*alive || rebuildingPopover_) return;
        if (popover_ == popover) {
            popover_ = nullptr;
            popoverHighlightID_.reset();
        }
        // Closed from outside (a click elsewhere, Escape): forget the highlight.
        if (presentation_.presentedHighlightID == id) {
            ArtworkDetailPresentation next = presentation_;
            next.presentedHighlightID.reset();
            setPresentation(next);
        }
    });
}

std::vector<RelatedArtwork> ArtworkDetailOverlay::relatedArtworks() const {
    return state_.catalogs().artworkRelations()->relatedArtworks(artwork_.id, *state_.catalog());
}

void ArtworkDetailOverlay::syncSheets() {
    if (!environment_.sheets) return;
    if (presentation_.isRelatedArtworksPresented && !relatedSheet_) {
        auto alive = alive_;
        const auto close = [this, alive] {
            if (!*alive) return;
            ArtworkDetailPresentation next = presentation_;
            next.isRelatedArtworksPresented = false;
            setPresentation(next);
        };
        auto* sheet = new RelatedArtworksSheet(
            state_.language(), *state_.catalog(), state_.artworkImages(), relatedArtworks(),
            [this, alive](const RelatedArtwork& r) {
                if (*alive) showRelatedArtwork(r);
            },
            close);
        relatedSheet_ = sheet;
        environment_.sheets->present(sheet, close);
    } else if (!presentation_.isRelatedArtworksPresented && relatedSheet_) {
        QWidget* sheet = relatedSheet_;
        relatedSheet_ = nullptr;
        environment_.sheets->dismiss(sheet);
    }

    // The context sheet: one scope at a time; a click beside it closes it.
    if (contextSheet_ && contextSheetScope_ != presentation_.presentedContextScope) {
        QWidget* sheet = contextSheet_;
        contextSheet_ = nullptr;
        contextSheetScope_.reset();
        environment_.sheets->dismiss(sheet);
    }
    if (presentation_.presentedContextScope && !contextSheet_) {
        auto alive = alive_;
        const auto close = [this, alive] {
            if (!*alive) return;
            ArtworkDetailPresentation next = presentation_;
            next.presentedContextScope.reset();
            setPresentation(next);
        };
        const AppLanguage language = state_.language();
        auto* sheet = new ArtworkContextSheet(
            state_.shownLanguage(), state_.catalogs(), state_.artworkImages(), state_.historicalImages(), artwork_,
            QString::fromUtf8(displayName(artwork_.movement, language).data()),
            state_.catalogs().artworkContexts()->selection(artwork_), *presentation_.presentedContextScope, close);
        contextSheet_ = sheet;
        contextSheetScope_ = presentation_.presentedContextScope;
        environment_.sheets->present(sheet, close);
    }

    // The attribute guide: only its close button and Escape close it.
    if (guideSheet_ &&
        (!presentation_.presentedAttribute ||
         static_cast<AttributeGuideSheet*>(guideSheet_.data())->attribute() != *presentation_.presentedAttribute)) {
        QWidget* sheet = guideSheet_;
        guideSheet_ = nullptr;
        environment_.sheets->dismiss(sheet);
    }
    if (presentation_.presentedAttribute && !guideSheet_) {
        auto alive = alive_;
        const auto close = [this, alive] {
            if (!*alive) return;
            ArtworkDetailPresentation next = presentation_;
            next.presentedAttribute.reset();
            setPresentation(next);
        };
        // Browsing closes the detail, and this overlay with it: the state
        // and the tab are taken by value before anything goes.
        AppState* state = &state_;
        const MainWindowTab tab = coveredTab_;
        auto* sheet = new AttributeGuideSheet(
            state_.shownLanguage(), state_.catalogs(), *presentation_.presentedAttribute,
            [state, tab](ArtworkAttribute attribute) {
                state->navigation().followDetailLink(BrowseDestination::attribute(attribute), tab);
            },
            close);
        guideSheet_ = sheet;
        environment_.sheets->present(sheet, [] {});
    }
}

void ArtworkDetailOverlay::syncPlaces() {
    if (!environment_.popovers) return;
    if (!presentation_.isPlacesPresented) {
        if (placesPopover_) {
            QWidget* old = placesPopover_;
            placesPopover_ = nullptr;
            environment_.popovers->close(old);
        }
        return;
    }
    if (placesPopover_) return;
    auto alive = alive_;
    const auto clear = [this, alive] {
        // Closed to be built again in a new language: still presented.
        if (!*alive || rebuildingPopover_) return;
        placesPopover_ = nullptr;
        if (!presentation_.isPlacesPresented) return;
        ArtworkDetailPresentation next = presentation_;
        next.isPlacesPresented = false;
        setPresentation(next);
    };
    const auto closeButton = [this, alive] {
        if (!*alive) return;
        ArtworkDetailPresentation next = presentation_;
        next.isPlacesPresented = false;
        setPresentation(next);
    };
    const AppLanguage language = state_.language();
    auto* view = new ArtworkPlacesPopover(ArtworkPlaceCatalog::places(artwork_.id, artwork_.museumId),
                                          QString::fromStdString(state_.catalog()->title(artwork_, language)), language,
                                          closeButton);
    placesPopover_ = view;
    environment_.popovers->open(view, panel_->actionBar()->moreButton(), clear);
}

ArtworkMonocularView* ArtworkDetailOverlay::monocular() const { return monocular_; }

void ArtworkDetailOverlay::openMonocular() {
    if (monocular_) return;
    auto alive = alive_;
    auto* view = new ArtworkMonocularView(
        state_.shownLanguage(), state_.artworkImages(), artwork_,
        [this, alive] {
            if (*alive) closeMonocular();
        },
        environment_.reduceMotion, this);
    monocular_ = view;
    close_->hide();
    highlights_->hide();
    view->setGeometry(rect());
    view->show();
    view->raise();
    view->setFocus();
    view->fadeIn();
    if (environment_.setMonocularPresented) environment_.setMonocularPresented(true);
}

void ArtworkDetailOverlay::closeMonocular() {
    if (!monocular_) return;
    ArtworkMonocularView* view = monocular_;
    monocular_ = nullptr;
    view->fadeOutAndDelete();
    close_->show();
    syncHighlights();
    setFocus();
    if (environment_.setMonocularPresented) environment_.setMonocularPresented(false);
}

void ArtworkDetailOverlay::showRelatedArtwork(const RelatedArtwork& related) {
    const ArtworkCatalog* catalog = state_.catalog().get();
    ArtworkHandles list{artworkHandleIn(catalog, artwork_)};
    for (const RelatedArtwork& r : relatedArtworks()) list.push_back(artworkHandleIn(catalog, r.artwork));
    ArtworkDetailPresentation next = presentation_;
    next.isRelatedArtworksPresented = false;
    setPresentation(next);
    state_.navigation().showDetail(artworkHandleIn(catalog, related.artwork), std::move(list));
}

void ArtworkDetailOverlay::setAsWallpaper() {
    WallpaperApplyInput input;
    input.imagePixelWidth = artwork_.imageWidth;
    input.imagePixelHeight = artwork_.imageHeight;
    input.isCurrentWallpaper = isCurrentWallpaper();
    input.screenProfile = screenProfile_;
    const auto displays = environment_.displays ? environment_.displays() : DisplayMetrics::connected();
    if (const auto largest = DisplayMetrics::largest(displays)) input.largestScreen = largest->wallpaperScreen();
    switch (decideWallpaperApply(input)) {
    case WallpaperApplyDecision::nothing: return;
    case WallpaperApplyDecision::chooseArea: openCropDialog(); return;
    case WallpaperApplyDecision::applyWholeImage:
        // Owned by the application state; it outlives this overlay.
        (void)state_.wallpaper().apply(artwork_, UnitRect::full(), WallpaperApplyTrigger::manual);
        return;
    }
}

CropSelectionView* ArtworkDetailOverlay::cropDialog() const {
    auto* layer = static_cast<CropDialogLayer*>(cropLayer_.data());
    return layer ? layer->dialog() : nullptr;
}

void ArtworkDetailOverlay::openCropDialog() {
    if (cropLayer_) return;
    auto* dialog = new CropSelectionView(artwork_, screenProfile_, state_.language(),
                                         QString::fromStdString(state_.catalog()->title(artwork_, state_.language())),
                                         state_.artworkImages());
    auto* layer = new CropDialogLayer(
        dialog, [this] { closeCropDialog(); }, this);
    cropLayer_ = layer;
    connect(dialog, &CropSelectionView::cancelled, this, [this] { closeCropDialog(); });
    // The apply gets copies only: it runs on when this overlay is gone.
    connect(dialog, &CropSelectionView::confirmed, this, [this](const UnitRect& crop) {
        AppState& state = state_;
        const Artwork artwork = artwork_;
        closeCropDialog();
        (void)state.wallpaper().apply(artwork, crop, WallpaperApplyTrigger::manual);
    });
    // The picture an apply would use may be smaller than the catalog says;
    // on a mat no area applies, and the dialog says so before anything is set.
    const auto presentation = state_.wallpaper().presentationFor(artwork_);
    auto answer = [dialog](const QFuture<std::optional<WallpaperPresentation>>& done) {
        dialog->setAwaitingPresentation(false);
        std::optional<WallpaperPresentation> found;
        try {
            if (done.resultCount() > 0) found = done.result();
        } catch (...) {}
        if (found && found->isMatted()) {
            dialog->showWholePictureOnMat();
            if (auto* layer = dynamic_cast<CropDialogLayer*>(dialog->parentWidget())) layer->placeDialog();
        }
    };
    if (presentation.isFinished()) {
        answer(presentation);
    } else {
        dialog->setAwaitingPresentation(true);
        auto* watcher = new QFutureWatcher<std::optional<WallpaperPresentation>>(dialog);
        connect(watcher, &QFutureWatcherBase::finished, dialog, [watcher, answer] {
            watcher->deleteLater();
            answer(watcher->future());
        });
        watcher->setFuture(presentation);
    }
    close_->hide();
    highlights_->hide();
    layer->setGeometry(rect());
    layer->show();
    layer->raise();
    dialog->setFocus();
}

void ArtworkDetailOverlay::closeCropDialog() {
    if (!cropLayer_) return;
    QWidget* layer = cropLayer_;
    cropLayer_ = nullptr;
    layer->hide();
    layer->deleteLater();
    close_->show();
    syncHighlights();
    setFocus();
}

void ArtworkDetailOverlay::setFocusingImage(bool focusing) {
    if (focusing == isFocusingImage_) return;
    isFocusingImage_ = focusing;
    relayout();
}

bool ArtworkDetailOverlay::arrowsAllowed() const {
    DetailArrowGate gate;
    gate.isChoosingArea = isChoosingArea();
    gate.isMonocularPresented = monocular_ != nullptr;
    gate.hasSheet = presentation_.hasSheet() || (environment_.sheets && environment_.sheets->hasSheet());
    gate.isPlacesPresented = presentation_.isPlacesPresented;
    QWidget* modal = QApplication::activeModalWidget();
    gate.hasModalDialog = modal && modal != window();
    gate.isLauncherPresented = environment_.isLauncherPresented && environment_.isLauncherPresented();
    return gate.allowsStepping();
}

bool ArtworkDetailOverlay::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) return false;
    // The bare arrow only (the keypad's arrows count as bare).
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window() || !isVisible()) return false;
    if (!arrowsAllowed()) return false;
    if (type == QEvent::ShortcutOverride) {
        key->accept();
        return true;
    }
    state_.navigation().showAdjacentDetail(key->key() == Qt::Key_Left ? -1 : 1);
    return true;
}

void ArtworkDetailOverlay::resizeEvent(QResizeEvent*) { relayout(); }

void ArtworkDetailOverlay::relayout() {
    const double W = width(), H = height();
    const auto g = DetailCardGeometry::make(W, H, artwork_.imageWidth, artwork_.imageHeight, isFocusingImage_,
                                            devicePixelRatioF());
    panel_->setVisible(!isFocusingImage_);
    const double rowWidth =
        g.boxWidth + (isFocusingImage_ ? 0 : DetailCardGeometry::gap + DetailCardGeometry::panelWidth);
    const double x0 = (W - rowWidth) / 2;
    const QRectF box(x0, (H - g.boxHeight) / 2, g.boxWidth, g.boxHeight);
    const QRectF image(box.center().x() - g.imageWidth / 2, box.center().y() - g.imageHeight / 2, g.imageWidth,
                       g.imageHeight);
    imageRect_ = image.toRect();
    image_->setGeometry(imageRect_);
    highlights_->setGeometry(imageRect_);
    close_->move(width() - 20 - close_->width(), 20);
    if (!isFocusingImage_) {
        const int panelHeight = panel_->preferredHeight(int(g.boxHeight));
        QRect panel(int(std::lround(box.right() + DetailCardGeometry::gap)), int(std::lround((H - panelHeight) / 2)),
                    int(DetailCardGeometry::panelWidth), panelHeight);
        // In a small window the panel would reach under the close button,
        // which would then sit on its scroll bar: the panel starts below it.
        const QRect clear = close_->geometry().adjusted(-8, 0, 0, 8);
        if (panel.intersects(clear)) panel.setTop(clear.bottom() + 1);
        panel_->setGeometry(panel);
    }
    close_->raise();
    if (cropLayer_) {
        cropLayer_->setGeometry(rect());
        cropLayer_->raise();
    }
    if (monocular_) {
        monocular_->setGeometry(rect());
        monocular_->raise();
    }
    update();
}

void ArtworkDetailOverlay::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(rect(), UiTheme::instance().isDark() ? Qt::black : Qt::white);
    // The animated layers over the picture repaint only inside it, where no
    // shadow shows.
    if (imageRect_.isEmpty() || imageRect_.contains(event->rect())) return;
    // A soft shadow under the picture, offset 8 down.
    p.setRenderHint(QPainter::Antialiasing);
    // Only around the picture: the image draws its own faint backdrop.
    p.setClipRegion(QRegion(rect()).subtracted(QRegion(imageRect_)));
    for (int i = 1; i <= 9; ++i) {
        QPainterPath path;
        path.addRoundedRect(QRectF(imageRect_).adjusted(-i * 2, -i * 2 + 8, i * 2, i * 2 + 8), i * 2, i * 2);
        p.fillPath(path, QColor(0, 0, 0, 6));
    }
}

}  // namespace ovra
