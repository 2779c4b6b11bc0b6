// Files written whole or not at all, on a disk that is full.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/file_write.h"
#include "support/full_disk.h"
#include "support/ordinary_user.h"

namespace qbk {
namespace {

namespace fs = std::filesystem;

// Checks what WriteFileWhole returns, 0 or an errno value, together with what it leaves in the
// folder. The first test fills the disk before the write and frees it before looking at the
// result; the other two never fill it and cover links, permissions, names and targets that are no
// regular file. Each ends by counting the folder's entries, so a leftover temporary file fails a
// test whose content is right.
TEST(WriteFileWhole, OnAFullDiskFailsAndLeavesWhatWasThere) {
    struct Case {
        const char* name;
        const char* before;   // nullptr: no file
        Existing existing;
    };
    for (const Case& c : {Case{"new.rtf", nullptr, Existing::Replace}, Case{"old.rtf", "the old summary", Existing::Replace},
                          Case{"kept.docx", nullptr, Existing::Keep}}) {
        test::FullDisk disk;
        ASSERT_TRUE(disk.ready());
        if (c.before) disk.Put(c.name, c.before);
        disk.Fill();
        const int err = WriteFileWhole(disk.dir() / c.name, std::string(20000, 'x'), c.existing);
        disk.Free();
        // The error depends on how the disk was made full: no space left gives ENOSPC, a file size
        // limit gives EFBIG.
        EXPECT_TRUE(err == ENOSPC || err == EFBIG) << c.name << " on " << disk.how() << ": " << FileErrorText(err);
        if (c.before)
            EXPECT_EQ(disk.Read(c.name), c.before) << c.name;
        else
            EXPECT_FALSE(fs::exists(disk.dir() / c.name)) << c.name;
        EXPECT_EQ(disk.Files(), c.before ? 1u : 0u) << c.name << ": no temporary file stays";
    }
}

TEST(WriteFileWhole, ReplacesWholeKeepingPermissionsAndLinks) {
    test::FullDisk disk;   // not filled: a plain folder
    ASSERT_TRUE(disk.ready());
    disk.Put("settings.ini", "old");
    ::chmod((disk.dir() / "settings.ini").c_str(), 0640);
    fs::create_symlink(disk.dir() / "settings.ini", disk.dir() / "link.ini");
    // Written through the link: the target must change and the link stay a link, which a plain
    // rename over the given path would break.
    ASSERT_EQ(WriteFileWhole(disk.dir() / "link.ini", "new"), 0);
    EXPECT_TRUE(fs::is_symlink(disk.dir() / "link.ini"));
    EXPECT_EQ(disk.Read("settings.ini"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((disk.dir() / "settings.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Never over an existing file when asked to keep it.
    EXPECT_EQ(WriteFileWhole(disk.dir() / "settings.ini", "other", Existing::Keep), EEXIST);
    EXPECT_EQ(disk.Read("settings.ini"), "new");

    // A name as long as the file system allows.
    const std::string longName = std::string(250, 'n') + ".rtf";
    // 254 bytes, one below the usual limit of 255, so a temporary name made by adding a longer
    // suffix to this one would not fit.
    EXPECT_EQ(WriteFileWhole(disk.dir() / longName, "long"), 0) << FileErrorText(errno);
    EXPECT_EQ(disk.Read(longName), "long");
    EXPECT_EQ(disk.Files(), 3u);
}

TEST(WriteFileWhole, AFifoOrAFolderIsNoFileToReplace) {
    test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    ASSERT_EQ(::mkfifo((disk.dir() / "pipe").c_str(), 0600), 0);
    fs::create_directory(disk.dir() / "folder");
    EXPECT_NE(WriteFileWhole(disk.dir() / "pipe", "x"), 0);   // returns at once: nobody reads the pipe
    EXPECT_EQ(WriteFileWhole(disk.dir() / "folder", "x"), EISDIR);
    EXPECT_TRUE(fs::is_fifo(disk.dir() / "pipe"));
    EXPECT_EQ(disk.Files(), 2u);
}

// A file the user may not write stays as it is, even in a folder where it could be replaced.
TEST(WriteFileWhole, AFileTheUserMayNotWriteIsRefusedAndLeftAsItWas) {
    test::OrdinaryUserFolder folder;
    ASSERT_TRUE(folder.ready());
    auto put = [&](const char* name, const char* content, mode_t mode) {
        std::ofstream(folder.dir() / name, std::ios::binary) << content;
        ::chmod((folder.dir() / name).c_str(), mode);
    };
    put("QBKVANTA.ini", "[CostingLock]\n", 0444);
    put("Coil Quotation 0007-03.docx", "a document", 0444);
    put("notes.rtf", "old notes", 0666);
    fs::create_symlink(folder.dir() / "QBKVANTA.ini", folder.dir() / "link.ini");
    struct stat before {};
    ASSERT_EQ(::stat((folder.dir() / "QBKVANTA.ini").c_str(), &before), 0);
    struct Case {
        const char* name;
        const char* content;   // as it must be afterwards
        int result;
    } cases[] = {
        {"QBKVANTA.ini", "[CostingLock]\n", EACCES},
        {"link.ini", "[CostingLock]\n", EACCES},
        {"Coil Quotation 0007-03.docx", "a document", EACCES},
        {"notes.rtf", "new", 0},   // one the user may write is replaced
    };
    for (const Case& c : cases) {
        const fs::path path = folder.dir() / c.name;
        EXPECT_EQ(test::AsOrdinaryUser([&] { return WriteFileWhole(path, "new"); }), c.result) << c.name;
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), c.content) << c.name;
    }
    EXPECT_EQ(FileErrorText(EACCES), "Permission denied");
    struct stat after {};
    ASSERT_EQ(::stat((folder.dir() / "QBKVANTA.ini").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.dir()), fs::directory_iterator()), 4) << "no temporary file stays";
}

namespace {
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

// A link stays a link, also when the file it names is not there yet; a file of several names is
// not parted from them.
TEST(WriteFileWhole, ALinkThatNamesNoFileMakesItAndAFileOfSeveralNamesIsRefused) {
    test::FullDisk disk;   // not filled: a plain folder
    ASSERT_TRUE(disk.ready());
    fs::create_directory(disk.dir() / "real");
    fs::create_symlink("real/settings.ini", disk.dir() / "dangling.ini");
    fs::create_symlink(disk.dir() / "dangling.ini", disk.dir() / "chain.ini");
    ASSERT_EQ(WriteFileWhole(disk.dir() / "chain.ini", "made"), 0);
    EXPECT_TRUE(fs::is_symlink(disk.dir() / "chain.ini"));
    EXPECT_TRUE(fs::is_symlink(disk.dir() / "dangling.ini"));
    EXPECT_EQ(ReadAll(disk.dir() / "real/settings.ini"), "made");

    fs::create_symlink("loop-b", disk.dir() / "loop-a");
    fs::create_symlink("loop-a", disk.dir() / "loop-b");
    EXPECT_EQ(WriteFileWhole(disk.dir() / "loop-a", "x"), ELOOP);

    disk.Put("summary.rtf", "old");
    fs::create_hard_link(disk.dir() / "summary.rtf", disk.dir() / "real/second name.rtf");
    EXPECT_EQ(WriteFileWhole(disk.dir() / "summary.rtf", "new"), kFileHardLinked);
    EXPECT_EQ(ReadAll(disk.dir() / "summary.rtf"), "old");
    EXPECT_EQ(ReadAll(disk.dir() / "real/second name.rtf"), "old");
    EXPECT_EQ(fs::hard_link_count(disk.dir() / "summary.rtf"), 2u);
    EXPECT_NE(FileErrorText(kFileHardLinked).find("hard links"), std::string::npos);
    EXPECT_EQ(disk.Files(), 6u) << "no temporary file stays";
}

// A file the user may write in a folder the user may not: never rewritten in place, where a
// failure would leave half a file; the reason says that the folder must be writable.
TEST(WriteFileWhole, AWritableFileInAFolderThatIsNotIsRefusedSayingTheFolderMustBeWritable) {
    test::OrdinaryUserFolder folder;
    ASSERT_TRUE(folder.ready());
    const fs::path locked = folder.dir() / "locked";
    fs::create_directory(locked);
    std::ofstream(locked / "QBKVANTA.ini", std::ios::binary) << "[CostingLock]\n";
    ::chmod((locked / "QBKVANTA.ini").c_str(), 0666);
    ::chmod(locked.c_str(), 0555);
    EXPECT_EQ(test::AsOrdinaryUser([&] { return WriteFileWhole(locked / "QBKVANTA.ini", "new") == kFileFolderNotWritable ? 0 : 1; }),
              0);
    EXPECT_EQ(test::AsOrdinaryUser([&] { return WriteFileWhole(locked / "new.rtf", "new"); }), EACCES);
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(ReadAll(locked / "QBKVANTA.ini"), "[CostingLock]\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1) << "no temporary file stays";
    EXPECT_NE(FileErrorText(kFileFolderNotWritable).find("folder that holds it must be writable"), std::string::npos);
}

// Run as root, in a folder anyone may write (sticky, as /tmp): a link is followed only when it is
// root's own or the folder owner's, never one another user planted there, whether it stands for
// the file or for a folder on the way to it.
TEST(WriteFileWhole, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant links of other users";
    uid_t nobody;
    gid_t nogroup;
    ASSERT_TRUE(test::NobodyIds(nobody, nogroup));
    test::FullDisk disk;   // a private folder: the files the links name
    ASSERT_TRUE(disk.ready());
    disk.Put("passwd", "root:x:0:0");
    test::OrdinaryUserFolder shared;
    ASSERT_TRUE(shared.ready());
    ASSERT_EQ(::chmod(shared.dir().c_str(), 01777), 0);
    auto plant = [&](const char* name, const fs::path& target, uid_t owner) {
        fs::create_symlink(target, shared.dir() / name);
        ASSERT_EQ(::lchown((shared.dir() / name).c_str(), owner, nogroup), 0);
    };
    plant("out.docx", disk.dir() / "passwd", nobody);
    plant("own.docx", disk.dir() / "own.docx", 0);
    plant("via-own.docx", shared.dir() / "out.docx", 0);   // root's link to the planted one
    plant("folder", disk.dir(), nobody);                    // a planted link as a folder of the path
    plant("own-folder", disk.dir(), 0);
    plant("via-own-folder", shared.dir() / "folder", 0);
    fs::create_symlink(shared.dir() / "folder", disk.dir() / "to-planted");   // root's, in a private folder
    struct Case {
        fs::path path;
        int result;
    } cases[] = {{shared.dir() / "out.docx", kFileLinkOfOtherUser},
                 {shared.dir() / "via-own.docx", kFileLinkOfOtherUser},
                 {shared.dir() / "folder" / "passwd", kFileLinkOfOtherUser},
                 {shared.dir() / "folder" / "new.docx", kFileLinkOfOtherUser},
                 {shared.dir() / "via-own-folder" / "passwd", kFileLinkOfOtherUser},
                 {disk.dir() / "to-planted" / "passwd", kFileLinkOfOtherUser},
                 {disk.dir() / "to-planted" / ".." / "passwd", kFileLinkOfOtherUser},
                 {shared.dir() / "own.docx", 0},
                 {shared.dir() / "own-folder" / "own-folder.docx", 0}};
    for (const Case& c : cases) EXPECT_EQ(WriteFileWhole(c.path, "document"), c.result) << c.path;
    EXPECT_EQ(disk.Read("passwd"), "root:x:0:0");
    EXPECT_FALSE(fs::exists(disk.dir() / "new.docx"));
    EXPECT_EQ(disk.Read("own.docx"), "document");
    EXPECT_EQ(disk.Read("own-folder.docx"), "document");
    EXPECT_TRUE(fs::is_symlink(shared.dir() / "out.docx"));

    // The folder owner's links are followed: its owner is the one who may remove them.
    ASSERT_EQ(::chown(shared.dir().c_str(), nobody, nogroup), 0);
    EXPECT_EQ(WriteFileWhole(shared.dir() / "out.docx", "the owner's"), 0);
    EXPECT_EQ(disk.Read("passwd"), "the owner's");
    EXPECT_NE(FileErrorText(kFileLinkOfOtherUser).find("another user"), std::string::npos);
}

// Beyond the user's file-size limit the write fails with "File too large" and leaves nothing behind.
TEST(WriteFileWhole, BeyondTheFileSizeLimitFailsAndLeavesNoTemporaryFile) {
    test::OrdinaryUserFolder folder;
    ASSERT_TRUE(folder.ready());
    const fs::path path = folder.dir() / "QBKVANTA.ini";
    std::ofstream(path, std::ios::binary) << "old";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        IgnoreFileSizeSignal();   // as the program does at its start
        ::_exit(WriteFileWhole(path, std::string(5000, 'x')) & 0xff);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), EFBIG);
    EXPECT_EQ(FileErrorText(EFBIG), "File too large");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.dir()), fs::directory_iterator()), 1) << "no temporary file stays";
}

}  // namespace
}  // namespace qbk
