// Message boxes and Yes/No confirmations, as a seam: the windows use the Qt one, tests a fake that
// records what would have been shown and never blocks.
#pragma once

#include <string>

namespace qbk {

// The application's title: the title of every message box without one of its own.
inline constexpr const char* kAppTitle = "QBK VANTA";

enum class MsgIcon { None, Information, Exclamation, Critical, Question };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal box with an OK button. An empty title shows the application's title.
    virtual void message(const std::string& text, const std::string& title, MsgIcon icon) = 0;
    // Modal Yes/No box with No as the default button; true for Yes.
    virtual bool confirm(const std::string& text, const std::string& title, MsgIcon icon) = 0;
};

}  // namespace qbk
