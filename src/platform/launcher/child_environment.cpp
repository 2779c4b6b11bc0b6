#include "platform/launcher/child_environment.h"

namespace qbk {

bool IsSecretVariable(const QString& name) {
    // The PostgreSQL client library reads a password, or the file of passwords, from these two:
    // a started program that uses it would log in with them.
    if (name == QLatin1String("PGPASSWORD") || name == QLatin1String("PGPASSFILE")) return true;
    return name.startsWith(QLatin1String("QBKVANTA_"), Qt::CaseInsensitive) &&
           name.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive);
}

QProcessEnvironment ChildEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys())
        if (IsSecretVariable(name)) env.remove(name);
    return env;
}

}  // namespace qbk
