#pragma once
// A search field over a list of painters: the filter bar's artist picker and
// the panel's trace picker. Matching ignores case, accents and width; names
// are folded once when the picker is made, so a keystroke folds the query.

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"
#include "catalog/AppLanguage.hpp"

class QLineEdit;
class QVBoxLayout;

namespace ovra {

class OverlayScrollArea;

class ArtistGraphArtistPicker : public QWidget {
    Q_OBJECT

public:
    ArtistGraphArtistPicker(std::vector<std::string> artistIDs, std::unordered_map<std::string, std::string> names,
                            std::map<std::string, std::string> details, std::optional<std::string> selectedArtistID,
                            QString emptyText, AppLanguage language, std::function<void(const std::string&)> onPick,
                            QWidget* parent = nullptr);

    // The names, "No matches" and the field's prompt in `language`; the
    // query typed so far stays.
    void setLanguage(std::unordered_map<std::string, std::string> names, QString emptyText, AppLanguage language);
    // The texts beside the names (a trace picker's step counts).
    void setDetails(std::map<std::string, std::string> details);

    QLineEdit* searchField() const { return search_; }
    const std::vector<std::string>& shownArtistIDs() const { return shown_; }
    // Return's choice: the row that has the keyboard focus, else the only
    // match; none when several match and none is highlighted.
    std::optional<std::string> returnChoice() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    std::unordered_map<std::string, std::string> names_;
    std::map<std::string, std::string> details_;
    std::optional<std::string> selected_;
    QString emptyText_;
    std::function<void(const std::string&)> onPick_;
    ArtistGraphPickerIndex index_;
    QLineEdit* search_;
    OverlayScrollArea* scroll_;
    std::vector<std::string> shown_;
    std::map<QWidget*, std::string> rows_;
};

}  // namespace ovra
