/*
 * Shows a searchable command palette on a painted, shadowed panel and reports which command the
 * user picked. Typing, arrow keys and pointer movement each derive a new value from the current
 * state and hand it to setState(), which rebuilds the rows when the query changed and otherwise
 * repaints them. The items are fetched from the caller's provider on every use, so the list
 * follows what the provider answers at that moment. Rows keep their texts but read the selection,
 * the current commands and the theme while painting, so an update() is enough when one of those
 * changes.
 */
#include "mainwindow/CommandLauncherWidget.hpp"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

#include "ui/Accessibility.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/ShortcutBadge.hpp"
#include "ui/UiTheme.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// These sizes serve both the layout in the constructor and the separator positions in
// paintEvent(), so a change here moves both.
constexpr int panelWidth = 520;
constexpr int searchRowHeight = 54;
constexpr int resultsHeight = 324;
constexpr int hintRowHeight = 38;
constexpr int rowHeight = 48;

// Reserves one pixel of height in the column and draws no line of its own. The visible separator
// belongs to the cached background that paintEvent() draws at the same height.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("launcher.divider"));
    line->setAutoFillBackground(false);
    line->setStyleSheet(QString());
    return line;
}

}  // namespace

// Builds the column from top to bottom, then fills it. applyTexts() and rebuildRows() come last
// because they reach into the search field, the empty state, the hint labels and the scroll area
// without null checks.
CommandLauncherWidget::CommandLauncherWidget(AppLanguage language, ItemsProvider items, QWidget* parent)
    : QWidget(parent), language_(language), itemsProvider_(std::move(items)) {
    items_ = [this] { return itemsProvider_(); };
    // The pointer may already rest where a row will appear. eventFilter() compares against this
    // position so that such a row is not selected by the mere opening of the palette.
    openingCursor_ = QCursor::pos();
    setObjectName(QStringLiteral("launcher"));
    setFixedWidth(panelWidth + 2 * shadowMargin);
    // paintEvent() covers the whole widget itself, including the transparent margin around the
    // panel, so Qt need not erase a background first.
    setAttribute(Qt::WA_NoSystemBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin);
    column->setSpacing(0);

    // Search row.
    auto* searchRow = new QWidget(this);
    searchRow->setFixedHeight(searchRowHeight);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(16, 0, 16, 0);
    searchLayout->setSpacing(12);
    auto* glass = new QLabel(searchRow);
    glass->setObjectName(QStringLiteral("launcher.search.icon"));
    glass->setPixmap(IconRegistry::pixmap(QStringLiteral("magnifyingglass"), IconRegistry::sizeForFont(15),
                                          UiTheme::instance().secondary(), devicePixelRatioF()));
    glass->setAccessibleName(QString());
    search_ = new QLineEdit(searchRow);
    search_->setObjectName(QStringLiteral("launcher.search"));
    search_->setFrame(false);
    search_->setFont(UiTheme::font(16));
    search_->setAttribute(Qt::WA_MacShowFocusRect, false);
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // The filter sees the arrow and Return keys before the line edit does, which lets the
    // selection move while the text cursor stays in the field.
    search_->installEventFilter(this);
    searchLayout->addWidget(glass);
    searchLayout->addWidget(search_, 1);
    searchLayout->addWidget(new ShortcutBadge(QStringLiteral("Ctrl+K"), false, searchRow));
    column->addWidget(searchRow);
    column->addWidget(divider(this));

    // Results: the list, or the empty state, always 324 tall.
    results_ = new QWidget(this);
    results_->setObjectName(QStringLiteral("launcher.results"));
    results_->setFixedHeight(resultsHeight);
    auto* resultsLayout = new QVBoxLayout(results_);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new OverlayScrollArea(results_);
    scroll_->setObjectName(QStringLiteral("launcher.list"));
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    // Both stay null until the first rebuildRows(), which makes a new pair on every run.
    rowsHost_ = nullptr;
    rowsLayout_ = nullptr;
    empty_ = new EmptyStateView(QString(), QStringLiteral("magnifyingglass"), QString(), results_);
    empty_->setObjectName(QStringLiteral("launcher.empty"));
    resultsLayout->addWidget(scroll_);
    resultsLayout->addWidget(empty_);
    column->addWidget(results_);
    column->addWidget(divider(this));

    // Key hints.
    auto* hints = new QWidget(this);
    hints->setFixedHeight(hintRowHeight);
    auto* hintLayout = new QHBoxLayout(hints);
    hintLayout->setContentsMargins(16, 0, 16, 0);
    hintLayout->setSpacing(16);
    // Each label is also appended to hintLabels_. applyTexts() pairs labels with texts by index,
    // so the calls below must stay in the order navigate, run, close.
    const auto addHint = [&](const QString& keys) {
        auto* hint = new QWidget(hints);
        auto* l = new QHBoxLayout(hint);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        l->addWidget(new ShortcutBadge(keys, false, hint));
        auto* label = new QLabel(hint);
        label->setFont(UiTheme::font(10, false));
        label->setTextFormat(Qt::PlainText);
        l->addWidget(label);
        hintLabels_.push_back(label);
        hintLayout->addWidget(hint);
    };
    addHint(QStringLiteral("↑↓"));
    addHint(QStringLiteral("↵"));
    hintLayout->addStretch(1);
    addHint(QStringLiteral("esc"));
    column->addWidget(hints);

    // 54 + 1 + 324 + 1 + 38 makes a panel of 418, and the two shadow margins of 32 bring the
    // widget to 482.
    setFixedHeight(searchRowHeight + 1 + resultsHeight + 1 + hintRowHeight + 2 * shadowMargin);
    // Any change of the text, typed or set by code, becomes a new query. A query change rebuilds
    // the rows, and the list scrolls if another command ends up selected.
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { setState(state_.withQuery(text.toStdString(), items_()), true); });
    // The labels and the field hold their colours in palettes, which have to be set again. The row
    // painters ask the theme while drawing, so a repaint reaches them.
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        applyTexts();
        update();
    });
    applyTexts();
    rebuildRows();
}

