#include "gallery/GalleryFilterBar.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#include "catalog/ArtworkCatalog.hpp"
#include "content/ArtworkHighlightCatalog.hpp"
#include "gallery/model/GalleryFacetRows.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "support/Enum.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"
#include "localization/AppText.hpp"

namespace ovra {

namespace {

constexpr int pillHeight = 28;

QString pillTitle(GalleryFilterBar::Facet facet, bool ja) {
    switch (facet) {
    case GalleryFilterBar::Facet::theme: return QString::fromUtf8(localized(AppText::facetTheme, ja));
    case GalleryFilterBar::Facet::attributes: return QString::fromUtf8(localized(AppText::facetAttributes, ja));
    case GalleryFilterBar::Facet::movement: return QString::fromUtf8(localized(AppText::facetMovement, ja));
    case GalleryFilterBar::Facet::color: return QString::fromUtf8(localized(AppText::facetColor, ja));
    case GalleryFilterBar::Facet::artist: return QString::fromUtf8(localized(AppText::facetArtist, ja));
    }
    return {};
}

const char* facetKey(GalleryFilterBar::Facet facet) {
    switch (facet) {
    case GalleryFilterBar::Facet::theme: return "theme";
    case GalleryFilterBar::Facet::attributes: return "attributes";
    case GalleryFilterBar::Facet::movement: return "movement";
    case GalleryFilterBar::Facet::color: return "color";
    case GalleryFilterBar::Facet::artist: return "artist";
    }
    return "";
}

QString categoryTitle(ArtworkAttributeCategory category, bool ja) {
    switch (category) {
    case ArtworkAttributeCategory::object: return QString::fromUtf8(localized(AppText::categoryObjects, ja));
    case ArtworkAttributeCategory::creature: return QString::fromUtf8(localized(AppText::categoryCreatures, ja));
    case ArtworkAttributeCategory::nature: return QString::fromUtf8(localized(AppText::categoryNature, ja));
    }
    return {};
}

// Whether each facet pill, in `Facet` order, has a selection.
std::array<bool, 5> activeFacets(const ArtworkFilter& filters) {
    return {!filters.themes.empty(), !filters.attributes.empty(), !filters.movements.empty(), !filters.colors.empty(),
            !filters.artistIds.empty()};
}

template <class E>
std::int64_t countOf(const std::map<E, std::int64_t>& counts, E value) {
    auto found = counts.find(value);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace

void GalleryFilterBar::styleTextButton(HoverButton* button, const QString& text, const QFont& font,
                                       const QString& leadingSymbol, const QString& trailingSymbol,
                                       std::function<QColor()> ink, std::function<QColor()> border) {
    button->setText(text);
    button->setFont(font);
    const QFontMetricsF metrics(font);
    const int symbol = 10;
    double width = metrics.horizontalAdvance(text) + 24;
    if (!leadingSymbol.isEmpty()) width += symbol + 4;
    if (!trailingSymbol.isEmpty()) width += 8 + 4;
    button->setFixedContentSize(QSize(int(std::ceil(width)), pillHeight));
    button->setFixedSize(int(std::ceil(width)), pillHeight);
    button->setContentPainter([=](QPainter& painter, const QRectF& rect, const HoverButton& self) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (border) {
            painter.setPen(QPen(border(), 1));
            painter.setBrush(Qt::NoBrush);
            const QRectF inset = rect.adjusted(0.5, 0.5, -0.5, -0.5);
            painter.drawRoundedRect(inset, inset.height() / 2, inset.height() / 2);
        }
        const QColor color = ink();
        double x = rect.left() + 12;
        const double dpr = self.devicePixelRatioF();
        if (!leadingSymbol.isEmpty()) {
            painter.drawPixmap(QPointF(x, rect.center().y() - symbol / 2.0),
                               IconRegistry::pixmap(leadingSymbol, symbol, color, dpr));
            x += symbol + 4;
        }
        painter.setFont(self.font());
        painter.setPen(color);
        const double textWidth = QFontMetricsF(self.font()).horizontalAdvance(self.text());
        painter.drawText(QRectF(x, rect.top(), textWidth + 1, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         self.text());
        x += textWidth + 4;
        if (!trailingSymbol.isEmpty()) {
            painter.drawPixmap(QPointF(x, rect.center().y() - 4),
                               IconRegistry::pixmap(trailingSymbol, 8, UiTheme::instance().secondary(), dpr));
        }
        painter.restore();
    });
    button->update();
}

GalleryFilterBar::GalleryFilterBar(const LanguageState& shownLanguage, const CatalogHolder& catalogs, QWidget* parent)
    : QWidget(parent), shownLanguage_(shownLanguage), catalogs_(catalogs) {
    setObjectName(QStringLiteral("gallery.filterBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < 5; ++i) {
        const auto facet = Facet(i);
        auto* pill = new HoverButton(this);
        pill->setObjectName(QStringLiteral("gallery.pill.") + QLatin1String(facetKey(facet)));
        pill->setShape(ControlHighlightShape::capsule());
        // Checked only says "selected" to assistive technology; a click opens
        // the popover and must not flip it.
        pill->setCheckable(true);
        connect(pill, &QAbstractButton::clicked, this, [this, facet] {
            syncSelectedState();
            toggle(facet);
        });
        row->addWidget(pill);
        pills_[i] = pill;
    }
    fits_ = new HoverButton(this);
    fits_->setObjectName(QStringLiteral("gallery.pill.fits"));
    fits_->setCheckable(true);
    connect(fits_, &QAbstractButton::clicked, this,
            [this] { emit filtersChosen(filters_.withFitsScreenOnly(!filters_.fitsScreenOnly)); });
    row->addWidget(fits_);
    guide_ = new HoverButton(this);
    guide_->setObjectName(QStringLiteral("gallery.pill.guide"));
    guide_->setCheckable(true);
    connect(guide_, &QAbstractButton::clicked, this,
            [this] { emit filtersChosen(filters_.withHasGuideOnly(!filters_.hasGuideOnly)); });
    row->addWidget(guide_);
    row->addStretch(1);
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] { update(); });
    retext();
}

QColor GalleryFilterBar::ink(bool active) const {
    const UiTheme& theme = UiTheme::instance();
    if (active) return theme.primary();
    return theme.isDark() ? QColor::fromRgbF(1, 1, 1, 0.88f) : QColor::fromRgbF(0, 0, 0, 0.8f);
}

QColor GalleryFilterBar::border(bool active) const {
    const bool dark = UiTheme::instance().isDark();
    if (active) return dark ? QColor::fromRgbF(1, 1, 1, 0.45f) : QColor::fromRgbF(0, 0, 0, 0.3f);
    return dark ? QColor::fromRgbF(1, 1, 1, 0.13f) : QColor::fromRgbF(0, 0, 0, 0.09f);
}

void GalleryFilterBar::retext() {
    const bool ja = shownLanguage_.language() == AppLanguage::japanese;
    const QFont font = UiTheme::font(12, true);
    const auto stylePill = [&](HoverButton* pill, const QString& text, const QString& leading, const QString& trailing,
                               bool active) {
        styleTextButton(
            pill, text, font, leading, trailing, [this, active] { return ink(active); },
            [this, active] { return border(active); });
    };
    const auto active = activeFacets(filters_);
    for (int i = 0; i < 5; ++i) {
        stylePill(pills_[i], pillTitle(Facet(i), ja), QString(), QStringLiteral("chevron.down"), active[i]);
        pills_[i]->setAccessibleName(pills_[i]->text());
    }
    const bool offersColor = GalleryFacetRows::offersColor(catalogs_.catalog().get(), filters_);
    pills_[int(Facet::color)]->setHidden(!offersColor);
    if (!offersColor && openFacet_ == Facet::color && openContent_) host()->close(openContent_);
    stylePill(fits_, QString::fromUtf8(localized(AppText::filterFitsScreen, ja)), QStringLiteral("desktopcomputer"),
              QString(), filters_.fitsScreenOnly);
    const bool guideActive = filters_.hasGuideOnly;
    stylePill(guide_, QString::fromUtf8(localized(AppText::filterWithGuide, ja)), QStringLiteral("text.bubble"),
              QString(), guideActive);
    const QString guideHelp = QString::fromUtf8(localized(AppText::filterWithGuideHelp, ja));
    guide_->setToolTip(guideHelp);
    guide_->setAccessibleName(guideHelp);
    const auto& highlights = catalogs_.artworkHighlights();
    const bool anyGuide = highlights && !highlights->artworkIDsWithHighlights().empty();
    guide_->setEnabled(guideActive || anyGuide);
    syncSelectedState();
    if (artistSearch_)
        artistSearch_->setPlaceholderText(QString::fromUtf8(localized(AppText::artistSearchPlaceholder, ja)));
    if (openFacet_ && openRows_) fillList(*openFacet_, openRows_, artistSearch_ ? artistSearch_->text() : QString());
}

void GalleryFilterBar::syncSelectedState() {
    const auto active = activeFacets(filters_);
    for (int i = 0; i < 5; ++i) pills_[i]->setChecked(active[i]);
    fits_->setChecked(filters_.fitsScreenOnly);
    guide_->setChecked(filters_.hasGuideOnly);
}

void GalleryFilterBar::show(const ArtworkFilter& filters, const ArtworkFacetCounts& counts) {
    filters_ = filters;
    counts_ = counts;
    retext();
}

PopoverHost* GalleryFilterBar::host() {
    if (!host_) {
        host_ = window()->findChild<PopoverHost*>();
        if (!host_) host_ = new PopoverHost(window());
    }
    return host_;
}

void GalleryFilterBar::toggle(Facet facet) {
    // The open pill closes its popover (the host does so on the press).
    if (openFacet_ == facet) {
        if (openContent_) host()->close(openContent_);
        return;
    }
    if (openContent_) host()->close(openContent_);
    openFacet(facet);
}

void GalleryFilterBar::openFacet(Facet facet) {
    const bool ja = shownLanguage_.language() == AppLanguage::japanese;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("gallery.popover.") + QLatin1String(facetKey(facet)));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    artistSearch_ = nullptr;
    if (facet == Facet::artist) {
        artistSearch_ = new QLineEdit(content);
        artistSearch_->setObjectName(QStringLiteral("gallery.artistSearch"));
        artistSearch_->setPlaceholderText(QString::fromUtf8(localized(AppText::artistSearchPlaceholder, ja)));
        auto* searchBox = new QHBoxLayout;
        searchBox->setContentsMargins(8, 8, 8, 8);
        searchBox->addWidget(artistSearch_);
        column->addLayout(searchBox);
        // A hairline in the text colour, faint in either scheme.
        auto* line = new QFrame(content);
        line->setObjectName(QStringLiteral("gallery.artistDivider"));
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, UiTheme::instance().primary(0.1));
        line->setPalette(palette);
        column->addWidget(line);
    }
    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(4);
    scroll->setWidget(list);
    column->addWidget(scroll);
    const int width =
        int(facet == Facet::artist ? GalleryFacetRows::artistPopoverWidth : GalleryFacetRows::themeListWidth);
    content->setFixedWidth(width);
    // Rows fill the list inside its padding and beside the scroll bar.
    rowWidth_ = width - 16 - scroll->verticalScrollBar()->sizeHint().width();
    openRows_ = rows;
    openFacet_ = facet;
    openContent_ = content;
    fillList(facet, rows, QString());
    if (artistSearch_) {
        connect(artistSearch_, &QLineEdit::textChanged, this,
                [this, rows](const QString& text) { fillList(Facet::artist, rows, text); });
        QTimer::singleShot(0, artistSearch_, [field = QPointer<QLineEdit>(artistSearch_)] {
            if (field) field->setFocus(Qt::PopupFocusReason);
        });
    }
    QPointer<QWidget> guard(content);
    host()->open(content, pills_[int(facet)], [this, guard] {
        if (guard) {
            for (QObject* child : guard->findChildren<QObject*>()) child->setObjectName(QString());
            guard->setObjectName(QString());
        }
        if (openContent_ == guard.data() || !guard) {
            openContent_ = nullptr;
            openFacet_.reset();
            openRows_ = nullptr;
            artistSearch_ = nullptr;  // the artist query starts empty next time
        }
    });
}

