/*
 * Draws two segments on a capsule track and hands a click on the other segment to a callback.
 * `current_` decides which segment looks selected: refresh() copies it into the buttons, and their
 * painters read it while drawing. A click leaves it alone, so the look changes only once
 * setCurrent is called. Keyboard focus crosses from one switch to another through a static value
 * that a click sets and showEvent consumes.
 */
#include "arthistory/shared/ArtHistoryViewSwitch.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "arthistory/shared/model/ArtHistoryFontSizes.hpp"
#include "localization/AppText.hpp"
#include "ui/HoverButton.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

// The weight changes the width of the text, so refresh() measures with this same font that the
// painter draws with.
QFont segmentFont(bool selected) {
    QFont f = UiTheme::font(12);
    f.setWeight(selected ? QFont::DemiBold : QFont::Medium);
    return f;
}

}  // namespace

QString ArtHistoryViewSwitch::title(ArtHistoryViewKind kind, AppLanguage language) {
    return QString::fromUtf8(
        localized(kind == ArtHistoryViewKind::timeline ? AppText::artHistoryViewTimeline : AppText::artHistoryViewGraph,
                  language));
}

QString ArtHistoryViewSwitch::accessibleLabel(AppLanguage language) {
    return QString::fromUtf8(localized(AppText::artHistoryViewLabel, language));
}

ArtHistoryViewSwitch::ArtHistoryViewSwitch(ArtHistoryViewKind current, AppLanguage language,
                                           std::function<void(ArtHistoryViewKind)> onSelect, QWidget* parent)
    : QWidget(parent), current_(current), language_(language), onSelect_(std::move(onSelect)) {
    setObjectName(QStringLiteral("artHistory.view"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    for (const ArtHistoryViewKind kind : {ArtHistoryViewKind::timeline, ArtHistoryViewKind::graph}) {
        auto* button = new HoverButton(this);
        button->setObjectName(kind == ArtHistoryViewKind::timeline ? QStringLiteral("artHistory.view.timeline")
                                                                   : QStringLiteral("artHistory.view.graph"));
        button->setShape(ControlHighlightShape::capsule());
        button->setTreatment(ControlHighlightTreatment::wash);
        button->setScalesOnPress(true);
        button->setCheckable(true);
        button->setFixedHeight(20);
        // The painter reads `current_` and `language_` each time it draws, so a change of either
        // needs a repaint but no new painter.
        button->setContentPainter([this, kind](QPainter& p, const QRectF& r, const HoverButton&) {
            const bool selected = kind == current_;
            const UiTheme& theme = UiTheme::instance();
            if (selected) {
                QPainterPath capsule;
                capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
                p.fillPath(capsule, theme.primary(theme.isDark() ? 0.16 : 0.09));
            }
            p.setFont(segmentFont(selected));
            p.setPen(selected ? theme.primary() : theme.secondary());
            p.drawText(r, Qt::AlignCenter, title(kind, language_));
        });
        connect(button, &QAbstractButton::clicked, this, [this, kind, button] {
            // The other view has a switch of its own: the focus moves on to
            // it (see showEvent) rather than to the next control in the
            // window once this one hides.
            if (kind != current_ && button->hasFocus()) pendingFocus() = kind;
            // The pending focus is stored before this call because the callback may show the other
            // switch at once, and its showEvent must find the value.
            if (kind != current_ && onSelect_) onSelect_(kind);
            // A checkable button flips its own state on a click, even on the segment already
            // chosen. This sets both buttons back to match `current_`.
            refresh();
        });
        layout->addWidget(button);
        (kind == ArtHistoryViewKind::timeline ? timeline_ : graph_) = button;
    }
    // The height is the segments' 20 plus the margins of 4 above and below.
    setFixedHeight(28);
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

// One slot serves all switches, so a later choice replaces one that was not yet consumed.
std::optional<ArtHistoryViewKind>& ArtHistoryViewSwitch::pendingFocus() {
    static std::optional<ArtHistoryViewKind> kind;
    return kind;
}

void ArtHistoryViewSwitch::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A switch for a different view leaves the value in place for the switch it is meant for.
    if (!pendingFocus() || *pendingFocus() != current_) return;
    pendingFocus().reset();
    // Qt counts a shortcut reason as focus moved by keyboard, so a window last used that way stays
    // in that state after the handover.
    const bool byKeyboard = window()->testAttribute(Qt::WA_KeyboardFocusChange);
    segment(current_)->setFocus(byKeyboard ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
}

HoverButton* ArtHistoryViewSwitch::segment(ArtHistoryViewKind kind) const {
    return kind == ArtHistoryViewKind::timeline ? timeline_ : graph_;
}

void ArtHistoryViewSwitch::setCurrent(ArtHistoryViewKind current) {
    current_ = current;
    refresh();
}

void ArtHistoryViewSwitch::setLanguage(AppLanguage language) {
    language_ = language;
    refresh();
}

// Both buttons must exist before this runs, which is why the constructor calls it last. setChecked
// does not emit `clicked`, so updating the state here never reports a choice.
void ArtHistoryViewSwitch::refresh() {
    setAccessibleName(accessibleLabel(language_));
    for (const ArtHistoryViewKind kind : {ArtHistoryViewKind::timeline, ArtHistoryViewKind::graph}) {
        HoverButton* button = segment(kind);
        const bool selected = kind == current_;
        button->setChecked(selected);
        button->setText(title(kind, language_));
        button->setAccessibleName(title(kind, language_));
        // The centred title gets 12 on either side: a text 50 wide makes a segment 74 wide. The
        // width is set again on each refresh because language and selection both alter it.
        const int width = QFontMetrics(segmentFont(selected)).horizontalAdvance(title(kind, language_)) + 24;
        button->setFixedWidth(width);
        button->update();
    }
    update();
}

void ArtHistoryViewSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const UiTheme& theme = UiTheme::instance();
    QPainterPath track;
    const QRectF r(rect());
    track.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(track, theme.primary(theme.isDark() ? 0.08 : 0.04));
}

}  // namespace ovra
