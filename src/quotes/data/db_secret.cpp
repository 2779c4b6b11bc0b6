/*
 * Resolves a secret by key from an environment variable and, in the keyring-backed store, from the
 * keyring when that variable is not set. A process-wide pointer decides which store callers get,
 * with a static environment store as the fallback.
 */
#include "quotes/data/db_secret.h"

#include <QByteArray>
#include <QMutex>
#include <map>

#include "platform/secretstore/secret_store.h"

namespace qbk {

QByteArray EnvDbSecretStore::variableFor(const QString& key) {
    if (key == QLatin1String("DatabasePassword")) return "QBKVANTA_DB_PASSWORD";
    return "QBKVANTA_" + key.toUpper().toLatin1();
}

std::optional<QString> EnvDbSecretStore::secret(const QString& key) const {
    const QByteArray var = variableFor(key);
    // A variable that is set but empty still counts as found, so it also keeps the keyring from
    // being asked.
    if (!qEnvironmentVariableIsSet(var.constData())) return std::nullopt;
    return qEnvironmentVariable(var.constData());
}

struct KeyringDbSecretStore::Cache {
    QMutex mutex;
    std::map<QString, std::optional<QString>> read;
};

KeyringDbSecretStore::KeyringDbSecretStore(platform::SecretStore& keyring)
    : keyring_(keyring), cache_(std::make_unique<Cache>()) {}
KeyringDbSecretStore::~KeyringDbSecretStore() = default;

std::optional<QString> KeyringDbSecretStore::secret(const QString& key) const {
    if (auto fromEnv = env_.secret(key)) return fromEnv;
    // Held across the keyring read, so threads asking together cause one read per key.
    QMutexLocker lock(&cache_->mutex);
    auto it = cache_->read.find(key);
    if (it != cache_->read.end()) return it->second;
    std::optional<QString> value;
    QString text;
    using Result = platform::SecretStore::Result;
    if (keyring_.available() && keyring_.read(key, text) == Result::Ok) value = text;
    // A failed read is remembered as "nothing" too.
    cache_->read.emplace(key, value);
    return value;
}

namespace {
// Not owned: an installed store must outlive its use here.
const DbSecretStore* g_store = nullptr;
}

const DbSecretStore& AppDbSecretStore() {
    static const EnvDbSecretStore env;
    return g_store ? *g_store : env;
}

void SetAppDbSecretStore(const DbSecretStore* store) { g_store = store; }

}  // namespace qbk
