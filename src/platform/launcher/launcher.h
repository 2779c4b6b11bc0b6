// Starting another program: the program file is run directly with its argument list (no shell, so
// no argument is ever read as a command), in its own process, and not waited for.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace qbk {

// The one way the program starts another program, whoever asks (the coil-selection program, the
// system information tool, the desktop's opener of documents and addresses): the file is run
// directly with `arguments`, detached, with standard input from the null device and the
// program's environment without its secrets (see child_environment.h). False when it could not
// be started; `reason` then says why (the system's text).
bool StartChildProgram(const QString& program, const QStringList& arguments, QString* reason = nullptr);

// Opens a file or an address with the desktop's own opener program (xdg-open on the PATH),
// started through StartChildProgram. False when there is no opener or it could not be started.
bool OpenWithDesktop(const QUrl& url);

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // True when the program was started. On failure `error` gets a message for the user.
    virtual bool start(const QString& program, const QStringList& arguments, QString* error) = 0;
};

class DetachedLauncher : public ProgramLauncher {
public:
    bool start(const QString& program, const QStringList& arguments, QString* error) override;
};

// The program-wide launcher: the detached one unless a test installed another.
ProgramLauncher& AppLauncher();
void SetAppLauncher(ProgramLauncher* launcher);   // nullptr restores the detached launcher

}  // namespace qbk
