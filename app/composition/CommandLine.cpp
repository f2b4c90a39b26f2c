#include "composition/CommandLine.hpp"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

#include "localization/ProgramText.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

std::optional<int> CommandLine::handle(int argc, char* argv[]) {
    if (argc <= 1) return std::nullopt;
    // Only to read the arguments as Qt does; gone before the real application.
    QCoreApplication reader(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ovra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OVRA_APPLICATION_VERSION));
    const AppLanguage language =
        QLocale::system().language() == QLocale::Japanese ? AppLanguage::japanese : AppLanguage::english;
    QCommandLineParser parser;
    parser.setApplicationDescription(qs(localized(ProgramText::commandLineDescription, language)));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Unknown options are Qt's own, for the application that follows.
    (void)parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Ovra %s (%s)\n", OVRA_APPLICATION_VERSION, OVRA_BUILD_NUMBER);
        return 0;
    }
    return std::nullopt;
}

}  // namespace ovra
