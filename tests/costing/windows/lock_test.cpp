// The costing lock: the two installation passwords, letter case, wrong and missing passwords, and
// the remembered password in the keyring.
#include "costing_fixture.h"
#include "support/full_disk.h"
#include "support/ordinary_user.h"

#include <QFile>
#include <QTest>
#include <filesystem>

#include <sys/stat.h>

namespace qbk::costing::test {
namespace {

struct Lock : CostingFixture {
    frmPassword* Window() { return FormInstance<frmPassword>::get(); }
    // Goes through the real widgets, so the window's own OK handling decides. It leaves the
    // messages alone: a test that counts them must clear them between entries.
    void Enter(const QString& entry, bool remember) {
        frmPassword* p = Window();
        p->show();
        p->txtPassword->setText(entry);
        p->chkRememberPassword->setChecked(remember);
        p->cmdOK->click();
    }
    // The order matters. Saving comes first because it works from Remembered(), which is reset
    // further down. Only the settings and the keyring store carry over to the next run; the
    // window, the remembered values and the open lock do not.
    void NewRun() {   // the exit saves, the next run starts afresh
        SaveRememberedPassword();
        FormInstance<frmPassword>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Remembered() = RememberedPassword{};
        SetCostingUnlocked(false);
    }
};

// The first password unlocks costing and also opens the frmAddInfo window; the second only
// unlocks. An entry with one character too many is wrong, even if that character is a control
// character.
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
        // Dropped before each entry, so that a visible frmAddInfo can only come from the entry
        // being tried.
        FormInstance<frmAddInfo>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each case starts from the opposite state, so an entry that left the lock alone would
        // fail whichever result is expected.
        SetCostingUnlocked(!c.unlocks);   // a wrong entry closes an open lock
        dialogs.clear();
        Enter(c.entry, false);
        EXPECT_EQ(CostingUnlocked(), c.unlocks);
        EXPECT_EQ(Window()->isVisible(), !c.unlocks);   // accepted: hidden; rejected: stays for another try
        // isLoaded() has to be asked first, since get() would create the window.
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

// With no password set up, an empty entry must not pass as a match for the empty setting, and the
// message differs from the one for a wrong password.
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

TEST_F(Lock, AnEntryNotMadeAsTheProgramMakesThemKeepsItShut) {
    // The entry's own salt, with the hash cut to a byte, or made with other iteration counts: each
    // is a hash of the first password, and none opens the lock.
    const QStringList good = HashCostingPassword(kFirst).split('$');
    const QByteArray salt = QByteArray::fromBase64(good[2].toLatin1());
    auto entry = [&](int iterations, int hashBytes, const QByteArray& s) {
        return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
            .arg(iterations)
            .arg(QString::fromLatin1(s.toBase64()),
                 QString::fromLatin1(Pbkdf2Sha256(kFirst.toUtf8(), s, iterations, hashBytes).toBase64()));
    };
    for (const QString& bad : {entry(kPbkdf2Iterations, 1, salt), entry(1, kHashBytes, salt),
                               entry(kPbkdf2Iterations, kHashBytes, salt.left(1)), QStringLiteral("pbkdf2-sha256$5000000$") +
                                   good[2] + "$" + good[3]}) {
        SCOPED_TRACE(bad.toStdString());
        auto install = InstallSettings();
        install->setValue(QString(kLockSection) + "/" + kFirstPasswordKey, bad);
        install->remove(QString(kLockSection) + "/" + kSecondPasswordKey);
        install->sync();
        install.reset();
        dialogs.clear();
        Enter(kFirst, false);
        EXPECT_FALSE(CostingUnlocked());
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text,
                  "The costing password in the installation settings " + InstallSettingsPath().toStdString() +
                      " ([CostingLock] FirstPasswordHash) is not a hash this program writes, so costing stays locked. "
                      "Set it again with the command: qbkvanta --set-costing-password first");
        EXPECT_EQ(dialogs.shown[0].title, "Costing Locked");
    }
    // The same password made as the program makes it opens it.
    InstallSettings()->setValue(QString(kLockSection) + "/" + kFirstPasswordKey, entry(kPbkdf2Iterations, kHashBytes, salt));
    Enter(kFirst, false);
    EXPECT_TRUE(CostingUnlocked());
}

TEST_F(Lock, ALockThatCannotOpenSaysWhyAndHowToPutItRight) {
    auto install = InstallSettings();
    install->setValue(QString(kLockSection) + "/" + kFirstPasswordKey, "ABCD1234");
    install->setValue(QString(kLockSection) + "/" + kSecondPasswordKey, "pbkdf2-sha256$1$c2FsdA==$aGFzaA==");
    install->sync();
    install.reset();
    Enter(kFirst, false);
    EXPECT_FALSE(CostingUnlocked());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "The costing passwords in the installation settings " + InstallSettingsPath().toStdString() +
                  " ([CostingLock] FirstPasswordHash, SecondPasswordHash) are not hashes this program writes, so "
                  "costing stays locked. Set them again with the commands: qbkvanta --set-costing-password first "
                  "and qbkvanta --set-costing-password second");