// With a widget of 584 × 482 this is the 520 × 418 rectangle at (32, 32).
QRect CommandLauncherWidget::panelRect() const {
    return rect().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

// Runs at construction, on a language change and on a theme change, since it sets texts and
// palette colours together. The row titles are not touched here; they come from rebuildRows().
void CommandLauncherWidget::applyTexts() {
    const UiTheme& theme = UiTheme::instance();
    search_->setPlaceholderText(qs(CommandLauncherTexts::searchPlaceholder(language_)));
    QPalette pal = search_->palette();
    pal.setColor(QPalette::Text, theme.primary());
    pal.setColor(QPalette::PlaceholderText, theme.secondary());
    search_->setPalette(pal);
    setAccessibleName(qs(CommandLauncherTexts::accessibleName(language_)));
    empty_->setTexts(qs(CommandLauncherTexts::noCommandsTitle(language_)),
                     qs(CommandLauncherTexts::noCommandsDescription(language_)));
    const std::string_view hintTexts[] = {CommandLauncherTexts::navigateHint(language_),
                                          CommandLauncherTexts::runHint(language_),
                                          CommandLauncherTexts::closeHint(language_)};
    for (std::size_t i = 0; i < hintLabels_.size(); ++i) {
        auto* label = static_cast<QLabel*>(hintLabels_[i]);
        label->setText(qs(hintTexts[i]));
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, theme.secondary());
        label->setPalette(lp);
    }
}

// The rows hold copies of their titles, so they have to be rebuilt. The provider must already
// answer in the new language when this is called, otherwise the old titles are copied again.
void CommandLauncherWidget::setLanguage(AppLanguage language) {
    language_ = language;
    applyTexts();
    rebuildRows();
}

// The checkmark is decided while a row paints, so storing the set and repainting is enough, and
// the selection and scroll position stay as they are.
void CommandLauncherWidget::setCurrentCommands(const EnumSet<CommandId>& current) {
    current_ = current;
    for (auto& [action, row] : rows_) row->update();
}

// Gives null for a command that the present query filters out, so callers must check the result.
HoverButton* CommandLauncherWidget::row(CommandId action) const {
    for (const auto& [a, r] : rows_) {
        if (a == action) return r;
    }
    return nullptr;
}

std::vector<CommandId> CommandLauncherWidget::visibleCommands() const {
    std::vector<CommandId> out;
    for (const auto& [a, r] : rows_) out.push_back(a);
    return out;
}

