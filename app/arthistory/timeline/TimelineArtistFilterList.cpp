/*
 * Sets up the artist filter's search field and rows and keeps them in step with the screen model.
 * Each text change runs refresh(), which hands the query to the model, matches it against
 * choices_, passes the matches to the rows and fits the height to their count. Selection is held
 * by the model and reached through two callbacks. After a language change the choices must be
 * rebuilt before refresh(), because matching works on them.
 */
#include "arthistory/timeline/TimelineArtistFilterList.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/timeline/TimelineArtistFilterRows.hpp"
#include "arthistory/timeline/model/TimelineDetailModel.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "localization/TimelineText.hpp"
#include "localization/AppText.hpp"
#include "ui/Hairline.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {}  // namespace

TimelineArtistFilterList::TimelineArtistFilterList(TimelineScreenModel& model, const ArtworkCatalog* catalog,
                                                   AppLanguage language, QWidget* parent)
    : QWidget(parent), model_(model) {
    setFixedWidth(260);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("timeline.filter.artist.search"));
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(8, 8, 8, 8);
    searchRow->addWidget(search_);
    column->addLayout(searchRow);
    column->addWidget(Hairline::make(this));

    makeChoices(catalog, language);
    // The first callback reads the selection from the model whenever the rows ask, and the second
    // changes it there, so this widget has no copy to keep in step.
    rows_ = new TimelineArtistFilterRows(
        choices_, [this](const std::string& id) { return model_.state().filter().artistIDs.count(id) > 0; },
        [this](const std::string& id) { model_.toggleFilterArtist(id); }, this);
    rows_->setObjectName(QStringLiteral("timeline.filter.artist.rows"));
    // Lies inside the rows' viewport, outside any layout, so refresh() sets its geometry by hand.
    empty_ = new ArtHistoryFilterEmptyRow(QString(), rows_->viewport());
    column->addWidget(rows_);

    // Connected once rows_ and empty_ exist, since refresh() uses both.
    connect(search_, &QLineEdit::textChanged, this, &TimelineArtistFilterList::refresh);
    applyTexts(language);
    refresh(QString());
}

TimelineArtistFilterList::~TimelineArtistFilterList() = default;

void TimelineArtistFilterList::makeChoices(const ArtworkCatalog* catalog, AppLanguage language) {
    // The choices for the filter's movement, each name folded once.
    std::vector<std::string> ranked;
    // Without a catalog the ranking stays empty and the ids serve as names below.
    if (catalog)
        for (const auto& artist : catalog->rankedArtists()) ranked.push_back(artist.artist.id);
    std::unordered_map<std::string, std::string> names;
    names.reserve(model_.timeline().profiles().size());
    for (const auto& profile : model_.timeline().profiles())
        names.emplace(profile->artistID, catalog
                                             ? TimelineDetailModel::nameOfArtist(*catalog, profile->artistID, language)
                                             : profile->artistID);
    // The filter is read at this moment; a later change to it reaches the choices only when this
    // method runs again.
    choices_ = TimelineArtistChoices(model_.timeline(), model_.state().filter(), ranked, names);
}

void TimelineArtistFilterList::applyTexts(AppLanguage language) {
    search_->setPlaceholderText(qs(localized(AppText::artistSearchPlaceholder, language)));
    empty_->setText(qs(localized(AppText::suggestionsNone, language)));
}

void TimelineArtistFilterList::setLanguage(const ArtworkCatalog* catalog, AppLanguage language) {
    applyTexts(language);
    makeChoices(catalog, language);
    refresh(search_->text());
    rows_->viewport()->update();
}

void TimelineArtistFilterList::refresh(const QString& query) {
    const std::string text = query.toStdString();
    model_.setArtistQuery(text);
    rows_->setShown(choices_.matching(text));
    // Read after setShown(), so it counts the new matches.
    const int count = rows_->shownCount();
    empty_->setGeometry(TimelineArtistFilterRows::padding, TimelineArtistFilterRows::padding,
                        width() - 2 * TimelineArtistFilterRows::padding, TimelineArtistFilterRows::rowHeight);
    empty_->setVisible(count == 0);
    // For no matches this still allows one row, which is where the empty line sits.
    const int height = TimelineArtistFilterRows::heightFor(count);
    // The minimum is compared too, because the height could match by chance before it was ever
    // fixed. Returning here spares the popover a refit when the height stays the same.
    if (rows_->height() == height && rows_->minimumHeight() == height) return;
    rows_->setFixedHeight(height);
    // The popover follows the list's height.
    if (PopoverHost* popovers = window() ? window()->findChild<PopoverHost*>() : nullptr) popovers->refit(this);
}

int TimelineArtistFilterList::shownRows() const { return rows_->shownCount(); }

// Asks relative to this list, so the answer holds even while the popover itself is hidden.
bool TimelineArtistFilterList::showsEmptyRow() const { return empty_->isVisibleTo(this); }

}  // namespace ovra