    // Installation settings the user may not read (as root: run as the user nobody, who may not).
    qbk::test::OrdinaryUserFolder folder;
    ASSERT_TRUE(folder.ready());
    const std::string path = (folder.dir() / "QBKVANTA.ini").string();
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[CostingLock]\nFirstPasswordHash=" + HashCostingPassword(kFirst) + "\n").toUtf8());
    }
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const QByteArray saved = qgetenv("QBKVANTA_INSTALL_SETTINGS");
    qputenv("QBKVANTA_INSTALL_SETTINGS", QByteArray::fromStdString(path));
    const std::string expected = "The installation settings " + path +
                                 " cannot be read (Permission denied). The costing passwords cannot be checked, so "
                                 "costing stays locked.";
    const int seen = qbk::test::AsOrdinaryUser([&] {
        if (MatchCostingPassword(kFirst) != PasswordMatch::Unreadable) return 1;
        return CostingLockShutText(PasswordMatch::Unreadable).toStdString() == expected ? 0 : 2;
    });
    qputenv("QBKVANTA_INSTALL_SETTINGS", saved);
    EXPECT_EQ(seen, 0) << "1: not told unreadable, 2: another message";
}

TEST_F(Lock, CancelLeavesTheLockAsItWas) {
    // Tried from both states, because a cancel that always locked, or always unlocked, would pass
    // one of them.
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

// Enter in the entry is silent: the entry stays as typed and nothing else happens, with either
// Enter key; OK then takes the entry.
TEST_F(Lock, EnterInTheEntryDoesNothing) {
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(enter == Qt::Key_Return ? "Return" : "keypad Enter");
        SetCostingUnlocked(false);
        dialogs.clear();
        frmPassword* p = Window();
        p->show();
        p->txtPassword->clear();
        QTest::keyClicks(p->txtPassword, "abcd1234");
        QTest::keyClick(p->txtPassword, enter);
        EXPECT_EQ(p->txtPassword->text().toStdString(), "abcd1234");
        EXPECT_TRUE(p->isVisible());
        EXPECT_FALSE(CostingUnlocked());
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
        EXPECT_FALSE(FormInstance<frmAddInfo>::isLoaded() && FormInstance<frmAddInfo>::get()->isVisible());

        p->cmdOK->click();
        EXPECT_TRUE(CostingUnlocked());
        EXPECT_FALSE(p->isVisible());
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
        FormInstance<frmAddInfo>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Lock, RememberedAsTypedAndShownAtTheNextRun) {
    // Mixed case on purpose: the lock ignores case, but the remembered text must come back exactly
    // as typed.
    Enter("abCD1234", true);
    EXPECT_TRUE(Remembered().RememberAddInfoPassword);
    EXPECT_EQ(Remembered().AddInfoPassword, "abCD1234");
    NewRun();
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "True");
    EXPECT_EQ(store.secrets.at(kPasswordSecret), "abCD1234");
    // Never in clear text in the settings.
    auto settings = UserSettings();
    // Walks through all the settings, since the password could have been written under some other
    // key.
    for (const QString& key : settings->allKeys())
        EXPECT_NE(settings->value(key).toString(), "abCD1234") << key.toStdString();
    frmPassword* p = Window();
    EXPECT_TRUE(p->chkRememberPassword->isChecked());
    EXPECT_EQ(p->txtPassword->text(), "abCD1234");
    EXPECT_EQ(p->txtPassword->echoMode(), QLineEdit::Password);
    // Accepted with the box unticked: the remembering ends and the keyring forgets it.
    Enter("abCD1234", false);
    // The flag and the secret change when the run ends, so the result is looked up only after
    // NewRun.
    NewRun();
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "False");
    EXPECT_EQ(store.secrets.count(kPasswordSecret), 0u);
    EXPECT_FALSE(Window()->chkRememberPassword->isChecked());
    EXPECT_EQ(Window()->txtPassword->text(), "");
}

