// The customers and contacts of a quotation, as the CRM-side quote order names them in its
// fourteen customer slots: company, contact and CRM account number of every slot whose account
// is in the CRM, in slot order. Reads only.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace qbk {

class Customer {
public:
    // Reads the quote order (QuoteNumber, QuoteID) and the CRM company of each slot. The lists
    // are filled afresh by each call. Throws DbError.
    void GetCustomer(int32_t QuoteNumber, int32_t QuoteID);

    // One entry per customer found, the same position for the same customer in all three.
    const std::vector<QString>& GetCustomers() const { return customers_; }
    const std::vector<QString>& GetContact() const { return contacts_; }
    const std::vector<QString>& GetAccount() const { return accounts_; }
    int32_t GetCustomerCount() const { return static_cast<int32_t>(customers_.size()); }

private:
    std::vector<QString> customers_, accounts_, contacts_;
};

}  // namespace qbk
