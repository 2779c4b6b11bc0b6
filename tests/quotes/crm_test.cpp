// Customers of a quotation and the CRM contact look-up.
#include <gtest/gtest.h>

#include "db_fixture.h"
#include "quotes/data/Customer.h"
#include "quotes/data/QuoteHandler.h"

namespace qbk::test {
namespace {

// Checks how customers and contacts are read from the CRM tables for a quotation. The fixture's
// helpers insert companies, their contact records and quote orders whose numbered slots pair an
// account with a contact name. Customer turns the slots of one order into parallel lists of
// company, account and contact. QuoteHandler loads one company with GetNewCompany, and its later
// contact calls work on what that left behind, so the order of calls within a test matters. The
// cases run once per database backend.
class CrmTest : public DbTest {
protected:
    void company(const QString& account, const QVariant& name, const QVariant& contact, const QVariant& phone = QVariant(),
                 const QVariant& fax = QVariant(), const QVariant& address1 = QVariant(), const QVariant& city = QVariant()) {
        // The fixed columns cover three kinds of text: a NULL second address line, a third of
        // blanks only, and a county with blanks around it. The first two should read as empty and
        // the last as "Kent".
        Sql(Catalog::goldmine, QStringLiteral("INSERT INTO {goldmine.contact1} (ACCOUNTNO, COMPANY, CONTACT, PHONE1, FAX, ADDRESS1, CITY, "
                                              "ADDRESS2, ADDRESS3, STATE, ZIP) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, '  ', ' Kent ', 'ME1 1AA')"),
            {account, name, contact, phone, fax, address1, city});
    }
    // The type decides whether a record is a contact: "C" in either case counts, while another
    // type such as "E" is left out.
    void person(const QString& recid, const QString& account, const QString& type, const QVariant& name,
                const QVariant& phone = QVariant(), const QVariant& fax = QVariant()) {
        Sql(Catalog::goldmine, QStringLiteral("INSERT INTO {goldmine.contsupp} (Recid, AccountNo, rectype, Contact, PHONE, FAX) "
                                              "VALUES (?, ?, ?, ?, ?, ?)"),
            {recid, account, type, name, phone, fax});
    }
    // A quote order with slot values given as account/contact pairs (slot 1 first).
    void order(int key, int number, const std::vector<std::pair<QVariant, QVariant>>& slotValues) {
        QStringList cols{QStringLiteral("uniquekey"), QStringLiteral("QUOTENUM"), QStringLiteral("DATEQRXED")};
        QVariantList values{key, number, QDate(2004, 3, 14)};
        for (size_t k = 0; k < slotValues.size(); ++k) {
            // The first slot has column names of its own and the rest are numbered from 2, so
            // index 1 becomes contref2 and contact2. Columns and values must be added in the same
            // order, as they are matched by position.
            cols << (k == 0 ? QStringLiteral("contactref") : QStringLiteral("contref%1").arg(k + 1))
                 << (k == 0 ? QStringLiteral("maincontact") : QStringLiteral("contact%1").arg(k + 1));
            values << slotValues[k].first << slotValues[k].second;
        }
        // One placeholder per value: an order with two slots has 3 + 4 = 7 columns and so 7 marks.
        QStringList marks;
        for (int k = 0; k < values.size(); ++k) marks << QStringLiteral("?");
        Sql(Catalog::QBKQuoteProg, QStringLiteral("INSERT INTO {qbkquoteprog.quoteord} (%1) VALUES (%2)")
                                       .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
    }
};

TEST_P(CrmTest, CustomersFollowTheSlotsThatNameCrmAccounts) {
    company(QStringLiteral("A1"), QStringLiteral("Acme Ltd"), QStringLiteral("Ann Main"));
    company(QStringLiteral("B2 "), QStringLiteral(" Bolt & Co "), QStringLiteral("Bob"));   // as the CRM holds it
    company(QStringLiteral("D4"), QVariant(), QStringLiteral("Dee"));
    // Six slots give four customers. The empty slot and the unknown account ZZ9 are dropped, an
    // account named twice is kept twice, and a company without a name still takes an entry with an
    // empty string, so the lists stay in step.
    order(10, 100, {{QStringLiteral(" A1 "), QStringLiteral(" Ann Slot ")},
                    {QStringLiteral("b2"), QStringLiteral("Bob Slot")},
                    {QVariant(), QVariant()},
                    {QStringLiteral("D4"), QStringLiteral("Dee Slot")},
                    {QStringLiteral("ZZ9"), QStringLiteral("Unknown")},
                    {QStringLiteral("A1"), QStringLiteral("Ann Again")}});
    Customer c;
    c.GetCustomer(100, 10);
    ASSERT_EQ(c.GetCustomerCount(), 4);
    EXPECT_EQ(c.GetCustomers(), (std::vector<QString>{QStringLiteral("Acme Ltd"), QStringLiteral(" Bolt & Co "), QStringLiteral(""),
                                                     QStringLiteral("Acme Ltd")}));
    // Accounts match without regard to case or outer blanks, but the list returns the CRM's own
    // spelling: slot "b2" yields "B2 ". Company names also keep their blanks, while the slot's
    // contact name is trimmed.
    EXPECT_EQ(c.GetAccount(), (std::vector<QString>{QStringLiteral("A1"), QStringLiteral("B2 "), QStringLiteral("D4"),
                                                   QStringLiteral("A1")}));
    EXPECT_EQ(c.GetContact(), (std::vector<QString>{QStringLiteral("Ann Slot"), QStringLiteral("Bob Slot"), QStringLiteral("Dee Slot"),
                                                   QStringLiteral("Ann Again")}));
    // A second call fills the lists afresh.
    c.GetCustomer(999, 10);
    EXPECT_EQ(c.GetCustomerCount(), 0);
    EXPECT_TRUE(c.GetCustomers().empty());
}

TEST_P(CrmTest, AnEmptyMainContactComesFromTheCrm) {
    company(QStringLiteral("A1"), QStringLiteral("Acme Ltd"), QStringLiteral(" Ann Main "));
    // A contact of blanks counts as missing just like the NULL in the next order, and both take
    // the trimmed name from the CRM. A name given in the slot wins over it.
    order(11, 110, {{QStringLiteral("a1 "), QStringLiteral("   ")}});
    order(12, 120, {{QStringLiteral("A1"), QVariant()}});
    order(13, 130, {{QStringLiteral("A1"), QStringLiteral("Named")}});
    for (auto [key, number, contact] : {std::tuple{11, 110, "Ann Main"}, std::tuple{12, 120, "Ann Main"}, std::tuple{13, 130, "Named"}}) {
        Customer c;
        c.GetCustomer(number, key);
        ASSERT_EQ(c.GetCustomerCount(), 1) << key;
        EXPECT_EQ(c.GetContact()[0], QString::fromUtf8(contact)) << key;
    }
}

TEST_P(CrmTest, ContactsOfACompany) {
    company(QStringLiteral("A1"), QStringLiteral("Acme Ltd"), QVariant(), QStringLiteral(" 01234 "), QStringLiteral("0999"),
            QStringLiteral("  1 High St "), QStringLiteral("Leeds"));
    person(QStringLiteral("R1"), QStringLiteral("A1"), QStringLiteral("C"), QStringLiteral("Jane Doe "), QVariant(),
           QStringLiteral("0555"));
    person(QStringLiteral("R2"), QStringLiteral("a1"), QStringLiteral("c"), QStringLiteral("John Roe"), QStringLiteral("0777"));
    person(QStringLiteral("R3"), QStringLiteral("A1"), QStringLiteral("E"), QStringLiteral("Not A Contact"));
    company(QStringLiteral("B2"), QStringLiteral("Bolt"), QStringLiteral("Bob"), QStringLiteral("0200"));

    QuoteHandler h;
    h.GetNewCompany(QStringLiteral("A1"));
    EXPECT_EQ(h.GetContact(), QStringLiteral("No Primary Contact"));
    // Three entries: the company's own contact first, then R1 and R2. R2 is found although its
    // account and type are in lower case, and R3 is left out for its type.
    ASSERT_EQ(h.ContactCount(), 3);
    EXPECT_EQ(h.Contacts()[0][1].toString(), QStringLiteral("No Primary Contact"));
    // Column 1 holds the name and column 2 the record id. The first entry comes from the company
    // row, so its id is empty.
    EXPECT_EQ(h.Contacts()[0][2].toString(), QString());
    EXPECT_EQ(h.Contacts()[1][1].toString(), QStringLiteral("Jane Doe "));   // as the CRM holds it
    EXPECT_EQ(h.Contacts()[1][2].toString(), QStringLiteral("R1"));
    EXPECT_EQ(h.Contacts()[2][2].toString(), QStringLiteral("R2"));
    // The getters trim what they return, unlike the names in the contact list above.
    EXPECT_EQ(h.GetTelephone(), QStringLiteral("01234"));
    EXPECT_EQ(h.GetAddress_1(), QStringLiteral("1 High St"));
    EXPECT_EQ(h.GetAddress_2(), QString());   // NULL
    EXPECT_EQ(h.GetAddress_3(), QString());   // blanks
    EXPECT_EQ(h.GetCity(), QStringLiteral("Leeds"));
    EXPECT_EQ(h.GetCounty(), QStringLiteral("Kent"));
    EXPECT_EQ(h.GetPostCode(), QStringLiteral("ME1 1AA"));

    // The contact's own fax replaces the company's; a missing telephone keeps the company's.
    h.GetCurrentContacts(QStringLiteral("JANE DOE"), QStringLiteral("B2"));   // Acc is not read
    EXPECT_EQ(h.GetContact(), QStringLiteral("Jane Doe"));
    EXPECT_EQ(h.GetTelephone(), QStringLiteral("01234"));
    EXPECT_EQ(h.GetFax(), QStringLiteral("0555"));
    // A name that is not found changes nothing, so Jane is still the current contact.
    h.GetCurrentContacts(QStringLiteral("Nobody"), QString());
    EXPECT_EQ(h.GetContact(), QStringLiteral("Jane Doe"));

    // Goes back to the company's own numbers, so the fax that Jane's record had replaced is 0999
    // again.
    h.GetMainContact(QStringLiteral("A1"));
    EXPECT_EQ(h.GetTelephone(), QStringLiteral("01234"));
    EXPECT_EQ(h.GetFax(), QStringLiteral("0999"));
    EXPECT_EQ(h.MainFax, QStringLiteral("0999"));

    // A company without contact records: no contacts, and its own contact stays as it is.
    h.GetNewCompany(QStringLiteral("B2"));
    // The company's own contact is listed only alongside contact records, so the list is empty
    // here and does not hold Bob alone.
    EXPECT_EQ(h.ContactCount(), 0);
    EXPECT_EQ(h.GetContact(), QStringLiteral("Bob"));
    // An account that is not in the CRM keeps the earlier company and empties the contacts, even
    // where contact records of that account are left over.
    person(QStringLiteral("R9"), QStringLiteral("NOPE"), QStringLiteral("C"), QStringLiteral("Left Over"));
    // Acme is loaded again first, so that the values expected after the failed look-up can be told
    // apart from Bolt's.
    h.GetNewCompany(QStringLiteral("A1"));
    h.GetNewCompany(QStringLiteral("NOPE"));
    EXPECT_TRUE(h.SqlText.contains(QStringLiteral("contsupp"))) << h.SqlText.toStdString();   // the last statement,
    EXPECT_FALSE(h.SqlText.contains(QStringLiteral("NOPE")));                                  // its value bound
    EXPECT_EQ(h.ContactCount(), 0);
    EXPECT_EQ(h.GetContact(), QStringLiteral("No Primary Contact"));
    EXPECT_EQ(h.GetCompany(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(h.GetTelephone(), QStringLiteral("01234"));
    h.GetMainContact(QStringLiteral("NOPE"));
    EXPECT_EQ(h.GetTelephone(), QStringLiteral("01234"));
    EXPECT_FALSE(h.ConnectionString.contains(QStringLiteral("Password=x")));
}

TEST_P(CrmTest, ManyContactsAreAllKept) {
    company(QStringLiteral("BIG"), QStringLiteral("Big plc"), QStringLiteral("Main"));
    for (int k = 0; k < 230; ++k)
        person(QStringLiteral("R%1").arg(k, 4, 10, QLatin1Char('0')), QStringLiteral("BIG"), QStringLiteral("C"),
               QStringLiteral("P%1").arg(k));
    QuoteHandler h;
    h.GetNewCompany(QStringLiteral("BIG"));
    EXPECT_EQ(h.ContactCount(), 231);
    EXPECT_EQ(h.Contacts().back()[1].toString(), QStringLiteral("P229"));
}

INSTANTIATE_TEST_SUITE_P(Backends, CrmTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC), BackendName);

}  // namespace
}  // namespace qbk::test
