// INI text as people write it, and the installation settings read through it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "common/ini_text.h"
#include "common/qt/settings.h"
#include "support/full_disk.h"

namespace qbk {
namespace {

// Checks the INI functions on strings alone, then the installation settings read from a real file.
// The InstallFile tests write that file, open it through InstallSettings or
// InstallSettingsProblems, and remove it in TearDown. Two of them point QBKVANTA_INSTALL_SETTINGS
// at a path of their own and put the saved value back at the end, because TearDown asks for the
// path again and the variable is shared by the whole process.
TEST(IniText, ValuesAreReadWholeAndWrittenToReadBackTheSame) {
    struct Case {
        const char* written;
        const char* read;
    };
    // Quotes keep outer spaces and turn on the backslash escapes; without them spaces are trimmed
    // and backslashes stay, as in the coil.exe path. A lone quote is a plain character.
    for (const Case& c : {Case{"TDS_Version=7.4;Encrypt=no", "TDS_Version=7.4;Encrypt=no"},
                          Case{"Unit 4, Fenwick Trading Estate", "Unit 4, Fenwick Trading Estate"},
                          Case{"  padded  ", "padded"}, Case{"\"Unit 4, Fenwick\"", "Unit 4, Fenwick"},
                          Case{"\"  kept  \"", "  kept  "}, Case{"\"say \\\"hi\\\" \\\\o/\"", "say \"hi\" \\o/"},
                          Case{"C:\\Programs\\coil.exe", "C:\\Programs\\coil.exe"}, Case{"", ""},
                          Case{"\"", "\""}, Case{"a=b", "a=b"}}) {
        EXPECT_EQ(ini::ReadValue(c.written), c.read) << c.written;
        // The value has to survive, not the spelling: "  kept  " comes back with its spaces only
        // if WriteValue protects them from the trimming in ReadValue.
        EXPECT_EQ(ini::ReadValue(ini::WriteValue(c.read)), c.read) << c.read;
    }
    EXPECT_EQ(ini::ReadValue(ini::WriteValue("two\nlines\t")), "two\nlines\t");
}

TEST(IniText, LinesAreSortedIntoSectionsEntriesCommentsAndMalformed) {
    using K = ini::Line::Kind;
    // Mixes a byte order mark, one CRLF among LF endings and a last line without an ending; none
    // of them may change the kind of a line.
    const auto lines = ini::Parse("\xEF\xBB\xBF; comment\r\n[Database]\nDriver = ODBC\n# also a comment\n\n"
                                  "Driver PostgreSQL\n=value\n[Maker\n[Maker]\nAddress1=a, b");
    ASSERT_EQ(lines.size(), 10u);
    const K kinds[] = {K::Comment, K::Section, K::Entry,     K::Comment,   K::Blank,
                       K::Malformed, K::Malformed, K::Malformed, K::Section, K::Entry};
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].kind, kinds[i]) << lines[i].text;
    EXPECT_EQ(lines[2].section, "Database");
    EXPECT_EQ(lines[2].key, "Driver");
    EXPECT_EQ(lines[2].value, "ODBC");
    EXPECT_EQ(lines[5].number, 6);
    EXPECT_EQ(lines[9].section, "Maker");
    EXPECT_EQ(lines[9].value, "a, b");
}

TEST(IniText, SettingAnEntryChangesOnlyItsOwnLine) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* value;   // nullptr: removed
        const char* after;
    };
    const Case cases[] = {
        {"; top\n[Lock]\n; how\n\n[Maker]\nA=1\n", "Lock", "K", "v", "; top\n[Lock]\n; how\nK=v\n\n[Maker]\nA=1\n"},
        {"[Lock]\nK=old\nJ=1\nK=again\n", "Lock", "K", "new", "[Lock]\nK=new\nJ=1\n"},
        {"[Lock]\r\nJ=1\r\n", "Lock", "K", "v", "[Lock]\r\nJ=1\r\nK=v\r\n"},
        {"[Maker]\nA=1", "Lock", "K", "v", "[Maker]\nA=1\n\n[Lock]\nK=v\n"},
        {"", "Lock", "K", "v", "[Lock]\nK=v\n"},
        {"[Lock]\nJ=1", "Lock", "K", "v", "[Lock]\nJ=1\nK=v\n"},
        {"; c\n[Lock]\nK=v\nJ=1\n", "Lock", "K", nullptr, "; c\n[Lock]\nJ=1\n"},
        {"[Other]\nK=v\n", "Lock", "K", nullptr, "[Other]\nK=v\n"},
        // A file of CR LF lines keeps them, also when one of its lines ends otherwise.
        {"; by hand\n[Database]\r\nDriver=SQLite\r\n[Lock]\r\n", "Lock", "K", "v",
         "; by hand\n[Database]\r\nDriver=SQLite\r\n[Lock]\r\nK=v\r\n"},
        {"; by hand\n[Maker]\r\nA=1\r\n", "Lock", "K", "v", "; by hand\n[Maker]\r\nA=1\r\n\r\n[Lock]\r\nK=v\r\n"},
        {"[Lock]\nK=old\r\nJ=1\r\n", "Lock", "K", "new", "[Lock]\nK=new\r\nJ=1\r\n"},
        {"[Maker]\r\nA=1\nB=2\n", "Lock", "K", "v", "[Maker]\r\nA=1\nB=2\n\n[Lock]\nK=v\n"},
    };
    for (const Case& c : cases) {
        const auto value = c.value ? std::optional<std::string>(c.value) : std::nullopt;
        EXPECT_EQ(ini::SetEntry(c.before, c.section, c.key, value), c.after) << c.before;
    }
}

