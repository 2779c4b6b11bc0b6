// What programs the program starts inherit: its environment without the variables that hold the
// program's own secrets (the database password and its kind) and the PostgreSQL client's.
#pragma once

#include <QProcessEnvironment>

namespace qbk {

// Whether `name` holds one of the program's secrets: a name that starts with QBKVANTA_ and holds
// PASSWORD (QBKVANTA_DB_PASSWORD), in any letter case; or PGPASSWORD or PGPASSFILE, which the
// PostgreSQL client library reads.
bool IsSecretVariable(const QString& name);

// The program's environment without its secrets, for QProcess.
QProcessEnvironment ChildEnvironment();

}  // namespace qbk
