/*
 * Builds a button that shows a symbol beside a title, and a scrolling list of chapters whose rows
 * report a click by passing the chapter's identifier to `choose`. The button paints its own
 * content and works out its width from the same constants, so a new title has to go through
 * setLanguage, which updates text and width together. The list is put together once, in its
 * constructor, from layouts, labels and clickable rows; no method here changes its texts later, so
 * another language or another span of years needs a new widget.
 */
#include "arthistory/timeline/TimelineHistoryBrowser.hpp"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "localization/TimelineText.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/UiTheme.hpp"
#include "ui/PlainLabel.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

QFont browserFont(int size, QFont::Weight weight) {
    QFont font = UiTheme::font(size);
    font.setWeight(weight);
    return font;
}

// Mouse events pass through the label to the widget beneath it. Without this, a label lying on a
// chapter row would take the hover and the click meant for the row.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent, bool wraps = false) {
    auto* l = new PlainLabel(text, font, color, wraps, parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QString years(const YearRange& range) {
    // Plain integers, no digit grouping.
    return QString::number(range.lowerBound) + QChar(0x2013) + QString::number(range.upperBound);
}

// The content painter and sizeHint both use these three values and must stay in step, or the
// painted title no longer fits the width reserved for it.
constexpr int symbolSize = 12;
constexpr int padding = 12;
constexpr int gap = 4;

}  // namespace

TimelineHistoryButton::TimelineHistoryButton(QWidget* parent) : HoverButton(parent) {
    setObjectName(QStringLiteral("timeline.history.open"));
    setShape(ControlHighlightShape::capsule());
    setTreatment(ControlHighlightTreatment::wash);
    setScalesOnPress(true);
    setFixedHeight(28);
    // Theme and title are read on each paint, not captured, so a plain update() is enough after
    // either has changed. With r starting at 0 the symbol covers x 12 to 24 and the title starts
    // at 28.
    setContentPainter([this](QPainter& p, const QRectF& r, const HoverButton&) {
        const UiTheme& theme = UiTheme::instance();
        const QFont font = browserFont(12, QFont::Medium);
        double x = r.left() + padding;
        const QPixmap icon =
            IconRegistry::pixmap(QStringLiteral("book.pages"), symbolSize, theme.primary(), devicePixelRatioF());
        // The source rectangle is in the pixmap's own pixels, the target in points; naming both
        // keeps the symbol 12 points wide at any device pixel ratio.
        p.drawPixmap(QRectF(x, r.center().y() - symbolSize / 2.0, symbolSize, symbolSize), icon, QRectF(icon.rect()));
        x += symbolSize + gap;
        p.setFont(font);
        p.setPen(theme.primary());
        p.drawText(QRectF(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, title_);
    });
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
    // Gives the button a title and a width before it is first shown; until then title_ is empty.
    setLanguage(AppLanguage::english);
}

// title_ has to be set before the width is fixed, because sizeHint measures title_.
void TimelineHistoryButton::setLanguage(AppLanguage language) {
    title_ = qs(localized(TimelineText::history, language));
    setText(title_);
    setAccessibleName(title_);
    setFixedWidth(sizeHint().width());
    update();
}

QSize TimelineHistoryButton::sizeHint() const {
    const QFontMetricsF metrics(browserFont(12, QFont::Medium));
    // Rounded up to whole points: a title 41.3 wide gives 12 + 12 + 4 + 41.3 + 12 = 81.3, so 82.
    // The font must be the one the content painter uses.
    return {int(std::ceil(padding + symbolSize + gap + metrics.horizontalAdvance(title_) + padding)), 28};
}

TimelineHistoryBrowser::TimelineHistoryBrowser(const YearRange& range,
                                               const std::vector<ArtHistoryTimelineEditorial::ChapterGroup>& groups,
                                               AppLanguage language, std::function<void(const std::string&)> choose,
                                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("timeline.history"));
    const UiTheme& theme = UiTheme::instance();
    setFixedWidth(350);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(label(qs(localized(TimelineText::history, language)), UiTheme::font(TextStyle::headline),
                            theme.primary(), this));
    QLabel* line = label(yearsLine(range, language), UiTheme::font(TextStyle::caption), theme.secondary(), this);
    line->setObjectName(QStringLiteral("timeline.history.years"));
    column->addWidget(line);

    auto* scroll = new OverlayScrollArea(this);
    scroll->setObjectName(QStringLiteral("timeline.history.list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    // One heading per group, then its rows, in the order given. Rows in a group stand 4 apart,
    // groups 16 apart.
    for (const auto& group : groups) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        QLabel* heading =
            label(qs(displayName(group.region, language)), browserFont(10, QFont::DemiBold), theme.secondary(), list);
        // The same 8 points as the left margin inside a row, so headings and chapter titles line
        // up.
        heading->setContentsMargins(8, 0, 8, 0);
        box->addWidget(heading);
        for (const ArtHistoryTimelineChapter& chapter : group.chapters) {
            auto* row = new HoverButton(list);
            row->setObjectName(qs("timeline.history.chapter." + chapter.id));
            row->setShape(ControlHighlightShape::roundedRectangle(8));
            row->setTreatment(ControlHighlightTreatment::wash);
            row->setScalesOnPress(true);
            // The row's child labels show its text, so its own content painter draws nothing.
            row->setContentPainter([](QPainter&, const QRectF&, const HoverButton&) {});
            // The Japanese title is used only when it exists; a chapter without one falls back to
            // English instead of showing a blank row.
            const QString title =
                qs(language == AppLanguage::japanese && !chapter.title.japanese.empty() ? chapter.title.japanese
                                                                                        : chapter.title.english);
            row->setAccessibleName(title);
            row->setMinimumHeight(40);
            // The height hint acts as a lower limit here, so the layout may make a row taller than
            // its hint but not squeeze it below.
            row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
            auto* texts = new QVBoxLayout(row);
            texts->setContentsMargins(8, 8, 8, 8);
            texts->setSpacing(4);
            texts->addWidget(label(title, browserFont(13, QFont::Medium), theme.primary(), row, true));
            texts->addWidget(label(years(chapter.years), UiTheme::font(TextStyle::caption), theme.secondary(), row));
            // The callback and the identifier are copied into the lambda, since the constructor's
            // reference arguments may be gone by the time of a click. An empty callback makes the
            // click do nothing.
            connect(row, &QAbstractButton::clicked, row, [choose, id = chapter.id] {
                if (choose) choose(id);
            });
            box->addWidget(row);
        }
        stack->addLayout(box);
    }
    // Takes up any spare height, so the groups stay together at the top.
    stack->addStretch(1);
    scroll->setWidget(list);
    list->adjustSize();
    // As tall as its content up to 440, after which it scrolls: a list of 300 gives 300, one of
    // 900 gives 440.
    scroll->setFixedHeight(std::min(440, list->sizeHint().height()));
    QPalette palette = scroll->viewport()->palette();
    // QScrollArea::setWidget turns on background filling for the list, which inherits the
    // viewport's palette. A transparent window colour therefore keeps both from covering what lies
    // behind them.
    palette.setColor(QPalette::Window, Qt::transparent);
    scroll->viewport()->setPalette(palette);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll);
}

QString TimelineHistoryBrowser::yearsLine(const YearRange& range, AppLanguage language) {
    return qs(localized(TimelineText::yearsInView, language)) + QStringLiteral(" \u00B7 ") + years(range);
}

}  // namespace ovra
