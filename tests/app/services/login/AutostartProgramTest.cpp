// Which program an autostart entry names.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "services/login/AutostartProgram.hpp"

namespace ovra {
namespace {

// Checks what AutostartProgram::choose returns for combinations of an AppImage path, the running
// executable and the program found on PATH, using real files and a symbolic link in a temporary
// folder.
TEST(AutostartProgram, TheInstalledProgramByNameWhereverItsPrefixElseItsOwnPath) {
    QTemporaryDir root;
    // Creates an empty file with its parent folders, because the link case needs a real target on
    // disk.
    const auto program = [&](const QString& relative) {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    const QString local = program(QStringLiteral("usr/local/bin/ovra"));
    const QString build = program(QStringLiteral("src/build/app/ovra"));
    const QString linkedOnPath = root.filePath(QStringLiteral("home/bin/ovra"));
    QDir().mkpath(root.filePath(QStringLiteral("home/bin")));
    ASSERT_TRUE(QFile::link(local, linkedOnPath));

    struct Case {
        const char* name;
        QString appImage, executable, onPath, expected;
    };
    // The bare name is expected where PATH leads to the running executable, directly or through a
    // link. A build-tree program has the same file name as the installed one, so comparing names
    // alone would pick the wrong program.
    const Case cases[] = {
        {"installed under /usr/local, found on PATH", {}, local, local, QStringLiteral("ovra")},
        {"PATH finds a link to this program", {}, local, linkedOnPath, QStringLiteral("ovra")},
        {"run from a build tree, another ovra on PATH", {}, build, local, build},
        {"run from a build tree, nothing on PATH", {}, build, {}, build},
        {"an AppImage", QStringLiteral("/home/u/Ovra.AppImage"), local, local, QStringLiteral("/home/u/Ovra.AppImage")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutostartProgram::choose(c.appImage, c.executable, c.onPath), c.expected);
    }
}

}  // namespace
}  // namespace ovra
