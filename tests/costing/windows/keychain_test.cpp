// The desktop keyring store where no keyring can answer: it says so and keeps nothing.
#include <gtest/gtest.h>

#include "platform/secretstore/keychain_secret_store.h"

namespace qbk::platform {
namespace {

TEST(KeychainSecretStore, NoSessionBusMeansNoKeyring) {
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qbk-test-bus");
    KeychainSecretStore store(QStringLiteral("QBKVANTA-test"), 10000);
    EXPECT_FALSE(store.available());
    QString secret = "untouched";
    EXPECT_EQ(store.read("AddInfoPassword/AddInfoPassword", secret), SecretStore::Result::Unavailable);
    EXPECT_EQ(secret, "untouched");
    EXPECT_EQ(store.write("AddInfoPassword/AddInfoPassword", "x"), SecretStore::Result::Unavailable);
    if (saved.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

}  // namespace
}  // namespace qbk::platform
