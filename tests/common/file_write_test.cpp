// Files written whole or not at all, on a disk that is full.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "common/file_write.h"
#include "support/full_disk.h"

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

}  // namespace
}  // namespace qbk
