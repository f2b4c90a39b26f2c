/*
 * Shows a search field over a list of artists and reports the chosen id through a callback. Each
 * change of the query, the names or the details ends in refresh(), which asks the index for the
 * matches, builds a new list and sizes the scroll area to it. A choice comes from a click on a row
 * or from Return, which the event filter catches on the field, the rows and the picker itself. The
 * shown ids and the row map always belong to the latest refresh.
 */
#include "arthistory/graph/ArtistGraphArtistPicker.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "localization/GraphText.hpp"
#include "localization/AppText.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/PopoverHost.hpp"

namespace ovra {

// The index is built from the member names_, not from the parameter, which has been moved from by
// then. This relies on names_ being declared before index_ in the class.
ArtistGraphArtistPicker::ArtistGraphArtistPicker(std::vector<std::string> artistIDs,
                                                 std::unordered_map<std::string, std::string> names,
                                                 std::map<std::string, std::string> details,
                                                 std::optional<std::string> selectedArtistID, QString emptyText,
                                                 AppLanguage language, std::function<void(const std::string&)> onPick,
                                                 QWidget* parent)
    : QWidget(parent),
      names_(std::move(names)),
      details_(std::move(details)),
      selected_(std::move(selectedArtistID)),
      emptyText_(std::move(emptyText)),
      onPick_(std::move(onPick)),
      index_(std::move(artistIDs), names_) {
    setObjectName(QStringLiteral("graph.picker"));
    setFixedWidth(280);
    // The list's height follows the matches, and the popover with it.
    PopoverHost::setFollowsSizeHint(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("graph.picker.search"));
    search_->setPlaceholderText(QString::fromUtf8(localized(AppText::artistSearchPlaceholder, language)));
    search_->setClearButtonEnabled(true);
    auto* field = new QVBoxLayout;
    field->setContentsMargins(8, 8, 8, 8);
    field->addWidget(search_);
    column->addLayout(field);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    scroll_ = new OverlayScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    column->addWidget(scroll_);
    connect(search_, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Return picks; the rows take it on their way to this picker.
    installEventFilter(this);
    search_->installEventFilter(this);
    // Fills the list for the empty query, before anything is typed.
    refresh();
    // Focus given to the picker goes to the field, so callers can call setFocus() on the picker
    // without knowing its parts.
    setFocusProxy(search_);
}

void ArtistGraphArtistPicker::setLanguage(std::unordered_map<std::string, std::string> names, QString emptyText,
                                          AppLanguage language) {
    names_ = std::move(names);
    emptyText_ = std::move(emptyText);
    // The index holds names prepared for matching, so new names need a new index; the ids carry
    // over from the old one. It must be replaced before refresh(), which matches the kept query
    // against it.
    index_ = ArtistGraphPickerIndex(index_.artistIDs(), names_);
    search_->setPlaceholderText(QString::fromUtf8(localized(AppText::artistSearchPlaceholder, language)));
    refresh();
}

void ArtistGraphArtistPicker::setDetails(std::map<std::string, std::string> details) {
    details_ = std::move(details);
    refresh();
}

// A focused row wins over a single match. With three matches and no focused row there is no
// choice; with one match its id is returned even while the focus is in the search field.
std::optional<std::string> ArtistGraphArtistPicker::returnChoice() const {
    for (const auto& [row, id] : rows_) {
        if (row->hasFocus()) return id;
    }
    if (shown_.size() == 1) return shown_.front();
    return std::nullopt;
}

bool ArtistGraphArtistPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const auto choice = returnChoice(); choice && onPick_) {
                const std::string id = *choice;
                onPick_(id);
            }
            // Return is consumed even when there is nothing to pick, so it does not travel on to a
            // parent widget.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ArtistGraphArtistPicker::refresh() {
    // The rows of the list replaced below go with it.
    rows_.clear();
    shown_ = index_.matches(search_->text().toStdString());
    // The list's builder captures its own copy of the ids, independent of later changes to shown_.
    const auto ids = shown_;
    auto* list = new ArtHistoryFilterList(true, [this, ids]() {
        std::vector<QWidget*> rows;
        if (ids.empty()) rows.push_back(new ArtHistoryFilterEmptyRow(emptyText_));
        for (const auto& id : ids) {
            // An artist without a name is shown by id, and one without a detail gets no text
            // beside the name.
            const auto name = names_.find(id);
            const auto detail = details_.find(id);
            auto* row = new ArtHistoryFilterRow(
                QString::fromStdString(name == names_.end() ? id : name->second), std::nullopt,
                detail == details_.end() ? std::nullopt : std::optional(QString::fromStdString(detail->second)),
                selected_ == id, [this, id] {
                    if (onPick_) onPick_(id);
                });
            row->setObjectName(QStringLiteral("graph.picker.artist.") + QString::fromStdString(id));
            // Lets Return on a focused row reach eventFilter(), where rows_ maps that row back to
            // its id.
            row->installEventFilter(this);
            rows_[row] = id;
            rows.push_back(row);
        }
        return rows;
    });
    scroll_->setWidget(list);
    const auto count = static_cast<std::int64_t>(ids.size());
    scroll_->setFixedHeight(static_cast<int>(ArtistGraphPanel::listHeight(count, 320)));
}

}  // namespace ovra
