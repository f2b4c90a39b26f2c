#include "menubar/MenuBarContentView.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "catalog/MuseumCredit.hpp"
#include "localization/L10n.hpp"
#include "menubar/MenuArtworkImage.hpp"
#include "menubar/model/MenuBarPanelModel.hpp"
#include "state/AppState.hpp"
#include "ui/BrandMark.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
#include "ui/WrappedText.hpp"
#include "ui/model/ThemeColors.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

QColor white(double opacity) {
    QColor c(Qt::white);
    c.setAlphaF(opacity);
    return c;
}

void paint(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The gradient over the picture: clear, black 25 %, black 88 %.
class CardScrim : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0, 0, 0, 0));
        g.setColorAt(0.5, QColor(0, 0, 0, 64));
        g.setColorAt(1, QColor(0, 0, 0, 224));
        p.fillRect(rect(), g);
    }
};

// A link of the card (the title, the artist): wraps onto at most `maxLines`
// lines, the last cut with an ellipsis; the whole text is underlined under
// the pointer.
class PanelLink : public UnderlineLink {
public:
    PanelLink(const QString& text, int maxLines, QWidget* parent)
        : UnderlineLink(text, QString(), parent), maxLines_(maxLines) {
        // One line keeps the button's fixed height, centred in its row.
        QSizePolicy policy(QSizePolicy::Preferred, maxLines == 1 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QStringList lines(int width) const { return WrappedText::lines(title(), font(), width, maxLines_); }

    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        const int natural = fm.horizontalAdvance(title()) + 1;
        return QSize(natural, heightForWidth(natural));
    }
    QSize minimumSizeHint() const override { return QSize(0, QFontMetrics(font()).height()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QFontMetrics fm(font());
        const auto count = std::max<qsizetype>(1, lines(width).size());
        return static_cast<int>(count - 1) * fm.lineSpacing() + fm.height();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        QFont f = font();
        f.setUnderline(isHovered());
        p.setFont(f);
        const QFontMetrics fm(font());
        int y = fm.ascent();
        for (const QString& line : lines(width())) {
            p.drawText(0, y, line);
            y += fm.lineSpacing();
        }
    }

private:
    int maxLines_;
};

QColor menuStatusErrorColor() { return toQColor(ThemeColors::resolve(NamedColor::errorText, ColorScheme::dark)); }

// The confirmation check: a green disc with a white check.
QPixmap appliedCheckPixmap(int size, qreal dpr) {
    QPixmap out(QSize(size, size) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Under the symbol's cut-out check, inside its disc.
    const double inset = size * 3.0 / 24.0;
    p.drawEllipse(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    p.drawPixmap(0, 0, IconRegistry::pixmap(QStringLiteral("checkmark.circle.fill"), size, QColor(52, 199, 89), dpr));
    return out;
}

}  // namespace

MenuBarContentView::MenuBarContentView(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("menu-bar-panel"));
    setFixedWidth(static_cast<int>(menuPanelWidth));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    connect(&state_, &AppState::catalogChanged, this, &MenuBarContentView::rebuild);
    connect(&state_.wallpaper(), &WallpaperState::scheduleChanged, this, &MenuBarContentView::rebuild);
    connect(&state_, &AppState::languageChanged, this, &MenuBarContentView::rebuild);
    connect(&state_.preferenceOptions().menuBarTextScale, &PreferenceOptionBase::changed, this,
            &MenuBarContentView::rebuild);
    connect(&state_.library(), &LibraryState::likedArtworkIdsChanged, this, &MenuBarContentView::refreshControls);
    connect(&state_.wallpaper(), &WallpaperState::isApplyingWallpaperChanged, this,
            &MenuBarContentView::refreshControls);
    connect(&state_.messages(), &StatusMessages::confirmationMessageChanged, this,
            &MenuBarContentView::refreshControls);
    connect(&state_.messages(), &StatusMessages::lastErrorMessageChanged, this, &MenuBarContentView::refreshControls);
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, UiTheme::instance().canvas());
        setPalette(palette);
    });
    emit UiTheme::instance().changed();
    rebuild();
}

