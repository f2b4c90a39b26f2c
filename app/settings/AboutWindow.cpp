/*
 * Lays out a fixed-width column of labels above a close button. The constructor builds the widgets
 * once without their translated text; relabel() then fills them in and runs again whenever the
 * shown language changes, so no widget is rebuilt. Closing only hides the window, and its labels
 * keep following the language meanwhile. The language state is held by reference and must outlive
 * the window.
 */
#include "settings/AboutWindow.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "localization/AppText.hpp"
#include "localization/L10n.hpp"
#include "localization/ProgramText.hpp"
#include "services/identity/ApplicationIdentity.hpp"
#include "state/LanguageState.hpp"
#include "ui/BrandMark.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

// The parent owns the label. Wrapping lets a long translation grow downwards instead of being cut
// off at the window's fixed width.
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

AboutWindow::AboutWindow(const LanguageState& shownLanguage, QWidget* parent)
    : QWidget(parent, Qt::Window), shownLanguage_(shownLanguage) {
    setObjectName(QStringLiteral("about"));
    // The object survives a close, so a pointer to it stays valid and the same window can be shown
    // again.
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

    // With the width fixed, longer or shorter text can change only the height, which relabel()
    // adjusts at its end.
    setFixedWidth(440);
    connect(&shownLanguage_, &LanguageState::changed, this, &AboutWindow::relabel);
    // Has to come last: relabel() writes through the label and button pointers, which have no
    // value until the lines above set them.
    relabel();
}

void AboutWindow::relabel() {
    const L10n l10n(shownLanguage_.language());
    setWindowTitle(l10n.text(AppText::aboutOvra));
    // Both values go into one arg() call, so a percent sign followed by a digit inside the version
    // is not taken for the build number's place.
    version_->setText(
        l10n.text(ProgramText::aboutVersion).arg(ApplicationIdentity::version(), ApplicationIdentity::buildNumber()));
    licence_->setText(l10n.text(ProgramText::aboutLicence));
    dataTitle_->setText(l10n.text(ProgramText::aboutDataTitle));
    // One label holds the three sources, one to a line.
    data_->setText(QStringList{l10n.text(ProgramText::aboutDataCommons), l10n.text(ProgramText::aboutDataNaturalEarth),
                               l10n.text(ProgramText::aboutDataOpenStreetMap)}
                       .join(QLatin1Char('\n')));
    librariesTitle_->setText(l10n.text(ProgramText::aboutLibrariesTitle));
    // Each library with its licence.
    static constexpr std::pair<const char*, const char*> libraries[] = {{"Qt", "LGPL-3.0"},
                                                                        {"ICU", "Unicode License"},
                                                                        {"simdjson", "Apache-2.0"},
                                                                        {"nlohmann-json", "MIT"},
                                                                        {"libjpeg-turbo", "IJG, BSD-3-Clause, Zlib"},
                                                                        {"libavif", "BSD-2-Clause"}};
    QStringList lines;
    // Only the pattern around the names is translated. The first row puts "Qt" and "LGPL-3.0" into
    // it, and the six rows become six lines of one label.
    for (const auto& [library, licence] : libraries)
        lines << l10n.text(ProgramText::aboutLibrary).arg(QLatin1String(library), QLatin1String(licence));
    libraries_->setText(lines.join(QLatin1Char('\n')));
    close_->setText(l10n.text(AppText::close));
    // Comes after the last text is set, since a language with longer sentences wraps into more
    // lines and needs a taller window.
    adjustSize();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes with any modifier held, but Ctrl+W needs Control alone: Ctrl+Shift+W goes on
    // to the base class like any other key.
    if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace ovra
