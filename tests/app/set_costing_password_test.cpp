// The --set-costing-password command of the built program where the system stands in its way:
// an installation settings file the user may not write, and the user's file-size limit. Either
// way the file stays as it was, no temporary file is left beside it, and the user is told why.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

#include "support/ordinary_user.h"

namespace qbk::test {
namespace {

namespace fs = std::filesystem;

// The built program copied into a fresh folder that every user may enter; removed with the object.
class ProgramCopy {
public:
    ProgramCopy() {
        char tmpl[] = "/tmp/qbk-program.XXXXXX";
        if (!::mkdtemp(tmpl)) return;
        dir_ = tmpl;
        std::error_code ec;
        const fs::path file = dir_ / "qbkvanta";
        fs::copy_file(QBK_PROGRAM, file, ec);
        if (ec) return;
        ::chmod(dir_.c_str(), 0755);
        ::chmod(file.c_str(), 0755);
    }
    ~ProgramCopy() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;
    QString path() const { return QString::fromStdString((dir_ / "qbkvanta").string()); }

private:
    fs::path dir_;
};

class SetPasswordProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ready());
        ini_ = folder_.dir() / "QBKVANTA.ini";
        // Long enough that the new file goes past a small file-size limit.
        before_ = "; The installation settings of the plant room.\n[Database]\nDriver=SQLite\n\n[CostingLock]\n";
        for (int i = 0; i < 60; ++i) before_ += "; Written by: qbkvanta --set-costing-password first|second\n";
        std::ofstream(ini_, std::ios::binary) << before_;
    }

    struct Result {
        bool started = false, crashed = false;
        int exitCode = -1;
        QString err;
        bool asNobody = false;   // run as the user nobody (the tests run as root)
    };
    Result Run(const std::function<void()>& inTheChild, const QString& program = QStringLiteral(QBK_PROGRAM)) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), QString::fromStdString(ini_.string()));
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.setChildProcessModifier(inTheChild);
        p.start(program, {QStringLiteral("--set-costing-password"), QStringLiteral("first")});
        Result r;
        r.started = p.waitForStarted(30000);
        if (!r.started) return r;
        p.write("wxyz9876\n");
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        r.crashed = p.exitStatus() == QProcess::CrashExit;
        r.exitCode = p.exitCode();
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // The command as an ordinary user runs it: when the tests run as root, who may write any file,
    // as the user nobody, from a copy of the program in a folder every user may enter (the checkout
    // may sit in a folder only its owner can enter); otherwise as the user running the tests.
    Result RunAsOrdinaryUser() {
        const bool root = ::geteuid() == 0;
        uid_t uid = 0;
        gid_t gid = 0;
        if (root && !NobodyIds(uid, gid)) {
            ADD_FAILURE() << "there is no user nobody to run the command as";
            return {};
        }
        ProgramCopy copy;
        Result r = Run(
            [root, uid, gid] {
                if (root && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(127);
            },
            root ? copy.path() : QStringLiteral(QBK_PROGRAM));
        r.asNobody = root;
        return r;
    }

    std::string Content() const {
        std::ifstream in(ini_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::ptrdiff_t Files() const { return std::distance(fs::directory_iterator(folder_.dir()), fs::directory_iterator()); }

    OrdinaryUserFolder folder_;
    fs::path ini_;
    std::string before_;
};

TEST_F(SetPasswordProgram, AnInstallationFileTheUserMayNotWriteIsLeftAsItWas) {
    // As root, the file is root's and the command runs as the user nobody, who may write the folder.
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(ini_.c_str(), root ? 0644 : 0444), 0);
    struct stat before {};
    ASSERT_EQ(::stat(ini_.c_str(), &before), 0);
    const Result r = RunAsOrdinaryUser();
    if (!r.started && r.asNobody) GTEST_SKIP() << "the user nobody cannot reach the program " << QBK_PROGRAM;
    ASSERT_TRUE(r.started);
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.toStdString(),
              "Could not write the installation settings " + ini_.string() + ": Permission denied; nothing changed.\n")
        << r.err.toStdString();
    EXPECT_EQ(Content(), before_);
    struct stat after {};
    ASSERT_EQ(::stat(ini_.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Files(), 1) << "no temporary file stays";
}

TEST_F(SetPasswordProgram, AFileTheUserMayWriteInAFolderTheUserMayNotIsLeftAsItWasSayingTheFolderMustBeWritable) {
    const fs::path locked = folder_.dir() / "etc";
    fs::create_directory(locked);
    const fs::path ini = locked / "QBKVANTA.ini";
    fs::rename(ini_, ini);
    ini_ = ini;
    ASSERT_EQ(::chmod(ini_.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const Result r = RunAsOrdinaryUser();
    ::chmod(locked.c_str(), 0755);
    if (!r.started && r.asNobody) GTEST_SKIP() << "the user nobody cannot reach the program " << QBK_PROGRAM;
    ASSERT_TRUE(r.started);
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.toStdString(),
              "Could not write the installation settings " + ini_.string() + ": the folder " + locked.string() +
                  " may not be written. The file is written whole beside it and then takes its place, so run the "
                  "command as a user who may write both the file and its folder; nothing changed.\n")
        << r.err.toStdString();
    EXPECT_EQ(Content(), before_);
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1) << "no temporary file stays";
}

// The settings named through a link, in a folder the user may write, to a file in one the user may
// not: the message names the folder that must be writable, the one that holds the file.
TEST_F(SetPasswordProgram, ThroughALinkTheFolderNamedIsThatOfTheFileItNames) {
    const fs::path locked = folder_.dir() / "etc";
    fs::create_directory(locked);
    const fs::path ini = locked / "QBKVANTA.ini";
    fs::rename(ini_, ini);
    ASSERT_EQ(::chmod(ini.c_str(), 0666), 0);
    ini_ = folder_.dir() / "link.ini";
    fs::create_symlink(ini, ini_);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const Result r = RunAsOrdinaryUser();
    ::chmod(locked.c_str(), 0755);
    if (!r.started && r.asNobody) GTEST_SKIP() << "the user nobody cannot reach the program " << QBK_PROGRAM;
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QString::fromStdString("Could not write the installation settings " + ini_.string() +
                                                        ": the folder " + locked.string() + " may not be written.")))
        << r.err.toStdString();
    EXPECT_TRUE(fs::is_symlink(ini_));
    std::ifstream in(ini, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before_);
}

TEST_F(SetPasswordProgram, BeyondTheFileSizeLimitTheFileIsLeftAsItWasAndTheUserTold) {
    const Result r = Run([] {
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(r.started);
    ASSERT_FALSE(r.crashed) << "ended by a signal";
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.endsWith(QStringLiteral(": File too large; nothing changed.\n"))) << r.err.toStdString();
    EXPECT_EQ(Content(), before_);
    EXPECT_EQ(Files(), 1) << "no temporary file stays";
}

}  // namespace
}  // namespace qbk::test
