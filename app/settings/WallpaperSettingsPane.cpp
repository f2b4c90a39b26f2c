#include "settings/WallpaperSettingsPane.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

#include "localization/L10n.hpp"
#include "settings/SettingsLayout.hpp"
#include "settings/model/WallpaperSettingsSource.hpp"
#include "state/LanguageState.hpp"
#include "state/PreferencesState.hpp"
#include "state/WallpaperState.hpp"
#include "wallpaper/RotationFrequency.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

QComboBox* makePicker(const char* name, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setFixedWidth(260);
    return picker;
}

void selectWallpaperChoice(QComboBox* picker, int value) {
    const QSignalBlocker block(picker);
    picker->setCurrentIndex(picker->findData(value));
}

const Bilingual& sourceText(WallpaperSettingsSource source) {
    switch (source) {
    case WallpaperSettingsSource::recommended: return bilingual(UiText::wallpaperSourceRecommended);
    case WallpaperSettingsSource::likes: return bilingual(AppText::tabSaved);
    case WallpaperSettingsSource::movement: return bilingual(UiText::wallpaperSourceMovement);
    case WallpaperSettingsSource::entireCatalog: return bilingual(UiText::wallpaperSourceEntireCatalog);
    }
    return bilingual(UiText::wallpaperSourceRecommended);
}

}  // namespace

