#include "ui/StatusBannerView.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "localization/UiText.hpp"
#include "ui/HoverButton.hpp"

#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {
constexpr int bannerIconGap = 6;
constexpr int dismissSize = 18;
constexpr int dismissGap = 6;
}  // namespace

StatusBannerView::StatusBannerView(bool showsConfirmation, QWidget* parent)
    : QWidget(parent), showsConfirmation_(showsConfirmation) {
    setObjectName(QStringLiteral("status.banner"));
    setFont(UiTheme::font(TextStyle::callout));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
}

void StatusBannerView::setMessages(const std::optional<QString>& confirmation, const std::optional<QString>& error) {
    const auto toStd = [](const std::optional<QString>& s) -> std::optional<std::string> {
        if (!s) return std::nullopt;
        return s->toStdString();
    };
    content_ = StatusBannerContent::choose(showsConfirmation_, toStd(confirmation), toStd(error));
    setVisible(content_.has_value());
    if (dismiss_) dismiss_->setVisible(content_ && content_->kind == StatusBannerContent::Kind::error);
    setAccessibleName(content_ ? QString::fromStdString(content_->message) : QString());
    updateGeometry();
    update();
}

void StatusBannerView::setDismissible(bool dismissible, AppLanguage language) {
    if (!dismissible) {
        delete dismiss_;
        dismiss_ = nullptr;
        return;
    }
    if (!dismiss_) {
        dismiss_ = new HoverButton(this);
        dismiss_->setObjectName(QStringLiteral("status.banner.dismiss"));
        dismiss_->setShape(ControlHighlightShape::circle());
        dismiss_->setFixedSize(dismissSize, dismissSize);
        dismiss_->setCursor(Qt::PointingHandCursor);
        dismiss_->setContentPainter([this](QPainter& p, const QRectF& r, const HoverButton&) {
            const QColor ink = UiTheme::instance().color(NamedColor::errorText);
            const QPixmap pm = IconRegistry::pixmap(QStringLiteral("xmark"), 10, ink, devicePixelRatioF());
            p.drawPixmap(QRectF(r.center() - QPointF(5, 5), QSizeF(10, 10)), pm, QRectF(pm.rect()));
        });
        connect(dismiss_, &QAbstractButton::clicked, this, &StatusBannerView::dismissed);
    }
    const QString name =
        QString::fromUtf8(language == AppLanguage::japanese ? bilingual(UiText::dismissMessage).japanese
                                                            : bilingual(UiText::dismissMessage).english);
    dismiss_->setAccessibleName(name);
    dismiss_->setToolTip(name);
    dismiss_->setVisible(content_ && content_->kind == StatusBannerContent::Kind::error);
    placeDismiss();
    updateGeometry();
}

void StatusBannerView::setBackdrop(std::optional<QColor> color) {
    backdrop_ = color;
    update();
}

int StatusBannerView::trailingReserve() const { return dismiss_ ? dismissSize + dismissGap : 0; }

void StatusBannerView::placeDismiss() {
    if (!dismiss_) return;
    const QRect area = contentsRect();
    const int line = QFontMetrics(font()).lineSpacing();
    dismiss_->move(area.right() + 1 - dismissSize, area.top() + (line - dismissSize) / 2);
    dismiss_->raise();
}

void StatusBannerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeDismiss();
}

QStringList StatusBannerView::lines(int width) const {
    if (!content_) return {};
    const QFontMetrics fm(font());
    const int iconSize = IconRegistry::sizeForFont(font().pixelSize());
    const int textWidth = std::max(10, width - iconSize - bannerIconGap - trailingReserve());
    const QString text = QString::fromStdString(content_->message);
    QTextLayout layout(text, font());
    layout.beginLayout();
    QStringList out;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(textWidth);
        if (out.size() == statusBannerLineLimit - 1) {
            const QString rest = text.mid(line.textStart());
            out << fm.elidedText(rest.simplified(), Qt::ElideRight, textWidth);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

QString StatusBannerView::displayedText() const {
    return lines(contentsRect().width() > 0 ? contentsRect().width() : 400).join(QLatin1Char('\n'));
}

int StatusBannerView::heightForWidth(int width) const {
    if (!content_) return 0;
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    const int text = static_cast<int>(std::max<qsizetype>(1, lines(inner).size())) * QFontMetrics(font()).lineSpacing();
    return std::max(text, dismiss_ ? dismissSize : 0) + m.top() + m.bottom();
}

QSize StatusBannerView::sizeHint() const { return QSize(400, heightForWidth(width() > 0 ? width() : 400)); }

void StatusBannerView::paintEvent(QPaintEvent*) {
    if (!content_) return;
    QPainter p(this);
    if (backdrop_) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, *backdrop_);
    }
    const UiTheme& theme = UiTheme::instance();
    const QColor color =
        theme.color(content_->kind == StatusBannerContent::Kind::confirmation ? NamedColor::confirmationText
                                                                              : NamedColor::errorText);
    const QFontMetrics fm(font());
    const int iconSize = IconRegistry::sizeForFont(font().pixelSize());
    const QPixmap icon =
        IconRegistry::pixmap(QString::fromStdString(content_->systemImage), iconSize, color, devicePixelRatioF());
    const QRect area = contentsRect();
    p.drawPixmap(QRect(area.left(), area.top() + (fm.lineSpacing() - iconSize) / 2, iconSize, iconSize), icon);
    p.setPen(color);
    int y = area.top() + fm.ascent();
    for (const QString& line : lines(area.width())) {
        p.drawText(area.left() + iconSize + bannerIconGap, y, line);
        y += fm.lineSpacing();
    }
}

}  // namespace ovra
