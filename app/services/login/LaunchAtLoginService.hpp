#pragma once
// Starting Ovra when the user logs in, as an XDG autostart entry named after
// the application id ("$XDG_CONFIG_HOME/autostart/app.ovra.Ovra.desktop").

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <exception>

#include "catalog/AppLanguage.hpp"

namespace ovra {

struct LaunchAtLoginUpdateResult {
    bool isEnabled = false;               // the state after the attempt, as the system reports it
    std::optional<QString> errorMessage;  // a sentence in the user's language; none on success
    bool operator==(const LaunchAtLoginUpdateResult&) const = default;
};

class LaunchAtLoginServicing {
public:
    virtual ~LaunchAtLoginServicing() = default;
    // Never fails: a failure is reported in the result with the real state.
    virtual QFuture<LaunchAtLoginUpdateResult> setEnabled(bool enabled) = 0;
    virtual bool currentEnabledState() = 0;
};

// The platform's registration: a status and two calls that may throw.
class LaunchAtLoginBackend {
public:
    virtual ~LaunchAtLoginBackend() = default;
    virtual bool isRegistered() = 0;
    virtual void registerApplication() = 0;
    virtual void unregisterApplication() = 0;
};

// The autostart entry of the desktop entry rules: the user's entry, else
// the first one over $XDG_CONFIG_DIRS, counts when it is of type
// Application, not Hidden and not switched off for GNOME.
class XdgAutostartBackend final : public LaunchAtLoginBackend {
public:
    // `execProgram` is the program to start: "$APPIMAGE", an absolute path,
    // or "ovra" for the packaged program on the PATH.
    XdgAutostartBackend(QString configHome, QStringList configDirs, QString execProgram);
    // From the environment ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS).
    static std::unique_ptr<XdgAutostartBackend> fromEnvironment(QString execProgram);

    bool isRegistered() override;
    void registerApplication() override;
    void unregisterApplication() override;

    QString userEntryPath() const;
    // The user's entry under the name of earlier versions ("ovra.desktop").
    QString legacyUserEntryPath() const;
    // Moves the user's entry under the earlier name to the current one (its
    // icon renamed too); when both exist the current one stands and the
    // earlier one goes. True when something was moved or removed.
    bool migrateLegacyEntry();
    // The text of the entry this backend writes.
    QString entryText() const;

private:
    std::optional<QString> effectiveEntryPath() const;

    QString configHome_;
    QStringList configDirs_;
    QString execProgram_;
};

// One argument quoted by the desktop entry rules for an Exec key, then
// escaped as a string value: reserved characters put the argument in double
// quotes, inside which " ` $ \ are escaped; % becomes %%.
QString desktopEntryExecArgument(const QString& argument);

// Serialises its calls on a thread of its own.
class LaunchAtLoginService final : public LaunchAtLoginServicing {
public:
    // A failure's sentence in a language (from the string table).
    using FailureDescription = std::function<QString(AppLanguage language, std::exception_ptr failure)>;

    // `language` is asked on the caller's thread for the error sentences,
    // which `describeFailure` writes.
    LaunchAtLoginService(std::shared_ptr<LaunchAtLoginBackend> backend, std::function<AppLanguage()> language,
                         FailureDescription describeFailure);
    ~LaunchAtLoginService() override;

    QFuture<LaunchAtLoginUpdateResult> setEnabled(bool enabled) override;
    bool currentEnabledState() override;

    // The change itself, on the calling thread.
    LaunchAtLoginUpdateResult change(bool enabled, AppLanguage language);

private:
    std::shared_ptr<LaunchAtLoginBackend> backend_;
    std::function<AppLanguage()> language_;
    FailureDescription describeFailure_;
    QThreadPool queue_;
};

}  // namespace ovra
