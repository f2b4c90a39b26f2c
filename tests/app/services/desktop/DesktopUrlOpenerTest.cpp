// Whether the desktop opened an address is taken from its handler's exit
// status, not from its start.

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

#include "services/desktop/DesktopUrlOpener.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

// Installs a shell script as the program the opener starts. That setting is static, so only one
// handler can be in force at a time, and the destructor clears it for the next test.
struct ScriptedHandler {
    // Declared first because the two paths below are initialised from it.
    QTemporaryDir folder;
    QString program = folder.filePath(QStringLiteral("handler"));
    QString record = folder.filePath(QStringLiteral("arguments"));

    // A handler that writes its argument count and first argument, then
    // exits with `status`.
    explicit ScriptedHandler(int status) {
        QFile script(program);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // Each arg() fills the lowest numbered marker left: the record path goes into %1, then the
        // status into %2. The %s of printf carry no number and stay.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\nexit %2\n")
                         .arg(record)
                         .arg(status)
                         .toUtf8());
        // Closed before it is run: this writes out the buffered text, and Linux refuses to execute
        // a file that is open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DesktopUrlOpener::setProgramForTesting(program);
    }
    ~ScriptedHandler() { DesktopUrlOpener::setProgramForTesting({}); }

    // Turns the callback into a return value. If none comes within ten seconds the result stays
    // empty, which equals neither true nor false, so the caller's comparison fails as well.
    std::optional<bool> open(const QUrl& url) {
        QObject context;
        std::optional<bool> opened;
        DesktopUrlOpener::open(url, &context, [&](bool result) { opened = result; });
        EXPECT_TRUE(fixtures::waitFor([&] { return opened.has_value(); }, 10000));
        return opened;
    }
    // Empty when the handler never ran, which cannot match an expected text that starts with a
    // count.
    QByteArray arguments() const {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST(DesktopUrlOpener, TheHandlersExitStatusDecides) {
    // The space, semicolon, dollar sign and quotes would each change the command if a shell ever
    // parsed the address.
    const QUrl url(QStringLiteral("https://example.org/a b?x=1;rm -rf $HOME&y='2'"));
    {
        ScriptedHandler handler(0);
        EXPECT_EQ(handler.open(url), true);
        // One argument, exactly the address: nothing in it reaches a shell.
        EXPECT_EQ(handler.arguments(), "1|" + url.toString(QUrl::FullyEncoded).toUtf8());
    }
    for (const int status : {1, 3, 4}) {
        ScriptedHandler handler(status);
        EXPECT_EQ(handler.open(url), false) << "exit status " << status;
    }
    // With no process there is no exit status, yet the callback must still come, with false. No
    // ScriptedHandler is alive here, so the program is reset by hand below.
    DesktopUrlOpener::setProgramForTesting(QStringLiteral("/nonexistent/xdg-open"));
    QObject context;
    std::optional<bool> opened;
    DesktopUrlOpener::open(url, &context, [&](bool result) { opened = result; });
    EXPECT_TRUE(fixtures::waitFor([&] { return opened.has_value(); }, 10000));
    EXPECT_EQ(opened, false) << "a handler that cannot start opened nothing";
    DesktopUrlOpener::setProgramForTesting({});
}

}  // namespace
}  // namespace ovra
