#include "common/qt/sql_warnings.h"

#include <QString>
#include <atomic>
#include <cstring>

namespace qbk {

namespace {

QtMessageHandler g_previous = nullptr;
std::atomic<bool> g_installed{false};

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg && IsQtSqlMessage(context.category, message)) return;
    if (g_previous) g_previous(type, context, message);
}

}  // namespace

bool IsQtSqlMessage(const char* category, const QString& message) {
    if (category && std::strncmp(category, "qt.sql", 6) == 0) return true;
    if (category && std::strcmp(category, "default") != 0) return false;
    static const char* const kPrefixes[] = {"QODBC", "QPSQL", "QSQLITE", "QSqlDatabase", "QSqlQuery",
                                            "QSqlResult", "QSqlDriver"};
    for (const char* prefix : kPrefixes)
        if (message.startsWith(QLatin1String(prefix))) return true;
    return false;
}

void DropQtSqlWarnings() {
    if (g_installed.exchange(true)) return;
    g_previous = qInstallMessageHandler(Handler);
}

}  // namespace qbk
