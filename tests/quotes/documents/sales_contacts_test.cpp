// The sales contacts of the installation settings.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "quotes/documents/sales_contacts.h"

namespace qbk::quote_document {
namespace {

// Reads contact lists from ini settings and picks one contact out of a list by name. The first
// test goes through SalesContacts(), which finds its file by an environment variable; the second
// hands ReadSalesContacts settings written in a temporary folder; the third needs no file and
// looks names up in lists built in place.
TEST(SalesContacts, TheShippedListHasTheInstallationsShape) {
    // Read as the program reads its installation settings.
    const QByteArray before = qgetenv("QBKVANTA_INSTALL_SETTINGS");
    qputenv("QBKVANTA_INSTALL_SETTINGS", QBK_SOURCE_CONFIG "/QBKVANTA.ini");
    const auto list = SalesContacts();
    // The earlier value goes back before the first ASSERT, since a failed ASSERT returns from the
    // test and would leave the shipped file's path set for later tests.
    qputenv("QBKVANTA_INSTALL_SETTINGS", before);
    ASSERT_EQ(list.size(), 3u);
    for (size_t k : {0u, 2u}) {
        EXPECT_EQ(list[k].ListName, list[k].DocumentName);
        EXPECT_TRUE(list[k].JobTitle.isEmpty());
        EXPECT_TRUE(list[k].MobileText.isEmpty());
    }
    EXPECT_GT(list[1].DocumentName.size(), list[1].ListName.size());
    EXPECT_EQ(list[1].JobTitle, QStringLiteral("Regional Sales Manager, Middle East"));
    EXPECT_TRUE(list[1].MobileText.endsWith(QStringLiteral(" (Mobile)")));
    for (const auto& c : list) EXPECT_TRUE(c.EmailAddress.endsWith(QStringLiteral(".example"))) << c.ListName.toStdString();
}

TEST(SalesContacts, ReadInOrderWithoutNamelessEntries) {
    QTemporaryDir dir;
    QSettings s(dir.filePath(QStringLiteral("i.ini")), QSettings::IniFormat);
    s.beginWriteArray(QStringLiteral("SalesContacts"));
    const char* names[] = {"Zoe", "", " Adam "};
    for (int i = 0; i < 3; ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("ListName"), QString::fromLatin1(names[i]));
        s.setValue(QStringLiteral("EmailAddress"), QStringLiteral("x@y.example"));
    }
    s.endArray();
    const auto list = ReadSalesContacts(s);
    // Three entries go in and two come out: the empty name is dropped, and " Adam " is trimmed and
    // moves up to index 1.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ListName, QStringLiteral("Zoe"));
    EXPECT_EQ(list[1].ListName, QStringLiteral("Adam"));
    EXPECT_EQ(list[1].DocumentName, QString());   // an empty field prints empty

    {
        // The block closes the file, and so flushes it, before QSettings opens the same path.
        QFile typed(dir.filePath(QStringLiteral("typed.ini")));
        ASSERT_TRUE(typed.open(QIODevice::WriteOnly));
        // QSettings splits an unquoted value at its comma into a string list, and toString() on a
        // list of two gives an empty string, so the reader has to join the parts again.
        typed.write("[SalesContacts]\nsize=1\n1\\ListName=Zoe\n1\\JobTitle=Sales Manager, Middle East\n");
    }
    QSettings typed(dir.filePath(QStringLiteral("typed.ini")), QSettings::IniFormat);
    ASSERT_EQ(ReadSalesContacts(typed).size(), 1u);
    EXPECT_EQ(ReadSalesContacts(typed)[0].JobTitle, QStringLiteral("Sales Manager, Middle East"));

    QSettings empty(dir.filePath(QStringLiteral("none.ini")), QSettings::IniFormat);
    EXPECT_TRUE(ReadSalesContacts(empty).empty());
}

TEST(SalesContacts, ANameListedTwiceIsOfferedOnceAndNamedAsUnusable) {
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("i.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[SalesContacts]\nsize=4\n1\\ListName=Zoe\n1\\DocumentName=Zoe A. First\n2\\ListName=Adam\n"
                "3\\ListName= Zoe \n3\\DocumentName=Zoe B. Second\n4\\ListName=zoe\n");
    }
    QSettings s(dir.filePath(QStringLiteral("i.ini")), QSettings::IniFormat);
    const auto list = ReadSalesContacts(s);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ListName, QStringLiteral("Zoe"));
    EXPECT_EQ(list[1].ListName, QStringLiteral("Adam"));
    EXPECT_EQ(list[2].ListName, QStringLiteral("zoe"));   // names are compared exactly, as the document finds them
    // The name chosen is the entry printed.
    EXPECT_EQ(FindSalesContact(list, QStringLiteral("Zoe"))->DocumentName, QStringLiteral("Zoe A. First"));
    EXPECT_EQ(SalesContactsProblems(s),
              QStringList{QStringLiteral("[SalesContacts] 3\\ListName=Zoe: entry 1 has that name already; each name may "
                                         "be listed once.")});

    QSettings empty(dir.filePath(QStringLiteral("none.ini")), QSettings::IniFormat);
    EXPECT_TRUE(SalesContactsProblems(empty).isEmpty());
}

TEST(SalesContacts, FoundByExactListNameElseTheFirst) {
    const std::vector<SalesContact> list = {{"Zoe", "Zoe A.", "", "", ""}, {"Adam", "Adam", "", "", ""}};
    EXPECT_EQ(SalesContactIndex(list, QStringLiteral("Adam")), 1);
    // A miss gives 0 as well, even for an empty list, where 0 is not a valid index; the number
    // alone does not tell a match from a miss.
    EXPECT_EQ(SalesContactIndex(list, QStringLiteral("adam")), 0);
    EXPECT_EQ(SalesContactIndex(list, QStringLiteral("Adam ")), 0);
    EXPECT_EQ(FindSalesContact(list, QStringLiteral("Nobody")), &list[0]);
    EXPECT_EQ(FindSalesContact({}, QStringLiteral("Adam")), nullptr);
    EXPECT_EQ(SalesContactIndex({}, QStringLiteral("Adam")), 0);
}

}  // namespace
}  // namespace qbk::quote_document
