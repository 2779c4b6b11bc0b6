/*
 * Reads secrets from environment variables named after their key and hands out the process-wide
 * store, which is this reader unless a pointer to another was set.
 */
#include "quotes/data/dbsecret.h"

#include <QByteArray>

namespace qbk {

QByteArray EnvDbSecretStore::variableFor(const QString& key) {
    if (key == QLatin1String("DatabasePassword")) return "QBKVANTA_DB_PASSWORD";
    return "QBKVANTA_" + key.toUpper().toLatin1();
}

std::optional<QString> EnvDbSecretStore::secret(const QString& key) const {
    const QByteArray var = variableFor(key);
    // A variable set to an empty text is still returned as a secret.
    if (!qEnvironmentVariableIsSet(var.constData())) return std::nullopt;
    return qEnvironmentVariable(var.constData());
}

namespace {
const DbSecretStore* g_store = nullptr;
}

const DbSecretStore& AppDbSecretStore() {
    static const EnvDbSecretStore env;
    return g_store ? *g_store : env;
}

void SetAppDbSecretStore(const DbSecretStore* store) { g_store = store; }

}  // namespace qbk
