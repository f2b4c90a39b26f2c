#pragma once
// The two-segment switch between the timeline and the graph. It shows the
// current view and reports a choice of the other one; it never changes the
// shown view itself (the window does, through a view request).

#include <QWidget>

#include <optional>

#include <functional>

#include "catalog/AppLanguage.hpp"
#include "state/MainWindowTab.hpp"

namespace ovra {

class HoverButton;

class ArtHistoryViewSwitch : public QWidget {
    Q_OBJECT

public:
    ArtHistoryViewSwitch(ArtHistoryViewKind current, AppLanguage language,
                         std::function<void(ArtHistoryViewKind)> onSelect, QWidget* parent = nullptr);

    void setCurrent(ArtHistoryViewKind current);
    void setLanguage(AppLanguage language);
    ArtHistoryViewKind current() const { return current_; }
    HoverButton* segment(ArtHistoryViewKind kind) const;

    static QString title(ArtHistoryViewKind kind, AppLanguage language);
    static QString accessibleLabel(AppLanguage language);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // The view whose switch takes the focus when it shows: set when the
    // focused segment of one switch chose the other view.
    static std::optional<ArtHistoryViewKind>& pendingFocus();

    ArtHistoryViewKind current_;
    AppLanguage language_;
    std::function<void(ArtHistoryViewKind)> onSelect_;
    HoverButton* timeline_ = nullptr;
    HoverButton* graph_ = nullptr;
};

}  // namespace ovra
