// A main window in memory with the designer defaults, fake message boxes and a fresh state.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/memory_form.h"
#include "support/fake_dialogs.h"

namespace qbk::engine::test {

class EngineTest : public ::testing::Test {
protected:
    void calculate() { CalculateHR(st, form, dialogs, fmt); }
    void check() { CheckInputs(st, form, dialogs, fmt); }
    // Rating mode with the coil chosen in the lists.
    void rating(const std::string& fpi, const std::string& rows) {
        form.check("mnuRating");
        form.set("cmbFPI", fpi);
        form.set("cmbNoRows", rows);
    }
    std::string t(const char* control) const { return form.text(control); }

    EngineState st;
    MemoryForm form{MemoryForm::Start::DesignerDefaults};
    qbk::test::FakeDialogs dialogs;
    NumberFormat fmt;   // "." decimal, "," grouping
};

}  // namespace qbk::engine::test
