#include "settings/SettingsView.hpp"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "localization/L10n.hpp"
#include "mainwindow/model/WindowUtilities.hpp"
#include "settings/GeneralSettingsPane.hpp"
#include "settings/StorageSettingsPane.hpp"
#include "settings/SupportSettingsPane.hpp"
#include "settings/UpdateSettingsPane.hpp"
#include "settings/WallpaperSettingsPane.hpp"
#include "state/AppState.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "updatekit/UpdateModel.hpp"

namespace ovra {

namespace {

UiText tabTitle(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general: return UiText::tabGeneral;
    case SettingsTab::wallpaper: return UiText::tabWallpaper;
    case SettingsTab::storage: return UiText::tabStorage;
    case SettingsTab::updates: return UiText::tabUpdates;
    case SettingsTab::support: return UiText::tabSupport;
    }
    return UiText::tabGeneral;
}

}  // namespace

SettingsView::SettingsView(AppState& state, UpdateModel& updates, TrayHostProbe* tray, QWidget* parent)
    : QWidget(parent), state_(state), updates_(updates), tabBar_(new QTabBar(this)), stack_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("settings"));
    setWindowFlag(Qt::Window);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    tabBar_->setObjectName(QStringLiteral("settings.tabs"));
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setDocumentMode(true);
    tabBar_->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(tabBar_, 0, Qt::AlignHCenter);
    column->addWidget(stack_);

    panes_[static_cast<int>(SettingsTab::general)] = new GeneralSettingsPane(state, tray, stack_);
    panes_[static_cast<int>(SettingsTab::wallpaper)] = new WallpaperSettingsPane(state, stack_);
    panes_[static_cast<int>(SettingsTab::storage)] = new StorageSettingsPane(state, stack_);
    panes_[static_cast<int>(SettingsTab::updates)] = new UpdateSettingsPane(state, updates, stack_);
    panes_[static_cast<int>(SettingsTab::support)] = new SupportSettingsPane(state, stack_);
    for (QWidget* pane : panes_) {
        stack_->addWidget(pane);
        // A row that appears or goes (the Movement row, the daily note, an
        // error) changes the pane's height: the window follows it.
        pane->installEventFilter(this);
    }

    connect(tabBar_, &QTabBar::currentChanged, this, &SettingsView::showCurrent);
    connect(&updates_, &UpdateModel::snapshotChanged, this, &SettingsView::rebuildTabs);
    connect(&state_, &AppState::languageChanged, this, &SettingsView::relabel);
    connect(&UiTheme::instance(), &UiTheme::changed, this, &SettingsView::relabel);
    connect(&state_.preferenceOptions().windowOpacity, &PreferenceOptionBase::changed, this,
            [this] { setWindowOpacity(clampedWindowOpacity(state_.preferences().windowOpacity.value)); });
    setWindowOpacity(clampedWindowOpacity(state_.preferences().windowOpacity.value));
    rebuildTabs();
}

QWidget* SettingsView::pane(SettingsTab tab) const { return panes_[static_cast<int>(tab)]; }

void SettingsView::rebuildTabs() {
    const auto wanted = visibleSettingsTabs(updates_.snapshot().isAvailable);
    if (wanted == tabs_) return;
    const int current = tabBar_->currentIndex();
    const std::optional<SettingsTab> shown =
        current >= 0 && current < int(tabs_.size()) ? std::optional(tabs_[current]) : std::nullopt;
    const QSignalBlocker block(tabBar_);
    while (tabBar_->count() > 0) tabBar_->removeTab(0);
    tabs_ = wanted;
    for (SettingsTab tab : tabs_) {
        const int index = tabBar_->addTab(QString());
        tabBar_->setTabData(index, static_cast<int>(tab));
    }
    relabel();
    int select = 0;
    for (int i = 0; i < int(tabs_.size()); ++i)
        if (shown && tabs_[i] == *shown) select = i;
    tabBar_->setCurrentIndex(select);
    showCurrent();
}

void SettingsView::relabel() {
    const L10n l(state_.language());
    const QColor ink = UiTheme::instance().primary();
    for (int i = 0; i < int(tabs_.size()); ++i) {
        tabBar_->setTabText(i, l.text(tabTitle(tabs_[i])));
        tabBar_->setTabIcon(i, IconRegistry::icon(QString::fromLatin1(settingsTabSymbol(tabs_[i]).data()), ink));
    }
    setWindowTitle(l.text(UiText::panelSettings));
}

void SettingsView::selectTab(SettingsTab tab) {
    for (int i = 0; i < int(tabs_.size()); ++i)
        if (tabs_[i] == tab) tabBar_->setCurrentIndex(i);
}

void SettingsView::showCurrent() {
    const int index = tabBar_->currentIndex();
    if (index < 0 || index >= int(tabs_.size())) return;
    QWidget* shown = pane(tabs_[index]);
    // Hidden panes take no space: the window is as tall as the one shown.
    for (QWidget* p : panes_)
        p->setSizePolicy(p == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                         p == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    stack_->setCurrentWidget(shown);
    fitToCurrentPane();
}

void SettingsView::fitToCurrentPane() {
    const int index = tabBar_->currentIndex();
    if (index < 0 || index >= int(tabs_.size())) return;
    const int height = pane(tabs_[index])->sizeHint().height();
    if (stack_->minimumHeight() == height && stack_->maximumHeight() == height) return;
    stack_->setFixedHeight(height);
    adjustSize();
}

void SettingsView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QScreen* screen = this->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.x() || y != frame.y()) move(x, y);
}

bool SettingsView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && watched == stack_->currentWidget()) {
        // Once the pane's own layout has taken the change in.
        QMetaObject::invokeMethod(this, &SettingsView::fitToCurrentPane, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ovra
