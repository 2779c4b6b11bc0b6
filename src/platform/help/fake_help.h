// A help system for tests: records every request.
#pragma once

#include <QString>
#include <vector>

#include "platform/help/help.h"

namespace qbk::test {

class FakeHelp : public HelpSystem {
public:
    std::vector<QString> shown;
    void showContents(const QString& helpFile) override { shown.push_back(helpFile); }
};

}  // namespace qbk::test
