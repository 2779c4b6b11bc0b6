#include "quotes/data/start_mode.h"

#include "quotes/data/db_error.h"

namespace qbk {

bool DecideStandalone(Quote& quote, Dialogs& dialogs) {
    try {
        const bool standalone = quote.Standalone();
        if (standalone && quote.standaloneProblem() != QuoteIdProblem::None)
            dialogs.message(quote.standaloneMessage().toStdString(), kAppTitle, MsgIcon::Exclamation);
        return standalone;
    } catch (const DbError& e) {
        dialogs.message(("The quotation could not be opened.\n\n" + e.text() + "\n\nQBK VANTA will run stand-alone.")
                            .toStdString(),
                        kAppTitle, MsgIcon::Exclamation);
        return true;
    }
}

}  // namespace qbk