TEST_F(Lock, WrongEntryAndTheRememberFlag) {
    Enter("ABCD1234", true);
    // This starts a run in which the flag comes from the stored setting and not from the entry
    // made just before.
    NewRun();
    // Wrong, box ticked: the flag stays.
    Enter("nope", true);
    EXPECT_TRUE(Remembered().RememberAddInfoPassword);
    // Wrong, box unticked: the flag goes.
    Enter("nope", false);
    EXPECT_FALSE(Remembered().RememberAddInfoPassword);
}

TEST_F(Lock, WithoutAKeyringNothingIsRemembered) {
    // Set before the first Window() call, so the window already finds no keyring when it loads.
    store.setAvailable(false);
    // Left over from an earlier run that had a keyring. It must neither tick the box nor be
    // overwritten on exit.
    SaveSetting(kRememberSection, kRememberKey, "True");
    frmPassword* p = Window();
    EXPECT_FALSE(Shown(p->chkRememberPassword));
    EXPECT_FALSE(p->chkRememberPassword->isChecked());
    EXPECT_EQ(p->txtPassword->text(), "");
    Enter("ABCD1234", false);
    EXPECT_TRUE(CostingUnlocked());
    SaveRememberedPassword();
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "True");   // untouched
    // Neither count can be negative, so a sum of 0 means that nothing was written and nothing
    // removed.
    EXPECT_EQ(store.writes + store.removes, 0);
}

TEST_F(Lock, ARunThatNeverLoadedThePasswordWindowKeepsWhatWasStored) {
    store.secrets[kPasswordSecret] = "abcd1234";
    SaveSetting(kRememberSection, kRememberKey, "True");
    // Remembered() holds only its defaults here. If they were saved, the flag would turn to False
    // and the stored password would be lost.
    SaveRememberedPassword();
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "True");
    EXPECT_EQ(store.secrets.at(kPasswordSecret), "abcd1234");
    EXPECT_EQ(store.writes + store.removes, 0);
}

// Cancel hides the window and keeps its typed text, while the close box destroys it, so the next
// Window() call builds an empty one.
TEST_F(Lock, CloseBoxReloadsCancelOnlyHides) {
    Window()->show();
    Window()->txtPassword->setText("typed");
    Window()->CmdClose->click();
    EXPECT_EQ(Window()->txtPassword->text(), "typed");   // same window, same text
    Window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checked before the next Window() call, which would load the window again.
    EXPECT_FALSE(FormInstance<frmPassword>::isLoaded());
    EXPECT_EQ(Window()->txtPassword->text(), "");
}