// Every change of query or selection passes through here. The old selection and the query
// comparison must be taken before state_ is overwritten. A changed query needs new rows; a moved
// selection keeps the buttons and refreshes their accessibility state and painting.
void CommandLauncherWidget::setState(CommandLauncherState state, bool scroll) {
    const auto before = selectedCommand();
    const bool queryChanged = state.query != state_.query;
    state_ = std::move(state);
    if (queryChanged) {
        rebuildRows();
    } else {
        for (auto& [action, row] : rows_) {
            AccessibilitySelection::setSelected(row, selectedCommand() == action);
            row->update();
        }
    }
    // Scrolls only when the selection landed on a different command. Hovering passes false,
    // because moving the list under the pointer would put another row beneath it.
    if (scroll && selectedCommand() && selectedCommand() != before) scrollToSelection();
}

// Replaces the whole list by one button per item that matches the query. The new rows are
// collected in a fresh host, which goes to the scroll area once it is complete.
void CommandLauncherWidget::rebuildRows() {
    // The old buttons are deleted along with the old host further down, so their pointers must
    // leave rows_ first.
    rows_.clear();
    // A fresh list host each time; the scroll area deletes the previous one.
    rowsHost_ = new QWidget();
    rowsHost_->setAutoFillBackground(false);
    rowsLayout_ = new QVBoxLayout(rowsHost_);
    rowsLayout_->setContentsMargins(8, 8, 8, 8);
    rowsLayout_->setSpacing(4);
    const auto items = items_();
    const auto filtered = state_.filteredItems(items);
    for (const CommandLauncherItem& item : filtered) {
        auto* row = new HoverButton(rowsHost_);
        AccessibilitySelection::setSelected(row, false);
        const CommandId action = item.command;
        row->setObjectName(QStringLiteral("launcher.row.") + qs(rawValue(action)));
        row->setShape(ControlHighlightShape::roundedRectangle(10));
        row->setFixedHeight(rowHeight);
        // The panel's 520 less the list's margins of 8 on either side, which is 504.
        row->setMinimumWidth(panelWidth - 16);
        row->setText(qs(item.title));
        row->setAccessibleName(qs(item.title));
        row->setAccessibleDescription(qs(item.subtitle));
        // A click on a row must not take the keyboard focus from the search field, or typing and
        // the arrow keys would stop working.
        row->setFocusPolicy(Qt::NoFocus);
        AccessibilitySelection::setSelected(row, state_.selectedCommand(items) == action);
        const QString title = qs(item.title), subtitle = qs(item.subtitle), symbol = qs(item.systemImage);
        // The texts are captured by value because `item` belongs to a local vector that is gone
        // when the row paints. Selection and current state are looked up through `this` on each
        // paint, so neither needs a rebuild.
        row->setContentPainter([this, action, title, subtitle, symbol](QPainter& p, const QRectF& r,
                                                                       const HoverButton& b) {
            const UiTheme& theme = UiTheme::instance();
            const bool selected = selectedCommand() == action;
            const bool current = current_.contains(action);
            if (selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(theme.accent());
                p.drawRoundedRect(r, 10, 10);
            }
            const QColor white(255, 255, 255);
            // Symbol tile.
            const QRectF tile(r.left() + 8, r.center().y() - 16, 32, 32);
            QColor tileFill = selected ? QColor(255, 255, 255, qRound(0.16 * 255)) : theme.secondary();
            if (!selected) tileFill.setAlphaF(0.1f);
            p.setPen(Qt::NoPen);
            p.setBrush(tileFill);
            p.drawRoundedRect(tile, 8, 8);
            const int iconSize = IconRegistry::sizeForFont(14);
            const QPixmap icon =
                IconRegistry::pixmap(symbol, iconSize, selected ? white : theme.secondary(), b.devicePixelRatioF());
            p.drawPixmap(QRectF(tile.center() - QPointF(iconSize / 2.0, iconSize / 2.0), QSizeF(iconSize, iconSize)),
                         icon, QRectF(icon.rect()));
            // Title and subtitle.
            double trailing = r.right() - 8;
            // Room is held back at the right edge for the return badge and the checkmark, in the
            // same amounts that are used where they are drawn below. In a row 504 wide the title
            // starts at 52 and ends at 496, or at 464 when the row is selected and not current,
            // which leaves it 412.
            if (selected) trailing -= 24 + 8;
            if (current) trailing -= IconRegistry::sizeForFont(11) + 8;
            const double textLeft = tile.right() + 12;
            const QFont titleFont = UiTheme::font(13, true);
            const QFont subtitleFont = UiTheme::font(11);
            const QFontMetricsF tm(titleFont), sm(subtitleFont);
            // The title, a gap of 4 and the subtitle are centred as one block, so the row stays
            // balanced whatever heights the fonts have.
            const double block = tm.height() + 4 + sm.height();
            const double top = r.center().y() - block / 2;
            p.setFont(titleFont);
            p.setPen(selected ? white : theme.primary());
            p.drawText(QRectF(textLeft, top, trailing - textLeft, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       tm.elidedText(title, Qt::ElideRight, trailing - textLeft));
            p.setFont(subtitleFont);
            QColor subtitleInk = selected ? white : theme.secondary();
            if (selected) subtitleInk.setAlphaF(0.7f);
            p.setPen(subtitleInk);
            p.drawText(QRectF(textLeft, top + tm.height() + 4, trailing - textLeft, sm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, subtitle);
            // x walks leftwards from the right edge. The badge, if drawn, moves it by 24 + 8, so
            // the checkmark sits beside the badge on a selected row and takes the badge's place on
            // any other.
            double x = r.right() - 8;
            if (selected) {
                // The return badge.
                const QRectF badge(x - 24, r.center().y() - 11, 24, 22);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, qRound(0.14 * 255)));
                p.drawRoundedRect(badge, 6, 6);
                p.setPen(QColor(255, 255, 255, qRound(0.9 * 255)));
                p.setFont(UiTheme::font(10, true));
                p.drawText(badge, Qt::AlignCenter, QStringLiteral("↵"));
                x = badge.left() - 8;
            }
            if (current) {
                const int size = IconRegistry::sizeForFont(11);
                QColor ink = selected ? QColor(255, 255, 255, qRound(0.9 * 255)) : theme.secondary();
                const QPixmap check =
                    IconRegistry::pixmap(QStringLiteral("checkmark"), size, ink, b.devicePixelRatioF());
                p.drawPixmap(QRectF(x - size, r.center().y() - size / 2.0, size, size), check, QRectF(check.rect()));
            }
        });
        connect(row, &QAbstractButton::clicked, this, [this, action] { emit performRequested(action); });
        // Pointer events of the row go through eventFilter(), which turns hovering into selection.
        row->installEventFilter(this);
        rowsLayout_->addWidget(row);
        rows_.emplace_back(action, row);
    }
    // The stretch takes up spare height, so a short result list stays at the top with rows at
    // their fixed height.
    rowsLayout_->addStretch(1);
    scroll_->setWidget(rowsHost_);
    // Exactly one of the two is visible: the list when something matches, the empty state when
    // nothing does.
    scroll_->setVisible(!filtered.empty());
    empty_->setVisible(filtered.empty());
}

