// The real message boxes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "common/dialogs.h"

namespace qbk {

class QtDialogs : public Dialogs {
public:
    void message(const std::string& text, const std::string& title, MsgIcon icon) override;
    bool confirm(const std::string& text, const std::string& title, MsgIcon icon) override;
};

// The program-wide dialogs seam: the Qt boxes unless a test installed another.
Dialogs& AppDialogs();
void SetAppDialogs(Dialogs* dialogs);   // nullptr restores the Qt boxes

}  // namespace qbk