TEST_F(Lock, MenuItemOpensThePasswordWindowModeless) {
    // Costing must be open and calculated before the menu item is expected to be enabled.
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
    // SHA-256 gives 32 bytes, so 64 bytes take two output blocks and check that the block counter
    // moves on.
    EXPECT_EQ(Pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71"
              "b845b1e30bd509112041d3a19783");
    EXPECT_EQ(Pbkdf2Sha256("password", "salt", 4096, 32).toHex(),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // A key longer than a block and a salt that fills two.
    EXPECT_EQ(Pbkdf2Sha256(QByteArray(100, 'P'), QByteArray(70, 'S'), 3, 40).toHex(),
              "db9bdfd9b8db0404a613a7baa71281cd71bbc731f447c0d2ba17f809c3c82345d41ba667997638c3");
    // The first letter takes two bytes in UTF-8, so 8 characters become 9 bytes. This fixes the
    // encoding: hashing another one would give a different result.
    EXPECT_EQ(Pbkdf2Sha256(QString::fromUtf8("\u00c4BCD1234").toUtf8(), "saltsaltsaltsalt", kPbkdf2Iterations, 32).toHex(),
              "89c1e9e2d1d508e93740e9c6256a1fdf8b82c96fa1a4b1a0a0b3fe1c85a53d3e");
}

TEST(PasswordHash, SaltedUpperCaseAndStrict) {
    const QString a = HashCostingPassword("abcd1234"), b = HashCostingPassword("ABCD1234");
    EXPECT_NE(a, b);   // fresh salt each time
    // The count is spelt out here, so a change to the constant shows up as a failure. Hashes
    // stored with the old count would no longer be accepted.
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$100000$"));
    EXPECT_FALSE(a.contains("ABCD1234", Qt::CaseInsensitive));
    // One hash was made from lower case and the other from upper case; both must accept any
    // spelling, so case is levelled when hashing and when checking.
    for (const QString& h : {a, b}) {
        EXPECT_TRUE(VerifyCostingPassword("abcd1234", h));
        EXPECT_TRUE(VerifyCostingPassword("AbCd1234", h));
        EXPECT_FALSE(VerifyCostingPassword("abcd123", h));
        EXPECT_FALSE(VerifyCostingPassword("", h));
    }
    // Each entry breaks one rule: nothing at all, a bare password, a count of 0, no salt, another
    // scheme, a salt that is not Base64, and a genuine hash made with 500 iterations.
    for (const QString& bad : {QString(), QString("ABCD1234"), QString("pbkdf2-sha256$0$c2FsdA==$aGFzaA=="),
                               QString("pbkdf2-sha256$10$$aGFzaA=="), QString("md5$10$c2FsdA==$aGFzaA=="),
                               QString("pbkdf2-sha256$10$!!$aGFzaA=="), HashCostingPassword("ABCD1234", 500)}) {
        EXPECT_FALSE(IsPasswordHash(bad)) << bad.toStdString();
        EXPECT_FALSE(VerifyCostingPassword("ABCD1234", bad));
    }
}

struct SetPasswordCommand : CostingFixture {
    // Runs the command in this process with the given text as its standard input and returns its
    // exit code.
    int Run(const QStringList& args, const std::string& input) {
        std::istringstream in(input);
        std::streambuf* old = std::cin.rdbuf(in.rdbuf());
        const int rc = SetCostingPasswordCommand(args);
        // The string stream ends with this call, so std::cin must have its old buffer back before
        // then.
        std::cin.rdbuf(old);
        std::cin.clear();
        return rc;
    }
};

TEST_F(SetPasswordCommand, WritesTheHashOfTheNewPassword) {
    // The new password goes in lower case and is matched below in upper case.
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first"}, "wxyz9876\nwxyz9876\n"), 0);
    EXPECT_EQ(MatchCostingPassword("WXYZ9876"), PasswordMatch::First);
    EXPECT_EQ(MatchCostingPassword("ABCDEFG12"), PasswordMatch::Second);   // untouched
    auto install = InstallSettings();
    // Digits are the same in either case, so looking for them also finds a password stored in
    // capitals.
    EXPECT_FALSE(install->value(QString(kLockSection) + "/" + kFirstPasswordKey).toString().contains("9876"));
    // The second password can also be named by its number, and clearing reads no input. With the
    // first still set, the old second entry is merely wrong; once both are gone, the answer
    // becomes NotConfigured.
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "2", "--clear"}, ""), 0);
    EXPECT_EQ(MatchCostingPassword("ABCDEFG12"), PasswordMatch::None);
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first", "--clear"}, ""), 0);
    EXPECT_EQ(MatchCostingPassword("WXYZ9876"), PasswordMatch::NotConfigured);
}

