/*
 * Keeps the costing lock's state and acts on the outcome of the password window. The remembered
 * password lives in one shared record, filled by the load step, changed by an accepted or rejected
 * entry, and written back by the save step. The flag goes to the per-user settings and the
 * password itself to the keyring.
 */
#include "costing/windows/lock.h"

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/windows/frmAddInfo.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/frmPassword.h"
#include "costing/windows/ui_support.h"
#include "platform/secretstore/secret_store.h"

namespace qbk::costing {

RememberedPassword& Remembered() {
    static RememberedPassword r;
    return r;
}

bool CanRememberPassword() { return platform::AppSecretStore().available(); }

void LoadRememberedPassword() {
    RememberedPassword& r = Remembered();
    r.loaded = true;
    // Only the word True, in either case, turns the flag on; a missing or different value reads as
    // off.
    r.RememberAddInfoPassword =
        GetSetting(kRememberSection, kRememberKey, "False").compare("True", Qt::CaseInsensitive) == 0;
    r.AddInfoPassword.clear();
    platform::SecretStore& store = platform::AppSecretStore();
    if (!store.available()) {
        r.RememberAddInfoPassword = false;   // nothing can have been kept
        return;
    }
    QString secret;
    // If the read fails, the password stays empty while the flag keeps its stored value.
    if (store.read(kPasswordSecret, secret) == platform::SecretStore::Result::Ok) r.AddInfoPassword = secret;
}

void SaveRememberedPassword() {
    RememberedPassword& r = Remembered();
    // Without a load the record holds only its defaults, and saving those would switch off the
    // flag and remove the stored password.
    if (!r.loaded) return;
    platform::SecretStore& store = platform::AppSecretStore();
    if (!store.available()) return;
    SaveSetting(kRememberSection, kRememberKey, r.RememberAddInfoPassword ? "True" : "False");
    if (r.RememberAddInfoPassword) {
        if (store.write(kPasswordSecret, r.AddInfoPassword) != platform::SecretStore::Result::Ok)
            SaveSetting(kRememberSection, kRememberKey, "False");   // not kept after all
    } else {
        store.remove(kPasswordSecret);   // a password no longer remembered is not kept
    }
}

void SetCostingUnlocked(bool unlocked) { Costing().CostingUnlocked = unlocked; }
bool CostingUnlocked() { return Costing().CostingUnlocked; }

namespace HRMisc {

void PasswordAccepted() {
    frmPassword* w = FormInstance<frmPassword>::get();
    RememberedPassword& r = Remembered();
    if (w->chkRememberPassword->isChecked()) {
        r.RememberAddInfoPassword = true;
        r.AddInfoPassword = w->txtPassword->text();
    } else {
        // The next save then removes the keyring entry.
        r.RememberAddInfoPassword = false;
    }
    w->hide();
    // Only the first password opens the additional information window; after the second the
    // password window is simply hidden.
    if (w->lastMatch() == PasswordMatch::First) {
        frmAddInfo* info = FormInstance<frmAddInfo>::get();
        // Over the costing window when it is open, so that closing it returns there.
        SetOwnerWindow(info, FormInstance<frmHRCosting>::isLoaded() ? FormInstance<frmHRCosting>::get() : nullptr);
        info->show();
        info->raise();
    }
}

void PasswordRejected() {
    frmPassword* w = FormInstance<frmPassword>::get();
    // A wrong entry never replaces the remembered password. Unticking the box still takes effect.
    if (!w->chkRememberPassword->isChecked()) Remembered().RememberAddInfoPassword = false;
    AppDialogs().message("Incorrect Password.", "Incorrect Password", MsgIcon::Information);
}

}  // namespace HRMisc
}  // namespace qbk::costing
