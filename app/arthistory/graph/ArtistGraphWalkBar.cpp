/*
 * Builds and paints a bar with a back button, a step counter and a forward button for a walk. The
 * constructor lays the widgets out with empty texts; show() then fills in texts, enabled states
 * and the counter from a model, and makes the bar visible. Clicks change nothing here: they are
 * passed to onStep as -1 or +1, and the bar shows a new step once show() is called again.
 */
#include "arthistory/graph/ArtistGraphWalkBar.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "localization/GraphText.hpp"
#include "localization/L10n.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/PlainLabel.hpp"
#include "ui/QtStrings.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

// A button with a text and symbols before or after it.
HoverButton* labelledButton(const QString& text, const QString& leading, const QString& trailing,
                            QWidget* parent = nullptr) {
    constexpr bool prominent = false;
    auto* button = new HoverButton(parent);
    button->setText(text);
    button->setShape(ControlHighlightShape::roundedRectangle(9));
    button->setScalesOnPress(true);
    const QFont font = UiTheme::font(11, true);
    const QFontMetrics metrics(font);
    // 32 for the side padding and 16 for each symbol: 12 for the symbol itself and 4 for its gap
    // to the text.
    const int width =
        metrics.horizontalAdvance(text) + 32 + (leading.isEmpty() ? 0 : 16) + (trailing.isEmpty() ? 0 : 16);
    button->setFixedContentSize(QSize(width, 40));
    // Captures by value because the painter runs long after this function has returned. The text
    // is read from the button at paint time, so a later setText() shows, while the symbols stay as
    // given here.
    button->setContentPainter([leading, trailing, prominent, font](QPainter& p, const QRectF& r, const HoverButton& b) {
        const UiTheme& theme = UiTheme::instance();
        const double opacity = b.isEnabled() ? 1.0 : 0.4;
        QPainterPath path;
        path.addRoundedRect(r, 9, 9);
        QColor fill = prominent ? theme.accent() : theme.primary(0.08);
        if (prominent) fill.setAlphaF(static_cast<float>(opacity));
        p.fillPath(path, fill);
        QColor ink = prominent ? QColor(Qt::white) : theme.primary();
        // Scales the ink's own alpha instead of replacing it, so a theme colour that is already
        // translucent stays so when the button is enabled.
        ink.setAlphaF(static_cast<float>(opacity * ink.alphaF()));
        p.setPen(ink);
        p.setFont(font);
        const QFontMetrics m(font);
        const double textWidth = m.horizontalAdvance(b.text());
        // Centres symbols and text as one group, using the same 16 per symbol as the fixed width.
        double x = r.center().x() - (textWidth + (leading.isEmpty() ? 0 : 16) + (trailing.isEmpty() ? 0 : 16)) / 2;
        if (!leading.isEmpty()) {
            p.drawPixmap(QRectF(x, r.center().y() - 6, 12, 12),
                         IconRegistry::pixmap(leading, 12, ink, b.devicePixelRatioF()), QRectF());
            x += 16;
        }
        p.drawText(QRectF(x, r.top(), textWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, b.text());
        x += textWidth + 4;
        if (!trailing.isEmpty())
            p.drawPixmap(QRectF(x, r.center().y() - 6, 12, 12),
                         IconRegistry::pixmap(trailing, 12, ink, b.devicePixelRatioF()), QRectF());
    });
    return button;
}

}  // namespace

ArtistGraphWalkBar::ArtistGraphWalkBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("graph.detail.walk"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    previous_ = labelledButton(QString(), QStringLiteral("chevron.left"), QString());
    previous_->setObjectName(QStringLiteral("graph.detail.walk.previous"));
    next_ = new ArtHistoryDetailProminentButton(QString(), std::nullopt, QStringLiteral("chevron.right"), {});
    next_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    next_->setObjectName(QStringLiteral("graph.detail.walk.next"));
    progress_ = new PlainLabel(QString(), UiTheme::font(11), UiTheme::instance().secondary());
    progress_->setObjectName(QStringLiteral("graph.detail.walk.progress"));
    progress_->setWordWrap(false);
    row->addWidget(previous_);
    // The two equal stretches share the spare width, keeping the counter between the buttons and
    // the buttons at the edges.
    row->addStretch(1);
    row->addWidget(progress_);
    row->addStretch(1);
    row->addWidget(next_);
    connect(previous_, &QAbstractButton::clicked, this, [this] {
        // Tested at click time, so the handler may be set after construction or left empty.
        if (onStep) onStep(-1);
    });
    connect(next_, &QAbstractButton::clicked, this, [this] {
        if (onStep) onStep(+1);
    });
}

void ArtistGraphWalkBar::show(const ArtistGraphWalkControlsModel& model, AppLanguage language) {
    const QString previous = qs(localized(GraphText::previous, language));
    previous_->setText(previous);
    previous_->setAccessibleName(previous);
    // The button was made with an empty text, so its fixed width has to be measured again for each
    // language. The 48 is the 32 of padding plus 16 for the one symbol in labelledButton(); change
    // them together.
    previous_->setFixedContentSize(QSize(QFontMetrics(UiTheme::font(11, true)).horizontalAdvance(previous) + 48, 40));
    const QString next = qs(localized(GraphText::next, language));
    next_->setText(next);
    next_->setAccessibleName(next);
    next_->updateGeometry();
    previous_->setToolTip(qs(localized(GraphText::previousHelp, language)));
    next_->setToolTip(qs(localized(GraphText::nextHelp, language)));
    previous_->setEnabled(model.canGoBack);
    next_->setEnabled(model.canGoOn);
    // The model's step counts from zero: step 0 of a total of 4 reads "1 / 4".
    progress_->setText(QString::number(model.step + 1) + QStringLiteral(" / ") + QString::number(model.total));
    progress_->setAccessibleName(L10n(language).graphWalkProgress(model.step + 1, model.total));
    // Needs the qualifier, since this class's show() hides the base one.
    QWidget::show();
}

void ArtistGraphWalkBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const UiTheme& theme = UiTheme::instance();
    p.fillRect(rect(), theme.canvas());
    // A line one unit high along the top edge, drawn after the canvas fill so that it is not
    // covered.
    p.fillRect(QRectF(0, 0, width(), 1), theme.primary(theme.isDark() ? 0.16 : 0.08));
}

// The panel.

}  // namespace ovra
