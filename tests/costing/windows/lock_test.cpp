// The costing lock: the two installation passwords, letter case, wrong and missing passwords, and
// the remembered password in the keyring.
#include "costing_fixture.h"

namespace qbk::costing::test {
namespace {

struct Lock : CostingFixture {
    frmPassword* Window() { return FormInstance<frmPassword>::get(); }
    void Enter(const QString& entry, bool remember) {
        frmPassword* p = Window();
        p->show();
        p->txtPassword->setText(entry);
        p->chkRememberPassword->setChecked(remember);
        p->cmdOK->click();
    }
    void NewRun() {   // the exit saves, the next run starts afresh
        SaveRememberedPassword();
        FormInstance<frmPassword>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Remembered() = RememberedPassword{};
        SetCostingUnlocked(false);
    }
};

TEST_F(Lock, BothPasswordsInAnyLetterCase) {
    const struct {
        const char* entry;
        bool unlocks, breakdown;
    } cases[] = {
        {"ABCD1234", true, true},  {"abcd1234", true, true},   {"aBcD1234", true, true},
        {"ABCDEFG12", true, false}, {"abcdefg12", true, false}, {"AbCdEfG12", true, false},
        {"ABCD12345", false, false}, {"", false, false},        {"ABCD1234\a", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        FormInstance<frmAddInfo>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetCostingUnlocked(!c.unlocks);   // a wrong entry closes an open lock
        dialogs.clear();
        Enter(c.entry, false);
        EXPECT_EQ(CostingUnlocked(), c.unlocks);
        EXPECT_EQ(Window()->isVisible(), !c.unlocks);   // accepted: hidden; rejected: stays for another try
        EXPECT_EQ(FormInstance<frmAddInfo>::isLoaded() && FormInstance<frmAddInfo>::get()->isVisible(), c.breakdown);
        if (c.unlocks) {
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, "Incorrect Password.");
            EXPECT_EQ(dialogs.shown[0].title, "Incorrect Password");
        }
    }
}

TEST_F(Lock, NoPasswordConfiguredKeepsItShut) {
    SetInstallPasswords(false, false);
    for (const char* entry : {"", "ABCD1234", "anything"}) {
        dialogs.clear();
        Enter(entry, false);
        EXPECT_FALSE(CostingUnlocked()) << entry;
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text,
                  "No costing password has been set up for this installation, so costing stays locked.");
    }
    // Only the second configured: the first no longer opens anything.
    SetInstallPasswords(false, true);
    Enter("ABCD1234", false);
    EXPECT_FALSE(CostingUnlocked());
    Enter("abcdefg12", false);
    EXPECT_TRUE(CostingUnlocked());
}

TEST_F(Lock, CancelLeavesTheLockAsItWas) {
    for (bool open : {false, true}) {
        SetCostingUnlocked(open);
        Window()->show();
        Window()->txtPassword->setText("wrong");
        Window()->CmdClose->click();
        EXPECT_FALSE(Window()->isVisible());
        EXPECT_EQ(CostingUnlocked(), open);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(Lock, RememberedAsTypedAndShownAtTheNextRun) {
    Enter("abCD1234", true);
    EXPECT_TRUE(Remembered().RememberAddInfoPassword);
    EXPECT_EQ(Remembered().AddInfoPassword, "abCD1234");
    NewRun();
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "True");
    EXPECT_EQ(store.secrets.at(kPasswordSecret), "abCD1234");
    // Never in clear text in the settings.
    auto settings = UserSettings();
    for (const QString& key : settings->allKeys())
        EXPECT_NE(settings->value(key).toString(), "abCD1234") << key.toStdString();
    frmPassword* p = Window();
    EXPECT_TRUE(p->chkRememberPassword->isChecked());
    EXPECT_EQ(p->txtPassword->text(), "abCD1234");
    EXPECT_EQ(p->txtPassword->echoMode(), QLineEdit::Password);
    // Accepted with the box unticked: the remembering ends and the keyring forgets it.
    Enter("abCD1234", false);
    NewRun();
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "False");
    EXPECT_EQ(store.secrets.count(kPasswordSecret), 0u);
    EXPECT_FALSE(Window()->chkRememberPassword->isChecked());
    EXPECT_EQ(Window()->txtPassword->text(), "");
}

TEST_F(Lock, WrongEntryAndTheRememberFlag) {
    Enter("ABCD1234", true);
    NewRun();
    // Wrong, box ticked: the flag stays.
    Enter("nope", true);
    EXPECT_TRUE(Remembered().RememberAddInfoPassword);
    // Wrong, box unticked: the flag goes.
    Enter("nope", false);
    EXPECT_FALSE(Remembered().RememberAddInfoPassword);
}

TEST_F(Lock, WithoutAKeyringNothingIsRemembered) {
    store.setAvailable(false);
    SaveSetting(kRememberSection, kRememberKey, "True");
    frmPassword* p = Window();
    EXPECT_FALSE(Shown(p->chkRememberPassword));
    EXPECT_FALSE(p->chkRememberPassword->isChecked());
    EXPECT_EQ(p->txtPassword->text(), "");
    Enter("ABCD1234", false);
    EXPECT_TRUE(CostingUnlocked());
    SaveRememberedPassword();
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "True");   // untouched
    EXPECT_EQ(store.writes + store.removes, 0);
}

