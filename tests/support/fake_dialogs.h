// Records every message box instead of showing it; confirmations answer as told.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/dialogs.h"

namespace qbk::test {

struct ShownMessage {
    std::string text;
    std::string title;
    MsgIcon icon = MsgIcon::None;
    bool question = false;
};

class FakeDialogs : public Dialogs {
public:
    std::vector<ShownMessage> shown;
    std::deque<bool> answers;   // next confirm answers; empty: No
    void message(const std::string& text, const std::string& title, MsgIcon icon) override {
        shown.push_back({text, title, icon, false});
    }
    bool confirm(const std::string& text, const std::string& title, MsgIcon icon) override {
        shown.push_back({text, title, icon, true});
        if (answers.empty()) return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::string lastText() const { return shown.empty() ? std::string() : shown.back().text; }
    void clear() { shown.clear(); }
};

}  // namespace qbk::test
