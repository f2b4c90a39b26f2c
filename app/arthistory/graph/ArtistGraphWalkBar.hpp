/*
 * Declares the walk's navigation bar, which is filled through show() and reports button presses
 * through onStep, leaving the change of step to its owner.
 */
#pragma once

#include <QWidget>

#include <functional>

#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "catalog/AppLanguage.hpp"

class QLabel;

namespace ovra {

class HoverButton;

// Previous, the step counter and Next while the selection is a walk.
class ArtistGraphWalkBar : public QWidget {
    Q_OBJECT

public:
    explicit ArtistGraphWalkBar(QWidget* parent = nullptr);
    // Hides QWidget::show() rather than overriding it; a call through a QWidget pointer shows the
    // bar without updating it.
    void show(const ArtistGraphWalkControlsModel& model, AppLanguage language);
    HoverButton* previousButton() const { return previous_; }
    ArtHistoryDetailProminentButton* nextButton() const { return next_; }
    QLabel* progress() const { return progress_; }
    // Receives the change in step, -1 or +1, not the new position.
    std::function<void(std::int64_t)> onStep;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HoverButton* previous_;
    ArtHistoryDetailProminentButton* next_;
    QLabel* progress_;
};

}  // namespace ovra
