#include "settings/SettingsLayout.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include "settings/model/SettingsTabs.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {
constexpr int paneWidth = 620;
constexpr int paneMinimumHeight = 220;
constexpr int panePadding = 24;
constexpr int titleWidth = 144;
}  // namespace

SettingsPane::SettingsPane(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(panePadding, panePadding, panePadding, panePadding);
    column_->setSpacing(20);
    column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setFixedWidth(paneWidth);
    setMinimumHeight(paneMinimumHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}

void SettingsPane::addWidget(QWidget* child) { column_->addWidget(child); }

void SettingsPane::addDivider() { column_->addWidget(makeSettingsDivider(this)); }

QSize SettingsPane::sizeHint() const {
    // Wrapping descriptions make the height depend on the fixed width.
    const int content =
        column_->hasHeightForWidth() ? column_->totalHeightForWidth(paneWidth) : column_->sizeHint().height();
    return {paneWidth, std::max(paneMinimumHeight, content)};
}

QSize SettingsPane::minimumSizeHint() const { return sizeHint(); }

SettingsRow::SettingsRow(const QString& title, Alignment alignment, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)), content_(new QWidget(this)), alignment_(alignment) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    title_->setFixedWidth(titleWidth);
    title_->setWordWrap(true);
    title_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    title_->setFont(UiTheme::font(TextStyle::body));
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    column_->setAlignment(Qt::AlignTop);
    content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const Qt::Alignment vertical = alignment == Alignment::center ? Qt::AlignVCenter : Qt::AlignTop;
    row->addWidget(title_, 0, vertical);
    row->addWidget(content_, 1, vertical);
    // The row is announced under its title; the title column itself is not.
    setAccessibleName(title);
    title_->setAccessibleName(QString());
}

void SettingsRow::addWidget(QWidget* child, int leadingIndent) {
    if (leadingIndent > 0) child->setContentsMargins(leadingIndent, 0, 0, 0);
    // Buttons and checkboxes keep their own width (a click beside the text
    // is no click on them); texts and groups take the whole column.
    if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child))
        column_->addWidget(child, 0, Qt::AlignLeft);
    else
        column_->addWidget(child);
    alignTitle();
}

void SettingsRow::setTitle(const QString& title) {
    title_->setText(title);
    setAccessibleName(title);
}

bool SettingsRow::event(QEvent* event) {
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        alignTitle();
    return QWidget::event(event);
}

void SettingsRow::alignTitle() {
    if (alignment_ != Alignment::firstTextBaseline || column_->count() == 0) return;
    QWidget* first = column_->itemAt(0)->widget();
    if (!first) return;
    // Controls centre their text vertically: its baseline sits at half the
    // spare height plus the ascent; the title's at its top margin plus its ascent.
    const QFontMetrics controlMetrics(first->font());
    const QFontMetrics titleMetrics(title_->font());
    const int controlHeight = first->sizeHint().height();
    const int controlBaseline =
        first->contentsMargins().top() +
        (controlHeight - first->contentsMargins().top() - first->contentsMargins().bottom() - controlMetrics.height()) /
            2 +
        controlMetrics.ascent();
    const bool isLabel = qobject_cast<QLabel*>(first) != nullptr;
    const int baseline = isLabel ? first->contentsMargins().top() + controlMetrics.ascent() : controlBaseline;
    title_->setContentsMargins(0, std::max(0, baseline - titleMetrics.ascent()), 0, 0);
}

SettingsSlider::SettingsSlider(int lowTick, int highTick, int stepTick, QWidget* parent)
    : QWidget(parent),
      slider_(new QSlider(Qt::Horizontal, this)),
      value_(new QLabel(this)),
      low_(lowTick),
      high_(highTick),
      step_(stepTick) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    slider_->setRange(lowTick, highTick);
    slider_->setSingleStep(stepTick);
    slider_->setPageStep(stepTick);
    slider_->setTickInterval(stepTick);
    slider_->setTracking(true);
    slider_->setMinimumWidth(220);
    value_->setFixedWidth(44);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont digits = UiTheme::font(TextStyle::body);
    value_->setFont(digits);
    value_->setAccessibleName(QString());
    row->addWidget(slider_, 1);
    row->addWidget(value_);
    connect(slider_, &QSlider::valueChanged, this, [this](int tick) {
        // Positions between steps snap to the nearest step.
        const int snapped = sliderTick(tick / 100.0, low_, high_, step_);
        if (snapped != tick) {
            slider_->setValue(snapped);
            return;
        }
        emit valueEdited(snapped / 100.0);
    });
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        QPalette palette = value_->palette();
        palette.setColor(QPalette::WindowText, UiTheme::instance().secondary());
        value_->setPalette(palette);
    });
    emit UiTheme::instance().changed();
}

void SettingsSlider::setValue(double value) {
    const QSignalBlocker block(slider_);
    slider_->setValue(sliderTick(value, low_, high_, step_));
}

void SettingsSlider::setTitle(const QString& title) { slider_->setAccessibleName(title); }

void SettingsSlider::setFormattedValue(const QString& text) {
    value_->setText(text);
    slider_->setAccessibleDescription(text);
}

SettingsDescription::SettingsDescription(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setFont(UiTheme::font(TextStyle::callout));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    restyle();
    connect(&UiTheme::instance(), &UiTheme::changed, this, &SettingsDescription::restyle);
}

void SettingsDescription::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) restyle();
    QLabel::changeEvent(event);
}

void SettingsDescription::restyle() {
    QPalette palette = this->palette();
    QColor color = UiTheme::instance().secondary();
    if (!isEnabled()) color.setAlphaF(color.alphaF() * 0.5);
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

namespace {

// A hairline in the separator colour of the scheme.
class SettingsDivider : public QWidget {
public:
    explicit SettingsDivider(QWidget* parent) : QWidget(parent) {
        setFixedHeight(1);
        setObjectName(QStringLiteral("settings.divider"));
        connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), UiTheme::instance().primary(UiTheme::instance().isDark() ? 0.16 : 0.1));
    }
};

}  // namespace

QWidget* makeSettingsDivider(QWidget* parent) { return new SettingsDivider(parent); }

}  // namespace ovra
