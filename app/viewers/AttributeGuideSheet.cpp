/*
 * Fills a viewer sheet with the guide to one attribute, and does so again whenever the language
 * state reports a change. rebuild does the work: setUp returns the layout to fill, and the title,
 * the guide's sections or a line saying there is none, and the browse button are added from top to
 * bottom. The guide is looked up on each rebuild and not kept in a member. The language state and
 * the catalog holder are held by reference and must outlive the sheet. Either callback may be
 * empty and is checked before it is called.
 */
#include "viewers/AttributeGuideSheet.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "content/ArtworkAttributeGuideCatalog.hpp"
#include "localization/L10n.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "ui/UiTheme.hpp"
#include "ui/HoverButton.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// The closing question with a thin bar down its leading edge.
class Invitation : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The bar is 2 px wide, as tall as the widget and 35% opaque. The text is kept clear of it by
    // the 12 px left margin that rebuild sets on this widget's layout, which leaves 10 px between
    // them.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor bar = UiTheme::instance().secondary();
        bar.setAlphaF(0.35f);
        p.fillRect(QRectF(0, 0, 2, height()), bar);
    }
};

// Takes the font by value, so the caller's font keeps its weight.
QFont withWeight(QFont f, QFont::Weight w) {
    f.setWeight(w);
    return f;
}

}  // namespace

AttributeGuideSheet::AttributeGuideSheet(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                                         ArtworkAttribute attribute, std::function<void(ArtworkAttribute)> browse,
                                         std::function<void()> dismiss, QWidget* parent)
    : ViewerSheet(QStringLiteral("attribute.guide.sheet"), QSize(560, 520), QSize(660, 680), parent),
      shownLanguage_(shownLanguage),
      catalogs_(catalogs),
      attribute_(attribute),
      browse_(std::move(browse)),
      dismiss_(std::move(dismiss)) {
    rebuild();
    // The first build is the direct call above; later ones come through this signal. Qt drops the
    // connection when the sheet is destroyed.
    connect(&shownLanguage_, &LanguageState::changed, this, &AttributeGuideSheet::rebuild);
}

