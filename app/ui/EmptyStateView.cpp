#include "ui/EmptyStateView.hpp"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

EmptyStateView::EmptyStateView(const QString& title, const QString& systemImage, const QString& description,
                               QWidget* parent)
    : QWidget(parent),
      systemImage_(systemImage),
      icon_(new QLabel(this)),
      title_(new QLabel(this)),
      description_(new QLabel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    for (QLabel* label : {icon_, title_, description_}) {
        label->setAlignment(Qt::AlignHCenter);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    icon_->setObjectName(QStringLiteral("empty.icon"));
    title_->setObjectName(QStringLiteral("empty.title"));
    description_->setObjectName(QStringLiteral("empty.description"));
    title_->setFont(UiTheme::font(17, true));
    description_->setFont(UiTheme::font(TextStyle::body));
    column->addStretch(1);
    setTexts(title, description);
    connect(&UiTheme::instance(), &UiTheme::changed, this, &EmptyStateView::restyle);
    restyle();
}

void EmptyStateView::setSystemImage(const QString& systemImage) {
    if (systemImage == systemImage_) return;
    systemImage_ = systemImage;
    restyle();
}

void EmptyStateView::setTexts(const QString& title, const QString& description) {
    title_->setText(title);
    description_->setText(description);
    description_->setVisible(!description.isEmpty());
}

QString EmptyStateView::title() const { return title_->text(); }
QString EmptyStateView::description() const { return description_->text(); }

void EmptyStateView::restyle() {
    const UiTheme& theme = UiTheme::instance();
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, theme.secondary());
    title_->setPalette(pal);
    description_->setPalette(pal);
    icon_->setPixmap(IconRegistry::pixmap(systemImage_, 40, theme.secondary(), devicePixelRatioF()));
}

}  // namespace ovra
