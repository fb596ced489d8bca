/*
 * Closes the open receipt: it checks the announced line count, recomputes the discounted per-rate
 * totals and holds the host's total against them, then checks the payments and change against what
 * is due, deposits included. Every check, including register and drawer overflow, runs before any
 * state changes, so a failure leaves registers, receipt and transaction as they were. Only then
 * are daily and shift totals and the drawer updated, the receipt and transaction cleared and the
 * close printed.
 */
#include "tools/fpsim/settlement.h"

namespace tarq::fpsim {
namespace {

// Ceiling for every rate register and the drawer; the checks use ">", so a value equal to it
// passes.
const Currency kMaxRegister = Currency::fromUnits(100'000'000) - Currency::fromRaw(100);

}  // namespace

Outcome settle(CommandContext& ctx, const Settlement& in) {
    auto& s = ctx.state;
    if (!s.receipt.open) return ctx.fail(Fault::CloseUnopened);
    const auto& receipt = *s.receipt.open;
    if (receipt.announcedLines() > 0 && receipt.saleCount() != receipt.announcedLines())
        return ctx.fail(Fault::LineCount);

    ReceiptClose close;
    close.percent = in.percent;
    close.amountOff = in.amountOff;
    close.beforeDiscount = Receipt::sum(receipt.perRate());
    // A nonzero amount off takes precedence over the percent.
    close.discounted = in.amountOff.isZero() ? receipt.afterDiscount(in.percent)
                                             : receipt.afterAmountOff(in.amountOff);
    close.total = Receipt::sum(close.discounted);
    if (in.total != close.total || close.total < Currency{}) return ctx.fail(Fault::BadTotal);

    const auto& before = s.transaction;
    // Deposits already taken or returned in this transaction count alongside this command's own.
    const Currency due = close.total + before.depositsTaken + in.depositsTaken -
                         before.depositsReturned - in.depositsReturned;
    Currency cash = in.cash + before.cash;
    Currency paid = cash + before.otherForms;
    for (const auto& form : in.forms) {
        if (form.value < Currency{}) return ctx.fail(Fault::BadPayment);
        paid += form.value;
    }
    if (in.cash < Currency{}) return ctx.fail(Fault::BadPayment);
    // Nothing paid against a positive due counts as exact cash, so the drawer gains exactly the
    // due.
    if (paid.isZero() && due > Currency{}) cash = paid = due;
    if (paid < due) return ctx.fail(Fault::BadPayment);
    close.paid = paid;
    close.change = paid - due;
    if (in.change && *in.change != close.change) return ctx.fail(Fault::BadPayment);
    for (std::size_t r = 0; r < close.discounted.size(); ++r)
        if (s.totals.daily[r] + close.discounted[r] > kMaxRegister)
            return ctx.fail(Fault::TotalOverflow);
    const Currency drawer = s.totals.cash + cash - close.change;
    if (drawer > kMaxRegister) return ctx.fail(Fault::CashOverflow);

    for (std::size_t r = 0; r < close.discounted.size(); ++r) {
        s.totals.daily[r] += close.discounted[r];
        s.totals.shift[r] += close.discounted[r];
    }
    // Change larger than the cash taken would drive the drawer negative; it is held at zero
    // instead.
    s.totals.cash = drawer < Currency{} ? Currency{} : drawer;
    ++s.totals.dailyReceipts;
    ++s.totals.shiftReceipts;
    ++s.receipt.number;
    s.receipt.lastOk = true;
    s.receipt.open.reset();
    s.transaction = {};
    // The cash line is printed only when other payment forms accompany it.
    if (!in.forms.empty()) {
        close.payments.push_back({"GOTÓWKA", cash});
        close.payments.insert(close.payments.end(), in.forms.begin(), in.forms.end());
    }
    close.deposits = in.deposits;
    close.cashier = in.cashier;
    close.footer = in.footer;
    Printouts(ctx.roll, s).receiptClosed(close, ctx.clock.now());
    return {};
}

}  // namespace tarq::fpsim