void GalleryFilterBar::addRow(QVBoxLayout* rows, const QString& objectName, const QString& title,
                              std::optional<ArtColor> swatch, bool selected, std::int64_t count,
                              std::function<ArtworkFilter(const ArtworkFilter&)> change) {
    auto* row = new HoverButton;
    row->setObjectName(objectName);
    row->setShape(ControlHighlightShape::roundedRectangle(6));
    row->setText(title);
    row->setFixedSize(rowWidth_, 24);
    row->setFixedContentSize(QSize(rowWidth_, 24));
    const bool enabled = GalleryFacetRows::isRowEnabled(selected, count);
    row->setEnabled(enabled);
    row->setCheckable(true);
    row->setChecked(selected);
    row->setAccessibleName(title);
    row->setContentPainter([=](QPainter& painter, const QRectF& rect, const HoverButton&) {
        const UiTheme& theme = UiTheme::instance();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(enabled ? 1.0 : 0.35);
        if (selected) {
            QColor wash = theme.secondary();
            wash.setAlphaF(0.12f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(wash);
            painter.drawRoundedRect(rect, 6, 6);
        }
        double x = rect.left() + 8;
        if (swatch) {
            const auto rgb = ovra::swatch(*swatch);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue)));
            painter.drawEllipse(QRectF(x, rect.center().y() - 5.5, 11, 11));
            x += 11 + 8;
        }
        // The trailing mark takes its own width; the title gets the rest
        // after a gap of at least 8.
        const double markWidth =
            selected ? 10.0 : std::ceil(QFontMetricsF(UiTheme::font(11)).horizontalAdvance(QString::number(count)));
        const QRectF trailing(rect.right() - 8 - markWidth, rect.top(), markWidth, rect.height());
        painter.setFont(UiTheme::font(13, selected));
        painter.setPen(selected ? theme.primary() : theme.secondary());
        painter.drawText(QRectF(x, rect.top(), trailing.left() - 8 - x, rect.height()),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(painter.font()).elidedText(title, Qt::ElideRight, trailing.left() - 8 - x));
        if (selected) {
            painter.drawPixmap(QPointF(trailing.right() - 10, rect.center().y() - 5),
                               IconRegistry::pixmap(QStringLiteral("checkmark"), 10, theme.primary(),
                                                    painter.device()->devicePixelRatioF()));
        } else {
            painter.setFont(UiTheme::font(11));
            painter.setPen(theme.primary(0.45));
            painter.drawText(trailing, Qt::AlignVCenter | Qt::AlignRight, QString::number(count));
        }
        painter.restore();
    });
    connect(row, &QAbstractButton::clicked, this, [this, change] { emit filtersChosen(change(filters_)); });
    rows->addWidget(row);
}

