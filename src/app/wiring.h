// The program's wiring, as main() runs it once the QApplication exists: the costing, payback and
// summary windows linked into the main window's hooks, the command line, the password source of
// server logins, the start-up decision between quotation mode and stand-alone, and the splash.
// The program and its end-to-end tests run this one wiring.
#pragma once

#include <memory>

namespace qbk {
class KeyringDbSecretStore;
}

namespace qbk::app {

class WiredProgram {
public:
    // Wires the program and shows the splash, which opens the main window when it finishes. The
    // seams in place at this moment (message boxes, keyring, window probe) are the ones used.
    WiredProgram(int argc, char** argv);
    // Closes idle server connections and drops the database password source.
    ~WiredProgram();
    WiredProgram(const WiredProgram&) = delete;
    WiredProgram& operator=(const WiredProgram&) = delete;

private:
    std::unique_ptr<KeyringDbSecretStore> dbSecrets_;
};

}  // namespace qbk::app
