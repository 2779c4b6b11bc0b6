#include "platform/docopener/doc_opener.h"

#include <algorithm>
#include <cerrno>
#include <exception>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include "common/qt/qt_dialogs.h"
#include "common/file_write.h"
#include "platform/launcher/launcher.h"

namespace qbk {

namespace {

DocumentOpener* g_opener = nullptr;

constexpr int kMaxNameBytes = 180;   // well inside the 255 bytes of a file name, with " (n).docx"
constexpr int kMinNameBytes = 8;     // a shorter name says too little to be worth saving under
constexpr int kMaxCopies = 9999;

// Cuts `name` to at most `maxBytes` bytes of UTF-8, whole characters only, without blanks or dots
// at the ends.
QString CutName(QString name, qsizetype maxBytes) {
    auto trim = [](QString& s) {
        while (!s.isEmpty() && (s.front().isSpace() || s.front() == '.')) s.remove(0, 1);
        while (!s.isEmpty() && (s.back().isSpace() || s.back() == '.')) s.chop(1);
    };
    trim(name);
    while (name.toUtf8().size() > maxBytes) name.chop(name.back().isLowSurrogate() && name.size() > 1 ? 2 : 1);
    trim(name);
    return name;
}

QString CopyName(const QString& base, int n) {
    return n == 1 ? base + ".docx" : QStringLiteral("%1 (%2).docx").arg(base).arg(n);
}

}  // namespace

bool XdgDesktopServices::openUrl(const QUrl& url) { return OpenWithDesktop(url); }

QString SafeDocumentName(const QString& quotationName) {
    QString out;
    out.reserve(quotationName.size());
    for (qsizetype i = 0; i < quotationName.size(); ++i) {
        const QChar c = quotationName[i];
        // A character beyond the first plane is a pair of halves: kept whole; a half alone is not text.
        if (c.isHighSurrogate() && i + 1 < quotationName.size() && quotationName[i + 1].isLowSurrogate()) {
            out += c;
            out += quotationName[++i];
            continue;
        }
        const bool bad = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c) ||
                         c.category() == QChar::Other_Format || c.isSurrogate();
        out += bad ? QChar('-') : c;
    }
    out = CutName(out, kMaxNameBytes);
    return out.isEmpty() ? QStringLiteral("Quotation") : out;
}

QString DocumentNotSavedText(const QString& folder, const QString& reason, const QString& documentName) {
    return QStringLiteral("The %1 could not be saved in the folder %2.\n\n%3")
        .arg(documentName, QDir::toNativeSeparators(folder), reason);
}

QString DocumentNotOpenedText(const QString& path, const QString& documentName) {
    return QStringLiteral("The %1 has been saved as\n\n%2\n\nbut no word processor could be "
                          "started to show it. Open the file from that folder.")
        .arg(documentName, QDir::toNativeSeparators(path));
}

DesktopDocumentOpener::DesktopDocumentOpener()
    : desktop_(nullptr), dialogs_(nullptr), folder_() {}

DesktopDocumentOpener::DesktopDocumentOpener(DesktopServices& desktop, Dialogs& dialogs, QString folder,
                                             QString documentName)
    : desktop_(&desktop), dialogs_(&dialogs), folder_(std::move(folder)), documentName_(std::move(documentName)) {}

QString DesktopDocumentOpener::saveAndOpen(const docx::Document& document, const QString& quotationName) {
    static XdgDesktopServices xdgDesktop;
    DesktopServices& desktop = desktop_ ? *desktop_ : xdgDesktop;
    Dialogs& dialogs = dialogs_ ? *dialogs_ : AppDialogs();
    const QString folder = folder_.isEmpty() ? DocumentsFolder() : folder_;
    auto refuse = [&](const QString& reason) {
        dialogs.message(DocumentNotSavedText(folder, reason, documentName_).toStdString(), kDocumentTitle,
                        MsgIcon::Exclamation);
        return QString();
    };

    if (!QDir().mkpath(folder)) return refuse(QStringLiteral("The folder cannot be made."));
    std::string bytes;
    try {
        bytes = document.SaveToBytes();
    } catch (const std::exception& e) {
        return refuse(QString::fromUtf8(e.what()));
    }
    // The file appears whole and only under a name no file has: no earlier quotation and no file of
    // another program is ever written over. The folder is read once for the names it holds; a
    // name taken meanwhile is met by the write itself.
    QSet<QString> taken;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::NoSort))
        taken.insert(name);
    QString base = SafeDocumentName(quotationName);
    QString path;
    for (int n = 1; n <= kMaxCopies && path.isEmpty();) {
        const QString name = CopyName(base, n);
        if (taken.contains(name)) {
            ++n;
            continue;
        }
        const QString candidate = QDir(folder).filePath(name);
        const int err = WriteFileWhole(QFile::encodeName(candidate).toStdString(), bytes, Existing::Keep);
        if (err == 0) {
            path = candidate;
        } else if (err == EEXIST) {
            ++n;
        } else if (err == ENAMETOOLONG && base.toUtf8().size() > kMinNameBytes) {
            // The file system (or the folder's long path) refuses a name this long: a shorter one.
            base = CutName(base, std::max<qsizetype>(kMinNameBytes, base.toUtf8().size() / 2));
            if (base.isEmpty()) base = QStringLiteral("Quotation");
            n = 1;
        } else {
            return refuse(QString::fromLocal8Bit(FileErrorText(err)));
        }
    }
    if (path.isEmpty()) return refuse(QStringLiteral("Every name for it is taken."));
    if (!desktop.openUrl(QUrl::fromLocalFile(path)))
        dialogs.message(DocumentNotOpenedText(path, documentName_).toStdString(), kDocumentTitle, MsgIcon::Information);
    return path;
}

DocumentOpener& AppDocumentOpener() {
    static DesktopDocumentOpener desktop;
    return g_opener ? *g_opener : desktop;
}

void SetAppDocumentOpener(DocumentOpener* opener) { g_opener = opener; }

}  // namespace qbk
