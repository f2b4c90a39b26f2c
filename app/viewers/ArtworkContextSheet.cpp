/*
 * Fills a viewer sheet with sections of text, pictures and sources about one artwork, in the
 * language shown at the time. The constructor keeps copies of the artwork and the selection, so
 * rebuild can lay out the contents again from members whenever the language changes; only the
 * movement's name is passed in. rebuild picks the sections by scope and hands each to
 * contextSection, which appends one box to the column. Thumbnails and historical image cards are
 * registered with gate_, so rebuild makes the gate before the first section.
 */
#include "viewers/ArtworkContextSheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "catalog/ArtworkCatalog.hpp"
#include "content/ArtworkContextCatalog.hpp"
#include "localization/L10n.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "ui/Hairline.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/VisibleLoadGate.hpp"
#include "ui/WrappedText.hpp"
#include "viewers/HistoricalSourceImageCard.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// Takes the font by value, so changing the weight leaves the caller's font as it was.
QFont weighted(QFont f, QFont::Weight w) {
    f.setWeight(w);
    return f;
}

QString lensSymbol(ArtworkContext::LensKind kind) {
    using K = ArtworkContext::LensKind;
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // added later without a symbol.
    switch (kind) {
    case K::time: return QStringLiteral("calendar");
    case K::people: return QStringLiteral("person.crop.circle");
    case K::society: return QStringLiteral("person.2");
    case K::place: return QStringLiteral("mappin.and.ellipse");
    case K::ideas: return QStringLiteral("lightbulb");
    case K::making: return QStringLiteral("paintbrush");
    case K::reception: return QStringLiteral("books.vertical");
    }
    // Reached only by a value that is none of the enumerators; the calendar then stands in, so the
    // caller gets a usable symbol name.
    return QStringLiteral("calendar");
}

// A title kept to two lines, the full text as its tooltip.
class TwoLines : public QLabel {
public:
    // The full text is set first, so the label has a size hint for the layout before its first
    // resize cuts the text to fit.
    TwoLines(const QString& text, QWidget* parent) : QLabel(parent), full_(text) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(text);
        setToolTip(text);
    }

protected:
    // Cuts again from full_ and not from the text on display, so a label that grows wider gets
    // back words it had lost. Setting the text asks for a new layout, which is why it is skipped
    // when the cut comes out the same.
    void resizeEvent(QResizeEvent* e) override {
        const QString shown = WrappedText::firstLines(full_, font(), width(), 2);
        if (shown != text()) setText(shown);
        QLabel::resizeEvent(e);
    }

private:
    // The uncut title, the source of each new cut.
    QString full_;
};

// The "This work" badge on the sheet's own artwork.
class Badge : public QLabel {
public:
    // The badge sits in no layout, so it sizes itself here. The font and margins have to be set
    // before adjustSize, which measures the text with both.
    Badge(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setFont(weighted(UiTheme::font(10), QFont::DemiBold));
        setContentsMargins(8, 4, 8, 4);
        adjustSize();
    }

protected:
    // Draws the rounded ground first and lets QLabel put the text on top. The painter is ended
    // before the base call, because QLabel opens its own painter on the same widget and only one
    // may be active at a time.
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.fillPath(path, UiTheme::instance().isDark() ? QColor(40, 40, 40, 220) : QColor(255, 255, 255, 220));
        p.end();
        QLabel::paintEvent(e);
    }
};

}  // namespace

// Keeps references to the language state and the catalogs, which must therefore outlive the sheet,
// but copies of the artwork and selection. The scope goes into the sheet's name: work gives
// "artwork.context.work.sheet", any other scope "artwork.context.era.sheet".
ArtworkContextSheet::ArtworkContextSheet(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                                         ArtworkImageProviding* artworkImages,
                                         HistoricalSourceImageProviding* historicalImages, const Artwork& artwork,
                                         const QString& movementTitle, const ArtworkContextSelection& selection,
                                         ArtworkContextScope scope, std::function<void()> dismiss, QWidget* parent)
    : ViewerSheet(QStringLiteral("artwork.context.") +
                      (scope == ArtworkContextScope::work ? QStringLiteral("work") : QStringLiteral("era")) +
                      QStringLiteral(".sheet"),
                  QSize(600, 560), QSize(720, 720), parent),
      shownLanguage_(shownLanguage),
      catalogs_(catalogs),
      artworkImages_(artworkImages),
      historicalImages_(historicalImages),
      artwork_(artwork),
      selection_(selection),
      scope_(scope),
      dismiss_(std::move(dismiss)) {
    rebuild(movementTitle);
    // Every text follows the language at once, the movement's name too.
    connect(&shownLanguage_, &LanguageState::changed, this, [this] {
        // The name is a string_view, which need not end in a null character, so its length is
        // passed along to fromUtf8.
        const std::string_view name = displayName(artwork_.movement, shownLanguage_.language());
        rebuild(QString::fromUtf8(name.data(), qsizetype(name.size())));
    });
}

