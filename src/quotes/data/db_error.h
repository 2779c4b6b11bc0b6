// A failed database operation: what the program was doing and what the driver said. It never
// carries connection data (server login, password).
#pragma once

#include <QString>
#include <stdexcept>

namespace qbk {

class DbError : public std::runtime_error {
public:
    DbError(const QString& operation, const QString& driverText)
        : std::runtime_error((driverText.isEmpty() ? operation : operation + ": " + driverText).toStdString()),
          operation_(operation),
          driverText_(driverText) {}
    const QString& operation() const { return operation_; }
    const QString& driverText() const { return driverText_; }
    QString text() const { return QString::fromStdString(what()); }

private:
    QString operation_;
    QString driverText_;
};

}  // namespace qbk
