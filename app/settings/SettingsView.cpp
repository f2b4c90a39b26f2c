#include "settings/SettingsView.hpp"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "localization/L10n.hpp"
#include "ui/model/WindowUtilities.hpp"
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

const Bilingual& tabTitle(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general: return bilingual(UiText::tabGeneral);
    case SettingsTab::wallpaper: return bilingual(AppText::wallpaper);
    case SettingsTab::storage: return bilingual(UiText::tabStorage);
    case SettingsTab::updates: return bilingual(UiText::tabUpdates);
    case SettingsTab::support: return bilingual(UiText::tabSupport);
    }
    return bilingual(UiText::tabGeneral);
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

    panes_[static_cast<int>(SettingsTab::general)] = new GeneralSettingsPane(
        state.shownLanguage(), state.preferenceOptions(), state.sharedLaunchAtLogin(), tray, stack_);
    panes_[static_cast<int>(SettingsTab::wallpaper)] =
        new WallpaperSettingsPane(state.shownLanguage(), state.preferenceOptions(), state.wallpaper(), stack_);
    panes_[static_cast<int>(SettingsTab::storage)] =
        new StorageSettingsPane(state.shownLanguage(), state.preferenceOptions(), state.library(), state.messages(),
                                state.savedArtworkCSVExporter(), stack_);
    panes_[static_cast<int>(SettingsTab::updates)] = new UpdateSettingsPane(state.shownLanguage(), updates, stack_);
    panes_[static_cast<int>(SettingsTab::support)] =
        new SupportSettingsPane(state.shownLanguage(), state.environment(), stack_);
    for (QWidget* pane : panes_) {
        stack_->addWidget(pane);
        // Every pane is as tall as the tallest; its rows keep to the top.
        if (auto* rows = qobject_cast<QBoxLayout*>(pane->layout())) rows->addStretch(1);
        // A row that appears or goes (the Movement row, the daily note, an
        // error) changes the pane's height: the window follows the tallest.
        pane->installEventFilter(this);
    }

    connect(tabBar_, &QTabBar::currentChanged, this, &SettingsView::showCurrent);
    connect(&updates_, &UpdateModel::snapshotChanged, this, &SettingsView::rebuildTabs);
    connect(&state_, &AppState::languageChanged, this, &SettingsView::relabel);
    connect(&UiTheme::instance(), &UiTheme::changed, this, &SettingsView::relabel);
    connect(&state_.preferenceOptions().windowOpacity, &PreferenceOptionBase::changed, this,
            [this] { setWindowOpacity(clampedWindowOpacity(state_.preferenceOptions().windowOpacity.get().value)); });
    setWindowOpacity(clampedWindowOpacity(state_.preferenceOptions().windowOpacity.get().value));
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
    setWindowTitle(l.text(AppText::settings));
}

void SettingsView::selectTab(SettingsTab tab) {
    for (int i = 0; i < int(tabs_.size()); ++i)
        if (tabs_[i] == tab) tabBar_->setCurrentIndex(i);
}

void SettingsView::showCurrent() {
    const int index = tabBar_->currentIndex();
    if (index < 0 || index >= int(tabs_.size())) return;
    QWidget* shown = pane(tabs_[index]);
    stack_->setCurrentWidget(shown);
    fitToCurrentPane();
}

void SettingsView::fitToCurrentPane() {
    // One height for every tab, so the window does not jump as tabs change.
    int height = 0;
    for (SettingsTab tab : tabs_) {
        // A pane not shown yet is not polished yet, and its size would be
        // taken before the style has had its say.
        QWidget* p = pane(tab);
        p->ensurePolished();
        // A hidden pane's layouts keep the sizes they had when it was last
        // shown; texts may have changed since (another language).
        if (!p->isVisible()) {
            for (QLayout* inner : p->findChildren<QLayout*>()) inner->invalidate();
            if (p->layout()) p->layout()->invalidate();
        }
        int needed = p->sizeHint().height();
        // Wrapped text needs the height it takes at the window's width.
        if (p->hasHeightForWidth() && stack_->width() > 0)
            needed = std::max(needed, p->heightForWidth(stack_->width()));
        height = std::max(height, needed);
    }
    if (height <= 0) return;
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
    if (event->type() == QEvent::LayoutRequest &&
        std::find(std::begin(panes_), std::end(panes_), watched) != std::end(panes_)) {
        // Once the pane's own layout has taken the change in.
        QMetaObject::invokeMethod(this, &SettingsView::fitToCurrentPane, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ovra
