// Starting another program: the program file is run directly with its argument list (no shell, so
// no argument is ever read as a command), in its own process, and not waited for.
#pragma once

#include <QString>
#include <QStringList>

namespace qbk {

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
