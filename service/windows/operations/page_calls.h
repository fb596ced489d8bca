#pragma once
// The page calls: what a page button does when it is more than one catalogue operation with the
// page's fields in order. Each reads the page's values and shows its results through the context.
#include <vector>

#include "service/engine/reply_parsers.h"
#include "service/windows/operations/page_table.h"

namespace tarq::windows::operations::calls {

// ---- commands (command_calls.cpp) ----
void setClock(PageContext& c);           // 1
void today(PageContext& c);              // 1 "Dzis"
void now(PageContext& c);                // 1 "Teraz"
void setTaxRates(PageContext& c);        // 2
void sendHeader(PageContext& c);         // 3
void readHeader(PageContext& c);         // 3
void detectHeaderWidth(PageContext& c);  // 3 "Autodetekcja drukarki"
void setTaxNumber(PageContext& c);       // 4
void uniqueNumber(PageContext& c);       // 5
void beginTransaction(PageContext& c);   // 7
void receiptLines(PageContext& c);       // 8
void clearReceiptLines(PageContext& c);  // 8 "Wyczysc"
void cancelTransaction(PageContext& c);  // 9
void endTransaction(PageContext& c);     // 10
void cashIn(PageContext& c);             // 12
void cashOut(PageContext& c);            // 13
void periodicReport(PageContext& c);     // 17
void dailyReport(PageContext& c);        // 18
void databaseReport(PageContext& c);     // 20
void setErrorMode(PageContext& c);       // 22
void deposits(PageContext& c);           // 29
void insertDepositLine(PageContext& c);  // 29 "Wstaw linie"
void removeDepositLine(PageContext& c);  // 29 "Usun linie"
void endFiscalMode(PageContext& c);      // 37
void descriptorReport(PageContext& c);   // 38
void sendBell(PageContext& c);           // 43
void paymentForm(PageContext& c);        // 46
void descriptors(PageContext& c);        // 48
void timeMeasurement(PageContext& c);    // 60

// ---- inspection pages (inspection_calls.cpp) ----
void errorList(PageContext& c);            // 15
void cashInformation(PageContext& c);      // 21
void readClock(PageContext& c);            // 23
void printerTests(PageContext& c);         // 24
void checkGoodsSale(PageContext& c);       // 25
void readExchangeRate(PageContext& c);     // 40
void readVersion(PageContext& c);          // 41
void status(PageContext& c);               // 44
void lastError(PageContext& c);            // 45
void receiveSequence(PageContext& c);      // 57
void sendTextFile(PageContext& c);         // 61
void readFiscalMemory(PageContext& c);     // 62
void authorizationState(PageContext& c);   // 63
void currentReceiptValue(PageContext& c);  // 64
// One fiscal-memory record as the page shows it: number and title, date and time, labelled fields.
std::vector<std::string> fiscalMemoryBlock(int number, const engine::FiscalMemoryRecord& r,
                                           bool polish);

// ---- receipt extras and extended device pages (extended_calls.cpp) ----
void extraLines(PageContext& c);             // 65
void discountMethod(PageContext& c);         // 66
void inspectionDate(PageContext& c);         // 67
void authorizationCode(PageContext& c);      // 68
void transactionDiscount(PageContext& c);    // 69
void rateDiscount(PageContext& c);           // 70, 90
void subtotalDiscount(PageContext& c);       // 71
void nonFiscalReport(PageContext& c);        // 72
void prescriptionValuation(PageContext& c);  // 73
void printerParameters(PageContext& c);      // 74
void readPrinterParameters(PageContext& c);  // 74
void tunnelling(PageContext& c);             // 75
void lastReceiptData(PageContext& c);        // 76
void modemLines(PageContext& c);             // 78
void readModemLines(PageContext& c);         // 78
void tunnellingTest(PageContext& c);         // 79
void sendEventFlags(PageContext& c);         // 80
void events(PageContext& c);                 // 80
bool newEvents(PageContext& c);              // 80 automatic mode
void pc2Control(PageContext& c);             // 81
void applicationStatus(PageContext& c);      // 82
void graphicHeader(PageContext& c);          // 83
void deleteGraphicHeader(PageContext& c);    // 83
void chooseGraphicFile(PageContext& c);      // 83
void barcode(PageContext& c);                // 84
void networkSettings(PageContext& c);        // 85
void printoutData(PageContext& c);           // 86
void openPrintoutData(PageContext& c);       // 86
void serialNumber(PageContext& c);           // 87
void contrast(PageContext& c);               // 88
void consoleStart(PageContext& c);           // 89
void consoleStop(PageContext& c);            // 89
void consoleSend(PageContext& c);            // 89
void dleTest(PageContext& c);                // 91
void electronicCopy(PageContext& c);         // 92
void currencyChange(PageContext& c);         // 93, 94
void checkInvoice(PageContext& c);           // 97
// The labelled lines of a last-receipt-data reply; {"Brak danych"} when it is too short.
std::vector<std::string> lastReceiptLines(const std::string& reply);
// Runs a catalogue operation of the extended pages on the chosen link (after ResetPorts) and
// reads its answer, up to 1024 bytes until "\"; empty when it did not go out.
std::string exchange(PageContext& c, engine::Operation op, const engine::CommandArgs& args,
                     bool pc2);

// ---- transmission log (transmission_log.cpp) ----
void transmissionLog(PageContext& c);        // 77 Odbierz
void clearTransmissionLog(PageContext& c);   // 77 Usun
void saveTransmissionLog(PageContext& c);    // 77 Zapisz
void openTransmissionLog(PageContext& c);    // 77 Otwórz
void replayTransmissionLog(PageContext& c);  // 77 Odtwarzaj

// ---- non-fiscal report as XML (printout_xml.cpp) ----
void savePrintoutToXml(PageContext& c);  // 72

}  // namespace tarq::windows::operations::calls