TEST_F(SetPasswordCommand, KeepsEveryOtherLineOfTheFileAsItWas) {
    // A file of LF lines, and one of CR LF lines whose first line was added by a tool that writes LF.
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n")}) {
        SCOPED_TRACE(eol.size() == 1 ? "LF" : "CR LF");
        const QString path = InstallSettingsPath();
        const QByteArray before =
            "; The installation settings of the plant room.\n"
            "[Database]" + eol +
            "Driver=SQLite" + eol +
            eol +
            "[CostingLock]" + eol +
            "; Written by: qbkvanta --set-costing-password first|second" + eol +
            eol +
            "[Maker]" + eol +
            "Address1=Unit 4, Fenwick Trading Estate" + eol;
        auto write = [&](const QByteArray& text) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
        };
        auto read = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        write(before);
        ASSERT_EQ(Run({"qbkvanta", "--set-costing-password", "first"}, "wxyz9876\n"), 0);
        const QByteArray after = read();
        const qsizetype at = after.indexOf("FirstPasswordHash=pbkdf2-sha256$");
        ASSERT_GT(at, 0) << after.toStdString();
        const qsizetype end = after.indexOf('\n', at) + 1;
        EXPECT_EQ(after.left(at) + after.mid(end), before) << after.toStdString();
        EXPECT_GT(at, after.indexOf("; Written by"));
        EXPECT_LT(at, after.indexOf("[Maker]"));
        EXPECT_EQ(after.mid(end - eol.size(), eol.size()), eol) << "the new line ends as the file's lines do";
        EXPECT_EQ(MatchCostingPassword("wxyz9876"), PasswordMatch::First);
        // Cleared, the file is as it was.
        ASSERT_EQ(Run({"qbkvanta", "--set-costing-password", "first", "--clear"}, ""), 0);
        EXPECT_EQ(read(), before);
    }
}

TEST_F(SetPasswordCommand, APasswordThatCouldNeverBeTypedIsRefusedAndNothingChanges) {
    const std::string before = [] {
        QFile f(InstallSettingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }();
    ASSERT_FALSE(before.empty());
    const struct {
        std::string input;
        const char* why;
    } cases[] = {
        {std::string("abc\0def\n", 8), "A password holding a control character (such as NUL, Tab or Escape)"},
        {std::string("\0\n", 2), "A password holding a control character (such as NUL, Tab or Escape)"},
        {"wxyz\t9876\n", "A password holding a control character (such as NUL, Tab or Escape)"},
        {"wxyz\x1b[A9876\n", "A password holding a control character (such as NUL, Tab or Escape)"},
        {"wxyz\x7f\n", "A password holding a control character (such as NUL, Tab or Escape)"},
        {"wxyz\xc2\x85\n", "A password holding a control character (such as NUL, Tab or Escape)"},   // U+0085, a control of its own
        {"wxyz\xff\xfe\n", "A password that is not UTF-8 text"},
        {"wxyz\xc3\n", "A password that is not UTF-8 text"},               // half a character
        {"wxyz\xed\xa0\x80\n", "A password that is not UTF-8 text"},     // half of a surrogate pair
        {"wxyz\xc0\xafz\n", "A password that is not UTF-8 text"},         // "/" written long
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        testing::internal::CaptureStderr();
        const int rc = Run({"qbkvanta", "--set-costing-password", "first"}, c.input);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(err, std::string(c.why) + " is not accepted: it could never be typed in the password window; "
                                             "nothing changed.\n");
        QFile f(InstallSettingsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toStdString(), before);
    }
    // Invisible format characters (Unicode's category Cf): nobody could see them in the password.
    const struct {
        std::string input;
        std::string err;
    } invisible[] = {
        {"\xef\xbb\xbfwxyz9876\n", "A password that starts with a byte-order mark (U+FEFF), as an editor may write at "
                                     "the start of a file, is not accepted: give the password without it; nothing "
                                     "changed.\n"},
        {"wxyz\xe2\x80\xae" "9876\n", "A password holding the invisible format character U+202E is not accepted: it "
                                     "cannot be seen in the password nor told from the password without it; nothing "
                                     "changed.\n"},
        {"wx\xe2\x80\x8dyz\n", "A password holding the invisible format character U+200D is not accepted: it cannot "
                               "be seen in the password nor told from the password without it; nothing changed.\n"},
        {"wxyz\xc2\xad\n", "A password holding the invisible format character U+00AD is not accepted: it cannot be "
                           "seen in the password nor told from the password without it; nothing changed.\n"},
        {"wxyz\xf3\xa0\x80\x81\n", "A password holding the invisible format character U+E0001 is not accepted: it "
                                   "cannot be seen in the password nor told from the password without it; nothing "
                                   "changed.\n"},   // beyond the first plane
    };
    for (const auto& c : invisible) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        testing::internal::CaptureStderr();
        const int rc = Run({"qbkvanta", "--set-costing-password", "first"}, c.input);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(rc, 1);
        QFile f(InstallSettingsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toStdString(), before);
    }
    // Letters beyond ASCII can be typed: taken.
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first"}, "Grüße\xc3\xa9\n"), 0);
    EXPECT_EQ(MatchCostingPassword(QString::fromUtf8("grüßeé")), PasswordMatch::First);
}

