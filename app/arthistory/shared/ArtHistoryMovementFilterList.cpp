/*
 * Turns a content value into the rows of the movement list. The constructor and setContent both
 * wrap the content in a closure, which the base class runs when it makes rows. The closure owns
 * its copy, so a later change to the caller's content reaches the list only through setContent.
 */
#include "arthistory/shared/ArtHistoryMovementFilterList.hpp"

namespace ovra {

namespace {

std::vector<QWidget*> rowsOf(const ArtHistoryMovementFilterList::Content& content) {
    const auto name = [&content](QWidget* row, const QString& suffix) {
        if (!content.objectNamePrefix.isEmpty()) row->setObjectName(content.objectNamePrefix + u'.' + suffix);
    };
    std::vector<QWidget*> rows;
    // The row actions capture a copy of the callback, not `content`, so a click does not depend on
    // the closure that setContent replaces.
    auto choose = content.choose;
    auto* all = new ArtHistoryFilterRow(content.allTitle, std::nullopt, std::nullopt, !content.selected, [choose] {
        if (choose) choose(std::nullopt);
    });
    name(all, QStringLiteral("all"));
    rows.push_back(all);
    // A count of 0 still shows as "0"; only a missing count leaves the row without a detail.
    for (const auto& choice : content.choices) {
        const Movement movement = choice.movement;
        auto* row = new ArtHistoryFilterRow(QString::fromUtf8(std::string(displayName(movement, content.language))),
                                            std::nullopt,
                                            choice.count ? std::optional(QString::number(*choice.count)) : std::nullopt,
                                            content.selected == movement, [choose, movement] {
                                                if (choose) choose(movement);
                                            });
        name(row, QString::fromUtf8(std::string(rawValue(movement))));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

ArtHistoryMovementFilterList::ArtHistoryMovementFilterList(Content content, QWidget* parent)
    : ArtHistoryFilterList(
          false, [content = std::move(content)] { return rowsOf(content); }, parent) {}

void ArtHistoryMovementFilterList::setContent(Content content) {
    setRows([content = std::move(content)] { return rowsOf(content); });
}

}  // namespace ovra
