/*
 * Binds a column of settings rows to the preferences and to the launch-at-login service. The
 * constructor builds the rows without text, wires them, then has retranslate() set the wording and
 * refresh() the values. An edit goes from its widget into a preference, and the observer on the
 * preferences calls refresh() to show the result. Launch at login takes a longer way: the switch
 * model holds the request, the service answers later, and generation counters drop an answer that
 * a newer run or the hiding of the pane has overtaken.
 */
#include "settings/GeneralSettingsPane.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "catalog/LanguagePreference.hpp"
#include "localization/L10n.hpp"
#include "localization/ProgramText.hpp"
#include "ui/TrayHostProbe.hpp"
#include "services/usage/UsageReporter.hpp"
#include "settings/SettingsLayout.hpp"
#include "settings/model/SettingsTabs.hpp"
#include "settings/model/SupportSharing.hpp"
#include "state/LanguageState.hpp"
#include "state/PreferencesState.hpp"
#include "services/login/LaunchAtLoginService.hpp"
#include "state/FutureCompletion.hpp"
#include "ui/Accessibility.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
#include "ui/QtStrings.hpp"
#include "services/workers/WorkerPools.hpp"

namespace ovra {

namespace {

// The fixed width keeps a picker the same size when a language change gives its items longer or
// shorter names.
QComboBox* makePicker(const char* name, int width, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setFixedWidth(width);
    return picker;
}

// Looks the entry up by the enum value in its data, not by position. If no entry holds the value,
// findData() gives -1 and the picker shows no selection. Signals stay blocked while the index
// moves.
void selectData(QComboBox* picker, int value) {
    const QSignalBlocker block(picker);
    picker->setCurrentIndex(picker->findData(value));
}

}  // namespace

// The language state and the preferences are held by reference and must outlive the pane. The
// service may be null, in which case nothing is read or changed. The probe may be null too, or be
// destroyed first: the guarded pointer then turns null and the tray counts as absent.
GeneralSettingsPane::GeneralSettingsPane(const LanguageState& shownLanguage, PreferencesState& preferences,
                                         std::shared_ptr<LaunchAtLoginServicing> launchAtLogin, TrayHostProbe* tray,
                                         QWidget* parent)
    : QWidget(parent),
      shownLanguage_(shownLanguage),
      preferences_(preferences),
      launchAtLoginService_(std::move(launchAtLogin)),
      tray_(tray) {
    setObjectName(QStringLiteral("settings.general"));
    AccessibleComboBox::install();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pane = new SettingsPane(this);
    outer->addWidget(pane);
    using A = SettingsRow::Alignment;

    languageRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    language_ = makePicker("settings.general.language", 220, languageRow_);
    // Items start without a name and carry their enum value as data. retranslate() supplies the
    // names, while the handlers and selectData() go by the data, so no code depends on an item's
    // position.
    for (LanguagePreference p : allCases<LanguagePreference>()) language_->addItem({}, static_cast<int>(p));
    languageRow_->addWidget(language_);
    pane->addWidget(languageRow_);

    appearanceRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    appearance_ = makePicker("settings.general.appearance", 220, appearanceRow_);
    for (AppearancePreference p : allCases<AppearancePreference>()) appearance_->addItem({}, static_cast<int>(p));
    appearanceRow_->addWidget(appearance_);
    pane->addWidget(appearanceRow_);

    opacityRow_ = new SettingsRow({}, A::center, pane);
    opacity_ = new SettingsSlider(opacityTickLow, opacityTickHigh, opacityTickStep, opacityRow_);
    opacity_->slider()->setObjectName(QStringLiteral("settings.general.opacity"));
    opacityRow_->addWidget(opacity_);
    pane->addWidget(opacityRow_);
    pane->addDivider();

    startupRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    launchAtLogin_ = new QCheckBox(startupRow_);
    launchAtLogin_->setObjectName(QStringLiteral("settings.general.launchAtLogin"));
    // The refusal: the warning symbol and the system's sentence, one element.
    launchAtLoginErrorRow_ = new QWidget(startupRow_);
    auto* errorRow = new QHBoxLayout(launchAtLoginErrorRow_);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(4);
    launchAtLoginErrorIcon_ = new QLabel(launchAtLoginErrorRow_);
    launchAtLoginError_ = new QLabel(launchAtLoginErrorRow_);
    launchAtLoginError_->setObjectName(QStringLiteral("settings.general.launchAtLoginError"));
    launchAtLoginError_->setWordWrap(true);
    // Rich text lets refresh() colour the message with a span, which is also why the message must
    // be escaped there.
    launchAtLoginError_->setTextFormat(Qt::RichText);
    launchAtLoginError_->setFont(UiTheme::font(TextStyle::caption));
    errorRow->addWidget(launchAtLoginErrorIcon_, 0, Qt::AlignTop);
    errorRow->addWidget(launchAtLoginError_, 1);
    startupRow_->addWidget(launchAtLogin_);
    startupRow_->addWidget(launchAtLoginErrorRow_);
    pane->addWidget(startupRow_);

    trayRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    showTrayIcon_ = new QCheckBox(trayRow_);
    showTrayIcon_->setObjectName(QStringLiteral("settings.general.showTrayIcon"));
    trayNote_ = new SettingsDescription({}, trayRow_);
    trayNote_->setObjectName(QStringLiteral("settings.general.trayNote"));
    textSizeBlock_ = new QWidget(trayRow_);
    textSizeBlock_->setObjectName(QStringLiteral("settings.general.textSize"));
    auto* block = new QVBoxLayout(textSizeBlock_);
    // The left margin sets the text size in from the edge of the row, below the tray option it
    // depends on.
    block->setContentsMargins(21, 0, 0, 0);
    block->setSpacing(4);
    textSizeCaption_ = new QLabel(textSizeBlock_);
    textScale_ = new SettingsSlider(textScaleTickLow, textScaleTickHigh, textScaleTickStep, textSizeBlock_);
    textScale_->slider()->setObjectName(QStringLiteral("settings.general.textScale"));
    block->addWidget(textSizeCaption_);
    block->addWidget(textScale_);
    trayRow_->addWidget(showTrayIcon_);
    trayRow_->addWidget(trayNote_, 21);
    trayRow_->addWidget(textSizeBlock_);
    pane->addWidget(trayRow_);
    pane->addDivider();

    privacyRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    shareUsage_ = new QCheckBox(privacyRow_);
    shareUsage_->setObjectName(QStringLiteral("settings.privacy.shareUsageData"));
    shareUsageDescription_ = new SettingsDescription({}, privacyRow_);
    shareUsageDescription_->setObjectName(QStringLiteral("settings.privacy.description"));
    privacyLink_ = new UnderlineLink(QString(), QString(), privacyRow_);
    privacyLink_->setObjectName(QStringLiteral("settings.privacy.policy"));
    privacyLink_->setLinkColored(true);
    privacyRow_->addWidget(shareUsage_);
    privacyRow_->addWidget(shareUsageDescription_, 21);
    auto* linkHolder = new QWidget(privacyRow_);
    auto* linkRow = new QHBoxLayout(linkHolder);
    linkRow->setContentsMargins(21, 0, 0, 0);
    linkRow->addWidget(privacyLink_);
    linkRow->addStretch(1);
    privacyRow_->addWidget(linkHolder);
    // Decided once, at construction. Hiding the holder rather than the link alone leaves no empty
    // indented line when there is no site to open.
    linkHolder->setVisible(SupportSharing::ovra().hasSite());
    pane->addWidget(privacyRow_);

    // The activated signal comes only from a choice by the user, so a selection made by refresh()
    // is never written back as a preference.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        preferences_.languagePreference.set(static_cast<LanguagePreference>(language_->itemData(index).toInt()));
    });
    connect(appearance_, &QComboBox::activated, this, [this](int index) {
        preferences_.appearancePreference.set(static_cast<AppearancePreference>(appearance_->itemData(index).toInt()));
    });
    connect(opacity_, &SettingsSlider::valueEdited, this,
            [this](double v) { preferences_.windowOpacity.set(WindowOpacity{v}); });
    connect(textScale_, &SettingsSlider::valueEdited, this,
            [this](double v) { preferences_.menuBarTextScale.set(MenuBarTextScale{v}); });
    // Unlike activated, toggled also fires when code changes the box. The three checkbox handlers
    // therefore rely on refresh() blocking signals around its setChecked() calls.
    connect(launchAtLogin_, &QCheckBox::toggled, this, [this](bool checked) { updateLaunchAtLogin(checked); });
    connect(showTrayIcon_, &QCheckBox::toggled, this,
            [this](bool checked) { preferences_.showMenuBarIcon.set(checked); });
    connect(shareUsage_, &QCheckBox::toggled, this,
            [this](bool checked) { preferences_.sharesAnonymousUsageData.set(checked); });
    connect(privacyLink_, &QAbstractButton::clicked, this, [this] {
        ExternalLink::open(QString::fromStdString(SupportSharing::ovra().privacyURLFor(shownLanguage_.language())));
    });
    // Both are needed: the percentages and the tray note are worded in the shown language but set
    // by refresh().
    connect(&shownLanguage_, &LanguageState::changed, this, [this] {
        retranslate();
        refresh();
    });
    const PreferencesState& options = preferences_;
    // Covers a preference changed elsewhere as well as one changed here. A new preference shown in
    // this pane has to join the list, or its widget will not follow changes made elsewhere.
    observePreferences({&options.languagePreference, &options.appearancePreference, &options.windowOpacity,
                        &options.menuBarTextScale, &options.showMenuBarIcon, &options.sharesAnonymousUsageData},
                       this, [this] { refresh(); });
    if (tray_) connect(tray_, &TrayHostProbe::changed, this, &GeneralSettingsPane::refresh);
    // The caption's and the error's colours are the scheme's.
    connect(&UiTheme::instance(), &UiTheme::changed, this, &GeneralSettingsPane::refresh);
    retranslate();
    refresh();
}

