// Secrets kept for the user in the desktop keyring, as a seam: the program uses the keyring through
// QtKeychain, tests an in-memory store. Where no keyring answers, nothing is kept at all: callers
// ask available() and then do not offer to remember anything.
#pragma once

#include <QString>

namespace qbk::platform {

class SecretStore {
public:
    enum class Result {
        Ok,
        NotFound,      // read/remove: no secret under that key
        Unavailable,   // no keyring on this desktop (or it refused access)
        Failed,        // the keyring answered with an error
    };

    virtual ~SecretStore() = default;
    // Whether a keyring answers. Asked once, remembered for the run.
    virtual bool available() = 0;
    virtual Result read(const QString& key, QString& secret) = 0;
    virtual Result write(const QString& key, const QString& secret) = 0;
    virtual Result remove(const QString& key) = 0;
};

// The program-wide store: the desktop keyring under the service "QBKVANTA" unless a test installed
// another.
SecretStore& AppSecretStore();
void SetAppSecretStore(SecretStore* store);   // nullptr restores the keyring

}  // namespace qbk::platform
