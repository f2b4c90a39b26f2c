#include "arthistory/timeline/TimelineArtistFilterList.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <unordered_set>

#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/timeline/model/TimelineDetailModel.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "localization/TimelineText.hpp"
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
    search_->setPlaceholderText(qs(timelineText(TimelineText::searchArtists, language)));
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(8, 8, 8, 8);
    searchRow->addWidget(search_);
    column->addLayout(searchRow);
    auto* rows = new QWidget(this);
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(8, 8, 8, 8);
    list->setSpacing(4);
    column->addWidget(rows);
    column->addStretch(1);

    // Every artist of the whole timeline gets its row once; a query only
    // hides and shows them.
    if (catalog)
        for (const auto& artist : catalog->rankedArtists()) ranked_.push_back(artist.artist.id);
    for (const auto& profile : model_.timeline().profiles())
        names_[profile->artistID] =
            catalog ? TimelineDetailModel::nameOfArtist(*catalog, profile->artistID, language) : profile->artistID;
    empty_ = new ArtHistoryFilterEmptyRow(qs(timelineText(TimelineText::noMatches, language)), rows);
    list->addWidget(empty_);
    for (const auto& profile : model_.timeline().artistChoices(model_.state().filter(), "", ranked_, names_)) {
        const std::string id = profile.artistID;
        auto* row = new ArtHistoryFilterRow(qs(names_[id]), std::nullopt, std::nullopt,
                                            model_.state().filter().artistIDs.count(id) > 0, {}, rows);
        connect(row, &QAbstractButton::clicked, row, [this, row, id] {
            model_.toggleFilterArtist(id);
            row->setSelected(model_.state().filter().artistIDs.count(id) > 0);
        });
        row->setObjectName(qs("timeline.filter.artist." + id));
        list->addWidget(row);
        rows_[id] = row;
    }
    connect(search_, &QLineEdit::textChanged, this, &TimelineArtistFilterList::refresh);
    refresh(QString());
}

void TimelineArtistFilterList::refresh(const QString& query) {
    model_.setArtistQuery(query.toStdString());
    const auto shown = model_.timeline().artistChoices(model_.state().filter(), query.toStdString(), ranked_, names_);
    std::unordered_set<std::string> visible;
    for (const auto& p : shown) visible.insert(p.artistID);
    for (auto& [id, row] : rows_) row->setVisible(visible.count(id) > 0);
    empty_->setVisible(shown.empty());
}

int TimelineArtistFilterList::shownRows() const {
    int count = 0;
    for (const auto& [id, row] : rows_) count += row->isVisibleTo(this) ? 1 : 0;
    return count;
}

}  // namespace ovra
