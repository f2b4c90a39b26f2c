#pragma once
// The launcher palette: a search field, the filtered commands and key hints.
// It reports the command to run and the wish to close; the window does both.

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

#include "catalog/EnumSet.hpp"
#include "mainwindow/model/CommandLauncher.hpp"

class QLineEdit;
class QVBoxLayout;

namespace ovra {

class EmptyStateView;
class HoverButton;
class OverlayScrollArea;

class CommandLauncherWidget : public QWidget {
    Q_OBJECT

public:
    using ItemsProvider = std::function<std::vector<CommandLauncherItem>()>;

    CommandLauncherWidget(AppLanguage language, ItemsProvider items, QWidget* parent = nullptr);

    void setCurrentCommands(const EnumSet<CommandId>& current);
    void setLanguage(AppLanguage language);

    const CommandLauncherState& state() const { return state_; }
    std::optional<CommandId> selectedCommand() const { return state_.selectedCommand(items_()); }
    QLineEdit* searchField() const { return search_; }
    HoverButton* row(CommandId command) const;
    std::vector<CommandId> visibleCommands() const;
    QWidget* resultsArea() const { return results_; }

    // Focus moves into the search field one event-loop turn after showing.
    void focusSearchSoon();

    // The panel (without its shadow margin).
    QRect panelRect() const;
    static constexpr int shadowMargin = 32;

signals:
    void performRequested(CommandId command);
    void dismissRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setState(CommandLauncherState state, bool scroll);
    void rebuildRows();
    void applyTexts();
    void scrollToSelection();

    AppLanguage language_;
    ItemsProvider itemsProvider_;
    std::function<std::vector<CommandLauncherItem>()> items_;
    CommandLauncherState state_;
    EnumSet<CommandId> current_;
    QLineEdit* search_;
    QWidget* results_;
    OverlayScrollArea* scroll_;
    QWidget* rowsHost_;
    QVBoxLayout* rowsLayout_;
    EmptyStateView* empty_;
    std::vector<std::pair<CommandId, HoverButton*>> rows_;
    std::vector<QWidget*> hintLabels_;
    QPoint openingCursor_;
    QPixmap background_;
    bool backgroundDark_ = false;
};

}  // namespace ovra
