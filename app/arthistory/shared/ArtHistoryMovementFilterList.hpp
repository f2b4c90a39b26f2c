#pragma once
// The movement filter's list, on both art-history screens: "all movements"
// first, then one row per movement in the order given, with the number of
// its artists where the screen counts them. The chosen row is checked.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "catalog/AppLanguage.hpp"
#include "catalog/Movement.hpp"
#include "support/Enum.hpp"

namespace ovra {

class ArtHistoryMovementFilterList : public ArtHistoryFilterList {
    Q_OBJECT

public:
    struct Choice {
        Movement movement;
        std::optional<std::int64_t> count;
    };
    struct Content {
        QString allTitle;
        std::vector<Choice> choices;
        std::optional<Movement> selected;
        AppLanguage language = AppLanguage::english;
        // Rows are named this followed by ".all" or the movement's raw value
        // (unnamed when empty).
        QString objectNamePrefix;
        std::function<void(std::optional<Movement>)> choose;
    };

    explicit ArtHistoryMovementFilterList(Content content, QWidget* parent = nullptr);
    // The rows made again from `content` (titles in a new language).
    void setContent(Content content);
};

}  // namespace ovra
