/*
 * Draws the window's top strip and lays out its controls: a centred tab capsule and a group of
 * round buttons at the right. Clicks change nothing here; they leave as signals, and the owner
 * answers by calling the setters with the new tab, language or appearance. The painters read the
 * selection, symbol and theme when they run, so a setter stores its value and asks for a repaint.
 * The tab bar and the button group are placed by hand in resizeEvent(), while the buttons inside
 * each are placed by layouts.
 */
#include "mainwindow/HeaderBar.hpp"

#include <QHBoxLayout>
#include <QPainter>

#include "localization/L10n.hpp"
#include "ui/Accessibility.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "localization/AppText.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

constexpr int headerHeight = 52;
constexpr int roundSize = 34;

// Evaluated on each paint so the icon follows the scheme: white at 0.9, or black at 0.78, which is
// an alpha of 199.
QColor roundForeground() {
    const bool dark = UiTheme::instance().isDark();
    return dark ? QColor(255, 255, 255, qRound(0.9 * 255)) : QColor(0, 0, 0, qRound(0.78 * 255));
}

// The painter captures nothing and takes the symbol from the button it is given, so one function
// serves all round buttons and the symbol can change later.
HoverButton* makeRoundButton(const QString& objectName, QWidget* parent) {
    auto* b = new HoverButton(parent);
    b->setObjectName(objectName);
    b->setShape(ControlHighlightShape::circle());
    b->setFixedContentSize(QSize(roundSize, roundSize));
    b->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton& button) {
        const UiTheme& theme = UiTheme::instance();
        // The ring: a 1 pt stroke inside the circle.
        QPen pen(theme.isDark() ? QColor(255, 255, 255, qRound(0.18 * 255)) : QColor(0, 0, 0, qRound(0.10 * 255)), 1);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the middle of the stroke on a circle of 33, so its outer edge
        // just meets the button's 34.
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        const int size = IconRegistry::sizeForFont(13);
        const QPixmap pm = IconRegistry::pixmap(button.symbol(), size, roundForeground(), button.devicePixelRatioF());
        p.drawPixmap(QRectF(r.center() - QPointF(size / 2.0, size / 2.0), QSizeF(size, size)), pm, QRectF(pm.rect()));
    });
    return b;
}

}  // namespace

// The switch has no default, so compilers can warn when a preference is added without a symbol. A
// value outside the enum gives an empty string.
QString appearanceSymbol(AppearancePreference preference) {
    switch (preference) {
    case AppearancePreference::system: return QStringLiteral("circle.lefthalf.filled");
    case AppearancePreference::light: return QStringLiteral("sun.max");
    case AppearancePreference::dark: return QStringLiteral("moon");
    }
    return {};
}

// The fixed size is the sum of its parts: three buttons of 96 and two margins of 3 give 294, and
// 28 plus the same margins gives 34. Changing a button's size means changing both.
TabBarWidget::TabBarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mainwindow.tabbar"));
    setFixedSize(294, 34);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(0);
    for (MainWindowTabBarItem item : allCases<MainWindowTabBarItem>()) {
        auto* b = new HoverButton(this);
        // Before anything can ask for the button's accessibility.
        AccessibilitySelection::setSelected(b, false);
        b->setObjectName(QStringLiteral("mainwindow.tabbar.") + qs(rawValue(item)));
        b->setShape(ControlHighlightShape::capsule());
        b->setFixedContentSize(QSize(96, 28));
        b->setContentPainter([this, item](QPainter& p, const QRectF& r, const HoverButton& button) {
            const UiTheme& theme = UiTheme::instance();
            // Compared while painting, so moving the highlight takes only a new selected_ and a
            // repaint.
            const bool selected = item == selected_;
            if (selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(theme.primary(theme.isDark() ? 0.16 : 0.09));
                p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
            }
            p.setFont(UiTheme::font(12, selected));
            p.setPen(selected ? theme.primary() : theme.secondary());
            p.drawText(r, Qt::AlignCenter, button.text());
        });
        connect(b, &QAbstractButton::clicked, this, [this, item] { emit itemClicked(item); });
        row->addWidget(b);
        // buttons_ has three slots indexed by the enum, so a fourth tab item needs a larger array
        // as well as a wider bar.
        buttons_[caseIndex(item)] = b;
    }
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
    // Needs the whole array filled, because it goes through every item's button.
    refresh();
}

HoverButton* TabBarWidget::button(MainWindowTabBarItem item) const { return buttons_[caseIndex(item)]; }

// Does not emit itemClicked, so the owner can call it in answer to a click without starting a
// loop. The early return loses nothing, as the constructor has already refreshed the initial
// selection.
void TabBarWidget::setSelectedItem(MainWindowTabBarItem item) {
    if (item == selected_) return;
    selected_ = item;
    refresh();
}

void TabBarWidget::setLanguage(AppLanguage language) {
    language_ = language;
    refresh();
}

