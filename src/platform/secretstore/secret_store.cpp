/*
 * Returns the installed store, or else a keyring store that is built on the first call needing it.
 */
#include "platform/secretstore/secret_store.h"

#include "platform/secretstore/keychain_secret_store.h"

namespace qbk::platform {

namespace {
SecretStore* g_store = nullptr;
}

SecretStore& AppSecretStore() {
    if (g_store) return *g_store;
    static KeychainSecretStore keyring;
    return keyring;
}

void SetAppSecretStore(SecretStore* store) { g_store = store; }

}  // namespace qbk::platform
