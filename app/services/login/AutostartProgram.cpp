#include "services/login/AutostartProgram.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace ovra {

QString AutostartProgram::choose(const QString& appImage, const QString& executable, const QString& foundOnPath) {
    if (!appImage.isEmpty()) return appImage;
    if (!foundOnPath.isEmpty()) {
        const QString found = QFileInfo(foundOnPath).canonicalFilePath();
        if (!found.isEmpty() && found == QFileInfo(executable).canonicalFilePath()) return QStringLiteral("ovra");
    }
    return executable;
}

QString AutostartProgram::live() {
    return choose(qEnvironmentVariable("APPIMAGE"), QCoreApplication::applicationFilePath(),
                  QStandardPaths::findExecutable(QStringLiteral("ovra")));
}

}  // namespace ovra
