/*
 * Turns one TimelineDetailModel into a scrolling tree of widgets: a hero with picture and caption
 * on top, and below it the sections for an artist, a moment or a chapter, picked by the model's
 * caption. present() stores the model, language and display scale and calls rebuild(), which makes
 * a whole new tree and hands it to the scroll area in place of the old one. Nothing is updated in
 * place, so a theme change takes the same path. Clicks leave through the callbacks in actions_,
 * each tested before it is called. The lambdas hold their own copies of ids and moments, so they
 * don't depend on what model_ holds later.
 */
#include "arthistory/timeline/TimelineDetailPanel.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "arthistory/shared/ArtHistoryColors.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/shared/ArtHistoryDetailHeroHeader.hpp"
#include "arthistory/shared/ArtHistoryHeroBackdrop.hpp"
#include "arthistory/shared/TimelineArtworkThumbnail.hpp"
#include "arthistory/shared/model/ArtHistoryDetailStyle.hpp"
#include "localization/L10n.hpp"
#include "localization/TimelineText.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/PlainLabel.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WrappedText.hpp"
#include "ui/VisibleLoadGate.hpp"
#include "viewers/HistoricalSourceImageCard.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// Top alignment matters where a label gets more height than its text needs, as in the example
// cards, whose title box is 30 points high: a one-line title then stays close under its picture
// instead of sinking to the middle.
QLabel* wrappedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new PlainLabel(text, font, color, true, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The symbol beside a historical source's topic.
const char* topicSymbol(HistoricalContextTopic topic) {
    switch (topic) {
    // There is no default case, so a compiler that checks switches can point out a topic added to
    // the enum but not here.
    case HistoricalContextTopic::time: return "calendar";
    case HistoricalContextTopic::society: return "person.2";
    case HistoricalContextTopic::making: return "paintbrush";
    case HistoricalContextTopic::reception: return "newspaper";
    }
    // Reached for a value outside the named topics; the function then still returns a valid symbol
    // name.
    return "calendar";
}

// The weight is set after the theme has made the font, so it replaces whatever weight the theme
// chose while size and family stay the theme's.
QFont weighted(int size, QFont::Weight weight, bool serif = false) {
    QFont font = UiTheme::font(size, false, serif);
    font.setWeight(weight);
    return font;
}

// A small round dot before a name.
class Dot : public QWidget {
public:
    // The fixed size keeps a layout from stretching the dot, which would turn the circle into an
    // ellipse.
    Dot(QColor color, int size, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without a pen the ellipse fills the widget edge to edge; an outline would lie half
        // outside the bounds and be cut off there.
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

// Shared by the artist's moments and connections and by a chapter's turning points, which differ
// in the action passed in. QString::number writes the year without group separators, so 1874 stays
// "1874" in every language.
ArtHistoryDetailRow* momentRow(const TimelineDetailRow& row, std::function<void()> action) {
    auto* year = makeArtHistoryDetailYearLabel(QString::number(row.year));
    return new ArtHistoryDetailRow({qs(row.title), std::nullopt, false, false}, year, std::move(action));
}

}  // namespace

// gate_ is made from scroll_, so scroll_ has to be declared before gate_ in the class: members are
// initialised in the order of declaration, whatever the order of this list.
TimelineDetailPanel::TimelineDetailPanel(Actions actions, ArtworkImageProviding* images, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      images_(images),
      scroll_(new OverlayScrollArea(this)),
      gate_(new VisibleLoadGate(scroll_)) {
    setObjectName(QStringLiteral("timeline.detail"));
    // The content follows the width of the viewport, so wrapped labels break anew when the panel
    // is resized. With the horizontal bar off, text has to wrap rather than run wide.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Colours are written into labels, dots and icons when these are made, so a new theme needs
    // new widgets. Before the first present() there is no model to build from, hence the test.
    // With this as context the connection ends with the panel.
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        if (hasModel_) rebuild();
    });
}

// Calling this repeatedly with the same state costs one comparison and keeps the widgets as they
// are. The display scale is part of that comparison because the hero picture and the topic icons
// are made for it: the same model going from scale 1 to 2 is built again.
void TimelineDetailPanel::present(const TimelineDetailModel& model, AppLanguage language, double displayScale) {
    if (hasModel_ && model == model_ && language == language_ && displayScale == displayScale_) return;
    model_ = model;
    language_ = language;
    displayScale_ = displayScale;
    // Set before building and never cleared here, so from now on theme changes rebuild too.
    hasModel_ = true;
    rebuild();
}

void TimelineDetailPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Gives the panel its ground even while no content has been built.
    p.fillRect(rect(), UiTheme::instance().canvas());
}

