#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>

#include "common/qt/sql_warnings.h"

using namespace qbk;

namespace {

QStringList g_passed;

void Capture(QtMsgType, const QMessageLogContext&, const QString& message) { g_passed << message; }

Q_LOGGING_CATEGORY(lcSqlDriver, "qt.sql.odbc")
Q_LOGGING_CATEGORY(lcOther, "qt.qpa.xcb")

}  // namespace

TEST(QtSqlWarnings, AreToldApartByCategoryOrByTheDriversClassName) {
    EXPECT_TRUE(IsQtSqlMessage("default", QStringLiteral("QODBCResult::exec: Unable to execute statement: \"ERROR\"")));
    EXPECT_TRUE(IsQtSqlMessage("default", QStringLiteral("QPSQLDriver::open: could not connect")));
    EXPECT_TRUE(IsQtSqlMessage("default", QStringLiteral("QSqlDatabasePrivate::removeDatabase: connection 'x' is still in use")));
    EXPECT_TRUE(IsQtSqlMessage("qt.sql.odbc", QStringLiteral("anything")));
    EXPECT_FALSE(IsQtSqlMessage("default", QStringLiteral("QPainter::begin: Paint device returned engine == 0")));
    EXPECT_FALSE(IsQtSqlMessage("qt.qpa.xcb", QStringLiteral("QODBC-looking text of another category")));
    EXPECT_FALSE(IsQtSqlMessage(nullptr, QStringLiteral("a message without a category")));
}

// Once installed, the SQL warnings are dropped and every other message reaches the handler that
// was there before.
TEST(QtSqlWarnings, TheHandlerDropsThemAndPassesTheRestOn) {
    const QtMessageHandler before = qInstallMessageHandler(Capture);
    DropQtSqlWarnings();
    qWarning("QODBCResult::exec: Unable to execute statement: \"ERROR: relation \\\"x\\\" does not exist\"");
    qCWarning(lcSqlDriver) << "a driver warning with its category";
    qWarning("The program's own warning");
    qCWarning(lcOther) << "another category";
    qInstallMessageHandler(before);
    EXPECT_EQ(g_passed, QStringList({QStringLiteral("The program's own warning"), QStringLiteral("another category")}));
}
