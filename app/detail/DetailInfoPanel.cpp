#include "detail/DetailInfoPanel.hpp"

#include <QEvent>
#include <QLinearGradient>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/MuseumCredit.hpp"
#include "content/ArtworkContextCatalog.hpp"
#include "content/ArtworkPlaceCatalog.hpp"
#include "detail/ArtworkDetailLicenseLine.hpp"
#include "detail/DetailActionBar.hpp"
#include "detail/DetailMetadataLine.hpp"
#include "detail/RelatedArtworkThumbnail.hpp"
#include "detail/model/DetailCardGeometry.hpp"
#include "detail/model/DetailInfoText.hpp"
#include "localization/AppText.hpp"
#include "localization/L10n.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/PlainLabel.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
#include "ui/WrappedText.hpp"
#include "viewers/model/ArtworkPlacesPresentation.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent, bool selectable) {
    auto* l = new PlainLabel(text, font, color, true, parent);
    // Mouse selection only: keyboard selection would take the arrow keys.
    if (selectable) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

UnderlineLink* link(const QString& title, const QString& lead, const QFont& font, const QColor& color,
                    QWidget* parent) {
    auto* l = new UnderlineLink(title, lead, parent);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::ButtonText, color);
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    l->setToolTip(title);
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

// A wrapping label that keeps to `maxLines` lines: what does not fit ends
// in "…". A title may carry a person's name: its words stay whole, and a
// word wider than the whole line (a Japanese title has no spaces) still
// breaks instead of running off the panel.
class NameWrapLabel : public QLabel {
public:
    NameWrapLabel(const QString& text, QWidget* parent, int maxLines = 2)
        : QLabel(parent), full_(WrappedText::keepingNameWordsTogether(text)), maxLines_(maxLines) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(text);
        setAccessibleName(text);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // The lines as the name rule breaks them, never rewrapped by the label.
        const QString shown = WrappedText::lines(full_, font(), width(), maxLines_).join(QLatin1Char('\n'));
        if (!shown.isEmpty() && shown != text()) setText(shown);
        QLabel::resizeEvent(event);
    }

private:
    QString full_;
    int maxLines_;
};

// Fades the chip row into the panel where it is cut: on the trailing side
// while chips go on past it, on the leading side once the row has scrolled
// (the keyboard moving through the chips).
class ChipRowFade : public QWidget {
public:
    static constexpr int fadeWidth = 28;

    ChipRowFade(QScrollArea* row, bool leading) : QWidget(row), row_(row), leading_(leading) {
        setObjectName(leading ? QStringLiteral("artwork.detail.taxonomy.fadeLeading")
                              : QStringLiteral("artwork.detail.taxonomy.fadeTrailing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        row->installEventFilter(this);
        connect(row->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { sync(); });
        connect(row->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { sync(); });
        sync();
    }

    void sync() {
        const QScrollBar* bar = row_->horizontalScrollBar();
        const bool cut = leading_ ? bar->value() > bar->minimum() : bar->value() < bar->maximum();
        setGeometry(leading_ ? 0 : row_->width() - fadeWidth, 0, fadeWidth, row_->height());
        setVisible(cut);
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == row_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) sync();
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor ground = UiTheme::instance().isDark() ? QColor(0, 0, 0) : QColor(255, 255, 255);
        QColor clear = ground;
        clear.setAlpha(0);
        QLinearGradient fade(QPointF(0, 0), QPointF(fadeWidth, 0));
        fade.setColorAt(0, leading_ ? ground : clear);
        fade.setColorAt(1, leading_ ? clear : ground);
        p.fillRect(rect(), fade);
    }

private:
    QScrollArea* row_;
    bool leading_;
};

}  // namespace

