// The program's wiring, as main() runs it once the QApplication exists: every link between the
// windows of the program's libraries, the command line, the password source of server logins, the
// start-up in quotation mode or stand-alone. The program and its
// end-to-end tests run this one wiring.
#pragma once

#include <memory>

namespace qbk {
class KeyringDbSecretStore;
}

namespace qbk::app {

// Fills in every link between the libraries' windows: the main window's hooks (SelectionHooks) to
// the costing, password and summary windows, and the costing windows' links (costing::Links()) to
// the main window, to each other, to help and About. Tests that run the program's windows together
// call this too.
void WireWindows();

class WiredProgram {
public:
    // Wires the program and starts it: the quotation manager on the CRM's quotation, else the
    // splash, which opens the main window when it finishes. The seams in place at this moment
    // (message boxes, keyring, window probe, command line) are the ones used.
    WiredProgram(int argc, char** argv);
    // Closes idle server connections and drops the database password source.
    ~WiredProgram();
    WiredProgram(const WiredProgram&) = delete;
    WiredProgram& operator=(const WiredProgram&) = delete;

private:
    std::unique_ptr<KeyringDbSecretStore> dbSecrets_;
};

}  // namespace qbk::app
