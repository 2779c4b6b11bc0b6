// The quotation context: the open quotation and where the quotation manager stands in it.
// Filled in at start-up; in stand-alone mode CurrentQuote is empty and StandaloneMode true.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "quotes/data/Quote.h"

namespace qbk {

struct QuoteContext {
    // The open quotation; empty in stand-alone mode.
    std::unique_ptr<Quote> CurrentQuote;

    // Copied from CurrentQuote at each start-up.
    int32_t QuoteUniqueKey = 0;
    int32_t CurrentQuotationNumber = 0;
    QString QuoteProjectDetail;
    QString QuoteDateRaised;
    bool QuoteFound = false;
    int32_t ItemCount = 0;

    // The item number shown in the manager's item panel and the panel's scroll position.
    int32_t CurrentItemNumber = 0;
    int32_t ItemScrollPosition = 0;

    bool EditingItem = false;
    bool AddingItem = false;
    bool StandaloneMode = true;
    // The mode is decided once, at the first start-up; later runs only refresh the manager.
    bool ModeDecided = false;

    // The CRM account of each company in the customer panel, in list order.
    std::vector<QString> CustomerAccounts;

    // An item whose commit lost the connection while the database could not be asked whether it
    // was stored: the next OK of the same add or edit looks first, so the item is never stored twice.
    struct UnsureStore {
        ItemWrite write;
        ItemValues values;
    };
    std::optional<UnsureStore> UnsureStored;
};

// The program's one quotation context, alive for the whole run.
QuoteContext& Quotation();

}  // namespace qbk