// Sets the texts that don't depend on a preference, the login switch or the tray. Those that do
// are left to refresh().
void GeneralSettingsPane::retranslate() {
    const L10n l(shownLanguage_.language());
    const AppLanguage language = shownLanguage_.language();
    languageRow_->setTitle(l.text(UiText::generalLanguage));
    language_->setAccessibleName(l.text(UiText::generalLanguage));
    // Renames the items in place, reading each enum value back from the item's data, so the order
    // and the current selection survive a language change.
    for (int i = 0; i < language_->count(); ++i)
        language_->setItemText(
            i, qs(displayName(static_cast<LanguagePreference>(language_->itemData(i).toInt()), language)));
    appearanceRow_->setTitle(l.text(AppText::appearance));
    appearance_->setAccessibleName(l.text(AppText::appearance));
    for (int i = 0; i < appearance_->count(); ++i)
        appearance_->setItemText(i,
                                 l.appearanceName(static_cast<AppearancePreference>(appearance_->itemData(i).toInt())));
    opacityRow_->setTitle(l.text(UiText::generalOpacity));
    opacity_->setTitle(l.text(UiText::generalOpacity));
    startupRow_->setTitle(l.text(UiText::generalStartup));
    launchAtLogin_->setText(l.text(UiText::generalLaunchAtLogin));
    trayRow_->setTitle(l.text(UiText::generalTray));
    showTrayIcon_->setText(l.text(UiText::generalShowTrayIcon));
    textSizeCaption_->setText(l.text(UiText::generalTextSize));
    textScale_->setTitle(l.text(UiText::generalPanelTextSize));
    privacyRow_->setTitle(l.text(UiText::generalPrivacy));
    shareUsage_->setText(l.text(UiText::generalShareUsage));
    // A build without a report endpoint sends nothing whatever the setting
    // says: it says so instead of offering a switch that does nothing.
    const bool sends = UsageReporting::canSend();
    const QString description = sends ? l.text(UiText::generalShareUsageDescription)
                                      : qs(localized(ProgramText::noUsageData, shownLanguage_.language()));
    shareUsageDescription_->setText(description);
    // Repeats the sentence on the checkbox itself, so that assistive technology can give it
    // together with the switch.
    shareUsage_->setAccessibleDescription(description);
    shareUsage_->setVisible(sends);
    privacyLink_->setTitle(l.text(UiText::generalPrivacyPolicy));
}