bool MenuBarContentView::descriptionHasMore(const QString& description, const QFont& font) {
    QTextLayout layout(description, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(menuDescriptionWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.ascent() + metrics.descent() + metrics.leading();
    return std::ceil(height) > std::ceil(3 * lineHeight) + 1;
}

HoverButton* MenuBarContentView::makeRoundButton(const char* identifier, QWidget* parent) {
    auto* button = new HoverButton(parent);
    button->setObjectName(QString::fromLatin1(identifier));
    button->setShape(ControlHighlightShape::circle());
    button->setTreatment(ControlHighlightTreatment::washOverDarkSurface);
    button->setScalesOnPress(true);
    button->setFixedSize(26, 26);
    button->setFocusPolicy(Qt::TabFocus);
    button->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton& b) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(white(0.18));
        p.drawEllipse(r);
        if (b.symbol().isEmpty()) return;
        const bool filledHeart = b.symbol() == QLatin1String("heart.fill");
        const QColor ink = filledHeart ? QColor(255, 105, 180) : QColor(Qt::white);
        // The glyphs keep 11 px whatever the text size.
        const QPixmap pm = IconRegistry::pixmap(b.symbol(), 11, ink, b.devicePixelRatioF());
        p.drawPixmap(QPointF(r.center().x() - 5.5, r.center().y() - 5.5), pm);
    });
    return button;
}

