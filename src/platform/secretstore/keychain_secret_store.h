// The desktop keyring (Secret Service, KWallet) through QtKeychain.
#pragma once

#include <optional>

#include "platform/secretstore/secret_store.h"

namespace qbk::platform {

class KeychainSecretStore : public SecretStore {
public:
    // `timeoutMs`: how long one request may wait for the keyring before it counts as unavailable
    // (a locked keyring asks the user to unlock it, so this is generous).
    explicit KeychainSecretStore(QString service = QStringLiteral("QBKVANTA"), int timeoutMs = 60000);

    bool available() override;
    Result read(const QString& key, QString& secret) override;
    Result write(const QString& key, const QString& secret) override;
    Result remove(const QString& key) override;

private:
    QString service_;
    int timeoutMs_;
    std::optional<bool> available_;
};

}  // namespace qbk::platform
