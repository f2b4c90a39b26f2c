#include "composition/CommandLine.hpp"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <vector>

#include "localization/ProgramText.hpp"
#include "services/identity/ApplicationIdentity.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// Sets or removes an environment variable for the life of the object.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        previous_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentOverride() {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray previous_;
};

// How the user wrote an unknown option that the parser names `name`.
QString spelled(const QString& name, const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1Char('-') + name || argument == QStringLiteral("--") + name ||
            argument.startsWith(QStringLiteral("--") + name + QLatin1Char('=')))
            return argument;
    }
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(QLatin1Char('-')) && !argument.startsWith(QStringLiteral("--")) &&
            argument.contains(name))
            return argument;
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

int fail(const QString& message, AppLanguage language) {
    std::fprintf(stderr, "ovra: %s\n%s\n", qPrintable(message), localized(ProgramText::commandLineHelpHint, language));
    return 1;
}

}  // namespace

std::optional<int> CommandLine::handle(int argc, char* argv[]) {
    if (argc <= 1) return std::nullopt;
    // Qt takes its own options out of the arguments when its application
    // starts: a GUI application on a platform that needs no display does it
    // here. Its -platform is kept out of this one, whatever it names.
    std::vector<char*> arguments(argv, argv + argc);
    static char minimal[] = "minimal";
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (std::strcmp(arguments[i], "-platform") == 0 || std::strcmp(arguments[i], "--platform") == 0)
            arguments[i + 1] = minimal;
    }
    arguments.push_back(nullptr);
    int readerArgc = argc;
    // Qt's own notes while it starts here are no answer to the command line.
    struct QuietQt {
        QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        ~QuietQt() { qInstallMessageHandler(previous); }
    } quiet;
    const EnvironmentOverride platform("QT_QPA_PLATFORM", "minimal");
    const EnvironmentOverride theme("QT_QPA_PLATFORMTHEME", nullptr);
    QApplication reader(readerArgc, arguments.data());
    QApplication::setApplicationName(QStringLiteral("Ovra"));
    QApplication::setApplicationVersion(ApplicationIdentity::version());

    const AppLanguage language =
        QLocale::system().language() == QLocale::Japanese ? AppLanguage::japanese : AppLanguage::english;
    // Qt's own help lines in the same language where Qt has a translation.
    QTranslator qtTexts;
    if (language == AppLanguage::japanese &&
        qtTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription(qs(localized(ProgramText::commandLineDescription, language)));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QStringList given = QCoreApplication::arguments();
    if (!parser.parse(given)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return fail(qs(localized(ProgramText::unknownOption, language)).arg(spelled(unknown.first(), given)),
                        language);
        return fail(parser.errorText(), language);
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(qs(localized(ProgramText::unknownArgument, language)).arg(parser.positionalArguments().first()),
                    language);
    if (parser.isSet(QStringLiteral("help-all"))) {
        // Qt's parser prints its own options with ours and ends the process.
        std::fflush(stdout);
        parser.process(given);
        return 0;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Ovra %s (%s)\n", qPrintable(ApplicationIdentity::version()),
                    qPrintable(ApplicationIdentity::buildNumber()));
        return 0;
    }
    return std::nullopt;
}

}  // namespace ovra
