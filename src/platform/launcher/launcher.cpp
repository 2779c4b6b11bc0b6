#include "platform/launcher/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/launcher/child_environment.h"

namespace qbk {

bool StartChildProgram(const QString& program, const QStringList& arguments, QString* reason) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(ChildEnvironment());   // the database password stays here
    if (process.startDetached()) return true;
    if (reason) *reason = process.errorString();
    return false;
}

bool OpenWithDesktop(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    // A file by its absolute path: a relative one ("-h/Documents/..." under HOME=-h) would be
    // taken for an option of the opener, or looked for in the opener's own folder.
    return StartChildProgram(opener, {url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath()
                                                        : url.toString(QUrl::FullyEncoded)});
}

bool DetachedLauncher::start(const QString& program, const QStringList& arguments, QString* error) {
    const QFileInfo file(program);
    if (program.isEmpty() || !file.exists()) {
        if (error)
            *error = QStringLiteral("The program %1 was not found.").arg(QDir::toNativeSeparators(program));
        return false;
    }
    if (!file.isFile() || !file.isExecutable()) {
        if (error)
            *error = QStringLiteral("The program %1 cannot be started.").arg(QDir::toNativeSeparators(program));
        return false;
    }
    QString reason;
    if (!StartChildProgram(file.absoluteFilePath(), arguments, &reason)) {
        if (error)
            *error = QStringLiteral("The program %1 could not be started: %2")
                         .arg(QDir::toNativeSeparators(program), reason);
        return false;
    }
    return true;
}

namespace {
ProgramLauncher* g_launcher = nullptr;
}

ProgramLauncher& AppLauncher() {
    static DetachedLauncher detached;
    return g_launcher ? *g_launcher : detached;
}

void SetAppLauncher(ProgramLauncher* launcher) { g_launcher = launcher; }

}  // namespace qbk
