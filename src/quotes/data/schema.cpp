#include "quotes/data/schema.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "quotes/data/db_connection.h"
#include "quotes/data/db_error.h"

namespace qbk {

namespace {

#include "sqlite_schema.inc"

// Migration steps of each catalog: entry v-1 brings a file from version v-1 to v.
QStringList StepsFor(Catalog c) {
    // The length of the list is the version a file ends up with, so a schema change is appended as
    // a new entry; editing an old entry would not reach files already past it.
    switch (c) {
        case Catalog::QBKVANTA: return {QString::fromUtf8(kSqlite_qbkvanta)};
        case Catalog::QBKQuoteProg: return {QString::fromUtf8(kSqlite_qbkquoteprog)};
        case Catalog::goldmine: return {QString::fromUtf8(kSqlite_goldmine)};
        case Catalog::coildata: return {QString::fromUtf8(kSqlite_coildata)};
        case Catalog::QBKORRIN: return {};
    }
    return {};
}

QMutex g_readyMutex;
QSet<QString> g_ready;          // catalog files made or checked in this run
QSet<QString> g_usedFolders;    // their folders
QAtomicInteger<quint64> g_schemaCounter;

QString ErrorText(const QSqlError& e) {
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.driverText().trimmed() : t;
}

// A file another program holds locked is "in use", as a held row is.
[[noreturn]] void Fail(const QSqlError& e, const QString& operation) {
    throw DbError(operation, IsDbLockWaitError(e, SqlDialect::SQLite) ? DbLockWaitText() : ErrorText(e));
}

void Exec(QSqlQuery& q, const QString& sql, const QString& operation) {
    if (!q.exec(sql)) Fail(q.lastError(), operation);
}

void Migrate(const QString& path, Catalog catalog, const QString& operation) {
    const QString name = QStringLiteral("qbk-schema-%1").arg(g_schemaCounter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(DbLockWaitMs()));
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            Fail(error, operation);
        }
        try {
            QSqlQuery q(db);
            const QStringList steps = StepsFor(catalog);
            Exec(q, QStringLiteral("PRAGMA user_version"), operation);
            int version = q.next() ? q.value(0).toInt() : 0;
            q.finish();
            if (version > steps.size())
                throw DbError(operation, QStringLiteral("the file %1 was made by a newer version of the program")
                                             .arg(QDir::toNativeSeparators(path)));
            if (version < steps.size()) {
                // Two programs may open a new file at once: the write lock decides who creates it.
                Exec(q, QStringLiteral("BEGIN IMMEDIATE"), operation);
                try {
                    Exec(q, QStringLiteral("PRAGMA user_version"), operation);
                    version = q.next() ? q.value(0).toInt() : 0;
                    q.finish();
                    for (int v = version; v < steps.size(); ++v)
                        for (const QString& st : SplitSqlScript(steps[v])) Exec(q, st, operation);
                    Exec(q, QStringLiteral("PRAGMA user_version = %1").arg(steps.size()), operation);
                    Exec(q, QStringLiteral("COMMIT"), operation);
                } catch (...) {
                    q.exec(QStringLiteral("ROLLBACK"));
                    throw;
                }
            }
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

QString SqliteCatalogPath(const QString& folder, Catalog catalog) {
    return QDir(folder).filePath(CatalogSchema(catalog) + QStringLiteral(".sqlite"));
}

void EnsureSqliteCatalog(const QString& path, Catalog catalog, const QString& operation) {
    if (catalog == Catalog::QBKORRIN) return;
    const QString key = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&g_readyMutex);
    if (g_ready.contains(key)) {
        if (QFileInfo::exists(key)) return;
        throw DbError(operation, MissingDataFileText(key));
    }
    const QString dir = QFileInfo(key).absolutePath();
    // A data folder that held this run's catalogs and has gone is missing for every catalog:
    // made again, it would hold empty catalogs in place of the lost ones.
    if (g_usedFolders.contains(dir) && !QFileInfo(dir).isDir()) throw DbError(operation, MissingDataFileText(key));
    if (!QDir().mkpath(dir))
        throw DbError(operation, QStringLiteral("the data folder %1 cannot be created").arg(QDir::toNativeSeparators(dir)));
    Migrate(key, catalog, operation);
    g_ready.insert(key);
    g_usedFolders.insert(dir);
}

QString MissingDataFileText(const QString& path) {
    return QStringLiteral("the data file %1 is missing").arg(QDir::toNativeSeparators(path));
}

QStringList SplitSqlScript(const QString& script) {
    QStringList out;
    QString cur;
    auto flush = [&] {
        const QString s = cur.trimmed();
        if (!s.isEmpty()) out << s;
        cur.clear();
    };
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = script[i];
        if (ch == u'-' && i + 1 < n && script[i + 1] == u'-') {
            while (i < n && script[i] != u'\n') ++i;
            cur += u'\n';
            continue;
        }
        if (ch == u'$') {
            // A dollar-quoted text ($$ ... $$, $tag$ ... $tag$), as a PostgreSQL function body.
            qsizetype j = i + 1;
            while (j < n && (script[j].isLetterOrNumber() || script[j] == u'_')) ++j;
            if (j < n && script[j] == u'$' && !(j > i + 1 && script[i + 1].isDigit())) {
                const QString tag = script.mid(i, j - i + 1);
                const qsizetype close = script.indexOf(tag, j + 1);
                const qsizetype end = close < 0 ? n : close + tag.size();
                cur += script.mid(i, end - i);
                i = end - 1;
                continue;
            }
        }
        if (ch == u'\'' || ch == u'"') {
            const QChar quote = ch;
            cur += ch;
            for (++i; i < n; ++i) {
                cur += script[i];
                if (script[i] == quote) {
                    if (i + 1 < n && script[i + 1] == quote) {
                        cur += script[++i];
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        if (ch == u';') {
            flush();
            continue;
        }
        if (ch == u'\n' || i == 0) {
            // A line holding only GO ends a batch (SQL Server scripts); a line of psql's or
            // sqlcmd's own commands (\set ..., :on error exit) is no statement.
            qsizetype j = ch == u'\n' ? i + 1 : i;
            qsizetype e = j;
            while (e < n && script[e] != u'\n') ++e;
            const QString line = script.mid(j, e - j).trimmed();
            if (line.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
                if (ch == u'\n') cur += ch;
                flush();
                i = e - 1;
                continue;
            }
            if (line.startsWith(u'\\') || line.startsWith(u':')) {
                if (ch == u'\n') cur += ch;
                i = e - 1;
                continue;
            }
        }
        cur += ch;
    }
    flush();
    return out;
}

void RunSqlScript(QSqlDatabase& db, const QString& script, const QString& operation) {
    const bool tx = db.transaction();
    QSqlQuery q(db);
    for (const QString& st : SplitSqlScript(script)) {
        if (st.startsWith(QLatin1String("USE "), Qt::CaseInsensitive)) continue;
        // The script's own transaction is the one this runs it in.
        if (tx && (st.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 ||
                   st.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0))
            continue;
        if (!q.exec(st)) {
            const QString text = ErrorText(q.lastError());
            if (tx) db.rollback();
            throw DbError(operation, text);
        }
    }
    if (tx && !db.commit()) throw DbError(operation, ErrorText(db.lastError()));
}

}  // namespace qbk
