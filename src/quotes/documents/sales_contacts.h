// The sales contacts the Zovor quotation document may name: section [SalesContacts] of the
// installation settings, an ordered list (the first entry is the default contact).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QSettings;

namespace qbk::quote_document {

struct SalesContact {
    QString ListName;       // offered in the document-type window, stored as the quotation's user name
    QString DocumentName;   // printed on the document
    QString JobTitle;       // may be empty
    QString EmailAddress;
    QString MobileText;     // the whole mobile line as printed, "... (Mobile)"; may be empty
};

// The list as the installation settings hold it; empty when the section is missing. Entries
// without a ListName are left out: the window could not offer them. A ListName is offered once:
// an entry whose ListName an earlier entry has is left out too (SalesContactsProblems names it).
std::vector<SalesContact> ReadSalesContacts(QSettings& settings);
// What in [SalesContacts] cannot be used: each entry whose ListName an earlier entry has, one
// text each. Empty when all is well.
QStringList SalesContactsProblems(QSettings& settings);
// The installation's list (InstallSettings()).
std::vector<SalesContact> SalesContacts();

// The entry whose ListName equals `listName` exactly; else the first; null when the list is empty.
const SalesContact* FindSalesContact(const std::vector<SalesContact>& contacts, const QString& listName);
// The index of that entry (0 when none matches or the list is empty).
int SalesContactIndex(const std::vector<SalesContact>& contacts, const QString& listName);

}  // namespace qbk::quote_document