// Brings the values, notes and scheme colours up to date from the current state. It keeps nothing
// between calls, so any change can trigger it without saying what changed.
void GeneralSettingsPane::refresh() {
    const L10n l(shownLanguage_.language());
    const PreferencesState& p = preferences_;
    selectData(language_, static_cast<int>(p.languagePreference.get()));
    selectData(appearance_, static_cast<int>(p.appearancePreference.get()));
    opacity_->setValue(p.windowOpacity.get().value);
    opacity_->setFormattedValue(l.percent(p.windowOpacity.get().value));
    textScale_->setValue(p.menuBarTextScale.get().value);
    textScale_->setFormattedValue(l.percent(p.menuBarTextScale.get().value));
    {
        // Without the blocker, a changed check mark would call updateLaunchAtLogin() and send the
        // service a request nobody made.
        const QSignalBlocker block(launchAtLogin_);
        launchAtLogin_->setChecked(switch_.launchAtLogin());
    }
    if (const auto& error = switch_.error()) {
        const QColor ink = UiTheme::instance().color(NamedColor::errorText);
        // Escaping keeps a less-than sign in the message from being read as the start of a tag.
        // The colour and message go into one arg() call, so "%1" inside the message stays as it
        // is. The accessible name below takes the plain message, without the span.
        launchAtLoginError_->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                                         .arg(ink.name(), QString::fromStdString(*error).toHtmlEscaped()));
        launchAtLoginError_->setAccessibleName(QString::fromStdString(*error));
        launchAtLoginErrorIcon_->setPixmap(IconRegistry::pixmap(
            QStringLiteral("exclamationmark.triangle.fill"), IconRegistry::sizeForFont(10), ink, devicePixelRatioF()));
        launchAtLoginErrorRow_->show();
    } else {
        launchAtLoginError_->clear();
        launchAtLoginErrorRow_->hide();
    }
    const TraySettingState tray = tray_ ? tray_->settingState() : TraySettingState::noTray;
    {
        // Matters most when no tray is available: a stored true is then shown as unchecked, and an
        // unblocked toggle would overwrite the preference with false. As it is, the preference
        // stays true and the box is checked again once the tray becomes available.
        const QSignalBlocker block(showTrayIcon_);
        showTrayIcon_->setChecked(p.showMenuBarIcon.get() && tray == TraySettingState::available);
    }
    showTrayIcon_->setEnabled(tray == TraySettingState::available);
    if (tray == TraySettingState::noTray) {
        trayNote_->setText(l.text(UiText::generalNoTrayNote));
        trayNote_->show();
    } else if (tray == TraySettingState::restartNeeded) {
        trayNote_->setText(l.text(UiText::generalTrayRestartNote));
        trayNote_->show();
    } else {
        trayNote_->hide();
    }
    // The text size belongs to the tray option: it is adjustable only while
    // that option is on.
    textSizeBlock_->setEnabled(showTrayIcon_->isEnabled() && showTrayIcon_->isChecked());
    {
        const QSignalBlocker block(shareUsage_);
        shareUsage_->setChecked(p.sharesAnonymousUsageData.get());
    }
    // Starts from the label's own palette, so only its text colour changes.
    QPalette caption = textSizeCaption_->palette();
    caption.setColor(QPalette::WindowText, UiTheme::instance().secondary());
    textSizeCaption_->setPalette(caption);
}

