// The start-up decision between stand-alone and quotation mode, for StartUp and main().
#pragma once

#include "common/dialogs.h"
#include "quotes/data/Quote.h"

namespace qbk {

// Asks `quote` for Standalone and returns its answer. When the CRM called the program with a
// command line that names no usable quotation, or the quote order cannot be read, the user is
// told why and the answer is stand-alone (true); nothing is written to the database.
bool DecideStandalone(Quote& quote, Dialogs& dialogs);

}  // namespace qbk
