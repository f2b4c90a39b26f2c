#include "settings/AboutWindow.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "localization/ProgramText.hpp"
#include "services/identity/ApplicationIdentity.hpp"
#include "state/AppState.hpp"
#include "ui/BrandMark.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

QLabel* makeLabel(const QString& name, TextStyle style, QWidget* parent, bool secondary = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(UiTheme::font(style));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

AboutWindow::AboutWindow(AppState& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state) {
    setObjectName(QStringLiteral("about"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(6);

    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("about.mark"));
    mark->setPixmap(BrandMark::applicationIcon().pixmap(64, 64));
    mark->setAlignment(Qt::AlignHCenter);
    layout->addWidget(mark);
    auto* name = makeLabel(QStringLiteral("about.name"), TextStyle::editorialTitle, this);
    name->setText(QString::fromLatin1(BrandMark::accessibleName));
    name->setAlignment(Qt::AlignHCenter);
    layout->addWidget(name);
    version_ = makeLabel(QStringLiteral("about.version"), TextStyle::callout, this, true);
    version_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(version_);
    licence_ = makeLabel(QStringLiteral("about.licence"), TextStyle::callout, this);
    licence_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(licence_);

    layout->addSpacing(12);
    dataTitle_ = makeLabel(QStringLiteral("about.data.title"), TextStyle::headline, this);
    layout->addWidget(dataTitle_);
    data_ = makeLabel(QStringLiteral("about.data"), TextStyle::callout, this, true);
    layout->addWidget(data_);
    layout->addSpacing(8);
    librariesTitle_ = makeLabel(QStringLiteral("about.libraries.title"), TextStyle::headline, this);
    layout->addWidget(librariesTitle_);
    libraries_ = makeLabel(QStringLiteral("about.libraries"), TextStyle::callout, this, true);
    layout->addWidget(libraries_);

    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("about.close"));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    setFixedWidth(440);
    connect(&state_, &AppState::languageChanged, this, &AboutWindow::relabel);
    relabel();
}

void AboutWindow::relabel() {
    const AppLanguage language = state_.language();
    setWindowTitle(ProgramText::aboutTitle(language));
    version_->setText(
        ProgramText::aboutVersion(language, ApplicationIdentity::version(), ApplicationIdentity::buildNumber()));
    licence_->setText(ProgramText::aboutLicence(language));
    dataTitle_->setText(ProgramText::aboutDataTitle(language));
    data_->setText(ProgramText::aboutDataSources(language).join(QLatin1Char('\n')));
    librariesTitle_->setText(ProgramText::aboutLibrariesTitle(language));
    libraries_->setText(ProgramText::aboutLibraries(language).join(QLatin1Char('\n')));
    close_->setText(ProgramText::aboutClose(language));
    adjustSize();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace ovra
