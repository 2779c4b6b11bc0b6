#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <climits>

#include "docx_test_util.h"
#include "platform/docopener/doc_opener.h"
#include "support/fake_dialogs.h"
#include "support/full_disk.h"

namespace qbk {
namespace {

// Records the address before it answers, so a refused opening is counted too.
struct FakeDesktop : DesktopServices {
    bool works = true;
    std::vector<QUrl> opened;
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return works;
    }
};

class Opener : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeDesktop desktop;
    test::FakeDialogs dialogs;
    // The folder is not made here, so the opener has to create it on the first save.
    QString folder() const { return dir.filePath("Documents"); }
    docx::Document doc = docx::Document::Add(docx::test::ProgramDir() / "QuoteVANTACont");
};

TEST_F(Opener, SavesUnderTheQuotationsNameNeverOverAnExistingFile) {
    DesktopDocumentOpener opener(desktop, dialogs, folder());
    const QString first = opener.saveAndOpen(doc, "Quotation 0012");
    EXPECT_EQ(first, QDir(folder()).filePath("Quotation 0012.docx"));
    {
        // Takes number 2 before the opener can, so the next free name is number 3. The end of the
        // block closes the file, which writes its text out before the next save.
        QFile mine(QDir(folder()).filePath("Quotation 0012 (2).docx"));   // a file of the user's
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("keep me");
    }
    const QString third = opener.saveAndOpen(doc, "Quotation 0012");
    EXPECT_EQ(third, QDir(folder()).filePath("Quotation 0012 (3).docx"));
    QFile mine(QDir(folder()).filePath("Quotation 0012 (2).docx"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "keep me");
    ASSERT_EQ(desktop.opened.size(), 2u);
    EXPECT_EQ(desktop.opened[1], QUrl::fromLocalFile(third));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(docx::ReadDocx(third.toStdString()).bookmarks.size(), 150u);
    docx::test::ExpectWellFormedParts(third.toStdString());
}

TEST_F(Opener, WhenNoWordProcessorOpensItTellsWhereTheFileIs) {
    desktop.works = false;
    DesktopDocumentOpener opener(desktop, dialogs, folder());
    const QString path = opener.saveAndOpen(doc, "Q7");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, DocumentNotOpenedText(path).toStdString());
    EXPECT_EQ(dialogs.shown[0].title, kDocumentTitle);
    EXPECT_NE(dialogs.shown[0].text.find(path.toStdString()), std::string::npos);
}

TEST_F(Opener, AFolderThatCannotBeMadeIsReportedAndNothingIsLeft) {
    // A plain file where a folder is needed makes the folder impossible whatever rights the
    // account has; taking rights away would not stop root.
    QFile blocker(dir.filePath("plain-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString bad = dir.filePath("plain-file/Documents");
    DesktopDocumentOpener opener(desktop, dialogs, bad);
    EXPECT_TRUE(opener.saveAndOpen(doc, "Q7").isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_NE(dialogs.shown[0].text.find("could not be saved"), std::string::npos);
    EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(Opener, NamesThatWouldLeadElsewhereStayInTheFolder) {
    DesktopDocumentOpener opener(desktop, dialogs, folder());
    const QString path = opener.saveAndOpen(doc, "../../etc/passwd");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder()).absoluteFilePath());
    struct Case {
        const char* given;
        const char* safe;
    };
    for (const Case& c : {Case{"0012/03 Hartley & Sons", "0012-03 Hartley & Sons"}, Case{"  ", "Quotation"},
                          Case{"...", "Quotation"}, Case{"a\tb\x07", "a-b-"}, Case{"con:tract?*", "con-tract--"},
                          Case{"Café \"Nord\" <B>|", "Café -Nord- -B--"}, Case{"..\\up", "-up"},
                          Case{"Plant room \U0001F525 B", "Plant room \U0001F525 B"}})
        EXPECT_EQ(SafeDocumentName(QString::fromUtf8(c.given)), QString::fromUtf8(c.safe)) << c.given;
    EXPECT_LE(SafeDocumentName(QString(300, QChar(0x00E9))).toUtf8().size(), 180);
    // Characters beyond the first plane are cut whole, never in halves.
    const QString cut = SafeDocumentName(QString::fromUtf8("a") + QString::fromUtf8("\U0001F525").repeated(100));
    // One byte for the a and four for each sign: 44 signs make 177 bytes and a 45th would make
    // 181, so a cut at byte 180 would fall inside a sign.
    EXPECT_LE(cut.toUtf8().size(), 180);
    EXPECT_FALSE(cut.back().isHighSurrogate());
    EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut);
    // A half of a pair alone is no character.
    EXPECT_EQ(SafeDocumentName(QString("x") + QChar(0xD83D) + "y"), QString("x-y"));
}

TEST_F(Opener, ANameTheFileSystemRefusesIsShortened) {
    // A folder whose own path leaves little room for a name below the longest path there may be.
    QString deep = folder();
    while (QFile::encodeName(deep).size() < PATH_MAX - 100) deep += "/" + QString(60, QChar('d'));
    // Each step adds 61 bytes, so the loop stops with about 40 to 100 bytes left below PATH_MAX:
    // enough for a short name, not for the one asked for.
    ASSERT_TRUE(QDir().mkpath(deep));
    DesktopDocumentOpener opener(desktop, dialogs, deep);
    const QString name = "Quotation 0012 " + QString(200, QChar(0x00E9));   // 415 bytes
    const QString path = opener.saveAndOpen(doc, name);
    ASSERT_FALSE(path.isEmpty()) << dialogs.lastText();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    const QString saved = QFileInfo(path).completeBaseName();
    EXPECT_TRUE(name.startsWith(saved)) << saved.toStdString();
    EXPECT_GE(saved.size(), 8);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(deep).absoluteFilePath());
    EXPECT_EQ(docx::ReadDocx(QFile::encodeName(path).toStdString()).bookmarks.size(), 150u);
}

