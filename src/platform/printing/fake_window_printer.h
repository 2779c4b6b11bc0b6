// A window printer for tests: records what it was asked to print and succeeds or fails as told.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "platform/printing/window_printer.h"

namespace qbk::test {

class FakeWindowPrinter : public WindowPrinter {
public:
    bool succeed = true;
    std::vector<QString> printed;   // objectName of each window sent to the printer
    bool printWindow(QWidget& window) override {
        printed.push_back(window.objectName());
        return succeed;
    }
};

}  // namespace qbk::test