void TimelineDetailPanel::resizeEvent(QResizeEvent* event) {
    // The panel has no layout of its own, so the scroll area is placed by hand at every resize.
    scroll_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// The old tree lives until setWidget near the end, and then goes with all its rows and cards. A
// pointer to a widget inside the content is therefore valid only up to the next rebuild.
void TimelineDetailPanel::rebuild() {
    ++builds_;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("timeline.detail.content"));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(makeHero());
    // The hero sits directly in the outer layout, which has no margins, and so spans the full
    // width; the sections get their 16-point side margins from this inner widget.
    auto* body = new QWidget(content);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(16);
    // Events and connections share one builder, which tells them apart again by the caption.
    switch (model_.caption) {
    case TimelineDetailModel::Caption::artist: addArtistSections(column); break;
    case TimelineDetailModel::Caption::event:
    case TimelineDetailModel::Caption::connection: addMomentSections(column); break;
    case TimelineDetailModel::Caption::chapter: addChapterSections(column); break;
    }
    outer->addWidget(body);
    // Takes up the spare height when the content is shorter than the viewport, so the sections
    // stay at the top instead of spreading out.
    outer->addStretch(1);
    // The automatic fill paints with the palette's Window colour, so that role has to carry the
    // canvas colour.
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, UiTheme::instance().canvas());
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    // Handed over once the layout and its children are complete, so the scroll area measures the
    // finished content.
    scroll_->setWidget(content);  // deletes the previous content
    content_ = content;
}

