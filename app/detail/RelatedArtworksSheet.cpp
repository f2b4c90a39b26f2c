#include "detail/RelatedArtworksSheet.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "detail/DetailSourceLink.hpp"
#include "detail/RelatedArtworkThumbnail.hpp"
#include "detail/model/DetailInfoText.hpp"
#include "localization/L10n.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "ui/Hairline.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/PlainLabel.hpp"
#include "ui/SheetHeader.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent, bool wrap = true) {
    return new PlainLabel(text, font, color, wrap, parent);
}

// A card's rounded plate with its hairline border.
class RelationCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const UiTheme& theme = UiTheme::instance();
        p.fillPath(path, theme.primary(0.045));
        p.setPen(QPen(theme.primary(0.08), 1));
        p.drawPath(path);
    }
};

// The kind of connection on a small capsule.
class KindChip : public QLabel {
public:
    KindChip(const QString& text, QWidget* parent) : QLabel(text, parent) {
        QFont f = UiTheme::font(TextStyle::caption);
        f.setWeight(QFont::DemiBold);
        setFont(f);
        setContentsMargins(8, 4, 8, 4);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, UiTheme::instance().secondary());
        setPalette(pal);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        QColor fill = UiTheme::instance().secondary();
        fill.setAlphaF(0.12f);
        p.fillPath(path, fill);
        p.end();
        QLabel::paintEvent(e);
    }
};

}  // namespace

RelatedArtworksSheet::RelatedArtworksSheet(AppLanguage language, const ArtworkCatalog& catalog,
                                           ArtworkImageProviding* images, const std::vector<RelatedArtwork>& related,
                                           std::function<void(const RelatedArtwork&)> onSelect,
                                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("artwork.related.sheet"));
    setAttribute(Qt::WA_StyledBackground, false);
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new SheetHeader(l10n.detailArtworkConnections(), l10n.detailClose(),
                              QStringLiteral("artwork.related.close"), std::move(onClose), this);
    column->addWidget(header_);
    column->addWidget(Hairline::make(this));

    auto* scroll = new OverlayScrollArea(this);
    scroll->setObjectName(QStringLiteral("artwork.related.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(24, 24, 24, 24);
    cards->setSpacing(16);
    for (const RelatedArtwork& entry : related) {
        auto* card = new RelationCard(list);
        card->setObjectName(QString::fromStdString("artwork.related.card." + entry.id()));
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(16, 16, 16, 16);
        cardColumn->setSpacing(16);

        auto* top = new QHBoxLayout();
        top->setSpacing(16);
        auto* thumbnail = new RelatedArtworkThumbnail(images, entry.artwork, 6, card);
        thumbnail->setObjectName(QString::fromStdString("artwork.related.thumbnail." + entry.artwork.id));
        thumbnail->setFixedSize(164, 118);
        top->addWidget(thumbnail, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(8);
        texts->addWidget(label(QString::fromStdString(catalog.title(entry.artwork, language)),
                               UiTheme::font(TextStyle::headline), theme.primary(), card));
        texts->addWidget(
            label(QString::fromStdString(DetailInfoText::relatedMetadata(catalog, entry.artwork, language)),
                  UiTheme::font(TextStyle::subheadline), theme.secondary(), card));
        texts->addWidget(new KindChip(l10n.artworkRelationKind(entry.relation.kind), card), 0, Qt::AlignLeft);
        auto* summary = label(QString::fromStdString(entry.relation.summary.resolved(language)),
                              UiTheme::font(TextStyle::callout), theme.primary(), card);
        summary->setObjectName(QString::fromStdString("artwork.related.summary." + entry.id()));
        texts->addWidget(summary);
        top->addLayout(texts, 1);
        cardColumn->addLayout(top);
        cardColumn->addWidget(Hairline::make(card));

        auto* bottom = new QHBoxLayout();
        bottom->setSpacing(12);
        auto* sources = new QVBoxLayout();
        sources->setSpacing(4);
        QFont headingFont = UiTheme::font(9.5);
        headingFont.setWeight(QFont::DemiBold);
        sources->addWidget(label(l10n.detailConnectionSources(), headingFont, theme.secondary(), card));
        for (const ArtworkRelation::Source& source : entry.relation.sources) {
            auto* link = new DetailSourceLink(
                QString::fromStdString(DetailInfoText::relationSourceLabel(source.publisher, source.title)), {},
                QString::fromStdString(source.url.text()), card);
            link->setObjectName(QString::fromStdString("artwork.related.source." + entry.id() + "." + source.id));
            sources->addWidget(link);
        }
        bottom->addLayout(sources, 1);
        bottom->addSpacing(12);
        auto* view = new QPushButton(l10n.detailViewArtwork(), card);
        view->setObjectName(QString::fromStdString("artwork.related.view." + entry.artwork.id));
        view->setDefault(false);
        view->setAutoDefault(false);
        view->setCursor(Qt::PointingHandCursor);
        // Prominent: the accent fill with white text.
        view->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                           " padding: 5px 12px; font-weight: 600; }"
                           "QPushButton:pressed { background: %2; }")
                .arg(theme.accent().name(), theme.accent().darker(115).name()));
        const RelatedArtwork chosen = entry;
        connect(view, &QPushButton::clicked, this, [onSelect, chosen] {
            if (onSelect) onSelect(chosen);
        });
        bottom->addWidget(view, 0, Qt::AlignVCenter);
        cardColumn->addLayout(bottom);
        cards->addWidget(card);
    }
    cards->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);  // setWidget() turned it on
}

void RelatedArtworksSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, UiTheme::instance().isDark() ? QColor(36, 36, 38) : QColor(250, 250, 250));
}

}  // namespace ovra