void MenuBarContentView::rebuild() {
    const ArtworkHandle current = state_.wallpaper().currentArtwork();
    const ArtworkHandle pick = current ? nullptr : state_.wallpaper().todaysPick();
    const Artwork* artwork = menuShownArtwork(current.get(), pick.get());
    const std::optional<std::string> id = artwork ? std::optional(artwork->id) : std::nullopt;
    const std::optional<std::string> previous = shown_ ? std::optional(shown_->id) : std::nullopt;
    const bool hadContent = card_ || empty_;
    if (hadContent && id != previous) expanded_ = false;
    shown_ = artwork ? std::optional<Artwork>(*artwork) : std::nullopt;

    // A card that stays keeps its picture (and the picture's loader and last
    // preview); only its texts and buttons are made again.
    const bool keepCard = card_ && shown_;
    // Widgets of the old content may be inside their own click handler.
    for (QWidget* old : {keepCard ? textBlock_ : card_, keepCard ? controls_ : nullptr, empty_}) {
        if (!old) continue;
        old->hide();
        layout()->removeWidget(old);
        // Out of the tree at once, deleted once its handlers have returned.
        old->setParent(nullptr);
        old->deleteLater();
    }
    if (!keepCard) {
        card_ = nullptr;
        image_ = nullptr;
        scrim_ = nullptr;
    }
    empty_ = nullptr;
    textBlock_ = controls_ = nullptr;
    title_ = artist_ = nullptr;
    check_ = dateMovement_ = description_ = museum_ = status_ = nullptr;
    statusRow_ = nullptr;
    moreLess_ = like_ = next_ = gallery_ = settings_ = quit_ = nullptr;
    moreLessSlot_ = nullptr;
    spinner_ = nullptr;

    const L10n l(state_.language());
    const double k = state_.preferenceOptions().menuBarTextScale.get().value;
    const int titleSize = menuScaledTextSize(MenuTextStyle::title3, k);
    const int caption1 = menuScaledTextSize(MenuTextStyle::caption1, k);
    const int caption2 = menuScaledTextSize(MenuTextStyle::caption2, k);

    auto* column = static_cast<QVBoxLayout*>(layout());
    if (!shown_) {
        empty_ = new QWidget(this);
        empty_->setObjectName(QStringLiteral("menu-bar-empty"));
        auto* v = new QVBoxLayout(empty_);
        v->setContentsMargins(0, 0, 0, 16);
        v->setSpacing(16);
        auto* header = new QWidget(empty_);
        auto* h = new QHBoxLayout(header);
        h->setContentsMargins(16, 16, 16, 0);
        auto* mark = new QLabel(header);
        mark->setPixmap(BrandMark::pixmap(16, UiTheme::instance().primary(), devicePixelRatioF()));
        mark->setFixedSize(16, 16);
        h->addWidget(mark);
        h->addSpacing(8);
        h->addWidget(new WordmarkView(14, header));
        h->addStretch(1);
        controls_ = new QWidget(header);
        auto* c = new QHBoxLayout(controls_);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(8);
        h->addWidget(controls_);
        v->addWidget(header);
        auto* emptyState = new EmptyStateView(l.text(UiText::panelEmptyTitle), QStringLiteral("photo.artframe"),
                                              l.text(UiText::panelEmptyDescription), empty_);
        emptyState->setFixedHeight(220);
        v->addWidget(emptyState);
        column->addWidget(empty_);
    } else {
        const Artwork& a = *shown_;
        const auto& catalog = *state_.catalog();
        const AppLanguage language = state_.language();
        if (!card_) {
            card_ = new QWidget(this);
            card_->setObjectName(QStringLiteral("menu-bar-card"));
            card_->setFixedSize(static_cast<int>(menuPanelWidth), static_cast<int>(menuCardHeight));
            image_ = new MenuArtworkImage(state_.artworkImages(), card_);
            scrim_ = new CardScrim(card_);
            column->addWidget(card_);
            card_->installEventFilter(this);
        }
        // Restarts the load only for another artwork.
        image_->setArtwork(a);
        textBlock_ = new QWidget(card_);
        auto* text = new QVBoxLayout(textBlock_);
        text->setContentsMargins(16, 16, 16, 16);
        text->setSpacing(8);

        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(4);
        title_ = new PanelLink(qs(catalog.title(a, language)), 2, textBlock_);
        title_->setObjectName(QStringLiteral("menu-bar-artwork-title"));
        title_->setFont(UiTheme::font(titleSize, true));
        paint(title_, Qt::white);
        check_ = new QLabel(textBlock_);
        check_->setObjectName(QStringLiteral("menu-bar-applied-check"));
        // As tall as the title's first line, so the check sits beside it.
        check_->setFixedSize(titleSize, QFontMetrics(title_->font()).height());
        check_->setAlignment(Qt::AlignCenter);
        auto* checkOpacity = new QGraphicsOpacityEffect(check_);
        // A rebuilt card shows the check as it stands, without fading it again.
        checkShown_ = state_.messages().confirmationMessage().has_value();
        checkOpacity->setOpacity(checkShown_ ? 1 : 0);
        check_->setGraphicsEffect(checkOpacity);
        titleRow->addWidget(title_, 0, Qt::AlignTop);
        titleRow->addWidget(check_, 0, Qt::AlignTop);
        titleRow->addStretch(1);
        text->addLayout(titleRow);

        auto* artistRow = new QHBoxLayout;
        artistRow->setSpacing(0);
        const std::optional<std::string> year = menuYearText(a, language);
        const QString yearText = year ? qs(*year) : l.text(UiText::panelUnknownYear);
        const QString dateAndMovement =
            yearText + QStringLiteral(" \u00B7 ") + QString::fromUtf8(displayName(a.movement, language).data());
        const QFont captionFont = UiTheme::font(caption1, false);
        if (const Artist* artist = catalog.artist(a)) {
            // One line; a long name gives way to the date and movement, cut with an ellipsis.
            artist_ = new PanelLink(qs(catalog.displayName(*artist, language)), 1, textBlock_);
            artist_->setObjectName(QStringLiteral("menu-bar-artist"));
            artist_->setFont(captionFont);
            paint(artist_, white(0.75));
            artistRow->addWidget(artist_);
            dateMovement_ = new QLabel(QStringLiteral(" \u00B7 ") + dateAndMovement, textBlock_);
            connect(artist_, &QAbstractButton::clicked, this, &MenuBarContentView::openArtistBrowse);
            connect(title_, &QAbstractButton::clicked, this, &MenuBarContentView::openDetail);
        } else {
            dateMovement_ = new QLabel(dateAndMovement, textBlock_);
            connect(title_, &QAbstractButton::clicked, this, &MenuBarContentView::openDetail);
        }
        dateMovement_->setObjectName(QStringLiteral("menu-bar-date-movement"));
        dateMovement_->setFont(captionFont);
        paint(dateMovement_, white(0.75));
        artistRow->addWidget(dateMovement_);
        artistRow->addStretch(1);
        text->addLayout(artistRow);

        const QString descriptionText = qs(catalog.description(a, language));
        description_ = new QLabel(descriptionText, textBlock_);
        description_->setObjectName(QStringLiteral("menu-bar-description"));
        description_->setWordWrap(true);
        description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        description_->setFont(captionFont);
        description_->setFixedWidth(static_cast<int>(menuDescriptionWidth));
        paint(description_, white(0.85));
        if (!expanded_) {
            description_->setText(
                WrappedText::firstLines(descriptionText, captionFont, static_cast<int>(menuDescriptionWidth), 3));
            description_->setAccessibleName(descriptionText);
        }
        auto* descriptionBlock = new QVBoxLayout;
        descriptionBlock->setSpacing(4);
        descriptionBlock->addWidget(description_);
        if (descriptionHasMore(descriptionText, captionFont)) {
            moreLess_ = new HoverButton(textBlock_);
            moreLess_->setObjectName(QStringLiteral("menu-bar-more"));
            moreLess_->setShape(ControlHighlightShape::roundedRectangle(5));
            moreLess_->setTreatment(ControlHighlightTreatment::washOverDarkSurface);
            moreLess_->setScalesOnPress(true);
            moreLess_->setText(l.text(expanded_ ? UiText::panelLess : UiText::panelMore));
            moreLess_->setFont(UiTheme::font(caption1, true));
            moreLess_->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton& b) {
                p.setFont(b.font());
                p.setPen(white(0.7));
                p.drawText(r.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignVCenter, b.text());
            });
            const QFontMetrics fm(moreLess_->font());
            const QSize label(fm.horizontalAdvance(moreLess_->text()), fm.height());
            moreLess_->setFixedSize(label + QSize(16, 8));
            // The layout holds the label's own size; the button lies 8 and 4
            // beyond it on each side, so the label lines up with the
            // description while its highlight reaches around it.
            moreLessSlot_ = new QWidget(textBlock_);
            moreLessSlot_->setFixedSize(label);
            moreLessSlot_->setAttribute(Qt::WA_TransparentForMouseEvents);
            descriptionBlock->addWidget(moreLessSlot_, 0, Qt::AlignLeft);
            connect(moreLess_, &QAbstractButton::clicked, this, [this] {
                expanded_ = !expanded_;
                rebuild();
            });
        }
        text->addLayout(descriptionBlock);

        if (const Museum* museum = catalog.museum(a)) {
            auto* museumRow = new QHBoxLayout;
            museumRow->setSpacing(4);
            auto* icon = new QLabel(textBlock_);
            icon->setPixmap(IconRegistry::pixmap(QStringLiteral("building.columns"),
                                                 IconRegistry::sizeForFont(caption2), white(0.6), devicePixelRatioF()));
            // One line: a credit too long for the card ends in an ellipsis
            // and keeps its whole text in the tooltip.
            const QString credit = qs(museumCredit(*museum, catalog.displayName(*museum, language), language));
            const QFont creditFont = UiTheme::font(caption2, false);
            const int creditWidth = static_cast<int>(menuDescriptionWidth) -
                                    icon->pixmap().deviceIndependentSize().toSize().width() - museumRow->spacing();
            const QString shown = QFontMetrics(creditFont).elidedText(credit, Qt::ElideRight, std::max(creditWidth, 0));
            museum_ = new QLabel(shown, textBlock_);
            museum_->setObjectName(QStringLiteral("menu-bar-museum"));
            museum_->setFont(creditFont);
            museum_->setTextFormat(Qt::PlainText);
            if (shown != credit) museum_->setToolTip(credit);
            paint(museum_, white(0.6));
            museumRow->addWidget(icon);
            museumRow->addWidget(museum_, 1);
            text->addLayout(museumRow);
        }
        // The last error, in the dark scheme's error colour so it reads on
        // the gradient: the warning symbol and at most two lines.
        statusRow_ = new QWidget(textBlock_);
        auto* statusLayout = new QHBoxLayout(statusRow_);
        statusLayout->setContentsMargins(0, 0, 0, 0);
        statusLayout->setSpacing(4);
        const QColor errorInk = menuStatusErrorColor();
        const QFontMetrics statusMetrics(captionFont);
        auto* statusIcon = new QLabel(statusRow_);
        statusIcon->setObjectName(QStringLiteral("menu-bar-status.icon"));
        statusIcon->setFixedSize(IconRegistry::sizeForFont(caption1), statusMetrics.height());
        statusIcon->setAlignment(Qt::AlignCenter);
        statusIcon->setPixmap(IconRegistry::pixmap(QStringLiteral("exclamationmark.triangle.fill"),
                                                   IconRegistry::sizeForFont(caption1), errorInk, devicePixelRatioF()));
        status_ = new QLabel(statusRow_);
        status_->setObjectName(QStringLiteral("menu-bar-status"));
        status_->setWordWrap(true);
        status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        status_->setFont(captionFont);
        paint(status_, errorInk);
        statusLayout->addWidget(statusIcon, 0, Qt::AlignTop);
        statusLayout->addWidget(status_, 1);
        text->addWidget(statusRow_);

        controls_ = new QWidget(card_);
        auto* c = new QHBoxLayout(controls_);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(8);
        like_ = makeRoundButton("menu-bar-like", controls_);
        next_ = makeRoundButton("menu-bar-next-artwork", controls_);
        spinner_ = new OverlaySpinner(next_);
        spinner_->move(7, 7);
        c->addWidget(like_);
        c->addWidget(next_);
        connect(like_, &QAbstractButton::clicked, this, [this] {
            if (shown_) state_.library().toggleLike(shown_->id);
        });
        // Never disabled: the state ignores a request while an apply runs.
        connect(next_, &QAbstractButton::clicked, this, [this] { (void)state_.wallpaper().showNextArtwork(); });
    }
    auto* c = static_cast<QHBoxLayout*>(controls_->layout());
    gallery_ = makeRoundButton("menu-bar-open-gallery", controls_);
    gallery_->setSymbol(QStringLiteral("rectangle.on.rectangle"), 11);
    settings_ = makeRoundButton("menu-bar-settings", controls_);
    settings_->setSymbol(QStringLiteral("gearshape"), 11);
    quit_ = makeRoundButton("menu-bar-quit", controls_);
    quit_->setSymbol(QStringLiteral("power"), 11);
    c->addWidget(gallery_);
    c->addWidget(settings_);
    c->addWidget(quit_);
    for (auto [button, text] :
         {std::pair{gallery_, &bilingual(UiText::panelOpenGallery)},
          std::pair{settings_, &bilingual(AppText::settings)}, std::pair{quit_, &bilingual(AppText::commandQuit)}}) {
        button->setToolTip(l.text(*text));
        button->setAccessibleName(l.text(*text));
    }
    connect(gallery_, &QAbstractButton::clicked, this, &MenuBarContentView::openMainWindowRequested);
    connect(settings_, &QAbstractButton::clicked, this, &MenuBarContentView::settingsRequested);
    connect(quit_, &QAbstractButton::clicked, this, &MenuBarContentView::quitRequested);
    refreshControls();
    if (card_) {
        card_->show();
        textBlock_->show();
        controls_->show();
        layoutCard();
    } else {
        empty_->show();
    }
    adjustSize();
}

