// What programs the program starts inherit: its environment without the variables that hold the
// program's own secrets (the database password).
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <vector>

namespace qbk {

// Whether `name` holds one of the program's secrets (QBKVANTA_DB_PASSWORD and its kind).
bool IsSecretVariable(const QString& name);

// The program's environment without its secrets, for QProcess.
QProcessEnvironment ChildEnvironment();

// For a library that starts a program itself from the process's environment (the desktop's
// document opener): the secrets are out of the environment while this lives, and back after.
class SecretsOutOfEnvironment {
public:
    SecretsOutOfEnvironment();
    ~SecretsOutOfEnvironment();
    SecretsOutOfEnvironment(const SecretsOutOfEnvironment&) = delete;
    SecretsOutOfEnvironment& operator=(const SecretsOutOfEnvironment&) = delete;

private:
    std::vector<std::pair<QByteArray, QByteArray>> removed_;
};

}  // namespace qbk
