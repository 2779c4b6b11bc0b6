#include "quotes/manager/quote_context.h"

namespace qbk {

QuoteContext& Quotation() {
    static QuoteContext context;
    return context;
}

}  // namespace qbk
