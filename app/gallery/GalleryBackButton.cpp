#include "gallery/GalleryBackButton.hpp"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "catalog/Artwork.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "gallery/model/GalleryBackTrail.hpp"
#include "localization/L10n.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "localization/AppText.hpp"

namespace ovra {

namespace {

// The button speaks as a button whose press goes back one step, with one
// more named action per older artwork.
class BackButtonAccessible final : public QAccessibleWidget {
public:
    explicit BackButtonAccessible(GalleryBackButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    GalleryBackButton* button() const { return static_cast<GalleryBackButton*>(widget()); }

    QStringList actionNames() const override {
        QStringList names{pressAction()};
        const QStringList texts = button()->backTexts();
        for (int i = 1; i < texts.size(); ++i) names << texts[i];
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            button()->goBackSteps(1);
            return;
        }
        const QStringList texts = button()->backTexts();
        for (int i = 1; i < texts.size(); ++i)
            if (texts[i] == name) {
                button()->goBackSteps(i + 1);
                return;
            }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* backButtonFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("ovra::GalleryBackButton"))
        if (auto* button = qobject_cast<GalleryBackButton*>(object)) return new BackButtonAccessible(button);
    return nullptr;
}

}  // namespace

QStringList GalleryBackButton::backTexts() const {
    const L10n l10n(language_);
    QStringList texts;
    for (const auto& title : titles_) texts << l10n.backToArtwork(QString::fromStdString(title));
    return texts;
}

GalleryBackButton::GalleryBackButton(QWidget* parent) : HoverButton(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&backButtonFactory);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName(QStringLiteral("browse.back"));
    setShape(ControlHighlightShape::capsule());
    shortcut_ = new QAction(this);
    shortcut_->setObjectName(QStringLiteral("browse.back.shortcut"));
    shortcut_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    shortcut_->setShortcutContext(Qt::WindowShortcut);
    connect(shortcut_, &QAction::triggered, this, [this] {
        if (!titles_.empty() && !suspended_) emit goBack(1);
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!titles_.empty()) emit goBack(1);
    });
    setContentPainter([](QPainter& painter, const QRectF& rect, const HoverButton& button) {
        const auto& self = static_cast<const GalleryBackButton&>(button);
        if (self.titles_.empty()) return;
        const UiTheme& theme = UiTheme::instance();
        const bool ja = self.language_ == AppLanguage::japanese;
        painter.save();
        const QColor ink = theme.secondary();
        double x = rect.left() + 8;
        painter.drawPixmap(QPointF(x, rect.center().y() - 5.5),
                           IconRegistry::pixmap(QStringLiteral("chevron.left"), 11, ink, self.devicePixelRatioF()));
        x += 11 + 4;
        QFont font = UiTheme::font(TextStyle::callout);
        const QString opening = QString::fromUtf8(localized(AppText::titleOpeningMark, ja));
        const QString closing = QString::fromUtf8(localized(AppText::titleClosingMark, ja));
        QFont titleFont = font;
        titleFont.setItalic(!ja);
        const QFontMetricsF marks(font);
        const QFontMetricsF titles(titleFont);
        painter.setPen(ink);
        painter.setFont(font);
        if (!opening.isEmpty()) {
            painter.drawText(QRectF(x, rect.top(), marks.horizontalAdvance(opening) + 1, rect.height()),
                             Qt::AlignVCenter, opening);
            x += marks.horizontalAdvance(opening);
        }
        // Only the title shrinks; the marks keep their size.
        const double room = rect.right() - 8 - x - marks.horizontalAdvance(closing);
        const QString title =
            titles.elidedText(QString::fromStdString(self.titles_.front()), Qt::ElideRight, std::max(0.0, room));
        painter.setFont(titleFont);
        painter.drawText(QRectF(x, rect.top(), titles.horizontalAdvance(title) + 1, rect.height()), Qt::AlignVCenter,
                         title);
        x += titles.horizontalAdvance(title);
        if (!closing.isEmpty()) {
            painter.setFont(font);
            painter.drawText(QRectF(x, rect.top(), marks.horizontalAdvance(closing) + 1, rect.height()),
                             Qt::AlignVCenter, closing);
        }
        painter.restore();
    });
    hide();
}

void GalleryBackButton::setDestinations(const std::vector<const Artwork*>& destinations, const ArtworkCatalog* catalog,
                                        AppLanguage language) {
    language_ = language;
    titles_.clear();
    for (const Artwork* artwork : destinations)
        titles_.push_back(catalog ? catalog->title(*artwork, language) : artwork->title);
    refresh();
}

void GalleryBackButton::setSuspended(bool suspended) {
    suspended_ = suspended;
    refresh();
}

void GalleryBackButton::refresh() {
    shortcut_->setEnabled(!suspended_ && !titles_.empty());
    if (titles_.empty()) {
        hide();
        return;
    }
    const L10n l10n(language_);
    const bool ja = language_ == AppLanguage::japanese;
    const QString back = l10n.backToArtwork(QString::fromStdString(titles_.front()));
    QString tip = back;
    if (titles_.size() >= 2) tip += QLatin1Char('\n') + QString::fromUtf8(localized(AppText::backFurtherHint, ja));
    setToolTip(tip);
    setAccessibleName(back);
    // Width of the label, at most 260.
    QFont font = UiTheme::font(TextStyle::callout);
    QFont italic = font;
    italic.setItalic(!ja);
    const QString marks = QString::fromUtf8(localized(AppText::titleOpeningMark, ja)) +
                          QString::fromUtf8(localized(AppText::titleClosingMark, ja));
    const double natural = 8 + 11 + 4 + QFontMetricsF(font).horizontalAdvance(marks) +
                           QFontMetricsF(italic).horizontalAdvance(QString::fromStdString(titles_.front())) + 8 + 1;
    const int width = int(std::min<double>(maximumWidth, std::ceil(natural)));
    const int height = int(std::ceil(QFontMetricsF(font).height())) + 8;
    setFixedContentSize(QSize(width, height));
    setFixedSize(width, height);
    show();
    update();
}

QMenu* GalleryBackButton::makeMenu(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("browse.back.menu"));
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        QString text = QString::fromStdString(GalleryBackMenuTitle::text(titles_[i], language_));
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));  // no mnemonic
        QAction* action = menu->addAction(text);
        const int steps = int(i) + 1;
        connect(action, &QAction::triggered, this,
                [self = const_cast<GalleryBackButton*>(this), steps] { emit self->goBack(steps); });
    }
    return menu;
}

void GalleryBackButton::contextMenuEvent(QContextMenuEvent* event) {
    if (titles_.empty()) return;
    QMenu* menu = makeMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace ovra