// Lays out the whole sheet from the members for the current language. It runs once from the
// constructor and again at each language change, so what it makes must not be held elsewhere
// across a change; gate_ is replaced with it.
void ArtworkContextSheet::rebuild(const QString& movementTitle) {
    const ArtworkContextSelection& selection = selection_;
    const ArtworkContextScope scope = scope_;
    const AppLanguage language = shownLanguage_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const QString title = scope == ArtworkContextScope::work ? qs(localized(AppText::detailWorkContextTitle, language))
                                                             : l10n.artworkEraContextTitle(movementTitle);
    // The close handler below owns this copy of the callback and so does not reach into the sheet.
    // An empty callback is allowed and makes the button do nothing.
    auto dismissAction = dismiss_;
    QVBoxLayout* column = setUp(
        title, qs(localized(AppText::close, language)), QStringLiteral("artwork.context.close"),
        [dismissAction] {
            if (dismissAction) dismissAction();
        },
        660, QMargins(32, 28, 32, 28), 28);
    // Made after setUp, as it is built on the scroll area, and before the sections, which add
    // their pictures to it.
    gate_ = new VisibleLoadGate(scrollArea());
    // The local layout hides the method of the same name, hence the explicit this. The widget is
    // the parent of the labels, the layout only places them.
    QWidget* host = this->column();
    if (scope == ArtworkContextScope::work) {
        auto* name = ViewerWidgets::label(qs(catalogs_.catalog()->title(artwork_, language)),
                                          UiTheme::font(TextStyle::editorialTitle), theme.primary(), host);
        name->setObjectName(QStringLiteral("artwork.context.artworkTitle"));
        column->addWidget(name);
        // The artwork's title is already above, so the section gets no heading; the empty examples
        // and their empty title leave out the strip of pictures. Without a context of its own the
        // work shows its title alone.
        if (selection.artwork) contextSection(column, {}, *selection.artwork, QStringLiteral("work"), {}, {});
    } else {
        // Looked up once for the whole sheet; the movement's section and each force's section then
        // take their own part of the result.
        const ArtworkContextVisualExamples examples =
            catalogs_.artworkContexts()->visualExamples(artwork_, *catalogs_.catalog(), 3);
        if (selection.movement)
            contextSection(column, l10n.artworkContextWiderSetting(movementTitle), *selection.movement,
                           QStringLiteral("movement"), examples.movement,
                           qs(localized(ViewerText::seeItInWorksSameMovement, language)));
        // The force's id becomes part of the section name, which keeps the object names of several
        // forces apart.
        for (const ArtworkHistoricalForce& force : selection.historicalForces)
            contextSection(column, qs(force.title.resolved(language)), force.context,
                           QStringLiteral("force.") + qs(force.id), examples.artworksForHistoricalForceID(force.id),
                           qs(localized(ViewerText::seeItInWorksConnected, language)));
    }
    // Takes up the spare height of a short sheet, so the sections stay at the top instead of being
    // spread out.
    column->addStretch(1);
}

