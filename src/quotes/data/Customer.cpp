/*
 * Turns one quote order row into three parallel lists for its customers. The row is first unpacked
 * into fourteen account and contact pairs, and a blank first contact is filled in from the CRM.
 * Then each account is looked up in contact1, and a match adds one entry to the three lists
 * together, which keeps their positions aligned.
 */
#include "quotes/data/Customer.h"

#include "quotes/data/db_connection.h"

namespace qbk {

void Customer::GetCustomer(int32_t QuoteNumber, int32_t QuoteID) {
    // Emptied before the database is touched, so a failed read cannot leave the previous
    // quotation's customers behind.
    customers_.clear();
    accounts_.clear();
    contacts_.clear();

    DbConnection c(Catalog::QBKORRIN, QStringLiteral("Reading the customers of quotation %1").arg(QuoteNumber));
    const QString quoteord = c.table(Catalog::QBKQuoteProg, QStringLiteral("quoteord"));
    const QString contact1 = c.table(Catalog::goldmine, QStringLiteral("contact1"));

    QStringList slotColumns{QStringLiteral("contactref"), QStringLiteral("maincontact")};
    // Columns go in pairs, so slot k (from 0) sits at 2k and 2k + 1: contref2 and contact2 are
    // columns 2 and 3.
    for (int k = 2; k <= 14; ++k) slotColumns << QStringLiteral("contref%1").arg(k) << QStringLiteral("contact%1").arg(k);
    QSqlQuery order = c.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE quotenum = ? AND uniquekey = ?")
                                    .arg(slotColumns.join(QStringLiteral(", ")), quoteord));
    c.exec(order, {QuoteNumber, QuoteID});

    struct Slot {
        QString account, contact;
    };
    std::vector<Slot> orderSlots(14);
    if (order.next()) {
        const RowReader r{c, order};
        for (int k = 0; k < 14; ++k) orderSlots[k] = {r.crmText(2 * k), r.crmText(2 * k + 1)};
    }
    order.finish();

    if (orderSlots[0].contact.isEmpty()) {
        QSqlQuery main = c.prepare(QStringLiteral("SELECT c.CONTACT FROM %1 c JOIN %2 o ON %3 WHERE o.quotenum = ? AND o.uniquekey = ?")
                                       .arg(contact1, quoteord, c.crmColumnsEqual(QStringLiteral("c.ACCOUNTNO"),
                                                                                  QStringLiteral("o.contactref"))));
        c.exec(main, {QuoteNumber, QuoteID});
        if (main.next()) orderSlots[0].contact = RowReader{c, main}.crmText(0);
        main.finish();
    }

    QSqlQuery company = c.prepare(QStringLiteral("SELECT COMPANY, ACCOUNTNO FROM %1 WHERE %2")
                                      .arg(contact1, c.crmTextEquals(QStringLiteral("ACCOUNTNO"))));
    for (const Slot& slot : orderSlots) {
        // An account without a match is skipped, and one named in two slots is listed twice.
        c.exec(company, {TextParam(slot.account)});
        if (company.next()) {
            const RowReader r{c, company};
            // The company name and account number as the CRM holds them; a company without a
            // name lists as an empty entry.
            customers_.push_back(r.isNull(0) ? QStringLiteral("") : company.value(0).toString());
            accounts_.push_back(r.text(1, "ACCOUNTNO"));
            contacts_.push_back(slot.contact);
        }
        company.finish();
    }
}

}  // namespace qbk
