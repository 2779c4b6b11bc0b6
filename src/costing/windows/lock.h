// The costing lock: CostingUnlocked (in the costing state), the password window's OK outcomes,
// and the remembered password, kept for the user in the desktop keyring.
#pragma once

#include <QString>

namespace qbk::costing {

// Per-user settings of the remembered password.
inline constexpr const char* kRememberSection = "RememberAddInfoPassword";
inline constexpr const char* kRememberKey = "RememberAddInfoPasswordValue";
inline constexpr const char* kPasswordSection = "AddInfoPassword";
inline constexpr const char* kPasswordKey = "AddInfoPassword";
// The keyring entry that holds the remembered password.
inline constexpr const char* kPasswordSecret = "AddInfoPassword/AddInfoPassword";

struct RememberedPassword {
    bool RememberAddInfoPassword = false;
    QString AddInfoPassword;   // as the user typed it
    bool loaded = false;       // the password window has read them in this run
};
RememberedPassword& Remembered();

// Whether the user's desktop has a keyring; without one the password is never remembered.
bool CanRememberPassword();

// The password window's load steps 1 and 2: the remember flag from the per-user settings, the
// password from the keyring.
void LoadRememberedPassword();

// At exit: writes the remember flag, then keeps the password in the keyring (or removes it there
// when it is no longer to be remembered). Writes nothing in a run that never loaded the values,
// nor where there is no keyring.
void SaveRememberedPassword();

// Start-up and the quotation side open or shut the lock.
void SetCostingUnlocked(bool unlocked);
bool CostingUnlocked();

namespace HRMisc {
// The password window's OK with an accepted or rejected entry.
void PasswordAccepted();
void PasswordRejected();
}  // namespace HRMisc

}  // namespace qbk::costing
