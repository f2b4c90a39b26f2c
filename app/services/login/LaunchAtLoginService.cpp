#include "services/login/LaunchAtLoginService.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <system_error>

#include "services/identity/ApplicationIdentity.hpp"
#include "services/workers/WorkerPools.hpp"

namespace ovra {

namespace {

// The keys of the [Desktop Entry] group, as written.
QMap<QString, QString> readDesktopEntry(const QString& path) {
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return keys;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inGroup) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

bool entryEnables(const QMap<QString, QString>& keys) {
    return keys.value(QStringLiteral("Type")) == QStringLiteral("Application") &&
           keys.value(QStringLiteral("Hidden")).toLower() != QStringLiteral("true") &&
           keys.value(QStringLiteral("X-GNOME-Autostart-enabled")).toLower() != QStringLiteral("false");
}

[[noreturn]] void throwFileError(const QString& path) {
    int code = errno;
    if (code == 0) code = EIO;
    throw std::system_error(code, std::generic_category(), path.toStdString());
}

void writeAtomically(const QString& path, const QString& text) {
    const QString folder = QFileInfo(path).absolutePath();
    errno = 0;
    if (!QDir().mkpath(folder)) throwFileError(folder);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) throwFileError(path);
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) throwFileError(path);
}

}  // namespace

QString desktopEntryExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) {
        if (reserved.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    QString quoted;
    if (needsQuotes) {
        quoted += QLatin1Char('"');
        for (QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted += QLatin1Char('"');
    } else {
        quoted = argument;
    }
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The Exec value is a string: its own escapes come on top.
    QString escaped;
    for (QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

XdgAutostartBackend::XdgAutostartBackend(QString configHome, QStringList configDirs, QString execProgram)
    : configHome_(std::move(configHome)), configDirs_(std::move(configDirs)), execProgram_(std::move(execProgram)) {}

std::unique_ptr<XdgAutostartBackend> XdgAutostartBackend::fromEnvironment(QString execProgram) {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty() || QDir::isRelativePath(home)) home = QDir::homePath() + QStringLiteral("/.config");
    QStringList dirs;
    for (const QString& dir : qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) dirs << dir;
    if (dirs.isEmpty()) dirs << QStringLiteral("/etc/xdg");
    return std::make_unique<XdgAutostartBackend>(home, dirs, std::move(execProgram));
}

QString XdgAutostartBackend::userEntryPath() const {
    return configHome_ + QStringLiteral("/autostart/") + ApplicationIdentity::desktopEntryName();
}

QString XdgAutostartBackend::legacyUserEntryPath() const {
    return configHome_ + QStringLiteral("/autostart/") + ApplicationIdentity::legacyDesktopEntryName();
}

bool XdgAutostartBackend::migrateLegacyEntry() {
    const QString legacy = legacyUserEntryPath();
    QFile old(legacy);
    if (!old.exists()) return false;
    if (!QFileInfo::exists(userEntryPath())) {
        if (!old.open(QIODevice::ReadOnly)) return false;
        // The entry as it was (enabled, or hiding a system entry), with the
        // icon under its new name.
        QString text = QString::fromUtf8(old.readAll());
        old.close();
        static const QRegularExpression oldIcon(QStringLiteral("(^|\n)Icon=ovra(\n|$)"));
        text.replace(oldIcon, QStringLiteral("\\1Icon=") + ApplicationIdentity::iconName() + QStringLiteral("\\2"));
        try {
            writeAtomically(userEntryPath(), text);
        } catch (const std::exception&) {
            return false;  // the old entry stays and still works
        }
    }
    return QFile::remove(legacy);
}

std::optional<QString> XdgAutostartBackend::effectiveEntryPath() const {
    if (QFileInfo::exists(userEntryPath())) return userEntryPath();
    for (const QString& dir : configDirs_) {
        const QString path = dir + QStringLiteral("/autostart/") + ApplicationIdentity::desktopEntryName();
        if (QFileInfo::exists(path)) return path;
    }
    return std::nullopt;
}

bool XdgAutostartBackend::isRegistered() {
    const auto path = effectiveEntryPath();
    return path && entryEnables(readDesktopEntry(*path));
}

QString XdgAutostartBackend::entryText() const {
    return QStringLiteral(
               "[Desktop Entry]\nType=Application\nName=Ovra\nComment=Paintings on your desktop\n"
               "Exec=") +
           desktopEntryExecArgument(execProgram_) + QStringLiteral("\nIcon=") + ApplicationIdentity::iconName() +
           QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
}

void XdgAutostartBackend::registerApplication() { writeAtomically(userEntryPath(), entryText()); }

void XdgAutostartBackend::unregisterApplication() {
    const QString user = userEntryPath();
    if (QFileInfo::exists(user)) {
        errno = 0;
        if (!QFile::remove(user)) throwFileError(user);
    }
    // An entry of the system still starts Ovra: hide it for this user.
    if (isRegistered())
        writeAtomically(user, QStringLiteral("[Desktop Entry]\nType=Application\nName=Ovra\nHidden=true\n"));
}

LaunchAtLoginService::LaunchAtLoginService(std::shared_ptr<LaunchAtLoginBackend> backend,
                                           std::function<AppLanguage()> language, FailureDescription describeFailure)
    : backend_(std::move(backend)), language_(std::move(language)), describeFailure_(std::move(describeFailure)) {
    WorkerPools::configure(queue_, Worker::launchAtLogin);
}

LaunchAtLoginService::~LaunchAtLoginService() { queue_.waitForDone(); }

LaunchAtLoginUpdateResult LaunchAtLoginService::change(bool enabled, AppLanguage language) {
    if (backend_->isRegistered() == enabled) return {enabled, std::nullopt};
    std::exception_ptr failure;
    try {
        if (enabled)
            backend_->registerApplication();
        else
            backend_->unregisterApplication();
    } catch (...) {
        failure = std::current_exception();
    }
    LaunchAtLoginUpdateResult result{backend_->isRegistered(), std::nullopt};
    if (failure && describeFailure_) result.errorMessage = describeFailure_(language, failure);
    return result;
}

QFuture<LaunchAtLoginUpdateResult> LaunchAtLoginService::setEnabled(bool enabled) {
    // The language is read here, on the caller's thread.
    const AppLanguage language = language_ ? language_() : AppLanguage::english;
    return QtConcurrent::run(&queue_, [this, enabled, language] { return change(enabled, language); });
}

bool LaunchAtLoginService::currentEnabledState() {
    return QtConcurrent::run(&queue_, [this] { return backend_->isRegistered(); }).result();
}

}  // namespace ovra
