/*
 * Holds the DRUVEX PL printer's native error numbers, each with its text and the TarqFPError class
 * it maps to. They sit in one constant array, which a NativeErrorTable wraps and DruvexPLErrors
 * hands out by reference. kDruvexPLWire names that function as its nativeErrors source.
 */
#include "driverlib/drivers/druvex_pl_errors.h"

#include "driverlib/protocol/fp_types.h"

namespace tarq {

namespace {

// Rows run from -1 through 39 in order. -1 is also the native number RefreshPrinterInfo stores
// when the status reply was not framed. Several numbers share both a text and a class (26 and 30,
// 18 and 39), so a text alone does not identify one number.
constexpr NativeErrorRow kRows[] = {
    {-1, "Unknown error code", ofpeFeatureNotSupported},
    {0, "None", ofpeNone},
    {1, "Printer clock not programmed", ofpeInvalidMode},
    {2, "Transmission error", ofpeCommunicationError},
    {3, "Invalid number of parameters", ofpeParameterError},
    {4, "Invalid parameter", ofpeParameterError},
    {5, "Clock operation error", ofpeCommandError},
    {6, "Fiscal module operation error", ofpeCommandError},
    {7, "Date error", ofpeDataError},
    {8, "Sale registers must be reseted - daily report needed", ofpeReportNeeded},
    {9, "I/O operaton error", ofpeCommandError},
    {10, "Time change out of allowed range", ofpeDataError},
    {11, "Invalid number of tax rates", ofpeDataError},
    {12, "Invalid header", ofpeTextError},
    {13, "Refiscalization is not allowed", ofpeInvalidMode},
    {14, "An attempt to program header in fiscalized printer", ofpeInvalidMode},
    {15, "Error in additional text", ofpeTextError},
    {16, "Invalid PLU name", ofpeTextError},
    {17, "Invalid quantity", ofpeValueError},
    {18, "Invalid tax rate symbol", ofpeDataError},
    {19, "Invalid price value", ofpeValueError},
    {20, "Invalid gross value", ofpeValueError},
    {21, "Transaction mode is off", ofpeInvalidMode},
    {22, "STORNO operation error", ofpeCommandError},
    {23, "Invalid number of receipt items", ofpeCommandError},
    {24, "Printer buffer overflow", ofpeCommunicationError},
    {25, "Invalid terminal code", ofpeDataError},
    {26, "Invalid payment amount", ofpeValueError},
    {27, "Invalid Total value", ofpeValueError},
    {28, "Total overflow", ofpePrinterValueOverflow},
    {29, "Attempt to close unopen receipt", ofpeInvalidMode},
    {30, "Invalid payment amount", ofpeValueError},
    {31, "Overflow", ofpePrinterValueOverflow},
    {32, "Cash balance is less than zero (assumed zero)", ofpePrinterValueOverflow},
    {33, "Invalid Shift descriptor", ofpeTextError},
    {34, "Invalid Cashier descriptor", ofpeTextError},
    {35, "Sale registers are equal to zero", ofpeInvalidMode},
    {36, "The record with the same date already exists", ofpeInvalidMode},
    {37, "Operation cancelled by the user", ofpeUserCancel},
    {38, "Invalid name", ofpeTextError},
    {39, "Invalid tax rate symbol", ofpeDataError},
};

const NativeErrorTable kTable{kRows};

}  // namespace

// The table has static storage, so the returned reference stays valid for the whole program, and
// every call returns the same object.
const NativeErrorTable& DruvexPLErrors() {
    return kTable;
}

}  // namespace tarq