WallpaperSettingsPane::WallpaperSettingsPane(const LanguageState& shownLanguage, PreferencesState& preferences,
                                             WallpaperState& wallpaper, QWidget* parent)
    : QWidget(parent), shownLanguage_(shownLanguage), preferences_(preferences), wallpaper_(wallpaper) {
    setObjectName(QStringLiteral("settings.wallpaper"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pane = new SettingsPane(this);
    outer->addWidget(pane);
    using A = SettingsRow::Alignment;

    targetRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    target_ = makePicker("settings.wallpaper.target", targetRow_);
    for (WallpaperTarget t : allCases<WallpaperTarget>()) target_->addItem({}, static_cast<int>(t));
    targetRow_->addWidget(target_);
    pane->addWidget(targetRow_);
    pane->addDivider();

    rotateRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    frequency_ = makePicker("settings.wallpaper.frequency", rotateRow_);
    for (RotationFrequency f : allCases<RotationFrequency>()) frequency_->addItem({}, static_cast<int>(f));
    dailyDescription_ = new SettingsDescription({}, rotateRow_);
    dailyDescription_->setObjectName(QStringLiteral("settings.wallpaper.dailyDescription"));
    rotateRow_->addWidget(frequency_);
    rotateRow_->addWidget(dailyDescription_);
    pane->addWidget(rotateRow_);

    sourceRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    source_ = makePicker("settings.wallpaper.source", sourceRow_);
    for (WallpaperSettingsSource s : wallpaperSettingsSources) source_->addItem({}, static_cast<int>(s));
    sourceRow_->addWidget(source_);
    pane->addWidget(sourceRow_);

    movementRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    movement_ = makePicker("settings.wallpaper.movement", movementRow_);
    for (Movement m : allCases<Movement>()) movement_->addItem({}, static_cast<int>(m));
    movementRow_->addWidget(movement_);
    pane->addWidget(movementRow_);
    pane->addDivider();

    galleryRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    shuffle_ = new QCheckBox(galleryRow_);
    shuffle_->setObjectName(QStringLiteral("settings.gallery.dailyShuffle"));
    shuffleDescription_ = new SettingsDescription({}, galleryRow_);
    galleryRow_->addWidget(shuffle_);
    galleryRow_->addWidget(shuffleDescription_, 21);
    pane->addWidget(galleryRow_);

    contentRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    sensitive_ = new QCheckBox(contentRow_);
    sensitive_->setObjectName(QStringLiteral("settings.content.showSensitiveArtworks"));
    sensitiveDescription_ = new SettingsDescription({}, contentRow_);
    contentRow_->addWidget(sensitive_);
    contentRow_->addWidget(sensitiveDescription_, 21);
    pane->addWidget(contentRow_);

    connect(target_, &QComboBox::activated, this, [this](int index) {
        preferences_.wallpaperTarget.set(static_cast<WallpaperTarget>(target_->itemData(index).toInt()));
    });
    connect(frequency_, &QComboBox::activated, this, [this](int index) {
        wallpaper_.updateFrequency(static_cast<RotationFrequency>(frequency_->itemData(index).toInt()));
    });
    connect(source_, &QComboBox::activated, this, [this](int index) {
        const auto picked = static_cast<WallpaperSettingsSource>(source_->itemData(index).toInt());
        wallpaper_.updateSelectionMode(selectionMode(picked, selectedMovement_));
    });
    connect(movement_, &QComboBox::activated, this, [this](int index) {
        selectedMovement_ = static_cast<Movement>(movement_->itemData(index).toInt());
        wallpaper_.updateSelectionMode(SelectionMode::forMovement(selectedMovement_));
    });
    connect(shuffle_, &QCheckBox::toggled, this, [this](bool on) { preferences_.dailyShuffleGallery.set(on); });
    connect(sensitive_, &QCheckBox::toggled, this, [this](bool on) { preferences_.showsSensitiveArtworks.set(on); });
    connect(&shownLanguage_, &LanguageState::changed, this, [this] {
        retranslate();
        refresh();
    });
    const PreferencesState& options = preferences_;
    observePreferences({&options.dailyShuffleGallery, &options.showsSensitiveArtworks, &options.wallpaperTarget}, this,
                       [this] { refresh(); });
    connect(&wallpaper_, &WallpaperState::scheduleChanged, this, &WallpaperSettingsPane::scheduleChanged);
    selectedMovement_ = rememberedMovement(wallpaper_.schedule().selectionMode, selectedMovement_);
    retranslate();
    refresh();
}

void WallpaperSettingsPane::scheduleChanged() {
    selectedMovement_ = rememberedMovement(wallpaper_.schedule().selectionMode, selectedMovement_);
    refresh();
}

void WallpaperSettingsPane::retranslate() {
    const L10n l(shownLanguage_.language());
    const AppLanguage language = shownLanguage_.language();
    targetRow_->setTitle(l.text(UiText::wallpaperApplyTo));
    target_->setAccessibleName(l.text(UiText::wallpaperApplyTo));
    for (int i = 0; i < target_->count(); ++i)
        target_->setItemText(i, l.wallpaperTargetName(static_cast<WallpaperTarget>(target_->itemData(i).toInt())));
    rotateRow_->setTitle(l.text(UiText::wallpaperAutoRotate));
    frequency_->setAccessibleName(l.text(UiText::wallpaperChange));
    for (int i = 0; i < frequency_->count(); ++i)
        frequency_->setItemText(
            i, qs(displayName(static_cast<RotationFrequency>(frequency_->itemData(i).toInt()), language)));
    dailyDescription_->setText(l.text(UiText::wallpaperDailyDescription));
    sourceRow_->setTitle(l.text(UiText::wallpaperPickFrom));
    source_->setAccessibleName(l.text(UiText::wallpaperPickFrom));
    for (int i = 0; i < source_->count(); ++i)
        source_->setItemText(i, l.text(sourceText(static_cast<WallpaperSettingsSource>(source_->itemData(i).toInt()))));
    movementRow_->setTitle(l.text(AppText::facetMovement));
    movement_->setAccessibleName(l.text(AppText::facetMovement));
    for (int i = 0; i < movement_->count(); ++i)
        movement_->setItemText(i, qs(displayName(static_cast<Movement>(movement_->itemData(i).toInt()), language)));
    galleryRow_->setTitle(l.text(AppText::tabGallery));
    shuffle_->setText(l.text(UiText::wallpaperShuffle));
    shuffleDescription_->setText(l.text(UiText::wallpaperShuffleDescription));
    shuffle_->setAccessibleDescription(l.text(UiText::wallpaperShuffleDescription));
    contentRow_->setTitle(l.text(UiText::wallpaperContent));
    sensitive_->setText(l.text(UiText::wallpaperShowSensitive));
    sensitiveDescription_->setText(l.text(UiText::wallpaperShowSensitiveDescription));
    sensitive_->setAccessibleDescription(l.text(UiText::wallpaperShowSensitiveDescription));
}

void WallpaperSettingsPane::refresh() {
    const L10n l(shownLanguage_.language());
    const WallpaperSchedule& schedule = wallpaper_.schedule();
    selectWallpaperChoice(target_, static_cast<int>(preferences_.wallpaperTarget.get()));
    selectWallpaperChoice(frequency_, static_cast<int>(schedule.frequency));
    const bool daily = schedule.frequency == RotationFrequency::daily;
    dailyDescription_->setVisible(daily);
    frequency_->setAccessibleDescription(daily ? l.text(UiText::wallpaperDailyDescription) : QString());
    selectWallpaperChoice(source_, static_cast<int>(wallpaperSettingsSource(schedule.selectionMode)));
    const auto movement = schedule.selectionMode.movement();
    movementRow_->setVisible(movement.has_value());
    if (movement) selectWallpaperChoice(movement_, static_cast<int>(*movement));
    const PreferencesState& p = preferences_;
    {
        const QSignalBlocker block(shuffle_);
        shuffle_->setChecked(p.dailyShuffleGallery.get());
    }
    {
        const QSignalBlocker block(sensitive_);
        sensitive_->setChecked(p.showsSensitiveArtworks.get());
    }
}

}  // namespace ovra