// A letter with its accent is one password however it was written: as one character (U+1E55) or as
// the letter and the combining accent (U+0301), on setting it and on checking it.
TEST_F(SetPasswordCommand, ALetterAndItsAccentAreOnePasswordWrittenEitherWay) {
    const std::string composed = "\xe1\xb9\x95w9876";    // "ṕw9876"
    const std::string decomposed = "p\xcc\x81w9876";      // "p" + U+0301, "w9876"
    ASSERT_EQ(Run({"qbkvanta", "--set-costing-password", "first"}, decomposed + "\n"), 0);
    EXPECT_EQ(MatchCostingPassword(QString::fromStdString(composed)), PasswordMatch::First);
    EXPECT_EQ(MatchCostingPassword(QString::fromStdString(decomposed)), PasswordMatch::First);
    EXPECT_EQ(MatchCostingPassword(QString::fromUtf8("\xe1\xb9\x94W9876")), PasswordMatch::First);   // upper case
    EXPECT_EQ(MatchCostingPassword(QStringLiteral("pw9876")), PasswordMatch::None);
    ASSERT_EQ(Run({"qbkvanta", "--set-costing-password", "second"}, composed + "\n"), 0);
    auto install = InstallSettings();
    EXPECT_TRUE(VerifyCostingPassword(QString::fromStdString(decomposed),
                                      install->value(QStringLiteral("CostingLock/SecondPasswordHash")).toString()));
}

TEST_F(SetPasswordCommand, BlanksOnlyAFullDiskOrAPipeChangeNothing) {
    // A no-break space (U+00A0), an ideographic space (U+3000), an em space (U+2003), a line separator
    // (U+2028): blanks as much as " ".
    for (const char* blanks : {" \n", "\t \t\n", "   \r\n", "\xc2\xa0\xc2\xa0\n", "\xe3\x80\x80\n", "\xe2\x80\x83 \n",
                               "\xe2\x80\xa8\n"}) {
        EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first"}, blanks), 1) << blanks;
        EXPECT_EQ(MatchCostingPassword("ABCD1234"), PasswordMatch::First);
    }
    qbk::test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    disk.Put("QBKVANTA.ini", "[CostingLock]\nSecondPasswordHash=kept\n");
    const QByteArray saved = qgetenv("QBKVANTA_INSTALL_SETTINGS");
    qputenv("QBKVANTA_INSTALL_SETTINGS", QByteArray::fromStdString((disk.dir() / "QBKVANTA.ini").string()));
    disk.Fill();
    const int rc = Run({"qbkvanta", "--set-costing-password", "first"}, "wxyz9876\n");
    disk.Free();
    qputenv("QBKVANTA_INSTALL_SETTINGS", saved);
    EXPECT_EQ(rc, 1) << disk.how();
    EXPECT_EQ(disk.Read("QBKVANTA.ini"), "[CostingLock]\nSecondPasswordHash=kept\n");
    EXPECT_EQ(disk.Files(), 1u);

    // A named pipe in the file's place: refused at once.
    const std::string fifo = (disk.dir() / "pipe.ini").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    qputenv("QBKVANTA_INSTALL_SETTINGS", QByteArray::fromStdString(fifo));
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first"}, "wxyz9876\n"), 1);
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first", "--clear"}, ""), 1);
    qputenv("QBKVANTA_INSTALL_SETTINGS", saved);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(SetPasswordCommand, RefusesBadUse) {
    // A missing or unknown password name gives 2 for wrong use; a correct call that cannot be
    // carried out gives 1.
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password"}, "x\n"), 2);
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "third"}, "x\n"), 2);
    EXPECT_EQ(Run({"qbkvanta", "--set-costing-password", "first"}, ""), 1);   // no password given
    EXPECT_EQ(MatchCostingPassword("ABCD1234"), PasswordMatch::First);       // nothing changed
}

}  // namespace
}  // namespace qbk::costing::test
