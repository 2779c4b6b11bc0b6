// The two accepted passwords of the costing lock are installation settings held as salted slow
// hashes (PBKDF2-HMAC-SHA256), never as text. Entries are compared after upper-casing, so the
// hashes are of the upper-case passwords.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QSettings>

namespace qbk::costing {

// Installation settings: section and keys of the two hashes.
inline constexpr const char* kLockSection = "CostingLock";
inline constexpr const char* kFirstPasswordKey = "FirstPasswordHash";    // opens costing and the cost breakdown
inline constexpr const char* kSecondPasswordKey = "SecondPasswordHash";  // opens costing only

inline constexpr int kPbkdf2Iterations = 100000;
inline constexpr int kSaltBytes = 16;
inline constexpr int kHashBytes = 32;

// PBKDF2 with HMAC-SHA256 (RFC 8018).
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>" of the upper-cased password, with a
// fresh random salt. Only hashes of the program's iteration count and sizes are accepted.
QString HashCostingPassword(const QString& password, int iterations = kPbkdf2Iterations);

// Whether `stored` is a well-formed hash with the program's iteration count, salt and hash sizes.
bool IsPasswordHash(const QString& stored);

// Whether the upper-cased `entry` is the password of `stored`; compares in constant time. A
// malformed or empty `stored` matches nothing.
bool VerifyCostingPassword(const QString& entry, const QString& stored);

enum class PasswordMatch {
    First,           // costing and the cost breakdown
    Second,          // costing only
    None,            // wrong password
    // The lock stays shut whatever the entry:
    NotConfigured,   // the installation has no password set
    Unreadable,      // the installation settings cannot be read
    NotOurHash,      // the entries there are not hashes the program writes (edited by hand)
};
// Checks an entry against the installation's two hashes.
PasswordMatch MatchCostingPassword(const QString& entry, QSettings& install);
PasswordMatch MatchCostingPassword(const QString& entry);   // the program's installation settings

// The password window's message when the lock stays shut whatever the entry (NotConfigured,
// Unreadable, NotOurHash): why, and what puts it right.
QString CostingLockShutText(PasswordMatch why);

// The program command "--set-costing-password first|second": reads the new password from
// standard input (twice, without echo, when that is a terminal) and writes its hash into the
// installation settings; "--set-costing-password first|second --clear" removes it. `args` are the
// program's arguments (QCoreApplication::arguments()). Returns the process exit code.
int SetCostingPasswordCommand(const QStringList& args);

// For main(), before anything needs a display: whether the command line asks for the command, and
// running it (with a console application of its own, so that the installation settings are found
// next to the program).
bool IsSetCostingPasswordCommand(int argc, char** argv);
int RunSetCostingPasswordCommand(int argc, char** argv);

}  // namespace qbk::costing