void AttributeGuideSheet::rebuild() {
    const AppLanguage language = shownLanguage_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    // The close handler captures this copy instead of the sheet, so it reads no member when it
    // runs.
    auto dismiss = dismiss_;
    QVBoxLayout* column = setUp(
        qs(localized(ViewerText::attributeGuide, language)), qs(localized(AppText::close, language)),
        QStringLiteral("attribute.guide.close"),
        [dismiss] {
            if (dismiss) dismiss();
        },
        620, QMargins(32, 28, 32, 28), 24);
    // The local variable hides the method of the same name, hence the explicit this. The widget
    // returned here is the parent of what is added below, while the local is the layout that
    // places it.
    QWidget* host = this->column();
    const QString name = qs(displayName(attribute_, language));
    auto* title =
        ViewerWidgets::label(name, UiTheme::font(TextStyle::editorialTitle), theme.primary(), host, true, true);
    title->setObjectName(QStringLiteral("attribute.guide.name"));
    column->addWidget(title);

    // Heading and text share one box, which keeps them 8 px apart whatever the spacing of the
    // outer column, and lets one object name stand for the whole section.
    const auto section = [&](const QString& heading, const QString& text, const QString& id) {
        auto* box = new QWidget(host);
        box->setObjectName(id);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        auto* h = ViewerWidgets::label(heading, withWeight(UiTheme::font(TextStyle::subheadline), QFont::DemiBold),
                                       theme.primary(), box);
        h->setAccessibleName(heading);
        l->addWidget(h);
        l->addWidget(ViewerWidgets::label(text, UiTheme::font(TextStyle::callout), theme.primary(), box, true, true));
        column->addWidget(box);
    };

    const ArtworkAttributeGuideCatalog* catalog = catalogs_.attributeGuides().get();
    // A catalog that is not there and a catalog without this attribute both end as a null guide,
    // so both show the same line. The browse button is added in either case.
    const ArtworkAttributeGuide* guide = catalog ? catalog->guide(attribute_) : nullptr;
    if (!guide) {
        auto* missing = ViewerWidgets::label(qs(localized(ViewerText::guideNotWritten, language)),
                                             UiTheme::font(TextStyle::callout), theme.secondary(), host);
        missing->setObjectName(QStringLiteral("attribute.guide.missing"));
        column->addWidget(missing);
    } else {
        section(qs(localized(ViewerText::whatToLookFor, language)), qs(guide->look.resolved(language)),
                QStringLiteral("attribute.guide.look"));
        section(qs(localized(ViewerText::whatItUsuallyMeans, language)), qs(guide->meaning.resolved(language)),
                QStringLiteral("attribute.guide.meaning"));
        section(qs(localized(ViewerText::whereItComesFrom, language)), qs(guide->history.resolved(language)),
                QStringLiteral("attribute.guide.history"));
        // The heading lives inside the box, so a guide without bearers shows neither.
        if (!guide->bearers.empty()) {
            auto* box = new QWidget(host);
            box->setObjectName(QStringLiteral("attribute.guide.bearers"));
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(12);
            l->addWidget(ViewerWidgets::label(qs(localized(ViewerText::whoIsKnownByIt, language)),
                                              withWeight(UiTheme::font(TextStyle::subheadline), QFont::DemiBold),
                                              theme.primary(), box));
            for (const auto& bearer : guide->bearers) {
                // A layout cannot be the parent of a widget, so the labels of each row are given
                // the box as their parent.
                auto* row = new QVBoxLayout();
                row->setSpacing(4);
                row->addWidget(ViewerWidgets::label(qs(bearer.name.resolved(language)),
                                                    withWeight(UiTheme::font(TextStyle::callout), QFont::Medium),
                                                    theme.primary(), box));
                row->addWidget(ViewerWidgets::label(qs(bearer.note.resolved(language)),
                                                    UiTheme::font(TextStyle::callout), theme.secondary(), box, true,
                                                    true));
                l->addLayout(row);
            }
            column->addWidget(box);
        }
        auto* invitation = new Invitation(host);
        invitation->setObjectName(QStringLiteral("attribute.guide.question"));
        auto* il = new QVBoxLayout(invitation);
        il->setContentsMargins(12, 0, 0, 0);
        QFont italic = UiTheme::font(TextStyle::callout);
        italic.setItalic(true);
        il->addWidget(ViewerWidgets::label(qs(guide->question.resolved(language)), italic, theme.primary(), invitation,
                                           true, true));
        column->addWidget(invitation);
        // As with the bearers, an empty list adds no box, so no empty gap is left in the column.
        if (!guide->sources.empty()) {
            auto* box = new QWidget(host);
            box->setObjectName(QStringLiteral("attribute.guide.sources"));
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(4);
            for (const SourceLink& source : guide->sources)
                l->addWidget(
                    ViewerWidgets::sourceLink(source, QStringLiteral("attribute.guide.source.") + qs(source.id), box));
            column->addWidget(box);
        }
    }
    // The title is a sentence: an "&" in a name ("grapes & bread") is text,
    // not the mark of a keyboard mnemonic.
    const QString browseTitle = l10n.browseAttribute(name);
    // replace() changes the string it is called on, so it works on a copy. The button gets "grapes
    // && bread", which Qt draws with a single "&", while the accessible name below keeps the plain
    // title.
    auto* browse = new QPushButton(QString(browseTitle).replace(QLatin1Char('&'), QStringLiteral("&&")), host);
    browse->setObjectName(QStringLiteral("attribute.guide.browse"));
    browse->setAccessibleName(browseTitle);
    // In a dialog, an auto-default button can be pressed by Return while the focus is elsewhere.
    // Browsing leaves the guide, so it should take a press on the button itself.
    browse->setAutoDefault(false);
    browse->setCursor(Qt::PointingHandCursor);
    connect(browse, &QPushButton::clicked, this, [this] {
        // Browsing may close the overlay and this sheet with it: everything
        // needed afterwards is copied first, and the sheet is only touched
        // again while it still exists.
        QPointer<AttributeGuideSheet> self(this);
        const ArtworkAttribute attribute = attribute_;
        // A call through browse_ itself would run a function object that is destroyed along with
        // the sheet in the middle of the call. The local copy lasts until this handler returns.
        const auto browseAction = browse_;
        const auto dismissAction = dismiss_;
        if (browseAction) browseAction(attribute);
        // If browsing has already destroyed the sheet, self is null and there is nothing left to
        // dismiss.
        if (self && dismissAction) dismissAction();
    });
    column->addWidget(browse, 0, Qt::AlignLeft);
    // Takes up the spare height, so a short guide stays at the top instead of being spread over
    // the sheet.
    column->addStretch(1);
}

}  // namespace ovra