void MenuBarContentView::refreshControls() {
    const L10n l(state_.language());
    if (like_ && shown_) {
        const bool liked = state_.library().likedArtworkIds().count(shown_->id) > 0;
        like_->setSymbol(liked ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 11);
        const QString help = l.text(liked ? UiText::panelRemoveFromSaved : UiText::panelSave);
        like_->setToolTip(help);
        like_->setAccessibleName(help);
    }
    if (next_) {
        const bool applying = state_.wallpaper().isApplyingWallpaper();
        next_->setSymbol(applying ? QString() : QStringLiteral("forward.end"), 11);
        spinner_->setVisible(applying);
        next_->setToolTip(l.text(AppText::commandNextArtwork));
        next_->setAccessibleName(l.text(AppText::commandNextArtwork));
        next_->update();
    }
    if (check_) {
        // The place stays reserved, so the title never moves; the check
        // fades in and out (ease-in-out, 0.2 s) as the confirmation comes and goes.
        const auto& confirmation = state_.messages().confirmationMessage();
        const bool present = confirmation.has_value();
        auto* effect = static_cast<QGraphicsOpacityEffect*>(check_->graphicsEffect());
        if (present) {
            check_->setPixmap(appliedCheckPixmap(check_->width(), devicePixelRatioF()));
            check_->setAccessibleName(*confirmation);
        }
        if (present != checkShown_) {
            checkShown_ = present;
            delete check_->findChild<QPropertyAnimation*>(QStringLiteral("menu-bar-applied-check.fade"));
            QLabel* check = check_;
            const auto settle = [check, present] {
                if (present) return;
                check->setPixmap(QPixmap());
                check->setAccessibleName(QString());
            };
            if (UiTheme::instance().reduceMotion()) {
                effect->setOpacity(present ? 1 : 0);
                settle();
            } else {
                auto* fade = new QPropertyAnimation(effect, "opacity", check_);
                fade->setObjectName(QStringLiteral("menu-bar-applied-check.fade"));
                fade->setDuration(200);
                fade->setEasingCurve(QEasingCurve::InOutQuad);
                fade->setStartValue(effect->opacity());
                fade->setEndValue(present ? 1.0 : 0.0);
                connect(fade, &QPropertyAnimation::finished, check_, settle);
                fade->start(QAbstractAnimation::DeleteWhenStopped);
            }
        }
    }
    if (status_) {
        const auto& error = state_.messages().lastErrorMessage();
        const int width = static_cast<int>(menuDescriptionWidth) - status_->parentWidget()->layout()->spacing() -
                          status_->parentWidget()->findChild<QLabel*>(QStringLiteral("menu-bar-status.icon"))->width();
        status_->setText(error ? WrappedText::firstLines(*error, status_->font(), width, 2) : QString());
        status_->setAccessibleName(error ? *error : QString());
        statusRow_->setVisible(error.has_value());
        layoutCard();
    }
}

