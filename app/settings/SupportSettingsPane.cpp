#include "settings/SupportSettingsPane.hpp"

#include <QClipboard>
#include <QPointer>

#include <chrono>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "localization/L10n.hpp"
#include "settings/SettingsLayout.hpp"
#include "settings/model/SupportSharing.hpp"
#include "state/AppStateEnvironment.hpp"
#include "state/LanguageState.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

SupportSettingsPane::SupportSettingsPane(const LanguageState& shownLanguage, const AppStateEnvironment& environment,
                                         QWidget* parent)
    : QWidget(parent), shownLanguage_(shownLanguage), environment_(environment) {
    setObjectName(QStringLiteral("settings.support"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pane = new SettingsPane(this);
    outer->addWidget(pane);
    using A = SettingsRow::Alignment;
    const SupportSharing& links = SupportSharing::ovra();

    feedbackRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    feedback_ = new QPushButton(feedbackRow_);
    feedback_->setObjectName(QStringLiteral("settings.support.feedback"));
    feedback_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    feedbackDescription_ = new SettingsDescription({}, feedbackRow_);
    feedbackDescription_->setObjectName(QStringLiteral("settings.support.feedbackDescription"));
    // An address shown there can be selected and copied.
    feedbackDescription_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    feedbackRow_->addWidget(feedback_);
    feedbackRow_->addWidget(feedbackDescription_);
    pane->addWidget(feedbackRow_);
    feedbackDivider_ = makeSettingsDivider(pane);
    pane->addWidget(feedbackDivider_);

    shareRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    auto* buttons = new QWidget(shareRow_);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    copyLink_ = new QPushButton(buttons);
    copyLink_->setObjectName(QStringLiteral("settings.support.copyLink"));
    post_ = new QPushButton(buttons);
    post_->setObjectName(QStringLiteral("settings.support.post"));
    buttonRow->addWidget(copyLink_);
    buttonRow->addWidget(post_);
    buttonRow->addStretch(1);
    shareDescription_ = new SettingsDescription({}, shareRow_);
    shareDescription_->setObjectName(QStringLiteral("settings.support.shareDescription"));
    shareDescription_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shareRow_->addWidget(buttons);
    shareRow_->addWidget(shareDescription_);
    pane->addWidget(shareRow_);

    // No address, no control: nothing here ever opens an empty page.
    feedbackRow_->setVisible(links.hasSupport());
    feedbackDivider_->setVisible(links.hasSupport() && links.hasSite());
    shareRow_->setVisible(links.hasSite());

    // Where no browser answers, the row says so and gives the address.
    connect(feedback_, &QPushButton::clicked, this, [this] {
        const QString address = QString::fromStdString(SupportSharing::ovra().supportURL);
        unopenedFeedback_.clear();
        retranslate();
        ExternalLink::open(address, this, [this, address](bool opened) {
            unopenedFeedback_ = opened ? QString() : address;
            retranslate();
        });
    });
    connect(copyLink_, &QPushButton::clicked, this, &SupportSettingsPane::copyLink);
    connect(post_, &QPushButton::clicked, this, [this] {
        const AppLanguage language = shownLanguage_.language();
        const QString text = L10n(language).text(UiText::supportPostText);
        const QString address = QString::fromStdString(SupportSharing::ovra().xPostURL(text.toStdString(), language));
        unopenedPost_.clear();
        retranslate();
        ExternalLink::open(address, this, [this, address](bool opened) {
            unopenedPost_ = opened ? QString() : address;
            retranslate();
        });
    });
    connect(&shownLanguage_, &LanguageState::changed, this, &SupportSettingsPane::retranslate);
    connect(&UiTheme::instance(), &UiTheme::changed, this, &SupportSettingsPane::retranslate);
    retranslate();
}

void SupportSettingsPane::copyLink() {
    const QString address = QString::fromStdString(SupportSharing::ovra().siteURLFor(shownLanguage_.language()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(address, QClipboard::Clipboard);
    if (clipboard->supportsSelection()) clipboard->setText(address, QClipboard::Selection);
    showsLinkCopied_ = true;
    if (cancelCopied_) cancelCopied_();
    const QPointer<SupportSettingsPane> self(this);
    cancelCopied_ = environment_.delayedCall(std::chrono::seconds(3), [self] {
        if (!self) return;
        self->showsLinkCopied_ = false;
        self->retranslate();
    });
    retranslate();
}

void SupportSettingsPane::retranslate() {
    const L10n l(shownLanguage_.language());
    const QColor ink = UiTheme::instance().primary();
    feedbackRow_->setTitle(l.text(UiText::supportFeedback));
    feedback_->setText(l.text(UiText::supportSendFeedback));
    feedbackDescription_->setText(unopenedFeedback_.isEmpty() ? l.text(UiText::supportFeedbackDescription)
                                                              : l.browserDidNotOpen(unopenedFeedback_));
    shareRow_->setTitle(l.text(UiText::supportSpreadTheWord));
    copyLink_->setText(l.text(UiText::supportCopyLink));
    copyLink_->setIcon(IconRegistry::icon(QStringLiteral("square.and.arrow.up"), ink));
    post_->setText(l.text(UiText::supportPostOnX));
    if (!unopenedPost_.isEmpty() && !showsLinkCopied_) {
        shareDescription_->setText(l.browserDidNotOpen(unopenedPost_));
    } else {
        shareDescription_->setText(
            l.text(showsLinkCopied_ ? UiText::supportLinkCopied : UiText::supportShareDescription));
    }
}

}  // namespace ovra
