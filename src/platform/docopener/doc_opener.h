// The document-opener seam: where a finished quotation document goes. The word processor of the
// desktop takes the place of the automation server that kept the document open: the document is
// saved under the user's documents folder with the quotation's name (never over an existing
// file: "Name (2).docx", "Name (3).docx"...; a name longer than the file system takes is
// shortened), then opened in the desktop's word processor; when that cannot be done the user is
// told where it was saved.
#pragma once

#include <QString>
#include <QUrl>

#include "common/dialogs.h"
#include "common/qt/settings.h"   // DocumentsFolder()
#include "docx/document.h"

namespace qbk {

inline constexpr const char* kQuotationDocumentName = "quotation document";

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Saves and opens the document; every failure is shown to the user. The saved file's path,
    // or an empty text when nothing could be saved.
    virtual QString saveAndOpen(const docx::Document& document, const QString& quotationName) = 0;
};

// How the desktop opens a file with its application.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};

// The desktop's own opener program (xdg-open), started as every program the program starts is
// (OpenWithDesktop: without the program's secrets).
class XdgDesktopServices : public DesktopServices {
public:
    bool openUrl(const QUrl& url) override;
};

class DesktopDocumentOpener : public DocumentOpener {
public:
    // The desktop, the program's message boxes and the user's documents folder.
    DesktopDocumentOpener();
    // `documentName` names the document in the messages ("quotation document", "contract review").
    DesktopDocumentOpener(DesktopServices& desktop, Dialogs& dialogs, QString folder,
                          QString documentName = QString::fromLatin1(kQuotationDocumentName));
    QString saveAndOpen(const docx::Document& document, const QString& quotationName) override;

private:
    DesktopServices* desktop_;
    Dialogs* dialogs_;
    QString folder_;
    QString documentName_ = QString::fromLatin1(kQuotationDocumentName);
};

// The program-wide opener: the desktop's unless a test installed another.
DocumentOpener& AppDocumentOpener();
void SetAppDocumentOpener(DocumentOpener* opener);   // nullptr restores the desktop's

// The quotation's name as a file name: characters a file name cannot hold or that would lead
// elsewhere ("/", "\", ":", "*", "?", quotes, "<", ">", "|", control codes) become "-", blanks
// and dots at the ends go, and the name is kept short; an empty result reads "Quotation".
QString SafeDocumentName(const QString& quotationName);

// Message texts, naming the document made.
inline constexpr const char* kDocumentTitle = "Quotation Document";
QString DocumentNotSavedText(const QString& folder, const QString& reason,
                             const QString& documentName = QString::fromLatin1(kQuotationDocumentName));
QString DocumentNotOpenedText(const QString& path, const QString& documentName = QString::fromLatin1(kQuotationDocumentName));

}  // namespace qbk