// The picture is chosen in order: an artwork if the model has one, else a faint theme accent for a
// chapter placeholder, else a backdrop from the model's own accent. The caption is built
// separately, by kind, and both go to the header.
QWidget* TimelineDetailPanel::makeHero() {
    const UiTheme& theme = UiTheme::instance();
    QWidget* picture = nullptr;
    if (model_.heroArtwork) {
        picture = ArtHistoryDetailHeroHeader::artworkPicture(*model_.heroArtwork, TimelineDetailModel::heroWidth,
                                                             displayScale_, images_);
    } else if (model_.placeholder == TimelineDetailModel::Placeholder::chapterAccent) {
        QColor accent = theme.accent();
        // The tint is stronger on a dark theme: 22% of the accent over the canvas against 14% on a
        // light one.
        accent.setAlphaF(theme.isDark() ? 0.22f : 0.14f);
        picture = new ArtHistoryHeroBackdrop(accent, ArtHistoryHeroBackdrop::Direction::diagonal);
    } else {
        picture = new ArtHistoryHeroBackdrop(model_.accent);
    }
    ArtHistoryDetailHeroPicture::Content heroContent;
    heroContent.height = model_.heroHeight;
    heroContent.background = theme.canvas();
    heroContent.openTitle = qs(localized(AppText::viewArtwork, language_));
    if (model_.workTitle) heroContent.workTitle = qs(*model_.workTitle);
    // Without an action the open callback stays empty. The action is copied into the lambda, apart
    // from the model it came from.
    if (model_.heroOpen) {
        heroContent.open = [this, action = *model_.heroOpen] {
            if (actions_.openArtwork) actions_.openArtwork(action);
        };
    }
    auto* caption = new QWidget;
    auto* lines = new QVBoxLayout(caption);
    lines->setSpacing(4);
    const QFont editorial = UiTheme::font(TextStyle::editorialTitle);
    switch (model_.caption) {
    // A chapter's title and years carry object names, the title's with the chapter id in it, so
    // they can be found in the tree.
    case TimelineDetailModel::Caption::chapter: {
        auto* title = wrappedLabel(qs(model_.title), editorial, theme.primary(), caption);
        title->setObjectName(qs("timeline.chapter." + model_.chapterID));
        lines->addWidget(title);
        auto* years = makeArtHistoryDetailYearLabel(qs(model_.years), caption);
        years->setObjectName(QStringLiteral("timeline.chapter.years"));
        lines->addWidget(years);
        break;
    }
    case TimelineDetailModel::Caption::connection:
    case TimelineDetailModel::Caption::event: {
        lines->addWidget(wrappedLabel(qs(model_.title), editorial, theme.primary(), caption));
        lines->addWidget(makeArtHistoryDetailYearLabel(qs(model_.years), caption));
        if (model_.caption == TimelineDetailModel::Caption::event) {
            // Adds to the layout's own spacing of 4, so the artist row stands 8 points below the
            // years.
            lines->addSpacing(4);
            auto* artistRow = new QHBoxLayout;
            artistRow->setSpacing(8);
            // Without a portrait the names start at the left edge; no empty frame is kept for it.
            if (model_.smallPortrait) {
                ThumbnailAlignment top;
                top.vertical = ThumbnailAlignment::Vertical::top;
                auto* portrait = new TimelineArtworkThumbnail(
                    *model_.smallPortrait, top, TimelineArtworkThumbnailPresentation::fill(), images_, caption);
                portrait->setFixedSize(34, 42);
                artistRow->addWidget(portrait);
            }
            auto* names = new QVBoxLayout;
            names->setSpacing(4);
            names->addWidget(wrappedLabel(WrappedText::keepingNameWordsTogether(qs(model_.artistName)),
                                          weighted(11, QFont::DemiBold), theme.primary(), caption));
            // An empty line is left out altogether, since an empty label would still take its
            // height and the spacing of 4 before it.
            if (!model_.artistMeta.empty())
                names->addWidget(
                    wrappedLabel(qs(model_.artistMeta), weighted(9, QFont::Medium), theme.secondary(), caption));
            // The stretch gives the names all the width the 34-point portrait and the gap of 8
            // leave.
            artistRow->addLayout(names, 1);
            lines->addLayout(artistRow);
        }
        break;
    }
    case TimelineDetailModel::Caption::artist: {
        auto* nameRow = new QHBoxLayout;
        nameRow->setSpacing(8);
        nameRow->addWidget(
            new Dot(model_.accent ? ArtHistoryColors::accent(*model_.accent) : theme.secondary(), 9, caption), 0,
            Qt::AlignVCenter);
        // Japanese names break only between their words.
        auto* name = wrappedLabel(WrappedText::keepingNameWordsTogether(qs(model_.artistName)), editorial,
                                  theme.primary(), caption);
        name->setObjectName(QStringLiteral("timeline.detail.artist"));
        nameRow->addWidget(name, 1);
        lines->addLayout(nameRow);
        if (!model_.artistMeta.empty())
            lines->addWidget(
                wrappedLabel(qs(model_.artistMeta), weighted(10, QFont::DemiBold), theme.secondary(), caption));
        break;
    }
    }
    auto* hero = new ArtHistoryDetailHeroHeader(picture, std::move(heroContent), caption);
    hero->heroPicture()->setObjectName(QStringLiteral("timeline.detail.hero"));
    return hero;
}