void GalleryFilterBar::fillList(Facet facet, QVBoxLayout* rows, const QString& artistQuery) {
    while (QLayoutItem* item = rows->takeAt(0)) {
        // Later: the row may be the one whose click got us here.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();
        }
        delete item;
    }
    const auto& catalog = catalogs_.catalog();
    if (!catalog) return;
    const AppLanguage language = shownLanguage_.language();
    const bool ja = language == AppLanguage::japanese;
    std::int64_t rowCount = 0;
    double cap = GalleryFacetRows::listCap;
    switch (facet) {
    case Facet::theme:
        for (Theme value : catalog->visibleThemes()) {
            addRow(
                rows,
                QStringLiteral("gallery.facet.theme.") + QLatin1String(rawValue(value).data(), rawValue(value).size()),
                QString::fromUtf8(displayName(value, language)), std::nullopt, filters_.themes.contains(value),
                countOf(counts_.themes, value), [value](const ArtworkFilter& f) { return f.toggling(value); });
            ++rowCount;
        }
        break;
    case Facet::movement:
        for (Movement value : catalog->visibleMovements()) {
            addRow(rows,
                   QStringLiteral("gallery.facet.movement.") +
                       QLatin1String(rawValue(value).data(), rawValue(value).size()),
                   QString::fromUtf8(displayName(value, language)), std::nullopt, filters_.movements.contains(value),
                   countOf(counts_.movements, value), [value](const ArtworkFilter& f) { return f.toggling(value); });
            ++rowCount;
        }
        break;
    case Facet::color:
        for (ArtColor value : allCases<ArtColor>()) {
            addRow(
                rows,
                QStringLiteral("gallery.facet.color.") + QLatin1String(rawValue(value).data(), rawValue(value).size()),
                QString::fromUtf8(displayName(value, language)), value, filters_.colors.contains(value),
                countOf(counts_.colors, value), [value](const ArtworkFilter& f) { return f.toggling(value); });
            ++rowCount;
        }
        break;
    case Facet::attributes: {
        bool first = true;
        for (const auto& group : catalog->visibleAttributesByCategory()) {
            auto* header = new QLabel(categoryTitle(group.category, ja));
            header->setTextFormat(Qt::PlainText);
            header->setFont(UiTheme::font(11, true));
            header->setContentsMargins(8, first ? 0 : 4, 8, 0);
            rows->addWidget(header);
            first = false;
            ++rowCount;
            for (ArtworkAttribute value : group.attributes) {
                addRow(rows,
                       QStringLiteral("gallery.facet.attribute.") +
                           QLatin1String(rawValue(value).data(), rawValue(value).size()),
                       QString::fromUtf8(displayName(value, language)), std::nullopt,
                       filters_.attributes.contains(value), countOf(counts_.attributes, value),
                       [value](const ArtworkFilter& f) { return f.toggling(value); });
                ++rowCount;
            }
        }
        break;
    }
    case Facet::artist: {
        const auto artists =
            GalleryFacetRows::artists(*catalog, artistQuery.toStdString(), counts_, filters_, language);
        for (const auto& artist : artists) {
            const std::string id = artist.id;
            addRow(rows, QStringLiteral("gallery.facet.artist.") + QString::fromStdString(id),
                   QString::fromStdString(artist.title), std::nullopt, artist.isSelected, artist.count,
                   [id](const ArtworkFilter& f) { return f.togglingArtist(id); });
        }
        rowCount = std::max<std::int64_t>(1, std::int64_t(artists.size()));
        cap = GalleryFacetRows::artistListCap;
        break;
    }
    }
    rows->addStretch(1);
    if (auto* scroll = qobject_cast<QScrollArea*>(rows->parentWidget()->parentWidget()->parentWidget()))
        scroll->setFixedHeight(int(GalleryFacetRows::listHeight(rowCount, cap)));
    // A shorter or longer list resizes the open popover around it.
    if (openContent_ && openContent_->parentWidget()) {
        openContent_->layout()->activate();
        openContent_->adjustSize();
        openContent_->parentWidget()->adjustSize();
    }
}

}  // namespace ovra
