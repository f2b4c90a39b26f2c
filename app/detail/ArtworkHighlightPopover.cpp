#include "detail/ArtworkHighlightPopover.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "detail/DetailSourceLink.hpp"
#include "detail/model/DetailInfoText.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

// A column laid out 8 beyond its place on the left and right: the source
// rows' texts line up with the heading while their hover wash reaches past it.
class OutsetColumn : public QVBoxLayout {
public:
    void setGeometry(const QRect& rect) override { QVBoxLayout::setGeometry(rect.adjusted(-8, 0, 8, 0)); }
};

}  // namespace

ArtworkHighlightPopover::ArtworkHighlightPopover(const ArtworkHighlightPopoverContent& content, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("artwork.highlight.popover"));
    setFixedSize(360, 250);
    const UiTheme& theme = UiTheme::instance();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new OverlayScrollArea(this);
    scroll->setObjectName(QStringLiteral("artwork.highlight.popover.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    auto* title = new QLabel(content.title, body);
    title->setObjectName(QStringLiteral("artwork.highlight.popover.title"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(UiTheme::font(17, true, true));
    header->addWidget(title, 1, Qt::AlignTop);
    if (content.positionLabel) {
        auto* position = new QLabel(*content.positionLabel, body);
        position->setObjectName(QStringLiteral("artwork.highlight.popover.position"));
        position->setTextFormat(Qt::PlainText);
        QFont f = UiTheme::font(TextStyle::subheadline);
        f.setWeight(QFont::Medium);
        position->setFont(f);
        QPalette pal = position->palette();
        pal.setColor(QPalette::WindowText, theme.primary(0.26));
        position->setPalette(pal);
        header->addWidget(position, 0, Qt::AlignTop);
    }
    column->addLayout(header);

    const auto bodyLabel = [&](const QString& text, const char* name, bool selectable) {
        auto* label = new QLabel(text, body);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(UiTheme::font(TextStyle::body));
        if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
        return label;
    };
    if (content.observation) bodyLabel(*content.observation, "artwork.highlight.popover.observation", false);
    bodyLabel(content.detail, "artwork.highlight.popover.detail", true);

    if (!content.sources.empty()) {
        auto* sources = new QVBoxLayout();
        sources->setSpacing(4);
        sources->setContentsMargins(0, 4, 0, 0);
        auto* heading = new QLabel(content.sourceSectionTitle, body);
        heading->setObjectName(QStringLiteral("artwork.highlight.popover.sources"));
        heading->setTextFormat(Qt::PlainText);
        QFont f = UiTheme::font(TextStyle::caption);
        f.setWeight(QFont::DemiBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        heading->setFont(f);
        QPalette pal = heading->palette();
        pal.setColor(QPalette::WindowText, theme.secondary());
        heading->setPalette(pal);
        sources->addWidget(heading);
        auto* rows = new OutsetColumn();
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        sources->addLayout(rows);
        for (const ArtworkHighlightSource& source : content.sources) {
            const QString basis = content.sourceBasisLabel ? content.sourceBasisLabel(source.basis) : QString();
            auto* row = new DetailSourceLink(
                QString::fromStdString(source.title),
                QString::fromStdString(DetailInfoText::sourceByline(source.publisher, basis.toStdString())),
                QString::fromStdString(source.url.text()), body);
            row->setObjectName(QString::fromStdString("artwork.highlight.source." + source.id));
            rows->addWidget(row);
        }
        column->addLayout(sources);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    body->setAutoFillBackground(false);  // setWidget() turned it on
}

}  // namespace ovra