// Reads the system's state again on each show, as it may have changed while the pane was hidden. A
// request still open in the switch, such as one whose answer was dropped on hiding, is sent again.
// The read has only been started by then, so the request doesn't wait for its answer.
void GeneralSettingsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    readInitialState();
    if (switch_.request()) performLaunchAtLoginRequest();
}

void GeneralSettingsPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The pane's tasks end with it: late answers are dropped.
    ++readGeneration_;
    // Raising the counters cancels no work: a change already handed to the service may still take
    // effect, and only its answer is ignored. The switch is not told that the run ended, so
    // showEvent() can find the request still open.
    ++runGeneration_;
}

// Asks the service on the background pool, so a slow answer doesn't hold up the interface. The
// task captures its own shared pointer and not the pane, which keeps the service alive until the
// read ends even if the pane is destroyed first.
void GeneralSettingsPane::readInitialState() {
    std::shared_ptr<LaunchAtLoginServicing> service = launchAtLoginService_;
    if (!service) return;
    // For a fresh pane that is shown, hidden and shown again, the first read carries 1, hiding
    // raises the counter to 2 and the second read carries 3. An answer carrying 1 is then dropped.
    const std::int64_t generation = ++readGeneration_;
    QFuture<bool> read =
        QtConcurrent::run(&WorkerPools::pool(Worker::background), [service] { return service->currentEnabledState(); });
    whenFinished<bool>(read, this, [this, generation](QFuture<bool> done, std::exception_ptr error) {
        // Tested before result(), which would throw again if the read had failed. A failed read
        // leaves the switch as it was and emits no signal.
        if (generation != readGeneration_ || error) return;
        switch_.initialStateRead(done.result());
        refresh();
        emit launchAtLoginSettled();
    });
}

