#include "gallery/GallerySuggestionList.hpp"

#include <QGraphicsDropShadowEffect>

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "gallery/model/GallerySuggestionsModel.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "localization/AppText.hpp"

namespace ovra {

namespace {

QString symbolFor(ArtworkSearchSuggestion::Kind kind) {
    switch (kind) {
    case ArtworkSearchSuggestion::Kind::title: return QStringLiteral("photo");
    case ArtworkSearchSuggestion::Kind::artist: return QStringLiteral("person");
    case ArtworkSearchSuggestion::Kind::museum: return QStringLiteral("building.columns");
    }
    return {};
}

}  // namespace

GallerySuggestionList::GallerySuggestionList(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("gallery.suggestions"));
    setFixedWidth(width);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    shadow_ = new QGraphicsDropShadowEffect(this);
    shadow_->setBlurRadius(14);
    shadow_->setOffset(0, 6);
    setGraphicsEffect(shadow_);
    applyShadow();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    hide();
}

HoverButton* GallerySuggestionList::row(const std::string& id) const {
    return findChild<HoverButton*>(QStringLiteral("gallery-search-suggestion-") + QString::fromStdString(id));
}

void GallerySuggestionList::show(const std::vector<ArtworkSearchSuggestion>& suggestions,
                                 const std::optional<std::string>& selectedID, AppLanguage language) {
    std::vector<std::string> ids;
    for (const auto& suggestion : suggestions) ids.push_back(suggestion.id);
    if (ids == shownIDs_ && language == shownLanguage_ && !ids.empty()) {
        // Same rows: only the highlight moves.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            rows_[i]->setChecked(selectedID && *selectedID == ids[i]);
            rows_[i]->update();
        }
        QFrame::show();
        raise();
        return;
    }
    shownIDs_ = ids;
    shownLanguage_ = language;
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();  // may be the row being clicked
        }
        delete item;
    }
    rows_.clear();
    const bool ja = language == AppLanguage::japanese;
    if (suggestions.empty()) {
        auto* none = new QLabel(QString::fromUtf8(localized(AppText::suggestionsNone, ja)), this);
        none->setObjectName(QStringLiteral("gallery.suggestions.none"));
        none->setTextFormat(Qt::PlainText);
        none->setFont(UiTheme::font(12));
        none->setContentsMargins(8, 8, 8, 8);
        QPalette palette = none->palette();
        palette.setColor(QPalette::WindowText, UiTheme::instance().secondary());
        none->setPalette(palette);
        column->addWidget(none);
        none->show();
    }
    for (const auto& suggestion : suggestions) {
        auto* row = new HoverButton(this);
        row->setObjectName(QStringLiteral("gallery-search-suggestion-") + QString::fromStdString(suggestion.id));
        row->setShape(ControlHighlightShape::roundedRectangle(6));
        row->setFocusPolicy(Qt::NoFocus);
        const QString title = QString::fromStdString(suggestion.title);
        const QString subtitle = QString::fromStdString(GallerySuggestionsModel::subtitle(suggestion, language));
        const bool selected = selectedID && *selectedID == suggestion.id;
        row->setMouseTracking(true);
        const QString symbol = symbolFor(suggestion.kind);
        row->setText(title);
        row->setToolTip(title + QLatin1Char('\n') + subtitle);
        row->setAccessibleName(title);
        row->setAccessibleDescription(subtitle);
        row->setCheckable(true);
        row->setChecked(selected);
        const int height =
            8 + QFontMetrics(UiTheme::font(13)).height() + 4 + QFontMetrics(UiTheme::font(11)).height() + 8;
        row->setFixedSize(width - 16, height);
        row->setFixedContentSize(QSize(width - 16, height));
        row->setContentPainter([=](QPainter& painter, const QRectF& rect, const HoverButton& self) {
            const UiTheme& theme = UiTheme::instance();
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            if (self.isChecked()) {
                QColor wash = theme.secondary();
                wash.setAlphaF(0.14f);
                painter.setPen(Qt::NoPen);
                painter.setBrush(wash);
                painter.drawRoundedRect(rect, 6, 6);
            }
            painter.drawPixmap(QPointF(rect.left() + 8 + 2, rect.center().y() - 6),
                               IconRegistry::pixmap(symbol, 12, theme.secondary(), self.devicePixelRatioF()));
            const double x = rect.left() + 8 + 16 + 8;
            const double room = rect.right() - 8 - 8 - x;
            QFont titleFont = UiTheme::font(13);
            titleFont.setWeight(QFont::Medium);
            const QFont subFont = UiTheme::font(11);
            const QFontMetricsF tm(titleFont);
            painter.setFont(titleFont);
            painter.setPen(theme.primary());
            painter.drawText(QRectF(x, rect.top() + 8, room, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             tm.elidedText(title, Qt::ElideRight, room));
            painter.setFont(subFont);
            painter.setPen(theme.secondary());
            const QFontMetricsF sm(subFont);
            painter.drawText(QRectF(x, rect.top() + 8 + tm.height() + 4, room, sm.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, sm.elidedText(subtitle, Qt::ElideRight, room));
            painter.restore();
        });
        row->installEventFilter(this);
        row->setProperty("suggestionID", QString::fromStdString(suggestion.id));
        connect(row, &QAbstractButton::clicked, this, [this, suggestion] { emit picked(suggestion); });
        column->addWidget(row);
        row->show();
        rows_.push_back(row);
    }
    layout()->activate();
    resize(width, sizeHint().height());
    applyShadow();
    QFrame::show();
    raise();
    update();
}

void GallerySuggestionList::applyShadow() {
    shadow_->setColor(QColor::fromRgbF(0, 0, 0, UiTheme::instance().isDark() ? 0.4f : 0.16f));
}

bool GallerySuggestionList::eventFilter(QObject* watched, QEvent* event) {
    // The pointer moving onto a row highlights it; leaving changes nothing.
    // (A row appearing under a resting pointer does not count.)
    if (event->type() == QEvent::MouseMove) {
        const QString id = watched->property("suggestionID").toString();
        if (!id.isEmpty()) emit hovered(id.toStdString());
    }
    return QFrame::eventFilter(watched, event);
}

void GallerySuggestionList::paintEvent(QPaintEvent*) {
    const UiTheme& theme = UiTheme::instance();
    const bool dark = theme.isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = theme.canvas();
    painter.setPen(QPen(theme.primary(dark ? 0.14 : 0.08), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 14, 14);
}

}  // namespace ovra
