#pragma once
// A whole receipt: its header data, its items, deposits and payments, and its totals.
#include <cstdint>
#include <string>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/data_object.h"
#include "driverlib/objects/deposit.h"
#include "driverlib/objects/receipt_item.h"
#include "platform/automation/variant.h"

namespace tarq {

class ITarqFPReceipt : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPReceipt";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000038}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000038}";

    std::int32_t ReceiptState = -1;  // TarqFPReceiptState
    std::int32_t ReceiptType = -1;   // TarqFPReceiptType
    Date DateTime{-1.0};
    std::int32_t Number = -1;
    std::int32_t PrintoutNumber = -1;
    std::string SystemNumber;
    std::string CashDesk;
    std::string Cashier;
    // The counts are stored values of their own, not kept in step with the collections.
    std::int32_t ItemsCount = -1;
    const Ref<ITarqFPReceiptItems> Items = makeRef<ITarqFPReceiptItems>();
    std::int32_t DepositsCount = -1;
    const Ref<ITarqFPDeposits> Deposits = makeRef<ITarqFPDeposits>();
    std::int32_t PaymentsCount = -1;
    const Ref<ITarqFPAmounts> Payments = makeRef<ITarqFPAmounts>();
    double Total = 0.0;
    double PaymentValue = 0.0;
    std::int32_t DiscountCalculationMethod = -1;
    std::int32_t DiscountType = -1;  // TarqFPDiscountType
    std::string DiscountName;
    double Discount = 0.0;
    double TotalAfterDiscount = 0.0;
    double DepositsIn = 0.0;
    double DepositsOut = 0.0;
    double Cash = 0.0;
    double Cards = 0.0;
    std::string FirstCardName;
    double Cheques = 0.0;
    std::string FirstChequeName;
    double Vouchers = 0.0;
    std::string FirstVoucherName;
    double Others = 0.0;
    std::string FirstOtherName;
    double Credits = 0.0;
    std::string FirstCreditName;
    double CustomerAccount = 0.0;
    std::string FirstCustomerAccountName;
    double Transfers = 0.0;
    std::string FirstTransferName;
    double Change = 0.0;
    double ExchangeRateEUR = 0.0;
    double CashEUR = 0.0;
    double ChangeEUR = 0.0;

    // One "Label:" line per property (label padded to 27 characters), CR LF after each.
    std::string AsString() const;
    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
