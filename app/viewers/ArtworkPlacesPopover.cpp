/*
 * Builds a popover of fixed width that shows one of an artwork's places at a time. The constructor
 * lays down the parts that stay for the widget's whole life, the title row and, for two or more
 * places, a row of choice buttons, and then calls rebuildPlace for the rest. A click on a choice
 * goes through select, which stores the id in presentation_ and calls rebuildPlace again. That
 * method asks presentation_ which place to show, brings the buttons in line and replaces the map
 * and details as one box. The places must therefore be in presentation_ before the first rebuild.
 */
#include "viewers/ArtworkPlacesPopover.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/ExternalLink.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
#include "ui/WrappedText.hpp"
#include "ui/Accessibility.hpp"
#include "viewers/PlaceMapView.hpp"
#include "viewers/ViewerSheet.hpp"
#include "ui/QtStrings.hpp"
#include "localization/AppText.hpp"

namespace ovra {

namespace {}  // namespace

ArtworkPlacesPopover::ArtworkPlacesPopover(std::vector<ArtworkPlace> places, const QString& artworkTitle,
                                           AppLanguage language, std::function<void()> close, QWidget* parent)
    : QWidget(parent), language_(language), close_(std::move(close)) {
    setObjectName(QStringLiteral("artwork.places"));
    presentation_.places = std::move(places);
    setFixedWidth(620);
    const UiTheme& theme = UiTheme::instance();
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(16, 8, 16, 8);
    header->setSpacing(16);
    const QFont titleFont = UiTheme::font(TextStyle::headline);
    // The title gets what the rest of the row leaves: 620 less 32 for both side margins, 28 for
    // the close button and 28 for the gap before it (16 of spacing plus the added 12), so 532. The
    // tooltip below keeps the whole title.
    auto* title = ViewerWidgets::label(WrappedText::firstLines(artworkTitle, titleFont, 620 - 32 - 28 - 28, 2),
                                       titleFont, theme.primary(), this);
    title->setObjectName(QStringLiteral("artwork.places.title"));
    title->setToolTip(artworkTitle);
    header->addWidget(title, 1);
    header->addSpacing(12);
    auto* closeButton = new HoverButton(this);
    closeButton->setObjectName(QStringLiteral("artwork.places.close"));
    closeButton->setShape(ControlHighlightShape::circle());
    closeButton->setTreatment(ControlHighlightTreatment::wash);
    closeButton->setFixedSize(28, 28);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setSymbol(QStringLiteral("xmark"), 11);
    closeButton->setIconColor(theme.primary());
    closeButton->setToolTip(qs(localized(AppText::close, language)));
    closeButton->setAccessibleName(qs(localized(AppText::close, language)));
    // The callback may be empty, and calling an empty std::function throws, hence the check.
    connect(closeButton, &QAbstractButton::clicked, this, [this] {
        if (close_) close_();
    });
    header->addWidget(closeButton, 0, Qt::AlignVCenter);
    column_->addLayout(header);

    // With fewer than two places there is nothing to choose. chooser_ then stays null, which
    // rebuildPlace tests before it looks for buttons.
    if (presentation_.places.size() >= 2) {
        chooser_ = new QWidget(this);
        auto* row = new QHBoxLayout(chooser_);
        row->setContentsMargins(8, 0, 8, 8);
        row->setSpacing(8);
        for (const ArtworkPlace& place : presentation_.places) {
            auto* choice = new HoverButton(chooser_);
            // rebuildPlace finds the selected button by this name, so the prefix and the use of
            // the kind must stay the same in both places.
            choice->setObjectName(QStringLiteral("artwork.places.select.") + qs(rawValue(place.kind)));
            choice->setShape(ControlHighlightShape::roundedRectangle(6));
            choice->setTreatment(ControlHighlightTreatment::wash);
            choice->setCursor(Qt::PointingHandCursor);
            // A click first toggles the button by itself. select then runs rebuildPlace, which
            // sets every button's state again, so a click on the chosen place leaves it checked.
            choice->setCheckable(true);
            const QString kind = qs(ArtworkPlace::title(place.kind, language));
            const QString name = qs(place.name.resolved(language));
            choice->setAccessibleName(kind + QStringLiteral(", ") + name);
            choice->setText(name);
            choice->setMinimumHeight(52);
            choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The painter runs on later paints, long after this loop, so it holds its own copy of
            // the kind. The name is not captured but read from the button's text.
            choice->setContentPainter([kind](QPainter& p, const QRectF& r, const HoverButton& b) {
                const UiTheme& t = UiTheme::instance();
                p.setRenderHint(QPainter::Antialiasing);
                if (b.isChecked()) {
                    QPainterPath path;
                    path.addRoundedRect(r, 6, 6);
                    p.fillPath(path, t.primary(0.06));
                }
                const QPixmap pm = IconRegistry::pixmap(
                    b.isChecked() ? QStringLiteral("smallcircle.filled.circle") : QStringLiteral("circle"), 13,
                    b.isChecked() ? t.primary() : t.secondary(), p.device()->devicePixelRatioF());
                p.drawPixmap(QRectF(r.left() + 8, r.top() + 10, 13, 13), pm, QRectF(pm.rect()));
                // The text starts after an 8 px margin, the 13 px icon and an 8 px gap, 29 px from
                // the left edge.
                const double x = r.left() + 8 + 13 + 8;
                p.setFont(UiTheme::font(TextStyle::caption));
                p.setPen(t.secondary());
                // The kind takes the band from 8 to 22 px. The name starts at 26, and its height
                // of r.height() - 30 leaves 4 px free below: 22 px in a button 52 high.
                p.drawText(QRectF(x, r.top() + 8, r.width() - x - 8, 14), Qt::AlignLeft | Qt::AlignVCenter, kind);
                p.setFont(UiTheme::font(TextStyle::callout));
                p.setPen(t.primary());
                p.drawText(QRectF(x, r.top() + 26, r.right() - x - 8, r.height() - 30),
                           Qt::AlignLeft | Qt::TextWordWrap, b.text());
            });
            // The click comes after the loop has ended, so the handler gets its own copy of the
            // id.
            const std::string id = place.id;
            connect(choice, &QAbstractButton::clicked, this, [this, id] { select(id); });
            row->addWidget(choice, 1);
        }
        column_->addWidget(chooser_);
    }
    rebuildPlace();
}

// The id is stored unchecked. If presentation_ then has no place to show, rebuildPlace leaves just
// the header and the chooser.
void ArtworkPlacesPopover::select(const std::string& placeID) {
    presentation_.selectedID = placeID;
    rebuildPlace();
}

// Can run any number of times: it removes the box of the previous place before adding the new one
// at the end of the column, so at most one is kept.
void ArtworkPlacesPopover::rebuildPlace() {
    const ArtworkPlace* shown = presentation_.selectedPlace();
    if (chooser_) {
        for (auto* choice : chooser_->findChildren<HoverButton*>()) {
            const bool selected =
                shown && choice->objectName() == QStringLiteral("artwork.places.select.") + qs(rawValue(shown->kind));
            // setChecked does not emit clicked, so marking the buttons here cannot lead back into
            // select.
            choice->setChecked(selected);
            AccessibilitySelection::setSelected(choice, selected);
            choice->update();
        }
    }
    if (placeBox_) {
        // A new map for the new place: it starts at that place's region.
        placeBox_->hide();
        // Deletion waits for the event loop. The hide() before it takes the old box out of the
        // layout at once; otherwise adjustSize below would count the old and the new box together.
        placeBox_->deleteLater();
        placeBox_ = nullptr;
        // The map is a child of the old box and goes with it, so map() must not hand it out any
        // longer.
        map_ = nullptr;
    }
    if (!shown) {
        adjustSize();
        return;
    }
    const UiTheme& theme = UiTheme::instance();
    placeBox_ = new QWidget(this);
    auto* box = new QVBoxLayout(placeBox_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    map_ = new PlaceMapView(*shown, language_, MapTileSettings::current(), placeBox_);
    map_->setFixedHeight(300);
    box->addWidget(map_);
    auto* details = new QVBoxLayout();
    details->setContentsMargins(16, 16, 16, 16);
    details->setSpacing(4);
    auto* top = new QHBoxLayout();
    top->setSpacing(12);
    QFont nameFont = UiTheme::font(TextStyle::callout);
    nameFont.setWeight(QFont::Medium);
    auto* name =
        ViewerWidgets::label(qs(shown->name.resolved(language_)), nameFont, theme.primary(), placeBox_, true, true);
    name->setObjectName(QStringLiteral("artwork.places.name"));
    top->addWidget(name, 1, Qt::AlignTop);
    // Captures by reference, which holds because it is called only within this method. The click
    // handler inside it outlives the method and so copies the address.
    const auto addLink = [&](const QString& text, const QString& id, const Url& url) {
        const QString address = qs(url.text());
        // The link says where it goes: its word, then the site it opens.
        QString site = QUrl(address).host();
        if (site.startsWith(QLatin1String("www."))) site = site.mid(4);
        // An address without a host gives an empty site, and the link then shows its word alone,
        // without the dot.
        auto* link = new UnderlineLink(site.isEmpty() ? text : text + QStringLiteral(" · ") + site, {}, placeBox_);
        link->setObjectName(id);
        link->setFont(UiTheme::font(TextStyle::caption));
        link->setToolTip(address);
        link->setAccessibleName(text);
        link->setAccessibleDescription(address);
        // The link is its own context object, so the connection ends with it when the box is
        // replaced.
        connect(link, &QAbstractButton::clicked, link, [address] { ExternalLink::open(address); });
        top->addWidget(link, 0, Qt::AlignTop);
    };
    addLink(qs(localized(AppText::sourceLabel, language_)), QStringLiteral("artwork.places.source"), shown->sourceURL);
    // The position gets a link of its own only when its source differs from the general one; two
    // links to the same page would say nothing more.
    if (shown->coordinateSourceURL.text() != shown->sourceURL.text())
        addLink(qs(localized(ViewerText::coordinates, language_)), QStringLiteral("artwork.places.coordinates"),
                shown->coordinateSourceURL);
    details->addLayout(top);
    auto* locality = ViewerWidgets::label(qs(shown->locality.resolved(language_)), UiTheme::font(TextStyle::caption),
                                          theme.secondary(), placeBox_, true, true);
    locality->setObjectName(QStringLiteral("artwork.places.locality"));
    details->addWidget(locality);
    box->addLayout(details);
    column_->addWidget(placeBox_);
    // A child made under a visible parent starts hidden, and a hidden box counts for nothing in
    // the layout. It has to be shown before adjustSize measures the popover.
    placeBox_->show();
    adjustSize();
}

}  // namespace ovra