void MenuBarContentView::layoutCard() {
    if (!card_) return;
    const QRect frame(0, 0, card_->width(), card_->height());
    image_->setGeometry(frame);
    scrim_->setGeometry(frame);
    textBlock_->layout()->activate();
    const int h = textBlock_->layout()->totalHeightForWidth(frame.width());
    textBlock_->setGeometry(0, frame.height() - h, frame.width(), h);
    textBlock_->layout()->setGeometry(QRect(0, 0, frame.width(), h));
    if (moreLess_ && moreLessSlot_) {
        moreLess_->move(moreLessSlot_->geometry().topLeft() - QPoint(8, 4));
        moreLess_->raise();
    }
    controls_->adjustSize();
    controls_->move(frame.width() - 12 - controls_->width(), 12);
    controls_->raise();
}

bool MenuBarContentView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == card_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) layoutCard();
    return QWidget::eventFilter(watched, event);
}

void MenuBarContentView::openDetail() {
    if (!shown_) return;
    state_.navigation().showDetail(artworkHandleIn(state_.catalog().get(), *shown_), {});
    emit openMainWindowRequested();
    emit dismissRequested();
}

void MenuBarContentView::openArtistBrowse() {
    if (!shown_) return;
    state_.navigation().post(pendingBrowseRequest,
                             GalleryBrowseRequest{BrowseDestination::artist(shown_->artistId), std::nullopt});
    emit openMainWindowRequested();
    emit dismissRequested();
}

}  // namespace ovra