// Texts, help and accessibility state are set for all items, not just the changed one, because the
// help depends on the selection and both the old and the new tab must repaint.
void TabBarWidget::refresh() {
    for (MainWindowTabBarItem item : allCases<MainWindowTabBarItem>()) {
        HoverButton* b = button(item);
        const QString title = qs(tabBarTitle(item, language_));
        b->setText(title);
        b->setAccessibleName(title);
        // The help text exists only on Gallery while Gallery is selected.
        const QString help = qs(tabBarHelp(item, selected_, language_));
        // Qt may read a tooltip as rich text, so the help is escaped there. The accessible
        // description is plain text and takes it as it is.
        b->setToolTip(help.toHtmlEscaped());
        b->setAccessibleDescription(help);
        AccessibilitySelection::setSelected(b, item == selected_);
        b->update();
    }
}

void TabBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const UiTheme& theme = UiTheme::instance();
    p.setPen(Qt::NoPen);
    p.setBrush(theme.primary(theme.isDark() ? 0.08 : 0.04));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

// The three round buttons are created as children of accessory_, so that member must stay declared
// before them in the class.
HeaderBar::HeaderBar(QWidget* parent)
    : QWidget(parent),
      tabBar_(new TabBarWidget(this)),
      accessory_(new QWidget(this)),
      appearance_(makeRoundButton(QStringLiteral("mainwindow.appearance"), accessory_)),
      settings_(makeRoundButton(QStringLiteral("mainwindow.settings"), accessory_)),
      wallpaperPanel_(makeRoundButton(QStringLiteral("mainwindow.wallpaperPanel"), accessory_)) {
    setObjectName(QStringLiteral("mainwindow.header"));
    setFixedHeight(headerHeight);
    accessory_->setObjectName(QStringLiteral("mainwindow.accessory"));
    auto* row = new QHBoxLayout(accessory_);
    row->setContentsMargins(0, 0, 16, 0);
    row->setSpacing(16);
    row->addWidget(appearance_);
    row->addWidget(wallpaperPanel_);
    row->addWidget(settings_);
    wallpaperPanel_->setSymbol(QStringLiteral("photo"), IconRegistry::sizeForFont(13));
    // Starts hidden and takes no room in the row until setWallpaperPanelButtonShown(true).
    wallpaperPanel_->hide();
    settings_->setSymbol(QStringLiteral("gearshape"), IconRegistry::sizeForFont(13));
    accessory_->setMinimumSize(82, 36);
    // Starting values that give every button a symbol and a name; the owner replaces them through
    // the same setters.
    setAppearance(AppearancePreference::system);
    setLanguage(AppLanguage::english);
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
}

void HeaderBar::setLanguage(AppLanguage language) {
    tabBar_->setLanguage(language);
    const bool ja = language == AppLanguage::japanese;
    const QString appearance = QString::fromUtf8(localized(AppText::appearance, ja));
    const QString settings = QString::fromUtf8(localized(AppText::settings, ja));
    appearance_->setToolTip(appearance);
    appearance_->setAccessibleName(appearance);
    settings_->setToolTip(settings);
    settings_->setAccessibleName(settings);
    // Set even while the button is hidden, so it has the right name whenever it is shown.
    const QString panel = L10n(language).text(AppText::commandShowWallpaperPanel);
    wallpaperPanel_->setToolTip(panel);
    wallpaperPanel_->setAccessibleName(panel);
}

void HeaderBar::setWallpaperPanelButtonShown(bool shown) {
    wallpaperPanel_->setVisible(shown);
    // Showing or hiding a button changes the group's size hint but not the header's size, so no
    // resize event would follow. The layout code is run directly; it ignores its argument, which
    // is why null will do.
    resizeEvent(nullptr);
}

void HeaderBar::setAppearance(AppearancePreference preference) {
    appearance_->setSymbol(appearanceSymbol(preference), IconRegistry::sizeForFont(13));
}

// The header itself keeps its height and its background; only the two groups of controls
// disappear.
void HeaderBar::setControlsHidden(bool hidden) {
    tabBar_->setVisible(!hidden);
    accessory_->setVisible(!hidden);
    update();
}

void HeaderBar::setControlsEnabled(bool enabled) {
    tabBar_->setEnabled(enabled);
    accessory_->setEnabled(enabled);
}

// The tab bar is centred on the full width and takes no account of the buttons, so it does not
// shift when one appears. In a header 1100 wide it sits at x = 403 and y = 9.
void HeaderBar::resizeEvent(QResizeEvent*) {
    tabBar_->move((width() - tabBar_->width()) / 2, (height() - tabBar_->height()) / 2);
    // The group is at least 82 × 36 and grows with its visible buttons, always ending at the right
    // edge.
    const QSize accessorySize = accessory_->sizeHint().expandedTo(QSize(82, 36));
    accessory_->setGeometry(width() - accessorySize.width(), (height() - accessorySize.height()) / 2,
                            accessorySize.width(), accessorySize.height());
}

void HeaderBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), UiTheme::instance().canvas());
}

}  // namespace ovra
