// The program command that makes the coil documents, for a coil quotation of the CRM's quote
// order QUOTEID:
//
//   qbkvanta --coil-document table|bookmark|contract-review QUOTEID [--out FILE]
//
// It loads the quote order and its existing coil quotation as the documents expect, runs the
// document's generator and saves the document atomically to FILE, or, without --out, under the
// user's documents folder and opens it there. It needs no display: progress goes to standard
// error as "n / N". Exit 0 on success; exit 2 with one line on standard error for every refusal.
#pragma once

#include <QStringList>

namespace qbk::app {

// Whether the command line asks for the command (main() asks before any display check).
bool IsCoilDocumentCommand(int argc, char** argv);
// Runs it with a console application of its own; the process exit code.
int RunCoilDocumentCommand(int argc, char** argv);
// The command on the program's arguments (QCoreApplication::arguments()).
int CoilDocumentCommand(const QStringList& args);

}  // namespace qbk::app
