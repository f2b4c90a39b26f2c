#include "ui/StatusBannerView.hpp"

#include <QPainter>
#include <QTextLayout>

#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {
constexpr int iconGap = 6;
}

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
    setAccessibleName(content_ ? QString::fromStdString(content_->message) : QString());
    updateGeometry();
    update();
}

QStringList StatusBannerView::lines(int width) const {
    if (!content_) return {};
    const QFontMetrics fm(font());
    const int iconSize = IconRegistry::sizeForFont(font().pixelSize());
    const int textWidth = std::max(10, width - iconSize - iconGap);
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
    return static_cast<int>(std::max<qsizetype>(1, lines(inner).size())) * QFontMetrics(font()).lineSpacing() +
           m.top() + m.bottom();
}

QSize StatusBannerView::sizeHint() const { return QSize(400, heightForWidth(width() > 0 ? width() : 400)); }

void StatusBannerView::paintEvent(QPaintEvent*) {
    if (!content_) return;
    QPainter p(this);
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
        p.drawText(area.left() + iconSize + iconGap, y, line);
        y += fm.lineSpacing();
    }
}

}  // namespace ovra