TEST_F(Opener, AFolderOfThousandsOfCopiesGetsTheNextFreeName) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    QDir docs(folder());
    // Makes 2999 empty files: number 1 has the plain name, the rest go up to 3000, and 1500 is
    // left out. The first save fills that gap and the second finds nothing free before 3001.
    for (int n = 1; n <= 3000; ++n)
        if (n != 1500) QFile(docs.filePath(n == 1 ? "Q7.docx" : QStringLiteral("Q7 (%1).docx").arg(n))).open(QIODevice::WriteOnly);
    DesktopDocumentOpener opener(desktop, dialogs, folder());
    EXPECT_EQ(opener.saveAndOpen(doc, "Q7"), docs.filePath("Q7 (1500).docx"));
    EXPECT_EQ(opener.saveAndOpen(doc, "Q7"), docs.filePath("Q7 (3001).docx"));
    EXPECT_EQ(QFileInfo(docs.filePath("Q7 (2999).docx")).size(), 0);   // the others untouched
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
}

TEST_F(Opener, OnAFullDiskNothingIsLeftAndTheUserIsTold) {
    test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    // The earlier file goes in while there is still room. It holds the name asked for, so the
    // failed save must neither touch it nor leave a second file.
    disk.Put("Q7.docx", "an earlier quotation");
    DesktopDocumentOpener opener(desktop, dialogs, QString::fromStdString(disk.dir().string()));
    disk.Fill();
    EXPECT_TRUE(opener.saveAndOpen(doc, "Q7").isEmpty());
    disk.Free();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("could not be saved"), std::string::npos) << dialogs.lastText();
    EXPECT_EQ(disk.Read("Q7.docx"), "an earlier quotation");
    EXPECT_EQ(disk.Files(), 1u);
    EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(Opener, TheWordProcessorDoesNotInheritTheDatabasePassword) {
    // The desktop's opener on the PATH is a stub that writes down its argument and environment.
    QDir(dir.path()).mkpath("bin");
    ASSERT_TRUE(QFile::link(QBK_ENV_STUB, dir.filePath("bin/xdg-open")));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.filePath("bin")) + ":" + path);
    const QString record = dir.filePath("record.txt");
    qputenv("QBK_LAUNCH_RECORD", QFile::encodeName(record));
    qputenv("QBKVANTA_DB_PASSWORD", "s3cret-pw");
    XdgDesktopServices xdgDesktop;
    DesktopDocumentOpener opener(xdgDesktop, dialogs, folder());
    const QString saved = opener.saveAndOpen(doc, "Q7");
    qputenv("PATH", path);
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
    QByteArray text;
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired() && !text.endsWith("end\n"); QThread::msleep(20)) {
        QFile f(record);
        if (f.open(QIODevice::ReadOnly)) text = f.readAll();
    }
    qunsetenv("QBK_LAUNCH_RECORD");
    EXPECT_TRUE(text.startsWith("arg " + QFile::encodeName(saved) + "\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nenv PATH=")) << text.toStdString();   // the rest of the environment goes with it
    EXPECT_FALSE(text.contains("s3cret-pw")) << text.toStdString();
    EXPECT_EQ(qgetenv("QBKVANTA_DB_PASSWORD"), "s3cret-pw");   // the program itself keeps it
    qunsetenv("QBKVANTA_DB_PASSWORD");
}

}  // namespace
}  // namespace qbk

