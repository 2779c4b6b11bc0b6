// Where the passwords of server logins come from. The program never keeps them in a setting, a
// log, a message or a connection text; each connection asks for its password when it opens.
#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace qbk {

class DbSecretStore {
public:
    virtual ~DbSecretStore() = default;
    // The secret stored under `key` (e.g. "DatabasePassword"), or nothing.
    virtual std::optional<QString> secret(const QString& key) const = 0;
};

// Reads QBKVANTA_DB_PASSWORD for "DatabasePassword"; other keys as QBKVANTA_<KEY in upper case>.
class EnvDbSecretStore : public DbSecretStore {
public:
    std::optional<QString> secret(const QString& key) const override;
    static QByteArray variableFor(const QString& key);
};

namespace platform {
class SecretStore;
}

// The environment first (QBKVANTA_DB_PASSWORD), else the desktop keyring: its entry of the same
// key, read once and then remembered for the run. main() installs it with SetAppDbSecretStore.
class KeyringDbSecretStore : public DbSecretStore {
public:
    explicit KeyringDbSecretStore(platform::SecretStore& keyring);
    ~KeyringDbSecretStore() override;
    std::optional<QString> secret(const QString& key) const override;

private:
    struct Cache;
    platform::SecretStore& keyring_;
    EnvDbSecretStore env_;
    std::unique_ptr<Cache> cache_;
};

// The program-wide store: the environment unless another (the desktop keyring) was installed.
const DbSecretStore& AppDbSecretStore();
void SetAppDbSecretStore(const DbSecretStore* store);   // nullptr restores the environment store

}  // namespace qbk
