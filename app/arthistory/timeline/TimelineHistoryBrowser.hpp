#pragma once
// The chapter browser of the timeline: the "History" button of the filter
// bar and the popover it opens, which lists region by region the regional
// chapters overlapping the years that were in view when it opened. It holds
// no state: the screen's model decides whether it shows and with which years.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "arthistory/YearRange.hpp"
#include "catalog/AppLanguage.hpp"
#include "ui/HoverButton.hpp"

namespace ovra {

// A capsule with "book.pages" and the title "History".
class TimelineHistoryButton : public HoverButton {
    Q_OBJECT

public:
    explicit TimelineHistoryButton(QWidget* parent = nullptr);
    void setLanguage(AppLanguage language);
    QSize sizeHint() const override;

private:
    QString title_;
};

// The popover's content: title, the years in view, then the groups.
class TimelineHistoryBrowser : public QWidget {
    Q_OBJECT

public:
    TimelineHistoryBrowser(const YearRange& years, const std::vector<ArtHistoryTimelineEditorial::ChapterGroup>& groups,
                           AppLanguage language, std::function<void(const std::string&)> choose,
                           QWidget* parent = nullptr);

    // "Years in view · 1850–1900".
    static QString yearsLine(const YearRange& years, AppLanguage language);
};

}  // namespace ovra
