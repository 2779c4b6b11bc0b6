#include "quotes/coil_documents/coil_documents.h"

namespace qbk::coil_documents {

docx::Document CreateQuoteDocument(QuoteHandler&, const CoilDocumentRun&) {
    throw CoilDocumentRefused("This document is not available in this version.");
}

}  // namespace qbk::coil_documents
