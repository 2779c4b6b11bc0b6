// The help system, as a seam: the windows ask AppHelp() to show a help file at its contents;
// tests install a fake that records the request.
#pragma once

#include <QString>

namespace qbk {

class HelpSystem {
public:
    virtual ~HelpSystem() = default;
    // Shows the help file at its contents page. The help system reports a missing or unreadable
    // file itself; the caller shows nothing of its own.
    virtual void showContents(const QString& helpFile) = 0;
};

// The real help system: one help window (a browser of the HTML help file with Back, Forward and
// Contents), opened at the anchor "contents" of the file, or at its top when it has none. Links to
// other files of the help open in the same window; web and mail links go to the desktop.
class HelpWindowSystem : public HelpSystem {
public:
    void showContents(const QString& helpFile) override;
};

HelpSystem& AppHelp();
void SetAppHelp(HelpSystem* help);   // nullptr restores the help window

// The help window's message for a help file that cannot be read.
QString HelpFileMissingText(const QString& helpFile);

}  // namespace qbk
