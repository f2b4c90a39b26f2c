#include "ui/SheetHost.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "ui/HoverButton.hpp"
#include "ui/SheetHeader.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

SheetHost::SheetHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sheet.host"));
    hide();
}

QWidget* SheetHost::topSheet() const { return sheets_.empty() ? nullptr : sheets_.back().sheet.data(); }

void SheetHost::present(QWidget* sheet, std::function<void()> onDismiss) {
    QWidget* opener = QApplication::focusWidget();
    sheet->setParent(this);
    sheets_.push_back({sheet, std::move(onDismiss), opener});
    layoutSheets();
    show();
    raise();
    sheet->show();
    sheet->raise();
    sheet->setFocus();
    emit sheetsChanged();
}

void SheetHost::dismiss(QWidget* sheet) {
    const auto at = std::find_if(sheets_.begin(), sheets_.end(), [sheet](const Entry& e) { return e.sheet == sheet; });
    if (at == sheets_.end()) return;
    const QPointer<QWidget> opener = at->opener;
    sheets_.erase(at);
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = !focus || (sheet && (focus == sheet || sheet->isAncestorOf(focus)));
    if (sheet) {
        sheet->hide();
        sheet->deleteLater();
    }
    // Rather than whatever follows the sheet in the window's focus chain.
    if (focusInside && opener && opener->isVisible() && opener->isEnabled() &&
        !(sheet && sheet->isAncestorOf(opener))) {
        const bool byKeyboard = opener->window()->testAttribute(Qt::WA_KeyboardFocusChange);
        opener->setFocus(byKeyboard ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
    }
    layoutSheets();
    if (sheets_.empty()) hide();
    update();
    emit sheetsChanged();
}

void SheetHost::dismissTop() {
    if (QWidget* top = topSheet()) dismiss(top);
}

void SheetHost::requestDismiss(const Entry& entry) {
    if (entry.onDismiss) {
        entry.onDismiss();
    } else {
        dismiss(entry.sheet);
    }
}

bool SheetHost::handleEscape() {
    if (sheets_.empty()) return false;
    const Entry top = sheets_.back();
    // A sheet with a header closes through its close button.
    if (top.sheet) {
        if (auto* header = top.sheet->findChild<SheetHeader*>()) {
            header->closeButton()->click();
            return true;
        }
    }
    requestDismiss(top);
    return true;
}

void SheetHost::layoutSheets() {
    if (parentWidget()) setGeometry(parentWidget()->rect());
    for (const Entry& e : sheets_) {
        if (!e.sheet) continue;
        // Only the top sheet takes clicks; a click on a lower one reaches the backdrop rule.
        e.sheet->setAttribute(Qt::WA_TransparentForMouseEvents, e.sheet != sheets_.back().sheet);
        QSize size = e.sheet->sizeHint().boundedTo(QSize(std::max(100, width() - 48), std::max(100, height() - 48)));
        size = size.expandedTo(e.sheet->minimumSize());
        e.sheet->setGeometry(
            QRect(QPoint((width() - size.width()) / 2, std::max(0, (height() - size.height()) / 2)), size));
    }
}

void SheetHost::resizeEvent(QResizeEvent*) { layoutSheets(); }

bool SheetHost::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) layoutSheets();
    if (event->type() == QEvent::LayoutRequest) layoutSheets();
    return QWidget::event(event);
}

void SheetHost::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, UiTheme::instance().isDark() ? 90 : 56));
}

void SheetHost::mousePressEvent(QMouseEvent* event) {
    // The click landed on the backdrop (sheets take their own clicks).
    event->accept();
    if (sheets_.empty()) return;
    // A click the top sheet did not take itself is not a backdrop click.
    if (QWidget* top = topSheet(); top && top->geometry().contains(event->position().toPoint())) return;
    if (sheets_.size() == 1) {
        requestDismiss(sheets_.back());
        return;
    }
    const Entry& parent = sheets_[sheets_.size() - 2];
    if (parent.sheet && parent.sheet->geometry().contains(event->position().toPoint())) requestDismiss(sheets_.back());
}

}  // namespace ovra