// Appends one section to `into`. The `section` string is the middle part of the object names
// below: "movement" gives "artwork.context.movement.overview", and its lenses start with
// "artwork.context.movement.lens.". An empty title, or empty examples, leave out their part of the
// box.
void ArtworkContextSheet::contextSection(QLayout* into, const QString& title, const ArtworkContext& context,
                                         const QString& section, const std::vector<Artwork>& examples,
                                         const QString& examplesTitle) {
    const AppLanguage language = shownLanguage_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const QString prefix = QStringLiteral("artwork.context.");
    auto* box = new QWidget(column());
    box->setObjectName(prefix + QStringLiteral("section.") + section);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(20);
    if (!title.isEmpty())
        l->addWidget(ViewerWidgets::label(title, UiTheme::font(TextStyle::headline), theme.primary(), box));
    l->addWidget(ViewerWidgets::label(qs(context.period.resolved(language)),
                                      weighted(UiTheme::font(TextStyle::subheadline), QFont::Medium), theme.secondary(),
                                      box));
    auto* overview = ViewerWidgets::label(qs(context.overview.resolved(language)), UiTheme::font(TextStyle::body),
                                          theme.primary(), box, true, true);
    overview->setObjectName(prefix + section + QStringLiteral(".overview"));
    overview->setContentsMargins(0, 4, 0, 0);
    l->addWidget(overview);

    // Both are needed: a section whose examples came back empty would otherwise show a heading
    // with nothing under it.
    if (!examplesTitle.isEmpty() && !examples.empty()) {
        auto* strip = new QVBoxLayout();
        strip->setSpacing(8);
        strip->addWidget(ViewerWidgets::label(
            examplesTitle, weighted(UiTheme::font(TextStyle::caption), QFont::DemiBold), theme.secondary(), box));
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        for (const Artwork& example : examples) {
            auto* card = new QWidget(box);
            card->setObjectName(prefix + section + QStringLiteral(".visual.") + qs(example.id));
            // The cards share the row equally, each with stretch 1, but none grows past this
            // width.
            card->setMaximumWidth(184);
            auto* cl = new QVBoxLayout(card);
            cl->setContentsMargins(0, 0, 0, 0);
            cl->setSpacing(8);
            auto* thumb = new ContextArtworkThumbnail(artworkImages_, example, card);
            thumb->setObjectName(card->objectName() + QStringLiteral(".thumbnail"));
            thumb->setFixedHeight(126);
            cl->addWidget(thumb);
            // The badge is a child of the thumbnail, so its position counts from the picture's top
            // left corner and it moves along with it.
            if (example.id == artwork_.id) {
                auto* badge = new Badge(qs(localized(ViewerText::thisWork, language)), thumb);
                badge->setObjectName(card->objectName() + QStringLiteral(".badge"));
                badge->move(8, 8);
            }
            auto* texts = new QVBoxLayout();
            texts->setSpacing(4);
            const QString exampleTitle = qs(catalogs_.catalog()->title(example, language));
            auto* t = new TwoLines(exampleTitle, card);
            // Set before the card is laid out, since the two-line cut is measured with the label's
            // font at the time of the resize.
            t->setFont(weighted(UiTheme::font(10), QFont::DemiBold));
            texts->addWidget(t);
            // Built from the uncut title, so a screen reader gets all of it, as "title, artist",
            // or the title alone when the catalog has no artist for the work.
            QString accessible = exampleTitle;
            if (const Artist* artist = catalogs_.catalog()->artist(example)) {
                const QString name = qs(catalogs_.catalog()->displayName(*artist, language));
                auto* a = ViewerWidgets::label(name, UiTheme::font(TextStyle::caption), theme.secondary(), card, false);
                texts->addWidget(a);
                accessible += QStringLiteral(", ") + name;
            }
            card->setAccessibleName(accessible);
            cl->addLayout(texts);
            cl->addStretch(1);
            row->addWidget(card, 1, Qt::AlignTop);
            // The callback holds a bare pointer, so the gate must not call it once the thumbnail
            // is gone.
            gate_->add(thumb, [thumb](bool on) { thumb->setOnScreen(on); });
        }
        // Takes the width left over when the cards have reached their maximum, which keeps them
        // together at the start of the row.
        row->addStretch(0);
        strip->addLayout(row);
        l->addLayout(strip);
    }

    for (const ArtworkContext::Lens& lens : context.lenses) {
        // The line goes before each lens, so it also parts the first one from the overview or the
        // examples.
        l->addWidget(Hairline::make(box));
        auto* lensBox = new QWidget(box);
        const QString lensID = prefix + section + QStringLiteral(".lens.") + qs(lens.id);
        lensBox->setObjectName(lensID);
        auto* ll = new QVBoxLayout(lensBox);
        ll->setContentsMargins(0, 0, 0, 0);
        ll->setSpacing(16);
        auto* kind = new QHBoxLayout();
        kind->setSpacing(4);
        auto* icon = new QLabel(lensBox);
        // Rendered for the display scale the sheet has while it is being built.
        icon->setPixmap(IconRegistry::pixmap(lensSymbol(lens.kind), 12, theme.secondary(), devicePixelRatioF()));
        kind->addWidget(icon);
        kind->addWidget(ViewerWidgets::label(l10n.artworkContextLens(lens.kind),
                                             weighted(UiTheme::font(TextStyle::caption), QFont::DemiBold),
                                             theme.secondary(), lensBox, false));
        kind->addStretch(1);
        ll->addLayout(kind);
        ll->addWidget(ViewerWidgets::label(qs(lens.title.resolved(language)), UiTheme::font(17, true, true),
                                           theme.primary(), lensBox));
        for (const HistoricalSourceImage& image : lens.historicalImages) {
            // The card is given the language state itself, not the language read above. Like the
            // thumbnails it is registered with the gate, through a bare pointer.
            auto* card = new HistoricalSourceImageCard(shownLanguage_, historicalImages_, image,
                                                       lensID + QStringLiteral(".historical.") + qs(image.id), lensBox);
            ll->addWidget(card);
            gate_->add(card, [card](bool on) { card->setOnScreen(on); });
        }
        ll->addWidget(ViewerWidgets::label(qs(lens.body.resolved(language)), UiTheme::font(TextStyle::body),
                                           theme.primary(), lensBox, true, true));
        auto* sources = new QVBoxLayout();
        sources->setSpacing(4);
        sources->addWidget(ViewerWidgets::label(qs(localized(ViewerText::sources, language)),
                                                weighted(UiTheme::font(TextStyle::caption), QFont::DemiBold),
                                                theme.secondary(), lensBox));
        // The context holds the sources and picks out those of this lens.
        for (const SourceLink& source : context.sourcesFor(lens)) {
            auto* link = ViewerWidgets::sourceLink(
                source, prefix + section + QStringLiteral(".source.") + qs(source.id), lensBox);
            sources->addWidget(link);
        }
        ll->addLayout(sources);
        l->addWidget(lensBox);
    }
    into->addWidget(box);
}

}  // namespace ovra
