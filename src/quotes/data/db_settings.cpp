#include "quotes/data/db_settings.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <map>
#include <optional>
#include <string>

#include "common/ini_text.h"
#include "common/qt/settings.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/db_secret.h"

namespace qbk {

QString CatalogName(Catalog c) {
    switch (c) {
        case Catalog::QBKVANTA: return QStringLiteral("QBKVANTA");
        case Catalog::QBKQuoteProg: return QStringLiteral("QBKQuoteProg");
        case Catalog::goldmine: return QStringLiteral("goldmine");
        case Catalog::coildata: return QStringLiteral("coildata");
        case Catalog::QBKORRIN: return QStringLiteral("QBKORRIN");
    }
    return QString();
}

// QBKQuoteProg gives "qbkquoteprog". The SQLite file name is built from this, so a change here
// would make existing files go unfound.
QString CatalogSchema(Catalog c) { return CatalogName(c).toLower(); }

SqlDialect DbSettings::dialect() const {
    switch (driver) {
        case DbDriver::SQLite: return SqlDialect::SQLite;
        case DbDriver::PostgreSQL: return SqlDialect::PostgreSQL;
        case DbDriver::ODBC: return odbcDialect;
    }
    return SqlDialect::SQLite;
}

QString DbSettings::sqliteFolder() const {
    if (!dataFolder.isEmpty()) return dataFolder;
    // The user's data folder of the application, whatever name the running executable has.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/QBKVANTA/QBKVANTA");
}

DbSettings LoadDbSettings(QSettings& s) {
    DbSettings d;
    s.beginGroup(QStringLiteral("Database"));
    const QString driver = s.value(QStringLiteral("Driver")).toString().trimmed();
    // Text that matches neither name leaves the driver at SQLite; DbSettingsProblems is what tells
    // the user about a misspelt one.
    if (driver.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        d.driver = DbDriver::PostgreSQL;
    else if (driver.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0)
        d.driver = DbDriver::ODBC;
    d.dataFolder = s.value(QStringLiteral("DataFolder")).toString().trimmed();
    d.server = s.value(QStringLiteral("DatabaseServer")).toString().trimmed();
    // toInt gives 0 for text that is no number, which is the same as asking for the driver's
    // default port.
    d.port = s.value(QStringLiteral("DatabasePort")).toInt();
    d.login = s.value(QStringLiteral("DatabaseLogin")).toString().trimmed();
    // The default applies only when the key is absent; a key present with no value gives an empty
    // name.
    d.databaseName = s.value(QStringLiteral("DatabaseName"), d.databaseName).toString().trimmed();
    d.odbcDriver = s.value(QStringLiteral("OdbcDriver"), d.odbcDriver).toString().trimmed();
    if (s.value(QStringLiteral("OdbcDialect")).toString().trimmed().compare(QLatin1String("PostgreSQL"),
                                                                           Qt::CaseInsensitive) == 0)
        d.odbcDialect = SqlDialect::PostgreSQL;
    d.odbcOptions = s.value(QStringLiteral("OdbcOptions")).toString().trimmed();
    s.endGroup();
    return d;
}

namespace {

// A PostgreSQL database (own driver, or ODBC with the PostgreSQL dialect) named by an empty
// DatabaseName: the server would open the database named like the login instead.
QStringList UnnamedDatabaseProblems(QSettings& s) {
    const DbSettings d = LoadDbSettings(s);
    if (d.dialect() != SqlDialect::PostgreSQL || !d.databaseName.isEmpty()) return {};
    return {QStringLiteral("[Database] DatabaseName is empty: name the PostgreSQL database that holds the program's "
                           "schemas (left out, it is %1); an empty name would open the database named like the "
                           "login.")
                .arg(DbSettings().databaseName)};
}

}  // namespace

QStringList DbSettingsProblems(QSettings& s) {
    static const QStringList known = {QStringLiteral("Driver"),        QStringLiteral("DataFolder"),
                                      QStringLiteral("DatabaseServer"), QStringLiteral("DatabasePort"),
                                      QStringLiteral("DatabaseLogin"),  QStringLiteral("DatabaseName"),
                                      QStringLiteral("OdbcDriver"),     QStringLiteral("OdbcDialect"),
                                      QStringLiteral("OdbcOptions")};
    auto shown = [](QString v) { return v.size() > 40 ? v.left(37) + QStringLiteral("...") : v; };
    QStringList problems;
    s.beginGroup(QStringLiteral("Database"));
    const QStringList keys = s.childKeys();
    for (const QString& key : keys)
        if (!known.contains(key))
            problems << QStringLiteral("[Database] %1: the program has no such setting (it knows %2).")
                            .arg(shown(key), known.join(QStringLiteral(", ")));
    auto oneOf = [&](const QString& key, const QStringList& values) {
        const QString v = s.value(key).toString().trimmed();
        if (!s.contains(key) || values.contains(v, Qt::CaseInsensitive)) return;
        problems << QStringLiteral("[Database] %1=%2: %1 must be %3.")
                        .arg(key, shown(v), values.join(QStringLiteral(" or ")));
    };
    oneOf(QStringLiteral("Driver"), {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"), QStringLiteral("ODBC")});
    oneOf(QStringLiteral("OdbcDialect"), {QStringLiteral("SqlServer"), QStringLiteral("PostgreSQL")});
    const QString port = s.value(QStringLiteral("DatabasePort")).toString().trimmed();
    bool ok = true;
    const int number = port.isEmpty() ? 0 : port.toInt(&ok);
    if (!ok || number < 0 || number > 65535)
        problems << QStringLiteral("[Database] DatabasePort=%1: the port must be a number from 0 to 65535, or empty.")
                        .arg(shown(port));
    s.endGroup();
    problems += UnnamedDatabaseProblems(s);
    // A setting given twice: one of the two is taken without a word, and the other may be the one
    // meant (a second DataFolder would get empty catalogs of its own).
    QFile file(s.fileName());
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        std::map<std::string, int> first;
        for (const ini::Line& l : ini::Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
            if (l.kind != ini::Line::Kind::Entry || l.section != "Database") continue;
            const auto [at, isNew] = first.emplace(l.key, l.number);
            if (isNew) continue;
            problems << QStringLiteral("[Database] %1=%2 (line %3): line %4 sets %1 already; each setting may be given "
                                       "once.")
                            .arg(Shortened(QString::fromStdString(l.key), 40),
                                 Shortened(QString::fromStdString(l.value), 40))
                            .arg(l.number)
                            .arg(at->second);
        }
    }
    return problems;
}

namespace {
// Guards g_settings; an empty optional means the settings have yet to be loaded.
QMutex g_mutex;
std::optional<DbSettings> g_settings;
}  // namespace

// Returns a copy, so a caller keeps consistent values while another thread replaces the shared
// ones.
DbSettings CurrentDbSettings() {
    QMutexLocker lock(&g_mutex);
    if (!g_settings) {
        auto s = InstallSettings();
        g_settings = LoadDbSettings(*s);
    }
    return *g_settings;
}

void SetDbSettings(const DbSettings& settings) {
    {
        // The lock ends with this block, before the connections are closed. QMutex is not
        // recursive, so a call back into CurrentDbSettings with the lock still held would
        // deadlock.
        QMutexLocker lock(&g_mutex);
        g_settings = settings;
    }
    CloseIdleDbConnections();
}

QString ConnectionStringFor(Catalog catalog) { return ConnectionStringFor(CatalogName(catalog)); }

QString ConnectionStringFor(const QString& catalog) {
    const DbSettings s = CurrentDbSettings();
    // The embedded files take no password: the keyring is not asked for them.
    const bool hasPassword = s.driver != DbDriver::SQLite &&
                             AppDbSecretStore().secret(QStringLiteral("DatabasePassword")).has_value();
    const QString server = s.driver == DbDriver::SQLite ? s.sqliteFolder() : s.server;
    // The four-text form of arg fills all places in one pass, so a "%3" inside a login or folder
    // name is not taken for a place of its own.
    return QStringLiteral("Provider=SQLOLEDB.1;Server=%1;Persist Security Info=False;User ID=%2;Password=%3;"
                          "Initial Catalog = %4")
        .arg(server, s.login, hasPassword ? QStringLiteral("********") : QString(), catalog);
}

}  // namespace qbk
