#include "quotes/data/quote_totals.h"

#include <cmath>

namespace qbk {

double NetPrice(double exWorks, int32_t discount) {
    if (discount >= 1 && discount <= 100) return std::nearbyint(exWorks - exWorks * discount / 100);
    if (discount == 0) return std::nearbyint(exWorks);
    return 0;
}

double CustomsDutyOn(double freight, double net) { return (freight + net) * 0.07; }

double TotalPrice(double customsDuty, double installation, double freight, double net) {
    return std::nearbyint(customsDuty + installation + freight + net);
}

QuoteTotals TotalsOf(double exWorks, int32_t discount, double freight, double installation) {
    QuoteTotals t;
    t.ExWorks = exWorks;
    t.Discount = discount;
    t.Net = NetPrice(exWorks, discount);
    t.Freight = freight;
    t.Installation = installation;
    t.CustomsDuty = CustomsDutyOn(freight, t.Net);
    t.Total = TotalPrice(t.CustomsDuty, installation, freight, t.Net);
    return t;
}

}  // namespace qbk