class InstallFile : public ::testing::Test {
protected:
    // The QFile closes as it goes out of scope, so the text is on disk before the test opens the
    // settings. Truncate lets a test call this twice.
    void Write(const QByteArray& text) {
        const QString path = InstallSettingsPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    void TearDown() override { QFile::remove(InstallSettingsPath()); }
};

TEST_F(InstallFile, ValuesHoldingSemicolonsAndCommasAreReadWhole) {
    // In its own INI format QSettings would end an unquoted value at the semicolon and split it
    // into a list at the commas.
    Write("[Database]\nOdbcOptions=TDS_Version=7.4;Encrypt=no\n[Maker]\nAddress1=Unit 4, Fenwick Trading Estate\n"
          "Address2=\"Harrow Road, North\"\n[Programs]\nCoilSelectionProgram=/opt/coil,select/run\n");
    auto s = InstallSettings();
    EXPECT_EQ(s->value("Database/OdbcOptions").toString(), "TDS_Version=7.4;Encrypt=no");
    EXPECT_EQ(s->value("Maker/Address1").toString(), "Unit 4, Fenwick Trading Estate");
    EXPECT_EQ(s->value("Maker/Address2").toString(), "Harrow Road, North");
    EXPECT_EQ(s->value("Programs/CoilSelectionProgram").toString(), "/opt/coil,select/run");
    // What the program writes there reads back the same.
    s->setValue("Maker/Address3", "Northfield; NF3, 7QB");
    s->sync();
    // Dropping the object first makes the checks below read through a newly opened one.
    s.reset();
    EXPECT_EQ(InstallSettings()->value("Maker/Address3").toString(), "Northfield; NF3, 7QB");
    EXPECT_EQ(InstallSettings()->value("Maker/Address1").toString(), "Unit 4, Fenwick Trading Estate");
}

TEST_F(InstallFile, OnAFullDiskAWriteFailsAndKeepsTheFile) {
    test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    disk.Put("QBKVANTA.ini", "[Maker]\nCompany=Quillbrook Ltd\n");
    const QByteArray saved = qgetenv("QBKVANTA_INSTALL_SETTINGS");
    qputenv("QBKVANTA_INSTALL_SETTINGS", QByteArray::fromStdString((disk.dir() / "QBKVANTA.ini").string()));
    auto s = InstallSettings();
    s->setValue("Maker/Address1", QString(2000, QChar('x')));   // less than a write buffer
    // Filled only after the value is set, so that the failure falls into sync and has to show in
    // status.
    disk.Fill();
    s->sync();
    disk.Free();
    EXPECT_NE(s->status(), QSettings::NoError) << disk.how();
    // The disk has room again by now, so this also checks that letting the object go does not
    // write the failed change after all.
    s.reset();
    qputenv("QBKVANTA_INSTALL_SETTINGS", saved);
    EXPECT_EQ(disk.Read("QBKVANTA.ini"), "[Maker]\nCompany=Quillbrook Ltd\n");
    EXPECT_EQ(disk.Files(), 1u);
}

TEST_F(InstallFile, MalformedLinesAreNamedByTheirNumber) {
    Write("[Database]\nDriver=SQLite\nDriver PostgreSQL\n; fine\n[Maker\n");
    const QStringList problems = InstallSettingsProblems();
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("Line 3") && problems[0].contains("Driver PostgreSQL")) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains("Line 5")) << problems[1].toStdString();
    Write("[Database]\nDriver=SQLite\n");
    EXPECT_TRUE(InstallSettingsProblems().isEmpty());
}

TEST_F(InstallFile, APipeOrADeviceIsRefusedWithoutWaitingForIt) {
    const QByteArray saved = qgetenv("QBKVANTA_INSTALL_SETTINGS");
    QTemporaryDir dir;
    const QString fifo = dir.filePath("QBKVANTA.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe to read waits for a writer, and /dev/zero never ends: a plain read of either
    // would hang the test.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        qputenv("QBKVANTA_INSTALL_SETTINGS", QFile::encodeName(path));
        EXPECT_EQ(InstallSettings()->value("Database/Driver", "none").toString(), "none");   // returns at once
        const QStringList problems = InstallSettingsProblems();
        ASSERT_EQ(problems.size(), 1) << path.toStdString();
        EXPECT_TRUE(problems[0].contains(path) && problems[0].contains("not a settings file")) << problems[0].toStdString();
    }
    qputenv("QBKVANTA_INSTALL_SETTINGS", saved);
}

}  // namespace
}  // namespace qbk