DetailInfoPanel::DetailInfoPanel(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                                 ArtworkImageProviding* images, QWidget* parent)
    : QWidget(parent), shownLanguage_(shownLanguage), catalogs_(catalogs), images_(images) {
    setObjectName(QStringLiteral("artwork.detail.panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new OverlayScrollArea(this);
    scroll->setObjectName(QStringLiteral("artwork.detail.panel.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll_ = scroll;
    column->addWidget(scroll_, 1);
    actionBar_ = new DetailActionBar(this);
    column->addWidget(actionBar_);
}

QWidget* DetailInfoPanel::buildContent(const Artwork& artwork) {
    const AppLanguage language = shownLanguage_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const ArtworkCatalog& catalog = *catalogs_.catalog();
    const bool ja = language == AppLanguage::japanese;

    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("artwork.detail.panel.content"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    // Tombstone.
    auto* tombstone = new QVBoxLayout();
    tombstone->setSpacing(12);
    QFont titleFont = UiTheme::font(TextStyle::editorialTitle);
    titleFont.setItalic(!ja);
    const QString titleText = qs(DetailInfoText::displayedTitle(catalog.title(artwork, language), language));
    // A title such as "The Last Supper (Tintoretto)" wraps between the words
    // of the name; a title is never cut short.
    auto* title = new NameWrapLabel(titleText, content, std::numeric_limits<int>::max());
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, theme.primary());
    title->setPalette(titlePalette);
    // Mouse selection only: keyboard selection would take the arrow keys.
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    title->setObjectName(QStringLiteral("artwork.detail.title"));
    tombstone->addWidget(title);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(4);
    if (const Artist* artist = catalog.artist(artwork)) {
        const std::string name = catalog.displayName(*artist, language);
        if (!name.empty()) {
            QFont f = UiTheme::font(TextStyle::subheadline);
            f.setWeight(QFont::DemiBold);
            auto* artistLink = link(qs(name), {}, f, theme.primary(), content);
            artistLink->setObjectName(QStringLiteral("artwork.detail.artist"));
            const QString id = qs(artist->id);
            connect(artistLink, &QAbstractButton::clicked, this, [this, id] { emit artistLinkActivated(id); });
            lines->addWidget(artistLink, 0, Qt::AlignLeft);
            if (auto detail = DetailInfoText::artistDetail(*artist, language)) {
                auto* d = textLabel(qs(*detail), UiTheme::font(TextStyle::caption), theme.secondary(), content, true);
                d->setObjectName(QStringLiteral("artwork.detail.artist.detail"));
                lines->addWidget(d);
            }
        }
    }
    // The date and medium, then the movement link, as one wrapped line; the
    // link's lead (", " or "、") ends the text, so a line never starts with it.
    const auto detail = DetailInfoText::metadataDetail(artwork, language);
    auto* movement = link(qs(displayName(artwork.movement, language)), {}, UiTheme::font(TextStyle::caption),
                          theme.secondary(), content);
    movement->setObjectName(QStringLiteral("artwork.detail.movement"));
    movement->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(movement, &QAbstractButton::clicked, this, &DetailInfoPanel::movementLinkActivated);
    QLabel* metadataText = nullptr;
    if (detail) {
        metadataText = textLabel(qs(*detail) + qs(DetailInfoText::movementLead(true, language)),
                                 UiTheme::font(TextStyle::caption), theme.secondary(), content, true);
        metadataText->setObjectName(QStringLiteral("artwork.detail.metadata"));
    }
    auto* metadata = new DetailMetadataLine(metadataText, movement, content);
    metadata->setObjectName(QStringLiteral("artwork.detail.metadataLine"));
    lines->addWidget(metadata);
    tombstone->addLayout(lines);
    column->addLayout(tombstone);

    // Description.
    auto* description = textLabel(qs(catalog.description(artwork, language)), UiTheme::font(TextStyle::body),
                                  theme.primary(), content, true);
    description->setObjectName(QStringLiteral("artwork.detail.description"));
    column->addWidget(description);

    // Context rows: the work's own background, then its era's.
    {
        const ArtworkContextSelection selection = catalogs_.artworkContexts()->selection(artwork);
        auto* rows = new QVBoxLayout();
        rows->setSpacing(4);
        for (ArtworkContextScope scope : {ArtworkContextScope::work, ArtworkContextScope::era}) {
            if (!selection.has(scope)) continue;
            const bool work = scope == ArtworkContextScope::work;
            const QString rowTitle = work ? QString::fromUtf8(localized(AppText::detailWorkContextTitle, ja))
                                          : l10n.artworkEraContextTitle(qs(displayName(artwork.movement, language)));
            const QString count =
                l10n.artworkContextLensCount(std::int64_t(work ? selection.workLensCount() : selection.eraLensCount()));
            auto* row = new HoverButton(content);
            row->setObjectName(QStringLiteral("artwork.context.") +
                               (work ? QStringLiteral("work") : QStringLiteral("era")) + QStringLiteral(".open"));
            row->setShape(ControlHighlightShape::roundedRectangle(8));
            row->setTreatment(ControlHighlightTreatment::wash);
            row->setCursor(Qt::PointingHandCursor);
            row->setContentPainter([](QPainter&, const QRectF&, const HoverButton&) {});
            row->setAccessibleName(rowTitle);
            row->setAccessibleDescription(count);
            row->setToolTip(rowTitle);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(8, 8, 8, 8);
            line->setSpacing(8);
            auto* icon = new QLabel(row);
            icon->setFixedWidth(18);
            icon->setPixmap(
                IconRegistry::pixmap(work ? QStringLiteral("text.magnifyingglass") : QStringLiteral("books.vertical"),
                                     16, theme.secondary(), devicePixelRatioF()));
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(icon);
            auto* texts = new QVBoxLayout();
            texts->setSpacing(4);
            QFont titleFont3 = UiTheme::font(TextStyle::callout);
            titleFont3.setWeight(QFont::DemiBold);
            auto* t = textLabel(rowTitle, titleFont3, theme.primary(), row, false);
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* c = new NameWrapLabel(count, row);
            c->setFont(UiTheme::font(TextStyle::caption));
            QPalette cp = c->palette();
            cp.setColor(QPalette::WindowText, theme.secondary());
            c->setPalette(cp);
            c->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(t);
            texts->addWidget(c);
            line->addLayout(texts, 1);
            line->addSpacing(8);
            auto* chevron = new QLabel(row);
            chevron->setPixmap(
                IconRegistry::pixmap(QStringLiteral("chevron.right"), 10, theme.primary(0.26), devicePixelRatioF()));
            chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(chevron);
            row->setMinimumHeight(44);
            connect(row, &QAbstractButton::clicked, this, [this, scope] { emit contextRowActivated(scope); });
            rows->addWidget(row);
        }
        if (rows->count() > 0)
            column->addLayout(rows);
        else
            delete rows;
    }

    // Taxonomy: theme chips, then the depicted attributes (each once, in
    // vocabulary order), which open the attribute guide.
    std::vector<ArtworkAttribute> depicted;
    for (ArtworkAttribute a : allCases<ArtworkAttribute>())
        if (std::find(artwork.attributes.begin(), artwork.attributes.end(), a) != artwork.attributes.end())
            depicted.push_back(a);
    if (!artwork.themes.empty() || !depicted.empty()) {
        auto* chips = new QScrollArea(content);
        chips->setObjectName(QStringLiteral("artwork.detail.taxonomy"));
        chips->setFrameShape(QFrame::NoFrame);
        chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chips->viewport()->setAutoFillBackground(false);
        chips->setWidgetResizable(true);
        auto* strip = new QWidget(chips);
        strip->setAutoFillBackground(false);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        QFont chipFont = UiTheme::font(TextStyle::caption);
        chipFont.setWeight(QFont::Medium);
        const QFontMetrics metrics(chipFont);
        const auto makeChip = [&](const QString& name, const QString& id, const QString& hint) {
            auto* chip = new HoverButton(strip);
            chip->setObjectName(id);
            chip->setText(name);
            chip->setShape(ControlHighlightShape::capsule());
            chip->setTreatment(ControlHighlightTreatment::wash);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setToolTip(hint);
            chip->setAccessibleName(hint);
            chip->setFixedSize(metrics.horizontalAdvance(name) + 16, metrics.height() + 8);
            chip->setContentPainter([chipFont](QPainter& p, const QRectF& r, const HoverButton& b) {
                QPainterPath path;
                path.addRoundedRect(r, r.height() / 2, r.height() / 2);
                QColor fill = UiTheme::instance().secondary();
                fill.setAlphaF(0.12f);
                p.fillPath(path, fill);
                p.setPen(UiTheme::instance().primary());
                p.setFont(chipFont);
                p.drawText(r, Qt::AlignCenter, b.text());
            });
            row->addWidget(chip);
            return chip;
        };
        for (Theme theme_ : artwork.themes) {
            const QString name = qs(displayName(theme_, language));
            auto* chip =
                makeChip(name, QStringLiteral("artwork.theme.") + qs(rawValue(theme_)), l10n.browseTheme(name));
            connect(chip, &QAbstractButton::clicked, this, [this, theme_] { emit themeChipActivated(theme_); });
        }
        if (!artwork.themes.empty() && !depicted.empty()) {
            auto* slash =
                textLabel(QStringLiteral("/"), UiTheme::font(TextStyle::caption), theme.primary(0.26), strip, false);
            slash->setWordWrap(false);
            slash->setObjectName(QStringLiteral("artwork.detail.taxonomy.separator"));
            row->addWidget(slash);
        }
        for (ArtworkAttribute attribute : depicted) {
            const QString name = qs(displayName(attribute, language));
            auto* chip = makeChip(name, QStringLiteral("artwork.attribute.") + qs(rawValue(attribute)),
                                  l10n.attributeGuideHint(name));
            connect(chip, &QAbstractButton::clicked, this,
                    [this, attribute] { emit attributeChipActivated(attribute); });
        }
        row->addStretch(1);
        chips->setWidget(strip);
        strip->setAutoFillBackground(false);
        chips->setFixedHeight(metrics.height() + 8);
        new ChipRowFade(chips, false);
        new ChipRowFade(chips, true);
        column->addWidget(chips);
    }

    // Credits.
    auto* credits = new QVBoxLayout();
    credits->setSpacing(12);
    if (const Museum* museum = catalog.museum(artwork)) {
        const ArtworkPlacesPresentation places{ArtworkPlaceCatalog::places(artwork.id, artwork.museumId), {}};
        if (!places.replacesMuseumCredit()) {
            auto* museumLine = textLabel(qs(museumCredit(*museum, catalog.displayName(*museum, language), language)),
                                         UiTheme::font(TextStyle::caption), theme.secondary(), content, true);
            museumLine->setObjectName(QStringLiteral("artwork.detail.museum"));
            credits->addWidget(museumLine);
        }
    }
    rights_ = new ArtworkDetailLicenseLine(content);
    rights_->setLine(ArtworkRightsLine::make(catalog, artwork, language));
    credits->addWidget(rights_);
    column->addLayout(credits);

    // A divider, then the related artworks when there are any.
    auto* divider = new QFrame(content);
    divider->setObjectName(QStringLiteral("artwork.detail.divider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dp = divider->palette();
    dp.setColor(QPalette::Window, theme.primary(0.1));
    divider->setPalette(dp);
    column->addWidget(divider);

    const auto related = catalogs_.artworkRelations()->relatedArtworks(artwork.id, catalog);
    if (!related.empty()) {
        auto* preview = new QVBoxLayout();
        preview->setSpacing(8);
        auto* header = new QHBoxLayout();
        QFont headerFont = UiTheme::font(TextStyle::subheadline);
        headerFont.setWeight(QFont::DemiBold);
        auto* heading = textLabel(l10n.detailArtworkConnections(), headerFont, theme.primary(), content, false);
        heading->setWordWrap(false);
        header->addWidget(heading);
        header->addStretch(1);
        header->addSpacing(12);
        auto* count = textLabel(l10n.relatedArtworkCount(std::int64_t(related.size())),
                                UiTheme::font(TextStyle::caption), theme.secondary(), content, false);
        count->setObjectName(QStringLiteral("artwork.related.count"));
        count->setWordWrap(false);
        header->addWidget(count);
        preview->addLayout(header);

        const RelatedArtwork& first = related.front();
        auto* open = new HoverButton(content);
        open->setObjectName(QStringLiteral("artwork.related.open"));
        open->setShape(ControlHighlightShape::roundedRectangle(8));
        open->setTreatment(ControlHighlightTreatment::wash);
        open->setCursor(Qt::PointingHandCursor);
        open->setContentPainter([](QPainter&, const QRectF&, const HoverButton&) {});
        const QString firstTitle = qs(catalog.title(first.artwork, language));
        const QString openLabel = l10n.openRelatedArtworksLabel(std::int64_t(related.size()));
        open->setToolTip(firstTitle + QLatin1Char('\n') + openLabel);
        open->setAccessibleName(openLabel);
        auto* row = new QHBoxLayout(open);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        auto* thumbnail = new RelatedArtworkThumbnail(images_, first.artwork, 6, open);
        thumbnail->setFixedSize(72, 54);
        thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(thumbnail);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(4);
        QFont titleFont2 = UiTheme::font(TextStyle::callout);
        titleFont2.setWeight(QFont::Medium);
        auto* t = new NameWrapLabel(firstTitle, open);
        t->setObjectName(QStringLiteral("artwork.related.open.title"));
        t->setFont(titleFont2);
        QPalette tp = t->palette();
        tp.setColor(QPalette::WindowText, theme.primary());
        t->setPalette(tp);
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* k = textLabel(l10n.artworkRelationKind(first.relation.kind), UiTheme::font(TextStyle::caption),
                            theme.secondary(), open, false);
        k->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(t);
        texts->addWidget(k);
        row->addLayout(texts, 1);
        auto* chevron = new QLabel(open);
        chevron->setPixmap(
            IconRegistry::pixmap(QStringLiteral("chevron.right"), 12, theme.primary(0.26), devicePixelRatioF()));
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(chevron);
        connect(open, &QAbstractButton::clicked, this, &DetailInfoPanel::relatedPreviewActivated);
        preview->addWidget(open);
        column->addLayout(preview);
    }
    column->addStretch(0);
    return content;
}

void DetailInfoPanel::setArtwork(const Artwork& artwork) {
    QWidget* content = buildContent(artwork);
    if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
    content_ = content;
    scroll_->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget() turned it on
    scroll_->verticalScrollBar()->setValue(0);
    content->setFixedWidth(width() > 0 ? width() : 320);
}

int DetailInfoPanel::preferredHeight(int maximum) const {
    const int contentHeight = content_ ? content_->heightForWidth(320) : 0;
    const int measured = contentHeight > 0 ? contentHeight : (content_ ? content_->sizeHint().height() : 0);
    return std::max(0, std::min(maximum, measured + actionBar_->sizeHint().height()));
}

std::vector<QWidget*> DetailInfoPanel::focusChain() const {
    std::vector<QWidget*> chain;
    if (content_) {
        for (QWidget* w : content_->findChildren<QWidget*>()) {
            if ((w->focusPolicy() & Qt::TabFocus) && qobject_cast<QAbstractButton*>(w)) chain.push_back(w);
        }
    }
    for (QWidget* w :
         {static_cast<QWidget*>(actionBar_->wallpaperButton()), static_cast<QWidget*>(actionBar_->likeButton()),
          static_cast<QWidget*>(actionBar_->moreButton())})
        chain.push_back(w);
    return chain;
}

void DetailInfoPanel::resizeEvent(QResizeEvent*) {
    if (content_) content_->setFixedWidth(width());
}

void DetailInfoPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, UiTheme::instance().isDark() ? QColor(0, 0, 0) : QColor(255, 255, 255));
}

}  // namespace ovra
