#include "detail/ArtworkDetailLicenseLine.hpp"

#include "ui/ExternalLink.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

ArtworkDetailLicenseLine::ArtworkDetailLicenseLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("artwork.detail.rights"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setFont(UiTheme::font(9.5));
    // The link's own address is handed on, not whatever the label parsed.
    connect(this, &QLabel::linkActivated, this, [this](const QString&) {
        if (line_.link) ExternalLink::open(QString::fromStdString(line_.link->url.text()));
    });
}

QString ArtworkDetailLicenseLine::html(const ArtworkRightsLine& line, const QColor& linkColor) {
    QString out = QString::fromStdString(line.attribution).toHtmlEscaped();
    if (line.link) {
        out += QString::fromUtf8(ArtworkRightsLine::separator).toHtmlEscaped();
        // The anchor carries no address of its own: a fixed name stands in.
        out += QStringLiteral("<a href=\"source\" style=\"color:%1; text-decoration:none\">%2</a>")
                   .arg(linkColor.name(), QString::fromStdString(line.link->title).toHtmlEscaped());
    }
    return out;
}

void ArtworkDetailLicenseLine::setLine(const ArtworkRightsLine& line) {
    line_ = line;
    const UiTheme& theme = UiTheme::instance();
    setText(html(line, theme.accent()));
    setToolTip(line.link ? QString::fromStdString(line.link->url.text()) : QString());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, theme.secondary());
    setPalette(pal);
}

}  // namespace ovra
