#pragma once
// The artist filter's popover: a search field over one row per artist of
// the whole timeline, ranked by the catalog. The rows are made once when it
// opens; a query only hides and shows them. A click toggles the artist in
// the screen's filter.

#include <QWidget>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalog/AppLanguage.hpp"

class QLineEdit;

namespace ovra {

class ArtHistoryFilterEmptyRow;
class ArtHistoryFilterRow;
class ArtworkCatalog;
class TimelineScreenModel;

class TimelineArtistFilterList : public QWidget {
    Q_OBJECT

public:
    TimelineArtistFilterList(TimelineScreenModel& model, const ArtworkCatalog* catalog, AppLanguage language,
                             QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    // The rows shown for the current query.
    int shownRows() const;

private:
    void refresh(const QString& query);

    TimelineScreenModel& model_;
    QLineEdit* search_ = nullptr;
    ArtHistoryFilterEmptyRow* empty_ = nullptr;
    std::vector<std::string> ranked_;
    std::unordered_map<std::string, std::string> names_;
    std::unordered_map<std::string, ArtHistoryFilterRow*> rows_;
};

}  // namespace ovra