// Adds, in order, the tags, the summary, the key moments and the connections with the optional
// graph row.
void TimelineDetailPanel::addArtistSections(QVBoxLayout* column) {
    QWidget* body = column->parentWidget();
    const UiTheme& theme = UiTheme::instance();
    // Returns before anything is added, so without an artist id the body below the hero stays
    // empty; the artwork and graph links both need that id.
    if (model_.caption != TimelineDetailModel::Caption::artist || model_.artistID.empty()) return;
    auto* tags = new QHBoxLayout;
    tags->setSpacing(8);
    if (model_.movement)
        tags->addWidget(makeArtHistoryInfoTag(QString::fromUtf8(displayName(*model_.movement, language_).data()),
                                              QStringLiteral("paintpalette"), body));
    const L10n l10n(language_);
    // One local copy serves both links below, each of which captures it by value.
    const std::string artistID = model_.artistID;
    auto* link = new ArtHistoryInfoLink(
        l10n.timelineArtworkCount(model_.artworkCount), QStringLiteral("photo.stack"),
        l10n.timelineShowArtistArtworks(qs(model_.artistName)),
        [this, artistID] {
            if (actions_.showInGallery) actions_.showInGallery(artistID);
        },
        body);
    link->setObjectName(QStringLiteral("timeline.detail.artworks"));
    tags->addWidget(link);
    // Pushes the tags to the left, so they keep their natural width.
    tags->addStretch(1);
    column->addLayout(tags);
    if (!model_.summary.empty())
        column->addWidget(wrappedLabel(qs(model_.summary), UiTheme::font(12), theme.secondary(), body));

    // This section and the connections after it are added even when their lists are empty, unlike
    // the summary, which is dropped when there is none.
    auto* moments = new ArtHistoryDetailSection(qs(localized(TimelineText::keyMoments, language_)),
                                                QStringLiteral("sparkles"), body);
    for (const TimelineDetailRow& row : model_.keyMoments) {
        // row refers to an element of model_, which the next present() overwrites, so the moment
        // itself is copied into the lambda.
        moments->addContent(momentRow(row, [this, moment = row.moment] {
            if (actions_.selectMoment) actions_.selectMoment(moment);
        }));
    }
    column->addWidget(moments);
    auto* links = new ArtHistoryDetailSection(qs(localized(AppText::artistConnections, language_)),
                                              QStringLiteral("point.3.connected.trianglepath.dotted"), body);
    for (const TimelineDetailRow& row : model_.connections) {
        links->addContent(momentRow(row, [this, moment = row.moment] {
            if (actions_.selectMoment) actions_.selectMoment(moment);
        }));
    }
    // The graph link comes last in the connections section. It can be the only row there, as it
    // depends on its own flag and not on the list.
    if (model_.showsGraphRow) {
        auto* symbol = new ArtHistoryDetailCaption(ArtHistoryDetailCaption::Kind::year, {},
                                                   QStringLiteral("point.3.connected.trianglepath.dotted"));
        auto* graph = new ArtHistoryDetailRow({qs(localized(AppText::seeGraph, language_)), std::nullopt, true, false},
                                              symbol, [this, artistID] {
                                                  if (actions_.showInGraph) actions_.showInGraph(artistID);
                                              });
        graph->setObjectName(QStringLiteral("timeline.detail.graph"));
        links->addContent(graph);
    }
    column->addWidget(links);
}

void TimelineDetailPanel::addMomentSections(QVBoxLayout* column) {
    QWidget* body = column->parentWidget();
    // Replaces the spacing of 16 that rebuild() gave this column, so the whole body of a moment is
    // set closer.
    column->setSpacing(12);
    const UiTheme& theme = UiTheme::instance();
    // The kind label needs both the event caption and a kind. Anything else, including an event
    // whose kind is not set, takes the connection label.
    if (model_.caption == TimelineDetailModel::Caption::event && model_.eventKind) {
        // The value of the event kind is the index into this table, so the entries have to stand
        // in the order of the enumerators: 0 artwork, 1 life, 2 place. A new kind needs its entry
        // here at the same position.
        static const std::pair<TimelineText, const char*> kinds[] = {{TimelineText::eventArtwork, "photo"},
                                                                     {TimelineText::eventLife, "person.fill"},
                                                                     {TimelineText::eventPlace, "mappin.and.ellipse"}};
        const auto& kind = kinds[static_cast<int>(*model_.eventKind)];
        column->addWidget(
            makeArtHistoryDetailKindLabel(qs(localized(kind.first, language_)), QString::fromLatin1(kind.second), body),
            0, Qt::AlignLeft);
    } else {
        column->addWidget(makeArtHistoryDetailKindLabel(qs(localized(TimelineText::connection, language_)),
                                                        QStringLiteral("point.3.connected.trianglepath.dotted"), body),
                          0, Qt::AlignLeft);
    }
    column->addWidget(wrappedLabel(qs(model_.summary), UiTheme::font(12), theme.primary(), body));
    // Participants appear in the model's order, and a click passes on the artist id, not the name
    // shown.
    for (const TimelineDetailParticipant& participant : model_.participants) {
        auto* dot = new Dot(theme.primary(0.72), 7, nullptr);
        auto* row = new ArtHistoryDetailRow({qs(participant.name), std::nullopt, true, true}, dot,
                                            [this, id = participant.artistID] {
                                                if (actions_.selectArtist) actions_.selectArtist(id);
                                            });
        row->setObjectName(qs("timeline.detail.participant." + participant.artistID));
        column->addWidget(row);
    }
    if (model_.sourceURL) {
        auto* link = new ArtHistoryInfoLink(
            qs(localized(AppText::openSource, language_)), QStringLiteral("arrow.up.right.square"),
            qs(*model_.sourceURL),
            [this, url = *model_.sourceURL] {
                if (actions_.openLink) actions_.openLink(url);
            },
            body);
        link->setObjectName(QStringLiteral("timeline.detail.source"));
        // Left alignment keeps the link as wide as its text; without it the column would stretch
        // it across the panel.
        column->addWidget(link, 0, Qt::AlignLeft);
    }
}

