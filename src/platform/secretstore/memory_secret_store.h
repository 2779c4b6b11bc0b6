// A secret store held in memory, for tests: available or not as told, and it records what it did.
#pragma once

#include <map>

#include "platform/secretstore/secret_store.h"

namespace qbk::platform {

// Stands in for the keyring with a map and counts the reads, writes and removals asked of it. Each
// of these raises its counter first, so refused calls are counted as well, and then checks
// available_ before touching the map. Switching availability off keeps the stored secrets, which
// can be read again once it is back on.
class MemorySecretStore : public SecretStore {
public:
    explicit MemorySecretStore(bool available = true) : available_(available) {}

    bool available() override { return available_; }
    Result read(const QString& key, QString& secret) override {
        ++reads;
        if (!available_) return Result::Unavailable;
        auto it = secrets.find(key);
        if (it == secrets.end()) return Result::NotFound;
        secret = it->second;
        return Result::Ok;
    }
    Result write(const QString& key, const QString& secret) override {
        ++writes;
        if (!available_) return Result::Unavailable;
        secrets[key] = secret;
        return Result::Ok;
    }
    Result remove(const QString& key) override {
        ++removes;
        if (!available_) return Result::Unavailable;
        // erase() returns how many entries went: 0 or 1 in a map.
        return secrets.erase(key) ? Result::Ok : Result::NotFound;
    }

    void setAvailable(bool a) { available_ = a; }

    std::map<QString, QString> secrets;
    int reads = 0, writes = 0, removes = 0;

private:
    bool available_;
};

}  // namespace qbk::platform
