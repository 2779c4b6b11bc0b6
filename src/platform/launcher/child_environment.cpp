/*
 * Keeps secret variables away from started programs, either by filtering a copy of the environment
 * or by taking them out of the process itself for the lifetime of a guard object; both ways ask
 * IsSecretVariable().
 */
#include "platform/launcher/child_environment.h"

#include <cstdlib>

extern char** environ;

namespace qbk {

bool IsSecretVariable(const QString& name) {
    return name.startsWith(QLatin1String("QBKVANTA_")) && name.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive);
}

QProcessEnvironment ChildEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys())
        if (IsSecretVariable(name)) env.remove(name);
    return env;
}

SecretsOutOfEnvironment::SecretsOutOfEnvironment() {
    for (char** e = environ; e && *e; ++e) {
        const QByteArray entry(*e);
        // The first "=" ends the name, so a value such as "a=b" stays whole.
        const qsizetype eq = entry.indexOf('=');
        if (eq > 0 && IsSecretVariable(QString::fromLocal8Bit(entry.left(eq))))
            removed_.emplace_back(entry.left(eq), entry.mid(eq + 1));
    }
    // Removal waits until the walk is over, since unsetenv() rearranges the environ array being
    // walked.
    for (const auto& [name, value] : removed_) ::unsetenv(name.constData());
}

SecretsOutOfEnvironment::~SecretsOutOfEnvironment() {
    for (const auto& [name, value] : removed_) ::setenv(name.constData(), value.constData(), 1);
}

}  // namespace qbk
