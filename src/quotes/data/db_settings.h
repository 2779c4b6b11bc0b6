// Database settings of the installation and the catalogs they reach.
//
// Installation settings file, section [Database]:
//   Driver            SQLite (default) | PostgreSQL | ODBC
//   DataFolder        SQLite: folder of the catalog files (default: the user's data folder)
//   DatabaseServer    PostgreSQL/ODBC: host of the server holding every catalog
//   DatabasePort      PostgreSQL/ODBC: port (0 or empty: the driver's default)
//   DatabaseLogin     PostgreSQL/ODBC: the login of every connection
//   DatabaseName      PostgreSQL (also ODBC to PostgreSQL): the database holding one schema per catalog
//   OdbcDriver        ODBC: the driver name as registered with unixODBC ("FreeTDS", "PostgreSQL Unicode")
//   OdbcDialect       ODBC: SqlServer (default) | PostgreSQL, the SQL the server behind the driver speaks
//   OdbcOptions       ODBC: further keyword=value pairs for the driver (e.g. "TDS_Version=7.4")
// The password of the login is never a setting: it comes from the secret store ("DatabasePassword").
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace qbk {

enum class DbDriver { SQLite, PostgreSQL, ODBC };
enum class SqlDialect { SQLite, PostgreSQL, SqlServer };

// The five catalogs of the quotation side.
enum class Catalog { QBKVANTA, QBKQuoteProg, goldmine, coildata, QBKORRIN };
inline constexpr Catalog kAllCatalogs[] = {Catalog::QBKVANTA, Catalog::QBKQuoteProg, Catalog::goldmine,
                                           Catalog::coildata, Catalog::QBKORRIN};
QString CatalogName(Catalog c);              // "QBKVANTA", "QBKQuoteProg", "goldmine", ...
QString CatalogSchema(Catalog c);            // lower-case name: PostgreSQL schema, SQLite alias and file stem

struct DbSettings {
    DbDriver driver = DbDriver::SQLite;
    QString dataFolder;
    QString server;
    int port = 0;
    QString login;
    QString databaseName = QStringLiteral("qbkvanta");
    QString odbcDriver = QStringLiteral("FreeTDS");
    SqlDialect odbcDialect = SqlDialect::SqlServer;
    QString odbcOptions;

    SqlDialect dialect() const;
    // SQLite: the folder in use (the setting, else the user's data folder).
    QString sqliteFolder() const;
};

DbSettings LoadDbSettings(QSettings& installSettings);
// What in the [Database] section names nothing the program knows (a key it has not, a driver or
// dialect it does not speak, a port that is no port), or is given twice in the settings' file, one
// text per setting; empty when all is well.
QStringList DbSettingsProblems(QSettings& installSettings);

// The settings every connection uses: read once from the installation settings, or as set.
DbSettings CurrentDbSettings();
void SetDbSettings(const DbSettings& settings);

// The connection text of a catalog, for display: the keywords of the program's connection text
// in their order, with the password masked. Connections are opened from the settings, never
// from this text.
QString ConnectionStringFor(const QString& catalog);
QString ConnectionStringFor(Catalog catalog);

}  // namespace qbk