// Adds the summary, the historical sources, the two insight sections, the turning points and the
// reading, in that order. The insights are always present; the other sections after the summary
// depend on the model having something to show.
void TimelineDetailPanel::addChapterSections(QVBoxLayout* column) {
    QWidget* body = column->parentWidget();
    const UiTheme& theme = UiTheme::instance();
    column->addWidget(wrappedLabel(qs(model_.summary), UiTheme::font(12), theme.secondary(), body));
    if (!model_.historicalImages.empty()) {
        auto* section = new ArtHistoryDetailSection(qs(localized(TimelineText::historicalSources, language_)),
                                                    QStringLiteral("archivebox"), body);
        auto* sources = new QWidget(section);
        sources->setObjectName(qs("timeline.chapter." + model_.chapterID + ".historical-sources"));
        auto* entries = new QVBoxLayout(sources);
        entries->setContentsMargins(0, 0, 0, 0);
        entries->setSpacing(16);
        const L10n l10n(language_);
        // Each entry is a topic line with a card below it. The gap is 8 within an entry and 16
        // between entries, which keeps a topic visibly with its own card.
        for (const auto& historical : model_.historicalImages) {
            const std::string topicKey(rawValue(historical.topic));
            auto* topic = new QWidget(sources);
            auto* topicRow = new QHBoxLayout(topic);
            topicRow->setContentsMargins(0, 0, 0, 0);
            topicRow->setSpacing(4);
            auto* icon = new QLabel(topic);
            icon->setPixmap(IconRegistry::pixmap(QString::fromLatin1(topicSymbol(historical.topic)), 10,
                                                 theme.secondary(), displayScale_));
            topicRow->addWidget(icon);
            QLabel* title = wrappedLabel(l10n.historicalContextTopic(historical.topic), weighted(10, QFont::DemiBold),
                                         theme.secondary(), topic);
            topicRow->addWidget(title, 1);
            auto* entry = new QVBoxLayout;
            entry->setSpacing(8);
            entry->addWidget(topic);
            // The card comes from a callback that may be unset or may return null; the entry then
            // shows its topic line alone.
            if (actions_.historicalCard) {
                // Chapter, topic key and image id together keep the names apart: chapter c1, key t
                // and image i7 give "timeline.chapter.c1.historical.t.i7". The same text goes to
                // the callback and onto the card.
                const QString identifier =
                    qs("timeline.chapter." + model_.chapterID + ".historical." + topicKey + "." + historical.image.id);
                if (HistoricalSourceImageCard* card = actions_.historicalCard(historical.image, identifier, sources)) {
                    card->setObjectName(identifier);
                    entry->addWidget(card);
                    // The gate is told about the card so that it can pass on whether the card is
                    // on screen.
                    gate_->add(card, [card](bool on) { card->setOnScreen(on); });
                }
            }
            entries->addLayout(entry);
        }
        section->addContent(sources);
        column->addWidget(section);
    }
    // Builds one section with a text and, if there are examples, a strip of picture cards.
    // Capturing by reference works because it is called only while this function runs. The click
    // lambda inside lives longer and so captures this and its own copy of the moment.
    auto insight = [&](TimelineText title, const char* symbol, const std::string& text,
                       const std::vector<TimelineDetailExample>& examples, const char* key) {
        auto* section = new ArtHistoryDetailSection(qs(localized(title, language_)), QString::fromLatin1(symbol), body);
        section->addContent(wrappedLabel(qs(text), UiTheme::font(12), theme.secondary(), section));
        if (!examples.empty()) {
            // Both bars are hidden, but the area can still scroll sideways when the cards are
            // wider than the panel. It is not set to resize its widget, so the cards keep their
            // full size instead of being squeezed to the panel's width.
            auto* strip = new QScrollArea(section);
            strip->setObjectName(qs("timeline.chapter." + model_.chapterID + ".visuals." + key));
            strip->setFrameShape(QFrame::NoFrame);
            strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* cards = new QWidget;
            auto* row = new QHBoxLayout(cards);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            for (const TimelineDetailExample& example : examples) {
                auto* card = new HoverButton;
                card->setShape(ControlHighlightShape::roundedRectangle(8));
                card->setTreatment(ControlHighlightTreatment::opaqueFill);
                // The button has no text of its own, as picture and title are child widgets, so it
                // needs the title as its accessible name. The tooltip gives the full title when
                // the two-line box cuts it.
                card->setToolTip(qs(example.title));
                card->setAccessibleName(qs(example.title));
                card->setObjectName(qs(std::string("timeline.chapter.visual.") +
                                       (example.moment.isEvent() ? "event." : "connection.") + example.moment.id));
                // Picture 92, gap 8, title 30: 130 points high. The card has no layout, so the
                // geometries below have to agree with this sum: the title starts at 92 + 8 = 100
                // and ends at 130.
                card->setFixedSize(132, 92 + 8 + 30);
                ThumbnailAlignment top;
                top.vertical = ThumbnailAlignment::Vertical::top;
                auto* thumbnail = new TimelineArtworkThumbnail(
                    example.artwork, top, TimelineArtworkThumbnailPresentation::fill(), images_, card);
                thumbnail->setGeometry(0, 0, 132, 92);
                auto* title = wrappedLabel(qs(example.title), weighted(10, QFont::DemiBold), theme.primary(), card);
                // The label lets the mouse through, so a click on the title reaches the button
                // under it.
                title->setAttribute(Qt::WA_TransparentForMouseEvents);
                title->setGeometry(0, 100, 132, 30);
                // With the card as context the connection ends when a rebuild deletes the card.
                QObject::connect(card, &QAbstractButton::clicked, card, [this, moment = example.moment] {
                    if (actions_.selectChapterMoment) actions_.selectChapterMoment(moment);
                });
                row->addWidget(card);
            }
            // The row is filled before this call, because the area sizes a widget it does not
            // resize to its size hint at this moment. Three cards give 3 × 132 + 2 × 8 = 412
            // points in width and 130 in height.
            strip->setWidget(cards);
            // With no frame and no margins the hint's height is the cards' own 130 points, so
            // nothing is left to scroll vertically.
            strip->setFixedHeight(cards->sizeHint().height());
            section->addContent(strip);
        }
        column->addWidget(section);
    };
    // The last argument ends the strip's object name, which keeps the two strips of a chapter
    // apart.
    insight(TimelineText::whatChanged, "arrow.triangle.branch", model_.change, model_.changeExamples, "change");
    insight(TimelineText::howToLook, "eye", model_.lookFor, model_.lookForExamples, "lookFor");
    if (!model_.turningPoints.empty()) {
        auto* section = new ArtHistoryDetailSection(qs(localized(TimelineText::turningPoints, language_)),
                                                    QStringLiteral("sparkles"), body);
        for (const TimelineDetailRow& row : model_.turningPoints) {
            // Moments picked from a chapter, here and on the cards, go to selectChapterMoment,
            // while those on an artist's page go to selectMoment.
            section->addContent(momentRow(row, [this, moment = row.moment] {
                if (actions_.selectChapterMoment) actions_.selectChapterMoment(moment);
            }));
        }
        column->addWidget(section);
    }
    // The URL decides whether the row appears; a title or publisher without one shows nothing.
    if (model_.readingURL) {
        auto* reading = new ArtHistoryDetailRow({qs(model_.readingTitle), qs(model_.readingPublisher), true, false},
                                                nullptr, [this, url = *model_.readingURL] {
                                                    if (actions_.openLink) actions_.openLink(url);
                                                });
        reading->setObjectName(QStringLiteral("timeline.chapter.reading"));
        // Assistive tools read out what the row does, in the panel's language, in place of the
        // title of the reading.
        reading->setAccessibleName(qs(localized(TimelineText::readSourceEssay, language_)));
        column->addWidget(reading);
    }
}

}  // namespace ovra
