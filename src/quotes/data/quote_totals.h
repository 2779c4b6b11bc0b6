// The quotation's totals, one rule for the quotation manager's boxes and the quotation document's
// totals rows: from the ex-works total of the live items, the discount in whole percent, the
// freight and the installation, the net ex-works price, the customs duty and the total price.
// Rounding to whole pounds takes halves to the even neighbour.
#pragma once

#include <cstdint>

namespace qbk {

struct QuoteTotals {
    double ExWorks = 0;        // sum of quantity x unit rate of the live items
    int32_t Discount = 0;      // percent
    double Net = 0;            // whole pounds
    double Freight = 0;
    double CustomsDuty = 0;    // unrounded
    double Installation = 0;
    double Total = 0;          // whole pounds
};

// The net ex-works price: for a discount from 1 to 100, the ex-works total less that percent of
// it (the product first, then the division, then the subtraction), made whole; for 0, the total
// made whole; for any other discount, 0.
double NetPrice(double exWorks, int32_t discount);
// The customs duty: 7 % of freight and net price, not rounded.
double CustomsDutyOn(double freight, double net);
// The total price: duty, installation, freight and net price, added in this order and made whole.
double TotalPrice(double customsDuty, double installation, double freight, double net);

// The whole chain, each step as above.
QuoteTotals TotalsOf(double exWorks, int32_t discount, double freight, double installation);

}  // namespace qbk
