#pragma once
// The artist filter's popover: a search field over the artists of the whole
// timeline that the filter's movement allows, ranked by the catalog. The
// choices and their folded names are worked out once when it opens; a query
// only picks which of them the painted list shows. A row toggles the artist
// in the screen's filter and the popover stays open.

#include <QWidget>

#include <memory>

#include "arthistory/timeline/model/TimelineArtistChoices.hpp"
#include "catalog/AppLanguage.hpp"

class QLineEdit;

namespace ovra {

class ArtHistoryFilterEmptyRow;
class ArtworkCatalog;
class TimelineArtistFilterRows;
class TimelineScreenModel;

class TimelineArtistFilterList : public QWidget {
    Q_OBJECT

public:
    TimelineArtistFilterList(TimelineScreenModel& model, const ArtworkCatalog* catalog, AppLanguage language,
                             QWidget* parent = nullptr);
    ~TimelineArtistFilterList() override;

    // The field's prompt, the names and "No matches" in `language`; the
    // query typed so far stays.
    void setLanguage(const ArtworkCatalog* catalog, AppLanguage language);

    QLineEdit* searchField() const { return search_; }
    TimelineArtistFilterRows* rows() const { return rows_; }
    // The rows shown for the current query.
    int shownRows() const;
    // Whether the "No matches" line shows.
    bool showsEmptyRow() const;

private:
    void refresh(const QString& query);
    void makeChoices(const ArtworkCatalog* catalog, AppLanguage language);
    void applyTexts(AppLanguage language);

    TimelineScreenModel& model_;
    TimelineArtistChoices choices_;
    QLineEdit* search_ = nullptr;
    ArtHistoryFilterEmptyRow* empty_ = nullptr;
    TimelineArtistFilterRows* rows_ = nullptr;
};

}  // namespace ovra
