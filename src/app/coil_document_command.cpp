#include "app/coil_document_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>

#include "common/dialogs.h"
#include "common/progress.h"
#include "common/qt/settings.h"
#include "platform/docopener/doc_opener.h"
#include "quotes/coil_documents/coil_common.h"
#include "quotes/coil_documents/coil_documents.h"
#include "quotes/data/Quote.h"
#include "quotes/data/db_error.h"
#include "quotes/data/start_mode.h"

namespace qbk::app {

namespace {

constexpr const char* kCommand = "--coil-document";
constexpr int kRefused = 2;

void Line(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

int Usage() {
    Line(QStringLiteral("Usage: qbkvanta --coil-document table|bookmark|contract-review QUOTEID [--out FILE]"));
    return kRefused;
}

// "n / N" lines on standard error, one per item.
class StderrProgress : public ProgressSink {
public:
    void begin(const std::string&, int maximum) override {
        maximum_ = maximum;
        value_ = 0;
    }
    // Moves the limit and the position without printing. After setRange(0, 10, 4) the next advance
    // prints "5 / 10".
    void setRange(int, int maximum, int value) override {
        maximum_ = maximum;
        value_ = value;
    }
    void advance() override {
        ++value_;
        std::fprintf(stderr, "%d / %d\n", value_, maximum_);
        std::fflush(stderr);
    }
    void end() override {}

private:
    int maximum_ = 0, value_ = 0;
};

// What the document opener would show in a box is one line on standard error here.
class StderrDialogs : public Dialogs {
public:
    // simplified() folds line breaks and runs of spaces into single spaces, which keeps a message
    // of several lines on one.
    void message(const std::string& text, const std::string&, MsgIcon) override {
        Line(QString::fromStdString(text).simplified());
    }
    // There is nobody to ask, so the question is printed and answered with no.
    bool confirm(const std::string& text, const std::string&, MsgIcon) override {
        Line(QString::fromStdString(text).simplified());
        return false;
    }
};

// A whole number in the 32-bit range, written with digits only (and a leading minus), nothing
// before or after it (not even a line end).
bool ParseQuoteId(const QString& text, int32_t& id) {
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]{1,10}")));
    if (!digits.match(text).hasMatch()) return false;
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX) return false;
    id = static_cast<int32_t>(v);
    return true;
}

// The QUOTEID typed, as the refusal shows it on its one line: cut when long, control characters
// written as escapes.
QString ShownQuoteIdText(const QString& text) {
    QString out;
    for (const QChar c : ShownQuoteId(text)) {
        if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else if (c == u'\t') out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f) out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else out += c;
    }
    return out;
}

// Installation settings that cannot be used as written, on one line; empty when all is well.
QString SettingsRefusal() {
    QStringList problems = UnusableInstallSettings();
    if (problems.isEmpty()) return QString();
    const qsizetype more = problems.size() - kShownSettingsProblems;
    if (more > 0) problems.resize(kShownSettingsProblems);
    QString text = QStringLiteral("The installation settings %1 cannot be used: %2")
                       .arg(QDir::toNativeSeparators(InstallSettingsPath()), problems.join(QLatin1Char(' ')));
    if (more > 0) text += QStringLiteral(" (and %1 more)").arg(more);
    return text.simplified();
}

}  // namespace

// Finds the word at any position after the program name, although CoilDocumentCommand accepts it
// only as the first argument. A misplaced one therefore gets the usage line instead of starting
// the windows.
bool IsCoilDocumentCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == kCommand) return true;
    return false;
}

int RunCoilDocumentCommand(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return CoilDocumentCommand(QCoreApplication::arguments());
}

int CoilDocumentCommand(const QStringList& args) {
    const qsizetype at = args.indexOf(QLatin1String(kCommand));
    if (at < 0) return Usage();
    QStringList rest = args.mid(at + 1);
    QString out;
    bool haveOut = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] != QLatin1String("--out")) continue;
        if (haveOut || i + 1 >= rest.size() || rest[i + 1].isEmpty()) return Usage();
        out = rest[i + 1];
        haveOut = true;
        rest.remove(i, 2);
        break;
    }
    if (rest.size() != 2 || at != 1) return Usage();
    const QString kind = rest[0];
    if (kind != QLatin1String("table") && kind != QLatin1String("bookmark") && kind != QLatin1String("contract-review"))
        return Usage();
    int32_t quoteId = 0;
    if (!ParseQuoteId(rest[1], quoteId)) {
        Line(QStringLiteral("QUOTEID must be a whole number (the quote order's key): \"%1\" is not.")
                 .arg(ShownQuoteIdText(rest[1])));
        return kRefused;
    }
    // As at the windowed start: settings that cannot be used as written would take the command to
    // a database nobody chose; no database is opened.
    if (const QString refusal = SettingsRefusal(); !refusal.isEmpty()) {
        Line(refusal);
        return kRefused;
    }

    StderrProgress progress;
    coil_documents::CoilDocumentRun run;
    run.templateDir = QCoreApplication::applicationDirPath().toStdString();
    run.progress = &progress;
    run.warning = [](const QString& line) { Line(line); };
    try {
        QuoteHandler handler;
        const QString account = coil_documents::LoadCoilQuote(handler, quoteId);
        docx::Document document = [&] {
            if (kind == QLatin1String("table")) return coil_documents::CreateQuoteDocument(handler, run);
            if (kind == QLatin1String("bookmark")) return (coil_documents::TEST)(handler, run);
            return coil_documents::CreateCRD(handler, handler.UniqueKey, account, run);
        }();
        if (haveOut) {
            try {
                document.SaveAs(QFile::encodeName(out).toStdString());
            } catch (const std::exception& e) {
                Line(QStringLiteral("The document could not be written to %1: %2").arg(out, QString::fromUtf8(e.what())));
                return kRefused;
            }
            std::printf("%s\n", QFile::encodeName(out).constData());
            return 0;
        }
        XdgDesktopServices desktop;   // the desktop's opener, without the program's secrets
        StderrDialogs dialogs;
        const bool review = kind == QLatin1String("contract-review");
        DesktopDocumentOpener opener(desktop, dialogs, DocumentsFolder(),
                                     review ? QStringLiteral("contract review") : QStringLiteral("coil quotation"));
        const QString name = (review ? QStringLiteral("Contract Review ") : QStringLiteral("Coil Quotation ")) +
                             coil_documents::QuoteReference(handler);
        const QString path = opener.saveAndOpen(document, name);
        if (path.isEmpty()) return kRefused;
        std::printf("%s\n", QFile::encodeName(path).constData());
        return 0;
    } catch (const coil_documents::CoilDocumentRefused& e) {
        Line(QString::fromUtf8(e.what()));
    } catch (const DbError& e) {
        Line(QStringLiteral("Database: ") + e.text().simplified());
    } catch (const docx::DocxError& e) {
        Line(QStringLiteral("The document could not be made: ") + QString::fromUtf8(e.what()));
    }
    return kRefused;
}

}  // namespace qbk::app
