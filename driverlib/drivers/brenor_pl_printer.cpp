/*
 * Adds the newer commands to TTarqDruvexPL7PrinterDM on top of the PL6 driver: reading the last
 * receipt back record by record, waiting for PC notifications, traffic on the auxiliary ports,
 * reading and writing options, and printing an item given as an object. Every read goes through
 * Query, which drops pending input, sends without error mode or status check and reads up to a
 * backslash. A reply that fails parsing becomes LastError through ReplyRejected. Multi-record
 * reads collect everything first and replace the target only afterwards. Both option reads and
 * option writes update the shared option table.
 */
#include "driverlib/drivers/brenor_pl_printer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "comm/control_chars.h"
#include "driverlib/drivers/printer_option_table.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/option.h"
#include "driverlib/protocol/text_functions.h"
#include "platform/text.h"

using tarq::comm::EConvertError;
using tarq::comm::hexDigitValue;

namespace tarq {

namespace {

// The most bytes Query takes for one reply while it waits for the closing backslash.
constexpr int kVerifiedReplyLimit = 2048;
// Bytes one auxiliary-port request carries.
constexpr int kAuxChunk = 256;
// A printer that never says "no more" would keep a collection read going for ever.
constexpr int kMaxRecords = 10000;
// A CAN among the notification bytes means a power-off; any other byte is an ordinary
// notification.
constexpr char CAN = 0x18;
// Options 12 + port and 16 + port: four ports before the speed options run into the others.
constexpr int kAuxPorts = 4;
// Port p uses option 12 + p for its speed and 16 + p for its flow control, so port 2 sets options
// 14 and 18.
constexpr int kAuxSpeedOption = 12;
constexpr int kAuxFlowOption = 16;

struct SpeedRow {
    int speed;
    int code;
};
// 9600 has no row, so it gets kAuxOtherSpeed, as does any speed that is unlisted or unparsable.
constexpr SpeedRow kAuxSpeeds[] = {{1200, 0},  {2400, 1},  {4800, 2},  {14400, 4},
                                   {19200, 5}, {57600, 6}, {115200, 7}};
constexpr int kAuxOtherSpeed = 3;  // 9600 and anything not listed

// The value of `key` in "Key=value;Key=value|..." (case-insensitive keys), trimmed.
std::string ConfigEntry(std::string_view config, std::string_view key) {
    // Entries end at ';' or '|', and the first entry whose key matches wins. For example, "speed=
    // 19200 ;FlowControl=X" with key "Speed" yields "19200". An entry without '=' is skipped, and
    // a missing key gives an empty string.
    while (!config.empty()) {
        const auto end = config.find_first_of(";|");
        const auto entry = config.substr(0, end);
        const auto equals = entry.find('=');
        if (equals != std::string_view::npos && sameName(trimmed(entry.substr(0, equals)), key))
            return std::string(trimmed(entry.substr(equals + 1)));
        if (end == std::string_view::npos) break;
        config.remove_prefix(end + 1);
    }
    return {};
}

// "115200" parses to 115200 and gives code 7, while "9600" or "abc" fall through every row and
// give 3.
int AuxSpeedCode(const std::string& speed) {
    const auto value = ParseWireInt(speed);
    for (const auto& row : kAuxSpeeds)
        if (value && row.speed == *value) return row.code;
    return kAuxOtherSpeed;
}

int AuxFlowCode(const std::string& flow) {
    // Only the first letter counts, in any case: "Hardware" gives 1, "XonXoff" gives 0, and
    // anything else, empty text included, gives 2.
    const char first = flow.empty() ? '\0' : asciiUpper(flow[0]);
    return first == 'H' ? 1 : first == 'X' ? 0 : 2;
}

// Raises the conversion error for text that is not whole bytes in hexadecimal.
void RequireHexBytes(const std::string& data) {
    // Each character is passed to hexDigitValue only for its check, and its result is discarded.
    // Length is checked last, so "ABC" passes the digit check and then fails for its odd size.
    for (const char c : data)
        hexDigitValue(c);
    if (data.size() % 2 != 0) throw EConvertError("Invalid hex string (" + data + ")");
}

std::optional<Currency> ToAmount(double value) {
    // NaN, infinity and values that Currency::fromDouble throws on all come back empty instead of
    // as an exception, so PrintReceiptItem can turn them into a value error.
    if (!std::isfinite(value)) return std::nullopt;
    try {
        return Currency::fromDouble(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string LocaleNumber(double value) {
    // When FormatWireDouble gives no text, "0" is passed to FromDotDecimal instead.
    return FromDotDecimal(FormatWireDouble(value).value_or("0"));
}

}  // namespace

// ---------------------------------------------------------------- verified replies

bool TTarqDruvexPL7PrinterDM::Query(TCommand& request, std::string& reply) {
    // The reply is cleared first, so a failed open or send never leaves an older reply behind.
    // Pending input is purged so stale bytes cannot be taken for this request's answer.
    reply.clear();
    if (!Exchange().RequireOpen()) return false;
    PurgeInput();
    return request.NoErrorMode().NoStatusCheck().Send() &&
           Exchange().ReceiveRaw(reply, kVerifiedReplyLimit, "\\");
}

bool TTarqDruvexPL7PrinterDM::ReplyRejected(const std::string& reply) {
    // When VerifiedBody can still take the body out, only its content was wrong, which is a data
    // error; otherwise the check code failed. Always returns false, so callers can return its
    // result directly.
    FLastError = VerifiedBody(reply, "") ? ofpeDataError : ofpeInvalidCRC;
    return false;
}

// ---------------------------------------------------------------- last receipt

std::optional<LastReceiptRecord> TTarqDruvexPL7PrinterDM::ReadRecord(char kind, int index) {
    // The kind digit is sent as the first number and the index as the second. The summary always
    // asks for index 0.
    auto request = Command().Num(kind - '0').Num(kind == '0' ? 0 : index).Code("?l");
    std::string reply;
    if (!Query(request, reply)) return std::nullopt;
    std::optional<LastReceiptRecord> record;
    switch (kind) {
        case '0':
            record = ParseLastReceiptReply<ITarqFPReceipt>(reply, kind, kLastReceiptSummary);
            if (record && record->empty) record.reset();  // a summary always has its fields
            break;
        case '1':
            record = ParseLastReceiptReply<ReceiptItemFields>(reply, kind, kLastReceiptItem);
            break;
        case '2':
            record = ParseLastReceiptReply<ITarqFPDeposit>(reply, kind, kLastReceiptDeposit);
            break;
        default:
            // Kind '3' is the only other kind the callers pass; its reply also carries a currency
            // name.
            record = ParsePaymentFormReply(reply);
    }
    // LastError is set here for every kind, so callers only need to return nothing.
    if (!record) ReplyRejected(reply);
    return record;
}

void TTarqDruvexPL7PrinterDM::Store(ITarqFPReceipt& receipt, const LastReceiptRecord& record) {
    StoreFields<ITarqFPReceipt>(receipt, kLastReceiptSummary, record.values, PrinterTexts());
}

void TTarqDruvexPL7PrinterDM::Store(ITarqFPReceiptItem& item, const LastReceiptRecord& record) {
    StoreFields<ReceiptItemFields>(item, kLastReceiptItem, record.values, PrinterTexts());
}

void TTarqDruvexPL7PrinterDM::Store(ITarqFPDeposit& deposit, const LastReceiptRecord& record) {
    StoreFields<ITarqFPDeposit>(deposit, kLastReceiptDeposit, record.values, PrinterTexts());
    // The sign of the quantity decides the type: zero or more gives ofpdtDepositIn, and below zero
    // gives ofpdtDepositOut.
    deposit.DepositType = deposit.Quantity >= 0 ? ofpdtDepositIn : ofpdtDepositOut;
}

void TTarqDruvexPL7PrinterDM::Store(ITarqFPAmount& amount, const LastReceiptRecord& record) {
    StoreFields<ITarqFPAmount>(amount, kLastReceiptPaymentForm, record.values, PrinterTexts());
    // The currency name comes from the record's own field, not from the stored values.
    amount.CurrencyName = record.currency;
}

std::optional<std::vector<LastReceiptRecord>> TTarqDruvexPL7PrinterDM::ReadRecords(char kind) {
    std::vector<LastReceiptRecord> records;
    // Indices start at 1, and the first empty record ends the list, so an empty answer at index 1
    // gives an empty vector. After kMaxRecords reads, the read fails with a data error.
    for (int index = 1;; ++index) {
        if (index > kMaxRecords) {
            FLastError = ofpeDataError;
            return std::nullopt;
        }
        auto record = ReadRecord(kind, index);
        if (!record) return std::nullopt;
        if (record->empty) return records;
        records.push_back(std::move(*record));
    }
}

template <class Collection>
void TTarqDruvexPL7PrinterDM::Replace(Collection& collection,
                                      const std::vector<LastReceiptRecord>& records) {
    // Items are made before the list changes, so a failure leaves it as it was.
    std::vector<decltype(collection.create())> items;
    for (const auto& record : records) {
        items.push_back(collection.create());
        Store(*items.back(), record);
    }
    collection.assign(std::move(items));
}

template <class Collection>
bool TTarqDruvexPL7PrinterDM::ReadAll(char kind, Collection& collection) {
    const auto records = ReadRecords(kind);
    if (!records) return false;
    Replace(collection, *records);
    return true;
}

bool TTarqDruvexPL7PrinterDM::ReadLastReceiptSummary(ITarqFPReceipt* Receipt) {
    // Require(false, ...) makes the send fail with ofpeParameterError, so a null object sets
    // LastError the same way as any failed command.
    if (!Receipt) return Command().Require(false, ofpeParameterError).Send();
    const auto record = ReadRecord('0', 0);
    if (!record) return false;
    Store(*Receipt, *record);
    return true;
}

bool TTarqDruvexPL7PrinterDM::ReadLastReceiptItem(int Index, ITarqFPReceiptItem* Item,
                                                  bool& Empty) {
    // Empty is reset before any check, so it is false on every failure path. When the printer has
    // no record at Index, the call still succeeds, with Empty true and Item untouched.
    Empty = false;
    if (!Item) return Command().Require(false, ofpeParameterError).Send();
    const auto record = ReadRecord('1', Index);
    if (!record) return false;
    Empty = record->empty;
    if (!Empty) Store(*Item, *record);
    return true;
}

bool TTarqDruvexPL7PrinterDM::ReadLastReceiptDeposit(int Index, ITarqFPDeposit* Item, bool& Empty) {
    Empty = false;
    if (!Item) return Command().Require(false, ofpeParameterError).Send();
    const auto record = ReadRecord('2', Index);
    if (!record) return false;
    Empty = record->empty;
    if (!Empty) Store(*Item, *record);
    return true;
}

bool TTarqDruvexPL7PrinterDM::ReadLastReceiptPaymentForm(int Index, ITarqFPAmount* Item,
                                                         bool& Empty) {
    Empty = false;
    if (!Item) return Command().Require(false, ofpeParameterError).Send();
    const auto record = ReadRecord('3', Index);
    if (!record) return false;
    Empty = record->empty;
    if (!Empty) Store(*Item, *record);
    return true;
}

bool TTarqDruvexPL7PrinterDM::ReadLastReceiptItems(ITarqFPReceipt* Receipt) {
    if (!Receipt) return Command().Require(false, ofpeParameterError).Send();
    // The items are replaced as a whole, and a failed read leaves the old entries in place.
    return ReadAll('1', *Receipt->Items);
}

bool TTarqDruvexPL7PrinterDM::ReadLastReceiptDeposits(ITarqFPReceipt* Receipt) {
    if (!Receipt) return Command().Require(false, ofpeParameterError).Send();
    return ReadAll('2', *Receipt->Deposits);
}

bool TTarqDruvexPL7PrinterDM::ReadLastReceiptPaymentForms(ITarqFPReceipt* Receipt) {
    if (!Receipt) return Command().Require(false, ofpeParameterError).Send();
    return ReadAll('3', *Receipt->Payments);
}

bool TTarqDruvexPL7PrinterDM::ReadLastReceipt(ITarqFPReceipt* Receipt) {
    if (!Receipt) return Command().Require(false, ofpeParameterError).Send();
    // All three parts are read before any is stored: a failed read leaves the receipt as it was.
    const auto items = ReadRecords('1');
    if (!items) return false;
    const auto deposits = ReadRecords('2');
    if (!deposits) return false;
    const auto summary = ReadRecord('0', 0);
    if (!summary) return false;
    Replace(*Receipt->Items, *items);
    Replace(*Receipt->Deposits, *deposits);
    Store(*Receipt, *summary);
    return true;
}

bool TTarqDruvexPL7PrinterDM::EFTReadLastReceiptData(std::string& PaymentAmount,
                                                     std::string& DiscountAmount,
                                                     std::string& POSName, std::string& CashierName,
                                                     std::string& ReceiptNumber) {
    ClearTexts(PaymentAmount, DiscountAmount, POSName, CashierName, ReceiptNumber);
    // A fresh receipt object takes the summary, and the outputs were cleared above, so on failure
    // they stay empty.
    const auto receipt = makeRef<ITarqFPReceipt>();
    if (!ReadLastReceiptSummary(receipt.get())) return false;
    PaymentAmount = LocaleNumber(receipt->PaymentValue);
    DiscountAmount = LocaleNumber(receipt->Discount);
    POSName = ObjectText(receipt->CashDesk);
    CashierName = ObjectText(receipt->Cashier);
    // The number is written as plain decimal digits, without the conversion the amounts get.
    ReceiptNumber = std::to_string(receipt->Number);
    return true;
}

// ---------------------------------------------------------------- receipt item object

bool TTarqDruvexPL7PrinterDM::PrintReceiptItem(ITarqFPReceiptItem* Item) {
    if (!Item) return Command().Require(false, ofpeParameterError).Send();
    const ReceiptItemFields& item = *Item;
    const auto price = ToAmount(item.Price);
    const auto value = ToAmount(item.Amount);
    const auto discount = ToAmount(item.Discount);
    // The line total is taken from AmountTimesQuantity only when the price converted. Any
    // conversion that failed makes valid false, which Require reports as a value error.
    const auto itemTotal = price ? AmountTimesQuantity(*price, item.Quantity) : std::nullopt;
    const bool valid = price && value && discount && itemTotal;
    // A quantity of zero or less is a return: its line number goes out as 0, the quantity without
    // its sign, and the value as its absolute amount.
    const bool sale = item.Quantity > 0;
    const bool discounted = discount && !discount->isZero();
    // The discount name index is sent only with a non-zero discount, and a negative index means no
    // name.
    const bool named = discounted && item.DiscountNameIndex >= 0;

    // SendSaleLine receives this builder and supplies the line number the command is built for.
    auto build = [&](int line) {
        auto command = Command();
        command.Require(valid, ofpeValueError).Num(sale ? line : 0);
        if (discounted) command.Num(ItemDiscountKind(*discount, item.DiscountType));
        if (named) command.Num(item.DiscountNameIndex);
        // Without a code the item goes out as $l with the name alone; with a code it goes out as
        // ^l, with the code after the name.
        if (item.Code.empty())
            command.Code("$l").ObjectText(item.Name);
        else
            command.Code("^l").ObjectText(item.Name).ObjectText(item.Code);
        command.Number(std::fabs(item.Quantity), "")
            .ObjectText(item.QuantityUnit)
            .ObjectText(item.TaxRateName, "/")
            .Amount(price.value_or(Currency()))
            .Amount(sale ? value.value_or(Currency()) : value.value_or(Currency()).abs());
        if (discounted) command.Amount(discount->abs());
        if (named) command.ObjectText(item.DiscountName);
        return command;
    };
    if (!SendSaleLine(sale, build)) return false;
    // The item is recorded locally only after the printer accepted the line.
    ItemAccepted(ObjectText(item.Name), ObjectText(item.TaxRateName), *price, *itemTotal);
    return true;
}

// ---------------------------------------------------------------- PC notifications

bool TTarqDruvexPL7PrinterDM::SetPC2NotificationMode(int Action, int Mode, int LockMode) {
    if (!Exchange().RequireOpen()) return false;
    PurgeInput();
    // Action is sent first, then the mode. A LockMode of -1 leaves the lock mode out of the
    // command entirely.
    auto command = Command().Num(Action).Code("^e").Int(Mode);
    if (LockMode != -1) command.Int(LockMode);
    return command.NoErrorMode().NoStatusCheck().Send();
}

bool TTarqDruvexPL7PrinterDM::ReadPC2NotificationInfo(int& Mode, int& LockMode) {
    // The values passed in go out in the request and are then overwritten with the printer's
    // answer.
    auto request = Command().Num(9).Code("^e").Int(Mode).Int(LockMode);
    std::string reply;
    if (!Query(request, reply)) return false;
    const auto info = ParsePC2InfoReply(reply);
    if (!info) return ReplyRejected(reply);
    Mode = info->mode;
    LockMode = info->lockMode;
    return true;
}

bool TTarqDruvexPL7PrinterDM::InitPC2Port() {
    int mode = 0, lockMode = 0;
    // Sends action 0 with mode 0 and no lock mode, then reads the notification info back to
    // confirm the printer answers. The values read are discarded.
    return SetPC2NotificationMode(0, 0, -1) && ReadPC2NotificationInfo(mode, lockMode);
}

bool TTarqDruvexPL7PrinterDM::WaitForPC2Notification(int CheckInterval, int WaitTimeout,
                                                     bool& PowerOff) {
    using namespace std::chrono;
    PowerOff = false;
    if (!Exchange().RequireOpen()) return false;
    FLastError = ofpeNone;
    FLastNativeError = 0;
    // Negative timeouts count as zero. With no check interval the whole timeout is one step, so
    // interval 0 with timeout 5000 waits up to 5000 ms at once. Interval 200 wakes every 200 ms to
    // look at the deadline.
    const auto deadline = steady_clock::now() + milliseconds(std::max(WaitTimeout, 0));
    const int step = CheckInterval > 0 ? CheckInterval : std::max(WaitTimeout, 0);
    std::string bytes;
    for (;;) {
        // Each step is cut to what is left before the deadline, rounded up to whole milliseconds,
        // so the last wait ends at the deadline.
        const auto left =
            std::max<long long>(ceil<milliseconds>(deadline - steady_clock::now()).count(), 0);
        // Sleeps in the kernel: bytes end the wait at once, and no wait outlasts the interval.
        if (!Channel().TakeWaiting(bytes, static_cast<int>(std::min<long long>(step, left)))) {
            Exchange().SetTransferError();
            return false;
        }
        if (!bytes.empty()) {
            // Any bytes end the wait successfully, and a CAN anywhere among them reports a
            // power-off.
            PowerOff = bytes.find(CAN) != std::string::npos;
            return true;
        }
        // The deadline is checked after the read, so a timeout of 0 still takes one look at the
        // waiting bytes.
        if (steady_clock::now() >= deadline) {
            FLastError = ofpeCommunicationTimeout;
            return false;
        }
    }
}

bool TTarqDruvexPL7PrinterDM::InitAndWaitForPC2Notification(int CheckInterval, int WaitTimeout) {
    bool powerOff = false;
    // After the reset, mode 16 with lock mode 0 is set through action 1. A power-off turns the
    // result into false even though the wait itself succeeded.
    return InitPC2Port() && SetPC2NotificationMode(1, 16, 0) &&
           WaitForPC2Notification(CheckInterval, WaitTimeout, powerOff) && !powerOff;
}

bool TTarqDruvexPL7PrinterDM::GetPC2NotificationFlags(int& Flags) {
    Flags = 0;
    if (!Exchange().RequireOpen()) return false;
    FLastError = ofpeNone;
    std::string bytes;
    // A zero wait takes only bytes already queued; if there are none, the call succeeds with flags
    // 0.
    if (!Channel().TakeWaiting(bytes, 0)) {
        Exchange().SetTransferError();
        return false;
    }
    if (bytes.empty()) return true;
    // A power-off returns false while LastError stays at the ofpeNone set above.
    if (bytes.find(CAN) != std::string::npos) return false;
    int mode = 0, lockMode = 0;
    // Any other bytes lead to a read of the notification info, and its mode is returned as the
    // flags.
    if (!ReadPC2NotificationInfo(mode, lockMode)) return false;
    Flags = mode;
    return true;
}

// ---------------------------------------------------------------- auxiliary ports

bool TTarqDruvexPL7PrinterDM::AUXPortSetup(int Port, const std::string& ConfigString) {
    // Port 4 would set speed option 16, which is port 0's flow option, so only ports 0 to 3 pass.
    if (Port < 0 || Port >= kAuxPorts) return Command().Require(false, ofpeParameterError).Send();
    const auto options = makeRef<ITarqFPOptions>();
    const auto add = [&](int number, int value) {
        const auto& option = options->Items(options->Add());
        option->SetIndex(number);
        option->Value = value;
    };
    // Both codes go to WriteOptions in one call, which also stores them in the shared table. For
    // example, port 1 with "Speed=57600;FlowControl=Hardware" writes option 13 = 6 and option 17 =
    // 1.
    add(Port + kAuxSpeedOption, AuxSpeedCode(ConfigEntry(ConfigString, "Speed")));
    add(Port + kAuxFlowOption, AuxFlowCode(ConfigEntry(ConfigString, "FlowControl")));
    return WriteOptions(options.get());
}

bool TTarqDruvexPL7PrinterDM::AUXPortRead(int Port, std::string& Data, int& Length) {
    // Length holds the wanted byte count on entry and the received count on return. Data gets the
    // bytes as hexadecimal text.
    const int wanted = Length;
    Data.clear();
    Length = 0;
    if (!Exchange().RequireOpen()) return false;
    const std::string prefix = "2; " + std::to_string(Port) + ";2^x";
    while (Length < wanted) {
        // Wanting 600 bytes asks for 256, 256 and 88. A shorter chunk means the port's queue ran
        // dry, and the loop ends.
        const int ask = std::min(kAuxChunk, wanted - Length);
        auto request = Command().Num(2).Num(Port).Num(2).Code("^x").Int(ask);
        std::string reply;
        if (!Query(request, reply)) return false;
        const auto chunk = ParseAuxReadReply(reply, prefix);
        // A count larger than the request is treated as a malformed reply.
        if (!chunk || chunk->count > ask) return ReplyRejected(reply);
        // Bytes taken so far stay with the caller: the port's queue no longer has them.
        Data += chunk->hex;
        Length += chunk->count;
        if (chunk->count < ask) break;
    }
    return true;
}

bool TTarqDruvexPL7PrinterDM::AUXPortReadQueueLength(int Port, int Queue, int& Length) {
    Length = 0;
    auto request = Command().Num(1).Num(Port).Num(Queue).Code("^x");
    // The request's own payload is the prefix the reply must start with, so the answer to another
    // request is rejected.
    const std::string prefix = request.Payload();
    std::string reply;
    if (!Query(request, reply)) return false;
    const auto length = ParseNumberReply(reply, prefix);
    if (!length) return ReplyRejected(reply);
    Length = *length;
    return true;
}

bool TTarqDruvexPL7PrinterDM::AUXPortReset(int Port, int Queue) {
    return Command().Num(0).Num(Port).Num(Queue).Code("^x").Send();
}

bool TTarqDruvexPL7PrinterDM::AUXPortWrite(int Port, const std::string& Data) {
    if (Data.empty()) return true;
    // The data is checked before anything is sent, and a bad string ends the call with the
    // conversion error rather than with false.
    RequireHexBytes(Data);
    // Each request carries up to 256 bytes, that is 512 hex characters, together with its byte
    // count. A failed piece stops the write after the earlier pieces have already gone out.
    constexpr std::size_t piece = 2 * kAuxChunk;
    for (std::size_t at = 0; at < Data.size(); at += piece) {
        const std::string bytes = Data.substr(at, piece);
        if (!Command()
                 .Num(3)
                 .Num(Port)
                 .Num(1)
                 .Code("^x")
                 .Int(static_cast<long long>(bytes.size() / 2))
                 .Raw(bytes)
                 .Send())
            return false;
    }
    return true;
}

bool TTarqDruvexPL7PrinterDM::AUXPortGetLineState(int Port, int /*Line*/, int& State) {
    State = 0;
    auto request = Command().Num(1).Num(Port).Code("^m");
    const std::string prefix = request.Payload();
    std::string reply;
    if (!Query(request, reply)) return false;
    const auto state = ParseNumberReply(reply, prefix);
    if (!state) return ReplyRejected(reply);
    State = *state;
    return true;
}

bool TTarqDruvexPL7PrinterDM::AUXPortSetLineState(int Port, int Line, int State) {
    auto command = Command().Num(0).Num(Port).Code("^m");
    // The line number goes before the "0/" field for State 1, and after it for any other state.
    if (State == 1)
        command.Int(Line).Raw("0/");
    else
        command.Raw("0/").Int(Line);
    return command.Send();
}

// ---------------------------------------------------------------- options

bool TTarqDruvexPL7PrinterDM::ReadOptions(ITarqFPOptions* Options) {
    if (!Options) return Command().Require(false, ofpeParameterError).Send();
    auto request = Command().Code("^c");
    std::string reply;
    if (!Query(request, reply)) return false;
    const auto options = ParseOptionsReply(reply);
    if (!options) return ReplyRejected(reply);
    auto& table = TPrinterOptionTable::Shared();
    table.Store(*options);
    // The caller receives the table's values for as many options as the printer reported, numbered
    // from 0.
    const auto values = table.Values(static_cast<int>(options->size()));
    // The caller's collection is cleared only after a good reply, so a failed read leaves it
    // unchanged.
    Options->Clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& option = Options->Items(Options->Add());
        option->SetIndex(static_cast<std::int32_t>(i));
        option->Value = values[i];
    }
    return true;
}

bool TTarqDruvexPL7PrinterDM::WriteOptions(ITarqFPOptions* Options) {
    if (!Options) return Command().Require(false, ofpeParameterError).Send();
    std::vector<std::pair<int, int>> written;
    for (const auto& option : Options->items())
        written.emplace_back(option->Index(), option->Value);
    // Every number must lie in 0 to kOptionLimit - 1; otherwise the command fails with a parameter
    // error, and nothing is stored.
    const bool numbered = std::all_of(written.begin(), written.end(), [](const auto& o) {
        return o.first >= 0 && o.first < kOptionLimit;
    });
    auto command =
        Command().Require(numbered, ofpeParameterError).Num(std::ssize(written)).Code("^c");
    for (const auto& [number, value] : written)
        command.Int(number, "\r").Int(value, "\r");
    if (!command.Send()) return false;
    // The shared table changes only after the printer accepted the write, which keeps the two in
    // step.
    TPrinterOptionTable::Shared().Store(written);
    return true;
}

}  // namespace tarq
