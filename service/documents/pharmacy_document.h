#pragma once
// The pharmacy receipt being composed in its window: lines with a prescription fee and mark, one
// payment, and the totals the printout sends.
#include <string>
#include <vector>

#include "platform/currency.h"
#include "service/documents/line_grid.h"

namespace tarq::documents {

class PharmacyDocument {
public:
    static constexpr const char* kUntitledName = "Nowy paragon apteczny";
    enum Column {
        NameColumn,
        QuantityColumn,
        RateColumn,
        PriceColumn,
        FeeColumn,
        PrescriptionColumn
    };

    static std::vector<std::string> lineTitles();

    double quantity(int row) const;
    Currency price(int row) const;
    Currency fee(int row) const;

    // Σ round(|fee|), added for a positive quantity and subtracted otherwise.
    Currency feesTotal() const;
    // Eight buckets chosen by the whole rate cell being exactly "A".."G" or "Z".
    Currency salesTotal() const;
    Currency paymentAmount() const;
    // "Podlicz": the payment becomes the fees total.
    void recalculate();

    LineGrid lines{6};
    std::string fileName = kUntitledName;
    bool online = true;  // "Paragon ON-LINE"
    std::string payment = "0";
    std::string cashier = "00A";
    std::string copies = "1";
    std::vector<std::string> footer;
};

}  // namespace tarq::documents
