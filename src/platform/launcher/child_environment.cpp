#include "platform/launcher/child_environment.h"

namespace qbk {

bool IsSecretVariable(const QString& name) {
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
