// The coil-quotation handler's documents: the coil quotation built from tables, the coil
// quotation built from bookmark templates (with its heater-battery page), and the works
// contract-review document. Each works on a coil quote that the handler's record operations
// have loaded (CurrentRecord, CreateNewQuote or the existing quote, GetItems, CalCarriage), reads
// the coil-quote database itself, and returns the finished document unsaved; the caller saves it.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "common/progress.h"
#include "docx/document.h"
#include "quotes/data/QuoteHandler.h"

namespace qbk::coil_documents {

// A run that makes no document: the text says why, in one line, for the user.
class CoilDocumentRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the generators find their templates (the program's folder), how they show progress, and
// where a run that still makes its document tells what it had to leave out (one line each).
struct CoilDocumentRun {
    std::filesystem::path templateDir;
    ProgressSink* progress = nullptr;                   // null: no progress shown
    std::function<void(const QString& line)> warning = {};   // empty: warnings are not shown
};

// The coil quotation built from Word tables (templates QuotationDocument and quoteCont).
docx::Document CreateQuoteDocument(QuoteHandler& handler, const CoilDocumentRun& run);

// The coil quotation built from bookmark templates (QuotationDocumentTest, TestCont and
// HeaterBattery). The name stands in parentheses so that a file that also includes GoogleTest
// (whose TEST is a macro) can declare and call it: write `(coil_documents::TEST)(handler, run)`.
docx::Document(TEST)(QuoteHandler& handler, const CoilDocumentRun& run);

// The works contract-review document of coil quote `Key` (template ORRINCRD); `AccountNo` is the
// quote order's CRM account.
docx::Document CreateCRD(QuoteHandler& handler, int32_t Key, const QString& AccountNo, const CoilDocumentRun& run);

}  // namespace qbk::coil_documents
