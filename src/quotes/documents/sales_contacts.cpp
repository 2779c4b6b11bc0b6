#include "quotes/documents/sales_contacts.h"

#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <map>

#include "common/qt/settings.h"

namespace qbk::quote_document {

namespace {

// A text of the settings file. An unquoted comma makes Qt's own INI reader split the value into a
// list: a title such as "Sales Manager, Middle East" is put back together.
QString Text(const QVariant& v) {
    const QString text = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", ")) : v.toString();
    return text.trimmed();
}

// The entries "N\Field" (or "N/Field") of the section, by their numbers: read from the keys
// themselves, so that any reader of the file (Qt's array or a plain key list) gives the same.
std::map<int, SalesContact> EntriesByNumber(QSettings& settings) {
    std::map<int, SalesContact> byNumber;
    settings.beginGroup(QStringLiteral("SalesContacts"));
    for (const QString& key : settings.allKeys()) {
        const qsizetype cut = key.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
        if (cut <= 0) continue;   // "size" and the like
        bool ok = false;
        const int number = key.left(cut).toInt(&ok);
        if (!ok || number < 1) continue;
        const QString field = key.mid(cut + 1);
        SalesContact& c = byNumber[number];
        const QString text = Text(settings.value(key));
        if (field == QLatin1String("ListName")) c.ListName = text;
        else if (field == QLatin1String("DocumentName")) c.DocumentName = text;
        else if (field == QLatin1String("JobTitle")) c.JobTitle = text;
        else if (field == QLatin1String("EmailAddress")) c.EmailAddress = text;
        else if (field == QLatin1String("MobileText")) c.MobileText = text;
    }
    settings.endGroup();
    return byNumber;
}

}  // namespace

std::vector<SalesContact> ReadSalesContacts(QSettings& settings) {
    std::vector<SalesContact> out;
    QSet<QString> names;
    for (auto& [number, c] : EntriesByNumber(settings)) {
        if (c.ListName.isEmpty()) continue;             // the window could not offer it
        if (names.contains(c.ListName)) continue;       // the name would print the earlier entry
        names.insert(c.ListName);
        out.push_back(std::move(c));
    }
    return out;
}

QStringList SalesContactsProblems(QSettings& settings) {
    QStringList problems;
    std::map<QString, int> first;
    for (const auto& [number, c] : EntriesByNumber(settings)) {
        if (c.ListName.isEmpty()) continue;
        const auto [at, isNew] = first.emplace(c.ListName, number);
        if (isNew) continue;
        const QString shown = c.ListName.size() > 40 ? c.ListName.left(37) + QStringLiteral("...") : c.ListName;
        problems << QStringLiteral("[SalesContacts] %1\\ListName=%2: entry %3 has that name already; each name may be "
                                   "listed once.")
                        .arg(number)
                        .arg(shown)
                        .arg(at->second);
    }
    return problems;
}

std::vector<SalesContact> SalesContacts() {
    auto s = InstallSettings();
    return ReadSalesContacts(*s);
}

int SalesContactIndex(const std::vector<SalesContact>& contacts, const QString& listName) {
    for (size_t i = 0; i < contacts.size(); ++i)
        if (contacts[i].ListName == listName) return static_cast<int>(i);
    return 0;
}

const SalesContact* FindSalesContact(const std::vector<SalesContact>& contacts, const QString& listName) {
    if (contacts.empty()) return nullptr;
    return &contacts[static_cast<size_t>(SalesContactIndex(contacts, listName))];
}

}  // namespace qbk::quote_document