// Centres the selected row in the viewport as far as the scroll range allows. Does nothing when
// there is no selection or the selected command has no row.
void CommandLauncherWidget::scrollToSelection() {
    const auto selected = selectedCommand();
    if (!selected) return;
    if (HoverButton* r = row(*selected)) {
        // Rows may have been added a moment ago, so the host is laid out now; otherwise the row's
        // geometry could still be the one from before the layout ran.
        rowsHost_->adjustSize();
        const int centre = r->geometry().center().y();
        QScrollBar* bar = scroll_->verticalScrollBar();
        // With rows 48 high, gaps of 4 and a margin of 8, the sixth row spans 268 to 315 and has
        // its centre at 291. In a viewport of 324 the bar goes to 291 - 162 = 129. Near either end
        // the clamp holds it at the limit.
        bar->setValue(std::clamp(centre - scroll_->viewport()->height() / 2, bar->minimum(), bar->maximum()));
    }
}

void CommandLauncherWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown after its opening transition: the search field takes the keys.
    focusSearchSoon();
}

// The zero timer is bound to this widget, so the call is dropped if the palette is destroyed
// before the event loop gets to it. Calling this twice merely sets the focus again.
void CommandLauncherWidget::focusSearchSoon() {
    QTimer::singleShot(0, this, [this] { search_->setFocus(Qt::OtherFocusReason); });
}