// Records the click in the switch first, because the request sent below is taken from there.
// Refreshing before sending lets the box show the switch's new state without waiting for the
// service.
void GeneralSettingsPane::updateLaunchAtLogin(bool enabled) {
    switch_.click(enabled);
    refresh();
    performLaunchAtLoginRequest();
}

// Takes the wanted state from the switch rather than from an argument, so a click and a repeated
// show share one path. Without an open request or a service it does nothing.
void GeneralSettingsPane::performLaunchAtLoginRequest() {
    const auto request = switch_.request();
    LaunchAtLoginServicing* service = launchAtLoginService_.get();
    if (!request || !service) return;
    // If two runs start in a row on a fresh pane, they carry 1 and 2. The answer to run 1 no
    // longer matches the counter, so it can't replace the newer one, even if it arrives last.
    const std::int64_t generation = ++runGeneration_;
    QFuture<LaunchAtLoginUpdateResult> change = service->setEnabled(request->isEnabled);
    // A copy travels with the callback, so finish() learns which request the answer belongs to
    // even if the switch has moved on by then.
    const LaunchAtLoginRequest run = *request;
    whenFinished<LaunchAtLoginUpdateResult>(
        change, this, [this, generation, run](QFuture<LaunchAtLoginUpdateResult> done, std::exception_ptr error) {
            if (generation != runGeneration_ || error) return;
            const LaunchAtLoginUpdateResult result = done.result();
            std::optional<std::string> text;
            // A refusal is an ordinary result that carries a message, and it goes on to the
            // switch. An exception has already ended the callback above, with nothing shown.
            if (result.errorMessage) text = result.errorMessage->toStdString();
            // The switch decides whether the answer still counts. If it returns false, nothing is
            // redrawn and the settled signal is not sent.
            if (switch_.finish(run, result.isEnabled, std::move(text))) {
                refresh();
                emit launchAtLoginSettled();
            }
        });
}

}  // namespace ovra