TEST_F(Lock, ARunThatNeverLoadedThePasswordWindowKeepsWhatWasStored) {
    store.secrets[kPasswordSecret] = "abcd1234";
    SaveSetting(kRememberSection, kRememberKey, "True");
    SaveRememberedPassword();
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "True");
    EXPECT_EQ(store.secrets.at(kPasswordSecret), "abcd1234");
    EXPECT_EQ(store.writes + store.removes, 0);
}

TEST_F(Lock, CloseBoxReloadsCancelOnlyHides) {
    Window()->show();
    Window()->txtPassword->setText("typed");
    Window()->CmdClose->click();
    EXPECT_EQ(Window()->txtPassword->text(), "typed");   // same window, same text
    Window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormInstance<frmPassword>::isLoaded());
    EXPECT_EQ(Window()->txtPassword->text(), "");
}

TEST_F(Lock, MenuItemOpensThePasswordWindowModeless) {
    SetCostingUnlocked(true);
    frmHRCosting* w = Open();
    w->cmdcost_Click();
    ASSERT_TRUE(w->mnuAddInfo->isEnabled());
    w->mnuAddInfo->trigger();
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_FALSE(Window()->isModal());
    // A wrong password there locks costing again.
    Enter("wrong", false);
    EXPECT_FALSE(CostingUnlocked());
}

// ---- the hashes and the command -------------------------------------------------------------

TEST(PasswordHash, Pbkdf2KnownAnswers) {
    EXPECT_EQ(Pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71"
              "b845b1e30bd509112041d3a19783");
    EXPECT_EQ(Pbkdf2Sha256("password", "salt", 4096, 32).toHex(),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(PasswordHash, SaltedUpperCaseAndStrict) {
    const QString a = HashCostingPassword("abcd1234", 500), b = HashCostingPassword("ABCD1234", 500);
    EXPECT_NE(a, b);   // fresh salt each time
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$500$"));
    EXPECT_FALSE(a.contains("ABCD1234", Qt::CaseInsensitive));
    for (const QString& h : {a, b}) {
        EXPECT_TRUE(VerifyCostingPassword("abcd1234", h));
        EXPECT_TRUE(VerifyCostingPassword("AbCd1234", h));
        EXPECT_FALSE(VerifyCostingPassword("abcd123", h));
        EXPECT_FALSE(VerifyCostingPassword("", h));
    }
    for (const QString& bad : {QString(), QString("ABCD1234"), QString("pbkdf2-sha256$0$c2FsdA==$aGFzaA=="),
                               QString("pbkdf2-sha256$10$$aGFzaA=="), QString("md5$10$c2FsdA==$aGFzaA=="),
                               QString("pbkdf2-sha256$10$!!$aGFzaA==")}) {
        EXPECT_FALSE(IsPasswordHash(bad)) << bad.toStdString();
        EXPECT_FALSE(VerifyCostingPassword("ABCD1234", bad));
    }
}

struct SetPasswordCommand : CostingFixture {
    int Run(const QStringList& args, const std::string& input) {
        std::istringstream in(input);
        std::streambuf* old = std::cin.rdbuf(in.rdbuf());
        const int rc = SetCostingPasswordCommand(args);
        std::cin.rdbuf(old);
        std::cin.clear();
        return rc;
    }
};

TEST_F(SetPasswordCommand, WritesTheHashOfTheNewPassword) {
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first"}, "wxyz9876\nwxyz9876\n"), 0);
    EXPECT_EQ(MatchCostingPassword("WXYZ9876"), PasswordMatch::First);
    EXPECT_EQ(MatchCostingPassword("ABCDEFG12"), PasswordMatch::Second);   // untouched
    auto install = InstallSettings();
    EXPECT_FALSE(install->value(QString(kLockSection) + "/" + kFirstPasswordKey).toString().contains("9876"));
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "2", "--clear"}, ""), 0);
    EXPECT_EQ(MatchCostingPassword("ABCDEFG12"), PasswordMatch::None);
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first", "--clear"}, ""), 0);
    EXPECT_EQ(MatchCostingPassword("WXYZ9876"), PasswordMatch::NotConfigured);
}

TEST_F(SetPasswordCommand, RefusesBadUse) {
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password"}, "x\n"), 2);
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "third"}, "x\n"), 2);
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first"}, ""), 1);   // no password given
    EXPECT_EQ(MatchCostingPassword("ABCD1234"), PasswordMatch::First);       // nothing changed
}

}  // namespace
}  // namespace qbk::costing::test