// Serves the search field and every row. Keys it handles are consumed with true; pointer events
// are only observed and passed on, so the buttons still get their own hover behaviour.
bool CommandLauncherWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up: setState(state_.movingSelection(-1, items_()), true); return true;
        case Qt::Key_Down: setState(state_.movingSelection(1, items_()), true); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With no selected command, as when nothing matches, Return is still consumed but
            // nothing is emitted.
            if (const auto action = selectedCommand()) emit performRequested(*action);
            return true;
        default: break;
        }
    }
    // A row under a pointer that has not moved since the palette opened is not
    // hovered: only a real pointer movement selects a row.
    if ((event->type() == QEvent::Enter || event->type() == QEvent::HoverMove || event->type() == QEvent::MouseMove) &&
        QCursor::pos() != openingCursor_) {
        // From the first real movement on, the stored point no longer holds the opening position,
        // so passing over that spot again counts as hovering.
        openingCursor_ = QPoint(-1, -1);
        for (const auto& [action, r] : rows_) {
            // This loop relies on selecting() leaving the query unchanged: a changed query would
            // make setState() clear rows_ while it is being walked.
            if (r == watched && r->underMouse()) setState(state_.selecting(action, items_()), false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Draws only the backdrop; the search row, the list and the hints are child widgets above it. The
// cached pixmap is made anew when the size, the pixel ratio or the light or dark scheme differs
// from the one it was drawn for.
void CommandLauncherWidget::paintEvent(QPaintEvent*) {
    const UiTheme& theme = UiTheme::instance();
    const qreal dpr = devicePixelRatioF();
    // The panel's shadows, fill, border and dividers never change while it is
    // shown: draw them once per scheme and pixel ratio, then blit.
    if (background_.isNull() || background_.devicePixelRatio() != dpr || backgroundDark_ != theme.isDark() ||
        background_.size() != size() * dpr) {
        background_ = QPixmap(size() * dpr);
        background_.setDevicePixelRatio(dpr);
        background_.fill(Qt::transparent);
        backgroundDark_ = theme.isDark();
        QPainter p(&background_);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF panel = QRectF(panelRect());
        // Two soft shadows: a wide one 14 below the panel and a tight one 1 below.
        for (int i = 0; i < 14; ++i) {
            // Fourteen faint rounded rectangles, each larger and lighter than the one before, add
            // up to a soft edge. The first has alpha 7 and the panel's own size; the last has
            // alpha 1 and reaches 13 further on each side. Shifted down by 14 it ends 27 below the
            // panel, inside the margin of 32, so the shadow is not cut off.
            const double spread = i * 2.0;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, qRound(0.2 * 255 * (1.0 - i / 14.0) / 7.0)));
            p.drawRoundedRect(panel.adjusted(-spread / 2, -spread / 2 + 14, spread / 2, spread / 2 + 14),
                              18 + spread / 2, 18 + spread / 2);
        }
        p.setBrush(QColor(0, 0, 0, qRound(0.12 * 255)));
        p.drawRoundedRect(panel.adjusted(-1, 0, 1, 2), 19, 19);
        QColor fill = theme.canvas();
        fill.setAlphaF(0.98f);
        // Source mode replaces the shadow pixels under the panel instead of blending with them.
        // With a fill of 0.98 opacity they would otherwise darken the panel slightly. The mode
        // goes back to normal blending before the translucent lines are drawn.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setBrush(fill);
        p.drawRoundedRect(panel, 18, 18);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(theme.primary(0.09), 1));
        p.setBrush(Qt::NoBrush);
        // Moving the path in by half a pixel keeps the one-wide stroke wholly within the panel's
        // edge.
        p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        p.setPen(QPen(theme.primary(0.12), 1));
        // The panel starts at 32, so the lines lie at 32 + 54 + 0.5 = 86.5 and 86.5 + 1 + 324 =
        // 411.5, the middle of the one-pixel gaps that divider() reserves in the layout.
        const double y1 = panel.top() + searchRowHeight + 0.5;
        const double y2 = y1 + 1 + resultsHeight;
        p.drawLine(QPointF(panel.left(), y1), QPointF(panel.right(), y1));
        p.drawLine(QPointF(panel.left(), y2), QPointF(panel.right(), y2));
    }
    // The pixmap carries its pixel ratio, so it is drawn at the widget's logical size without
    // scaling by hand.
    QPainter(this).drawPixmap(0, 0, background_);
}

}  // namespace ovra
