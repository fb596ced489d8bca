/*
 * Builds, once, the static description of every operation page and the navigation tree that lists
 * them. Each page row holds a number, a title, field rows (kind, control name, label, default
 * text, sometimes an argument kind) and button rows. A button made by run names an
 * engine::Operation, one made by call names a function from the calls namespace, and the one made
 * by stop carries neither but sets a flag. pageTable and pageRow expose the page rows, treeTable
 * refers to the same pages by number, and PageValues reads control values and grid rows back by
 * control name.
 */
#include "service/windows/operations/page_table.h"

#include <charconv>

#include "service/windows/operations/page_calls.h"

namespace tarq::windows::operations {
namespace {

using O = engine::Operation;
using F = FieldKind;
using A = Arg;
namespace c = calls;

// Makes a button described only by an engine::Operation, with the function slot left null. For
// example, run("Wyslij", "SetRateBT", SetExchangeRate) on page 39 has no PageCall. Every run
// button in this table is the only button on its page. The fields of those pages mostly carry an
// argument kind (Number, Text or Amount); grids and memos on them may omit it.
ButtonRow run(const char* caption, const char* name, O op) {
    // The aggregate is filled in declaration order: caption, control name, optional operation,
    // function. Any later member takes its default initializer, so the stop flag stays unset here.
    return {caption, name, op, nullptr};
}
// Makes a button handled by a PageCall, with the operation set to std::nullopt. Whether the
// optional holds a value is what tells a call button from a run button. Every page in this table
// that has an Output field uses only call buttons, and several call pages hold more than one, such
// as page 1 (set, today, now) and page 77 (six buttons).
ButtonRow call(const char* caption, const char* name, PageCall fn) {
    // fn is stored as given. Every use in this table passes a function from the calls namespace,
    // so each call button has a non-null function and no operation.
    return {caption, name, std::nullopt, fn};
}
// Makes a button with no operation and no function, marked by a fifth member set to true. The
// table uses it once, for LogStopBT on page 77, beside the log replay button.
ButtonRow stop(const char* caption, const char* name) {
    // With both the operation and the function empty, the true flag is the only thing that tells
    // this row apart from a call row given a null function.
    return {caption, name, std::nullopt, nullptr, true};
}

// Confirmation choices shared by page 2 (SetPTUConfirmCO) and page 18 (DayRepConfirmRG). As in
// every combo list here, items are separated by '|', so this list has two items. The second item's
// text names the dd.mm.rr date form that is sent.
constexpr const char* kConfirm =
    "Wymaga potwierdzenia z klawiatury|Nie wymaga potwierdzenia - wysylana data (dd.mm.rr)";
// End-of-printout choices shared by page 10 (TrsEndTypeRG) and page 30 (TrsPay1EndRG). Page 11
// spells out its own list because it has a fourth item that these two pages lack.
constexpr const char* kEnd = "Normalne|Bez odciecia|Tryb blokowy";
// Five discount/surcharge choices: none, percent discount, percent surcharge, amount discount,
// amount surcharge. The list is shared by the combos of pages 10, 30, 11 and 69, so changing it
// changes all four.
constexpr const char* kDiscount = "Brak|Rabat %|Doplata %|Rabat zl|Doplata zl";
// Check-box label reused by TunnelPC2CB (page 75), LogPC2CB (page 77) and TunnelTestPC2CB (page
// 79).
constexpr const char* kPc2 = "Wyslij przez drugie lacze (PC2)";

// clang-format off
std::vector<PageRow> buildPages() {
    // Each row reads: number, title, fields {kind, control name, label, default, optional argument
    // kind}, buttons, then optional members. These are a flag (true only on page 60), a file
    // extension ("hdr", "lin", "dwn", "txt" on pages 3, 8, 72, 61, the kinds page_file.h saves), a
    // triple (page 80: EventsAutoCB, calls::newEvents, 1000) and a number (2 on page 89). Combo
    // defaults and Grid labels are '|' lists, and Grid defaults put rows on '\n'. Rows follow
    // treeTable's order, and page 47 has no row. Pages 93/94 and 70/90 share control names and
    // call functions.
    return {
    // ---- Programowanie ----
    {1, "Ustawienie zegara", {
        {F::Edit, "SetCKDateED", "Data (dd-mm-rr)", "01-01-96"},
        {F::Edit, "SetCKTimeED", "Czas (gg:mm)", "12:00"}},
     {call("Ustaw", "SetCKBT", c::setClock), call("Dzis", "SetCKTodayBT", c::today),
      call("Teraz", "SetCKNowBT", c::now)}},
    {2, "Zmiana stawek PTU", {
        {F::Combo, "SetPTUProtocolCO", "Protokół", "1, 2, 3|4|KADMETA|Macedonska"},
        {F::Combo, "SetPTUCountCO", "Ilość stawek", "0 (4) definiowane stawki|1 definiowana stawka|"
            "2 definiowane stawki|3 definiowane stawki|4 definiowane stawki|5 definiowanych stawek|"
            "6 definiowanych stawek|7 definiowanych stawek"},
        {F::Combo, "SetPTUOrderCO", "Wariant kolejności",
            "0 - zwolniona 100, nieużywana 101|1 - zwolniona 100, nieużywana 101|"
            "2 - zwolniona 98.99, nieużywana 99.99, 7 stawek|3 - zwolniona 100, nieużywana 101"},
        {F::Combo, "SetPTUConfirmCO", "Potwierdzenie", kConfirm},
        {F::Edit, "SetPTUDateED", "Data (dd-mm-rr)", "01-01-96"},
        {F::Edit, "SetPTUAED", "Stawka A", "22"}, {F::Edit, "SetPTUBED", "Stawka B", "7"},
        {F::Edit, "SetPTUCED", "Stawka C", "0"}, {F::Edit, "SetPTUDED", "Stawka D", "3"},
        {F::Edit, "SetPTUEED", "Stawka E", ""}, {F::Edit, "SetPTUFED", "Stawka F", ""},
        {F::Edit, "SetPTUGED", "Stawka G", "ZW"}},
     {call("Wyslij", "SetPTUBT", c::setTaxRates)}},
    {3, "Programowanie nagłówka", {
        {F::Combo, "HeaderWidthCO", "Szerokość linii", "18 znaków (mechanizm wąski)|"
            "*22 znaki (DRUVEX)|33 znaki (TALVO)|40 znaków (mechanizm szeroki)|48 znaków (ZUNO)|"
            "22 znaki (NIRA MOBIL)|44 znaki (BRENOR/FOSKA)"},
        {F::Lines, "HeaderRE", "Nagłówek", "FIRMA HANDLOWA\nul. Prosta 1\n00-001 Warszawa"}},
     {call("Zapisz", "HeaderBT", c::sendHeader), call("Odeslij", "HeaderReadBT", c::readHeader),
      call("Autodetekcja drukarki", "HeaderDetectBT", c::detectHeaderWidth)},
     false, "hdr"},
    {4, "NIP/Fiskalizacja", {
        {F::Combo, "SetNIPProtocolCO", "Protokół", "Polski|Macedonski"},
        {F::Edit, "SetNIPED", "NIP", "123-456-78-90"},
        {F::Edit, "SetNIP2ED", "Drugi numer (wersja macedońska)", "4030000000000"},
        {F::Combo, "SetNIPOptionsRB", "Opcje",
            "Wpis do RAM - tryb szkoleniowy|Wpis do EPROM - fiskalizacja"}},
     {call("Ustaw", "SetNIPBT", c::setTaxNumber)}},
    {5, "Numer unikatowy i protokół komunikacyjny", {
        {F::Check, "UniqueNoCB", "Programowanie numeru unikatowego", "1"},
        {F::Combo, "UniqueNoProtocolCO", "Protokół", "Polski|Macedonski"},
        {F::Edit, "UniqueNoED", "Numer unikatowy", "ABC12345678"},
        {F::Check, "CommProtocolCB", "Programowanie wersji protokolu komunikacyjnego", "0"},
        {F::Combo, "CommProtocolCO", "Protokół komunikacyjny", "POSNET|HUGIN SVEDA"}},
     {call("Ustaw", "UniqueNoBT", c::uniqueNumber)}},
    {37, "Koniec trybu fiskalnego", {}, {call("Wyslij", "EndFiscalBT", c::endFiscalMode)}},
    {19, "Dokumenty niefiskalne", {
        {F::Combo, "NonFiscalRB", "Opcje", "Wydruk tylko na kopii|Wydruk na oryginale i kopii",
         A::Number}},
     {run("Wyslij", "NonFiscalBT", O::SetNonFiscalMode)}},
    {48, "Deskryptory", {
        {F::Grid, "DescriptorsSG", "Numer i kod|Tekst|Maska|Zaznaczony",
            "1;1$g|Numer dok.:|##########|0\n2;1$g|Numer par.:|@@/##/####|1"}},
     {call("Wyslij", "DescriptorsBT", c::descriptors)}},
    {39, "Kurs waluty", {
        {F::Edit, "SetRateCurrencyED", "Waluta", "EUR", A::Text},
        {F::Edit, "SetRateED", "Kurs", "3.65", A::Amount}},
     {run("Wyslij", "SetRateBT", O::SetExchangeRate)}},
    {66, "Wybór metody rozliczania rabatu", {
        {F::Combo, "DiscountMethodRG", "Metoda", "Od pozycji|Od podsumy"}},
     {call("Wyslij", "DiscountMethodBT", c::discountMethod)}},
    {67, "Data przeglądu okresowego i data blokady", {
        {F::Combo, "InspectionKindRG", "Rodzaj", "Za podaną liczbę dni|W podanym dniu|Data blokady"},
        {F::Edit, "InspectionDaysED", "Liczba dni", "365"},
        {F::Edit, "InspectionDateED", "Data (rr-mm-dd)", "27-01-01"},
        {F::Edit, "InspectionText1ED", "Tekst", "Przeglad okresowy"},
        {F::Edit, "InspectionText2ED", "Drugi tekst (blokada)", "Serwis tel. 123"}},
     {call("Wyslij", "InspectionBT", c::inspectionDate)}},
    {68, "Wprowadzanie kodu autoryzacyjnego", {
        {F::Edit, "AuthCodeED", "Kod autoryzacyjny", "1234567890"}},
     {call("Wyslij", "AuthCodeBT", c::authorizationCode)}},
    {74, "Parametry pracy drukarki", {
        {F::Grid, "PrinterParamsSG", "Parametr|Wartość",
            "Drukowanie kodu kreskowego|0\nWydruk logo|1\nOszczedzanie papieru|0\n"
            "Automatyczne obcinanie|1\nPodswietlenie wyswietlacza|1"}},
     {call("Wyslij", "PrinterParamsBT", c::printerParameters),
      call("Odeslij", "PrinterParamsReadBT", c::readPrinterParameters)}},
    {85, "Ustawienia sieci", {
        {F::Combo, "NetKindRG", "Rodzaj", "Ustawienia sieci|Ustawienia serwisowe"},
        {F::Edit, "NetPortED", "Port", "1"},
        {F::Edit, "NetDhcpED", "DHCP (0/1)", "0"},
        {F::Edit, "NetNameED", "Nazwa", "DRUKARKA"},
        {F::Edit, "NetTcpPortED", "Port TCP", "6666"},
        {F::Edit, "NetIpED", "Adres IP", "192.168.1.10"},
        {F::Edit, "NetMaskED", "Maska", "255.255.255.0"},
        {F::Edit, "NetGatewayED", "Brama", "192.168.1.1"},
        {F::Edit, "NetDnsED", "DNS", "192.168.1.1"}},
     {call("Wyslij", "NetBT", c::networkSettings)}},
    {87, "Numer seryjny", {{F::Edit, "SerialNoED", "Numer seryjny", "ABC12345678"}},
     {call("Wyslij", "SerialNoBT", c::serialNumber)}},
    {88, "Kontrast, podświetlanie", {
        {F::Combo, "ContrastKindRG", "Rodzaj", "Kontrast|Kontrast i podświetlenie"},
        {F::Edit, "ContrastED", "Kontrast", "5"},
        {F::Edit, "Backlight1ED", "Podświetlenie wyświetlacza obsługi", "3"},
        {F::Edit, "Backlight2ED", "Podświetlenie wyświetlacza klienta", "3"}},
     {call("Wyslij", "ContrastBT", c::contrast)}},
    {93, "Zmiana waluty", {
        {F::Combo, "CurrencyTypeRG", "Rodzaj", "Nowa waluta|Kurs waluty"},
        {F::Edit, "CurrencyYearED", "Rok", "2027"}, {F::Edit, "CurrencyMonthED", "Miesiąc", "01"},
        {F::Edit, "CurrencyDayED", "Dzień", "01"}, {F::Edit, "CurrencyHourED", "Godzina", "00"},
        {F::Edit, "CurrencyMinuteED", "Minuta", "00"},
        {F::Edit, "CurrencyNameED", "Waluta", "EUR"},
        {F::Edit, "CurrencyRateED", "Kurs", "4.2"}},
     {call("Wyslij", "CurrencyBT", c::currencyChange)}},
    {94, "Tryb wydruku przeliczenia", {
        {F::Combo, "CurrencyTypeRG", "Rodzaj", "Nowa waluta|*Kurs waluty"},
        {F::Edit, "CurrencyYearED", "Rok", "2027"}, {F::Edit, "CurrencyMonthED", "Miesiąc", "01"},
        {F::Edit, "CurrencyDayED", "Dzień", "01"}, {F::Edit, "CurrencyHourED", "Godzina", "00"},
        {F::Edit, "CurrencyMinuteED", "Minuta", "00"},
        {F::Edit, "CurrencyNameED", "Waluta", "EUR"},
        {F::Edit, "CurrencyRateED", "Kurs", "4.2"}},
     {call("Wyslij", "CurrencyModeBT", c::currencyChange)}},

    // ---- Transakcje ----
    {7, "Początek transakcji", {
        {F::Combo, "TrsBegProtocolCO", "Protokół", "1, 2, 3|4|Apteczna|Macedonska"},
        {F::Combo, "TrsBegKindRG", "Rodzaj paragonu",
            "Paragon ON-LINE|Paragon OFF-LINE, ilosc linii wynosi :"},
        {F::Edit, "TrsBegLinesED", "Ilość linii", "1"},
        {F::Memo, "TrsBegAddLinesME", "Linie dodatkowe", ""},
        {F::Check, "TrsBegReturnCB", "Zwrot", "0"}},
     {call("Start", "TrsBegBT", c::beginTransaction)}},
    {95, "Początek faktury", {
        {F::Edit, "InvBegLinesED", "Ilość linii", "0", A::Number},
        {F::Edit, "InvBegKindED", "Rodzaj", "1", A::Number},
        {F::Edit, "InvBegNumberED", "Numer faktury", "FV 1/2027", A::Text},
        {F::Edit, "InvBegBuyerED", "Nabywca", "Firma Sp. z o.o.", A::Text},
        {F::Edit, "InvBegNIPED", "NIP nabywcy", "123-456-78-90", A::Text}},
     {run("Start", "InvBegBT", O::BeginInvoice)}},
    {8, "Linijka paragonu", {
        {F::Combo, "TrsLnProtocolCO", "Protokół",
            "1|2, 3, 4|2004|Apteczna|2005 (Brenor)|2005 A (Brenor)"},
        {F::Edit, "TrsLnCurrLineED", "Bieżąca linia", "1"},
        {F::Grid, "TrsLnSG", "Nazwa towaru|Ilość|PTU|Cena|Brutto|Rabat|Nr|Opis|Recepta|Opłata",
            "Mleko|1|A|2.50|2.50|0|1|Opis|0|0\nChleb|2|B|3.00|6.00|0|2|Opis|0|0"},
        {F::Check, "TrsLnClearCB", "Skasuj linie po wyslaniu", "0"}},
     {call("Drukuj", "TrsLnBT", c::receiptLines),
      call("Wyczysc", "TrsLnClearBT", c::clearReceiptLines)}, false, "lin"},
    {29, "Kaucja pobrana / zwrócona", {
        {F::Grid, "DepositsSG", "Rodzaj kaucji (p/z)|Kwota (storno gdy < 0)|Nr (opcja)|Ilość (opcja)",
            "Pobrana|1.50|1|2\nZwrócona|0.50||"}},
     {call("Wyslij", "DepositsBT", c::deposits),
      call("Wstaw linie", "DepositsInsertBT", c::insertDepositLine),
      call("Usun linie", "DepositsDeleteBT", c::removeDepositLine)}},
    {46, "Obsługa form płatności", {
        {F::Edit, "PayFormED", "Forma", "2", A::Number},
        {F::Edit, "PayAmountED", "Kwota", "10.00", A::Amount},
        {F::Edit, "PayNameED", "Nazwa", "VISA", A::Text},
        {F::Edit, "PayCardED", "Tekst karty", "1234", A::Text},
        {F::Check, "PayCancelCB", "Anulowanie", "0"}},
     {call("Wyslij", "PayFormBT", c::paymentForm)}},
    {9, "Anulowanie transakcji", {
        {F::Check, "TrsCancelEndCB", "Sposób zakonczenia", "1"},
        {F::Combo, "TrsCancelEndRG", "Zakonczenie", "Zakonczenie drukowania i wysuniecie papieru|"
            "Zakonczenie drukowania i wysuniecie papieru|Wydrukowanie naglówka nowego paragonu"},
        {F::Check, "TrsCancelSysCB", "Numer systemowy", "0"},
        {F::Edit, "TrsCancelSysED", "Numer", "662148"}},
     {call("Anuluj", "TrsCancelBT", c::cancelTransaction)}},
    {10, "Bez form płatności", {
        {F::Combo, "TrsEndProtocolCO", "Protokół", "1, 2, 3, 4|2, 3, 4|Apteczna|Macedonska|Faktura"},
        {F::Edit, "TrsEndCodeED", "Kod kasjera", "00A"},
        {F::Combo, "TrsEndDiscountCO", "Rabat", kDiscount},
        {F::Edit, "TrsEndDiscountED", "Wartość rabatu", "0"},
        {F::Edit, "TrsEndTotalED", "Suma", "1"},
        {F::Edit, "TrsEndPaymentED", "Wpłata", "2"},
        {F::Edit, "TrsEndPayment2ED", "Wpłata 2", "2"},
        {F::Edit, "TrsEndFeeED", "Opłata", "0"},
        {F::Memo, "TrsEndLinesME", "Linie dodatkowe", ""},
        {F::Combo, "TrsEndTypeRG", "Zakonczenie", kEnd},
        {F::Check, "TrsEndShortCB", "Skrócone podsumowanie", "0"},
        {F::Edit, "InvPaidED", "Zapłacono", "1"},
        {F::Edit, "InvBuyerED", "Nabywca", "Jan Nowak"},
        {F::Edit, "InvSellerED", "Sprzedawca", "Adam Kowalski"},
        {F::Combo, "InvOptionsRG", "Opcje", "Blok Inf.|Nazwa i blok|Brak"},
        {F::Check, "InvSkipWordsCB", "Pominąć opis słowny", "0"},
        {F::Check, "InvSkipAmountsCB", "Pominąć blok kwot", "0"}},
     {call("Akceptuj", "TrsEndBT", c::endTransaction)}},
    {30, "Z formami płatności (1)", {
        {F::Combo, "TrsPay1ProtocolCO", "Protokół", "3 - 5 linii dodatkowych|"
            "3, 4 - 3 linie dodatkowe|Macedonska", A::Number},
        {F::Combo, "TrsPay1DiscountCO", "Rabat", kDiscount, A::Number},
        {F::Combo, "TrsPay1EndRG", "Zakonczenie", kEnd, A::Number},
        {F::Check, "TrsPay1ShortCB", "Skrócone podsumowanie", "0", A::Number},
        {F::Edit, "TrsPay1CashierED", "Kod kasjera", "00A", A::Text},
        {F::Edit, "TrsPay1CardNameED", "Karta", "VISA", A::Text},
        {F::Edit, "TrsPay1CurrencyED", "Waluta", "EUR", A::Text},
        {F::Edit, "TrsPay1TotalED", "Suma", "1", A::Amount},
        {F::Edit, "TrsPay1PaymentED", "Wpłata", "2", A::Amount},
        {F::Edit, "TrsPay1Payment2ED", "Wpłata 2", "2", A::Amount},
        {F::Edit, "TrsPay1CardED", "Karta - kwota", "0", A::Amount},
        {F::Edit, "TrsPay1ChequeED", "Czek - kwota", "0", A::Amount},
        {F::Edit, "TrsPay1VoucherED", "Bon - kwota", "0", A::Amount},
        {F::Edit, "TrsPay1DiscountED", "Wartość rabatu", "0", A::Amount},
        {F::Edit, "TrsPay1ChangeED", "Reszta", "0", A::Amount},
        {F::Edit, "TrsPay1DepTakenED", "Kaucje pobrane", "0", A::Amount},
        {F::Edit, "TrsPay1DepReturnedED", "Kaucje zwrócone", "0", A::Amount}},
     {run("Akceptuj", "TrsPay1BT", O::EndTransactionWithPayments)}},
    {11, "Z formami płatności (2)", {
        {F::Combo, "TrsPay2EndRG", "Zakonczenie", "Normalne|Bez odciecia|Tryb blokowy|Nowe zachowanie",
         A::Number},
        {F::Combo, "TrsPay2DiscountCO", "Rabat", kDiscount, A::Number},
        {F::Check, "TrsPay2ShortCB", "Skrócone podsumowanie", "0", A::Number},
        {F::Check, "TrsPay2PharmacyCB", "Wersja apteczna", "0", A::Number},
        {F::Edit, "TrsPay2DisplayED", "Wyswietlacz", "1", A::Number},
        {F::Edit, "TrsPay2CashED", "Kasa", "01", A::Text},
        {F::Edit, "TrsPay2CashierED", "Kasjer", "Nowak Jerzy", A::Text},
        {F::Edit, "TrsPay2SysNoED", "Numer systemowy", "662148", A::Text},
        {F::Edit, "TrsPay2DiscDescED", "Opis rabatu", "Promocja", A::Text},
        {F::Edit, "TrsPay2Line1ED", "Linia 1", "linia1", A::Text},
        {F::Edit, "TrsPay2Line2ED", "Linia 2", "linia2", A::Text},
        {F::Edit, "TrsPay2Line3ED", "Linia 3", "linia3", A::Text},
        {F::Edit, "TrsPay2TotalED", "Suma", "1", A::Amount},
        {F::Edit, "TrsPay2PaymentED", "Wpłata", "2", A::Amount},
        {F::Edit, "TrsPay2ChangeED", "Reszta", "0", A::Amount},
        {F::Edit, "TrsPay2DiscountED", "Wartość rabatu", "10", A::Amount},
        {F::Grid, "Payments2SG", "Typ|Kwota|Nazwa",
            "Karta|1000|VISA\nKarta|2000|EUROCARD\nKarta|2500|PBK"}},
     {run("Akceptuj", "TrsPay2BT", O::EndTransactionWithPayments2)}},
    {31, "Pokwitowanie sprzedaży", {
        {F::Edit, "CardSaleCashED", "Kasa", "09", A::Number},
        {F::Combo, "CardSalePrintRG", "Sposób drukowania",
            "Linia zawierajaca numer kasy / numer kasjera jest drukowana|Bez tej linii", A::Number},
        {F::Edit, "CardSaleCashierED", "Kasjer", "8", A::Text},
        {F::Edit, "CardSaleReceiptED", "Paragon", "123", A::Text},
        {F::Edit, "CardSaleClientED", "Klient", "234", A::Text},
        {F::Edit, "CardSaleTerminalED", "Terminal", "5", A::Text},
        {F::Edit, "CardSaleCardED", "Karta", "VISA", A::Text},
        {F::Edit, "CardSaleNumberED", "Numer", "3456", A::Text},
        {F::Edit, "CardSaleYearED", "Rok", "00", A::Text},
        {F::Edit, "CardSaleMonthED", "Miesiąc", "12", A::Text},
        {F::Edit, "CardSaleCodeED", "Kod", "456", A::Text},
        {F::Edit, "CardSaleAmountED", "Kwota", "55.30", A::Amount}},
     {run("Drukuj", "CardSaleBT", O::CardSale)}},
    {32, "Transakcja uznania", {
        {F::Edit, "CardCreditCashED", "Kasa", "09", A::Number},
        {F::Combo, "CardCreditPrintRG", "Sposób drukowania",
            "Linia zawierajaca numer kasy / numer kasjera jest drukowana|Bez tej linii", A::Number},
        {F::Edit, "CardCreditCashierED", "Kasjer", "8", A::Text},
        {F::Edit, "CardCreditReceiptED", "Paragon", "123", A::Text},
        {F::Edit, "CardCreditClientED", "Klient", "345", A::Text},
        {F::Edit, "CardCreditTerminalED", "Terminal", "6", A::Text},
        {F::Edit, "CardCreditCardED", "Karta", "VISA", A::Text},
        {F::Edit, "CardCreditNumberED", "Numer", "456", A::Text},
        {F::Edit, "CardCreditYearED", "Rok", "00", A::Text},
        {F::Edit, "CardCreditMonthED", "Miesiąc", "12", A::Text},
        {F::Edit, "CardCreditCodeED", "Kod", "987", A::Text},
        {F::Edit, "CardCreditAmountED", "Kwota", "43.20", A::Amount}},
     {run("Drukuj", "CardCreditBT", O::CardCredit)}},
    {65, "Linie dodatkowe na paragonie", {
        {F::Combo, "ExtraLinesKindCO", "Rodzaj linii",
            "4 - tekst i kwota|8 - tekst i kwota|12 - linia pusta|20 - numer i tekst|"
            "24 - numer i teksty|28 - tekst i kwota|99 - tekst dowolny"},
        {F::Edit, "ExtraLinesNumberED", "Numer", "1"},
        {F::Edit, "ExtraLinesText1ED", "Tekst 1", "Karta stalego klienta"},
        {F::Edit, "ExtraLinesText2ED", "Tekst 2", "123456"},
        {F::Edit, "ExtraLinesAmountED", "Kwota", "12.50"}},
     {call("Wyslij", "ExtraLinesBT", c::extraLines)}},
    {69, "Rabat / narzut w trakcie transakcji", {
        {F::Combo, "TrsDiscKindCO", "Rodzaj", kDiscount},
        {F::Edit, "TrsDiscDescED", "Opis", "Promocja"},
        {F::Edit, "TrsDiscValueED", "Wartość", "10"}},
     {call("Wyslij", "TrsDiscBT", c::transactionDiscount)}},
    {70, "Rabat / narzut do towarów w danej stawce PTU", {
        {F::Combo, "RateDiscKindCO", "Rodzaj", "Rabat kwotowy|Narzut kwotowy|Rabat %|Narzut %"},
        {F::Combo, "RateDiscRateCO", "Stawka PTU", "A|B|C|D|E|F|G"},
        {F::Edit, "RateDiscValueED", "Wartość", "1.00"},
        {F::Edit, "RateDiscNameED", "Nazwa", "Rabat"},
        {F::Edit, "RateDiscDescED", "Opis", "Promocja"}},
     {call("Wyslij", "RateDiscBT", c::rateDiscount)}},
    {71, "Rabat / narzut od podsumy", {
        {F::Combo, "SubDiscKindCO", "Rodzaj", "Rabat kwotowy|Narzut kwotowy|Rabat %|Narzut %"},
        {F::Edit, "SubDiscValueED", "Wartość", "5"},
        {F::Edit, "SubDiscNameED", "Nazwa", "Rabat od podsumy"}},
     {call("Wyslij", "SubDiscBT", c::subtotalDiscount)}},
    {90, "Rabat / narzut do pozycji", {
        {F::Combo, "RateDiscKindCO", "Rodzaj", "Rabat kwotowy|Narzut kwotowy|Rabat %|Narzut %"},
        {F::Combo, "RateDiscRateCO", "Pozycja", "1|2|3|4|5|6|7|8|9"},
        {F::Edit, "RateDiscValueED", "Wartość", "0.50"},
        {F::Edit, "RateDiscNameED", "Nazwa", "Rabat"},
        {F::Edit, "RateDiscDescED", "Opis", "Do pozycji"}},
     {call("Wyslij", "ItemDiscBT", c::rateDiscount)}},
    {96, "Opcje faktury", {
        {F::Edit, "InvAttrKindED", "Rodzaj", "1", A::Number},
        {F::Edit, "InvAttr1ED", "Tekst 1", "Zaplacono przelewem", A::Text},
        {F::Edit, "InvAttr2ED", "Tekst 2", "Termin 14 dni", A::Text}},
     {run("Wyslij", "InvAttrBT", O::InvoiceAttributes)}},

    // ---- Kasa ----
    {12, "Wpłata do kasy", {
        {F::Combo, "CashInProtocolCO", "Protokół", "1, 2, 3, 4|Macedonska"},
        {F::Edit, "CashInAmountED", "Kwota", "550"},
        {F::Edit, "CashInAmount2ED", "Druga kwota", "2.34"},
        {F::Edit, "CashInCurrencyED", "Waluta", "EUR"}},
     {call("Wplac", "CashInBT", c::cashIn)}},
    {13, "Wypłata z kasy", {
        {F::Combo, "CashOutProtocolCO", "Protokół", "1, 2, 3, 4|Macedonska"},
        {F::Edit, "CashOutAmountED", "Kwota", "440"},
        {F::Edit, "CashOutAmount2ED", "Druga kwota", "2.37"},
        {F::Edit, "CashOutCurrencyED", "Waluta", "EUR"}},
     {call("Wyplac", "CashOutBT", c::cashOut)}},
    {14, "Stan Kasy", {}, {run("Drukuj", "CashStateBT", O::PrintCashState)}},

    // ---- Raporty ----
    {16, "Bez form płatności", {
        {F::Combo, "ShiftRepKindRG", "Rodzaj", "Zerujacy|Niezerujacy", A::Number},
        {F::Edit, "ShiftRepShiftED", "Zmiana", "01", A::Text},
        {F::Edit, "ShiftRepCashierED", "Kasjer", "003", A::Text}},
     {run("Drukuj", "ShiftRepBT", O::ShiftReport)}},
    {28, "Z formami płatności (1)", {
        {F::Combo, "ShiftRep1ProtocolCO", "Protokół", "3 - bez nazw czeków|4 - z nazwami czeków",
         A::Number},
        {F::Edit, "ShiftRep1ShiftED", "Zmiana", "01", A::Text},
        {F::Edit, "ShiftRep1CashierED", "Kasjer", "003", A::Text},
        {F::Edit, "ShiftRep1BeginED", "Poczatek", "Poczatek", A::Text},
        {F::Edit, "ShiftRep1EndED", "Koniec", "Koniec", A::Text},
        {F::Edit, "ShiftRep1IncomeED", "Przychód", "12345", A::Amount},
        {F::Edit, "ShiftRep1CashED", "Gotówka", "2345", A::Amount},
        {F::Edit, "ShiftRep1CashInED", "Wpłaty", "345", A::Amount},
        {F::Edit, "ShiftRep1CashOutED", "Wypłaty", "45", A::Amount},
        {F::Edit, "ShiftRep1LevelED", "Stan kasy", "98765", A::Amount},
        {F::Edit, "ShiftRep1DepTakenED", "Kaucje pobrane", "65", A::Amount},
        {F::Edit, "ShiftRep1DepReturnedED", "Kaucje zwrócone", "56", A::Amount},
        {F::Edit, "ShiftRep1ReceiptsED", "Paragony", "123", A::Amount},
        {F::Edit, "ShiftRep1CancelledED", "Anulowane", "23", A::Amount},
        {F::Edit, "ShiftRep1VoidsED", "Storna", "32", A::Amount},
        {F::Grid, "CardsSG", "Karta|Kwota", "VISA|1000\nEUROCARD|2000\nPBK|2500"},
        {F::Grid, "VouchersSG", "Bon|Kwota", "Gwiazdkowy|100\nŚwiąteczny|200"},
        {F::Grid, "ChequesSG", "Czek|Kwota", "123-456|300\n789-012|400"}},
     {run("Drukuj", "ShiftRep1BT", O::ShiftReportWithPayments)}},
    {6, "Z formami płatności (2)", {
        {F::Check, "ShiftRep2CashCB", "Gotówka", "1", A::Number},
        {F::Edit, "ShiftRep2ShiftED", "Zmiana", "01", A::Text},
        {F::Edit, "ShiftRep2CashRegED", "Kasa", "09", A::Text},
        {F::Edit, "ShiftRep2CashierED", "Kasjer", "Nowak Jerzy", A::Text},
        {F::Edit, "ShiftRep2BeginED", "Początek zmiany", "01-01-27 06:00", A::Text},
        {F::Edit, "ShiftRep2EndED", "Koniec zmiany", "01-01-27 14:00", A::Text},
        {F::Edit, "ShiftRep2IncomeED", "Przychód", "12346.80", A::Amount},
        {F::Edit, "ShiftRep2OutcomeED", "Rozchód", "939.20", A::Amount},
        {F::Edit, "ShiftRep2CashED", "Gotówka", "2345", A::Amount},
        {F::Edit, "ShiftRep2LevelED", "Stan kasy", "98765", A::Amount},
        {F::Edit, "ShiftRep2CashInED", "Wpłaty", "45", A::Amount},
        {F::Edit, "ShiftRep2CashOutED", "Wypłaty", "345", A::Amount},
        {F::Edit, "ShiftRep2DepTakenED", "Kaucje pobrane", "65", A::Amount},
        {F::Edit, "ShiftRep2DepReturnedED", "Kaucje zwrócone", "56", A::Amount},
        {F::Edit, "ShiftRep2ReceiptsED", "Paragony", "123", A::Amount},
        {F::Edit, "ShiftRep2CancelledED", "Anulowane", "5", A::Amount},
        {F::Edit, "ShiftRep2VoidsED", "Storna", "15", A::Amount},
        {F::Grid, "Payments2ReportSG", "Typ|Kwota|Nazwa",
            "Karta|1000|VISA\nBon|100|Gwiazdkowy\nCzek|300|123-456"}},
     {run("Drukuj", "ShiftRep2BT", O::ShiftReportWithPayments2)}},
    {17, "Raporty okresowe", {
        {F::Combo, "PerRepProtocolCO", "Protokół", "PosNet|KADMETA"},
        {F::Combo, "PerRepRangeRG", "Zakres", "Od daty do daty|Od numeru do numeru"},
        {F::Edit, "PerRepFromDateED", "Od daty (dd-mm-rr)", "01-01-96"},
        {F::Edit, "PerRepToDateED", "Do daty (dd-mm-rr)", "01-01-96"},
        {F::Edit, "PerRepFromNoED", "Od numeru", "0"},
        {F::Edit, "PerRepToNoED", "Do numeru", "10000"},
        {F::Combo, "PerRepKindRG", "Rodzaj", "Pelny (dokument fiskalny)|"
            "Podsumowanie sprzedazy (dokument niefiskalny)|Raport miesieczny pelny (dokument fiskalny)|"
            "Miesieczne podsumowanie sprzedazy (dokument niefiskalny)|"
            "Rozliczeniowy pelny (dokument fiskalny)|Rozliczeniowy - podsumowanie (dokument niefiskalny)"}},
     {call("Drukuj", "PerRepBT", c::periodicReport)}},
    {18, "Raport dobowy", {
        {F::Combo, "DayRepConfirmRG", "Potwierdzenie", kConfirm},
        {F::Edit, "DayRepDateED", "Data (dd-mm-rr)", "01-01-96"}},
     {call("Drukuj", "DayRepBT", c::dailyReport)}},
    {38, "Raport deskryptorów", {{F::Combo, "DescRepProtocolCO", "Protokół", "KADMETA|PosNet"}},
     {call("Drukuj", "DescRepBT", c::descriptorReport)}},
    {35, "Zwrot kaucji", {{F::Edit, "RetDepositED", "Kwota", "0.45", A::Text}},
     {run("Drukuj", "RetDepositBT", O::ReturnDeposit)}},
    {36, "Zwrot towaru", {{F::Edit, "RetGoodsED", "Kwota", "23.20", A::Amount}},
     {run("Drukuj", "RetGoodsBT", O::ReturnGoods)}},
    {33, "Zalogowanie kasjera", {
        {F::Edit, "LoginCashierED", "Kasjer", "Nowak Jerzy", A::Text},
        {F::Edit, "LoginCashED", "Kasa", "09", A::Text}},
     {run("Drukuj", "LoginBT", O::CashierLogin)}},
    {34, "Wylogowanie kasjera", {
        {F::Edit, "LogoutCashierED", "Kasjer", "Nowak Jerzy", A::Text},
        {F::Edit, "LogoutCashED", "Kasa", "09", A::Text}},
     {run("Drukuj", "LogoutBT", O::CashierLogout)}},
    {72, "Dodatkowe wydruki niefiskalne", {
        {F::Edit, "NonFiscalReportTypeCB", "Typ raportu (ID)", "1"},
        {F::Edit, "NonFiscalReportHeaderIndexCB", "Nagłówek (ID)", "0"},
        {F::Grid, "NonFiscalReportLineArgumentsSG", "Nr linii|Argument 1|Argument 2|Argument 3",
            "1|Tekst|12.50|\n2|Suma|\xC2\xA8|"},
        {F::Edit, "NonFiscalReportSysNoED", "Numer systemowy", "662148"},
        {F::Edit, "NonFiscalReportLine1ED", "Linia dodatkowa 1", ""},
        {F::Edit, "NonFiscalReportLine2ED", "Linia dodatkowa 2", ""},
        {F::Edit, "NonFiscalReportLine3ED", "Linia dodatkowa 3", ""},
        {F::Check, "NonFiscalReportBeginCB", "Wyslij rozpoczecie", "1"},
        {F::Check, "NonFiscalReportLinesCB", "Wyslij linie", "1"},
        {F::Check, "NonFiscalReportEndCB", "Wyslij zakonczenie", "1"},
        {F::Check, "NonFiscalReportAloneCB", "Wyslij zakonczenie raportu jako niezalezny rozkaz", "0"}},
     {call("Wyslij", "NonFiscalReportBT", c::nonFiscalReport),
      call("Zapisz do XML...", "SavePrintoutToXMLBT", c::savePrintoutToXml)}, false, "dwn"},

    // ---- Kontrola ----
    {44, "Status", {
        {F::Check, "StatusEnqCB", "ENQ", "1"},
        {F::Output, "StatusEnqLB", "Bajt ENQ", "..."},
        {F::Check, "EnqBit3CB", "Drukarka jest w trybie fiskalnym", "0"},
        {F::Check, "EnqBit2CB", "Ostatni rozkaz zostal wykonany poprawnie", "0"},
        {F::Check, "EnqBit1CB", "Drukarka jest w trybie transakcji", "0"},
        {F::Check, "EnqBit0CB", "Ostatnia transakcja zostala sfinalizowana poprawnie", "0"},
        {F::Check, "StatusDleCB", "DLE", "1"},
        {F::Output, "StatusDleLB", "Bajt DLE", "..."},
        {F::Check, "DleBit2CB", "On-Line", "0"},
        {F::Check, "DleBit1CB", "Brak papieru", "0"},
        {F::Check, "DleBit0CB", "Blad mechanizmu / sterownika", "0"}},
     {call("Odeslij", "StatusBT", c::status)}},
    {21, "Informacje kasowe", {
        {F::Combo, "FstRqProtocolCO", "Rozkaz", "Odeslij informacje kasowe (Tarq - stawki aktywne)|"
            "Odeslij informacje kasowe (Tarq - siedem stawek)|"
            "Odeslij informacje kasowe (PosNet - stawki aktywne)|"
            "Odeslij informacje kasowe (PosNet - siedem stawek)|"
            "Odeslij informacje kasowe (wersja macedonska)|Odeslij dodatkowe informacje|"
            "Odeslij wartosc biezacego paragonu|Odeslij informacje kasowe (Tarq - €)|"
            "Odeslij numer ostatniego dokumentu oraz ilosc faktur"},
        {F::Memo, "FstRqME", "Odpowiedź", ""}},
     {call("Odeslij", "FstRqBT", c::cashInformation)}},
    {23, "Zegar", {{F::Output, "ClockLb", "Zegar", "rrrr-mm-dd gg:mm"}},
     {call("Odeslij", "ClockBT", c::readClock)}},
    {41, "Typ i wersja", {
        {F::Combo, "VersionProtocolCO", "Protokół", "KADMETA|PosNet"},
        {F::Output, "PrinterTypeLB", "Typ drukarki", "..."},
        {F::Output, "FiscModuleVerLB", "Wersja modułu fiskalnego", "..."},
        {F::Output, "ApplModuleVerLB", "Wersja modułu aplikacyjnego", "..."}},
     {call("Odeslij", "VersionBT", c::readVersion)}},
    {20, "Baza danych", {
        {F::Grid, "DBRepSG", "Nazwa towaru|PTU", "Mleko|A\nChleb|B"},
        {F::Combo, "DBRepKindRG", "Sprawdzanie",
            "Standardowa|Drukowanie wylacznie towarów zablokowanych"}},
     {call("Sprawdz", "DBRepBT", c::databaseReport)}},
    {25, "Możliwość sprzedaży", {
        {F::Edit, "DBRepRSNameED", "Nazwa towaru", "Mleko"},
        {F::Edit, "DBRepRSRateED", "Stawka PTU", "A"},
        {F::Output, "DBRepRSResultLB", "Wynik", ""}},
     {call("Sprawdz", "DBRepRSBT", c::checkGoodsSale)}},
    {40, "Kurs waluty", {
        {F::Edit, "ExchangeCurrencyED", "Waluta", "EUR"},
        {F::Output, "ExchangeRateLB", "Kurs", ""}},
     {call("Odeslij", "ExchangeRateBT", c::readExchangeRate)}},
    {64, "Wartość bieżącego paragonu", {{F::Output, "CurrReceiptLB", "Wartość", ""}},
     {call("Odeslij", "CurrReceiptBT", c::currentReceiptValue)}},
    {63, "Stan autoryzacji", {
        {F::Output, "AuthStateLB", "Stan", ""},
        {F::Output, "AuthState2LB", "Drugie pole", ""},
        {F::Memo, "AuthStateME", "Dalsze pola", ""}},
     {call("Odeslij", "AuthStateBT", c::authorizationState)}},
    {24, "Testy", {
        {F::Combo, "TestsModuleCO", "Modul", "     Testy modulu fiskalnego     |"
            "     Testy modulu aplikacyjnego     "},
        {F::Check, "FiscTest1CB", "ROM", "1"}, {F::Check, "FiscTest20CB", "RAM", "1"},
        {F::Check, "FiscTest6CB", "RAM (wolny - NIRA) ", "0"}, {F::Check, "FiscTest5CB", "Zegar", "1"},
        {F::Check, "FiscTest7CB", "Pamiec fiskalna", "0"},
        {F::Check, "FiscTest4CB", "Mechanizm drukujacy", "0"},
        {F::Check, "FiscTest2CB", "Akumulator", "0"},
        {F::Check, "FiscTest3CB", "Wyswietlacz klienta", "0"},
        {F::Check, "ApplTest10CB", "ROM", "1"}, {F::Check, "ApplTest9CB", "RAM", "1"},
        {F::Check, "ApplTest11CB", "Wyswietlacz", "0"}, {F::Check, "ApplTest12CB", "Klawiatura", "0"},
        {F::Check, "ApplTest37CB", "Czujnik zwijania", "0"},
        {F::Check, "ApplTest13CB", "Glosniczek", "0"},
        {F::Check, "ApplTest14CB", "Diody swiecace", "0"}, {F::Check, "ApplTest15CB", "Szuflada", "0"},
        {F::Check, "ApplTest18CB", "Zworki", "0"}, {F::Check, "ApplTest19CB", "Sygnaly modemowe", "0"},
        {F::Check, "ApplTest31CB", "RS232 - COM2", "0"},
        {F::Check, "ApplTest16CB", "Pokrywa (NIRA)", "0"},
        {F::Check, "ApplTest17CB", "Stacyjka (NIRA)", "0"},
        {F::Check, "ApplTest50CB", "RS232 - COM3", "0"}, {F::Check, "ApplTest51CB", "RS232 - COM4", "0"},
        {F::Check, "ApplTest41CB", "EEPROM", "0"}, {F::Check, "ApplTest35CB", "RS232 - COM1", "0"},
        {F::Check, "ApplTest38CB", "podsw.wysw. obslugi", "0"},
        {F::Check, "ApplTest39CB", "podsw.wysw. klienta", "0"},
        {F::Memo, "TestInfoRE", "Wyniki", ""}},
     {call("Testuj", "TestBT", c::printerTests)}},
    {60, "Pomiary czasu", {
        {F::Check, "MesureTimeCB", "Mierz czas wykonywania poszczególnych operacji", "0"},
        {F::Combo, "MesureTimeTypeRG", "Rodzaj pomiaru",
            "Statusu ENQ|Statusu DLE|Pelnych informacji kasowych"}},
     {call("Ustaw", "MesureTimeBT", c::timeMeasurement)}, true},
    {62, "Odczyt pamięci fiskalnej", {
        {F::Combo, "FMReadBegCO", "Poczatek", "Od daty i godziny|Od numeru"},
        {F::Edit, "FMReadBegDateED", "Data i godzina", "01-01-01 01:01:01"},
        {F::Edit, "FMReadBegNumberED", "Numer", "0"},
        {F::Check, "FMRead2009CB", "Wersja 2009", "0"},
        {F::Check, "FMReadNewMKCB", "Nowy (Macedońska)", "0"},
        {F::Memo, "FMRecordsME", "Rekordy", ""}},
     {call("Odbierz", "FMReadBT", c::readFiscalMemory)}},
    {97, "Weryfikacja faktury", {
        {F::Grid, "InvCheckSG", "Nr|Tekst", "1|Mleko 2.50 A\n2|Chleb 3.00 B"},
        {F::Edit, "InvCheckDateED", "Data (rrrr-mm-dd gg:mm)", "2027-01-01 12:00"},
        {F::Edit, "InvCheckText1ED", "Tekst 1", "FV 1/2027"},
        {F::Edit, "InvCheckText2ED", "Tekst 2", "Firma Sp. z o.o."},
        {F::Edit, "InvCheckText3ED", "Tekst 3", "123-456-78-90"},
        {F::Edit, "InvCheckAmount1ED", "Kwota 1", "8.50"},
        {F::Edit, "InvCheckAmount2ED", "Kwota 2", "1.59"}},
     {call("Sprawdz", "InvCheckBT", c::checkInvoice)}},

    // ---- Błędy ----
    {22, "Obsługa błędów", {
        {F::Combo, "ErrorModeRG", "Typ", "Wyswietlanie komunikatów na wyswietlaczu|"
            "Odczytywanie pelnych informacji|Odczytywanie statusu|"
            "Wyswietlanie komunikatów i odsylanie kodu bledu|Odsylanie kodu bledu"}},
     {call("Ustaw", "ErrorModeBT", c::setErrorMode)}},
    {45, "Ostatni błąd", {
        {F::Output, "ErrorCodeLB", "Kod", ""}, {F::Output, "ErrorDescriptionLB", "Opis", ""}},
     {call("Odeslij", "LastErrorBT", c::lastError)}},
    {15, "Wykaz błędów", {{F::Grid, "ErrorsSG", "Kod|Opis", ""}},
     {call("Pokaz", "ErrorsBT", c::errorList)}},

    // ---- Sekwencje (47 is hand-written: sequence_page.h) ----
    {57, "Sekwencja odebrana", {
        {F::Combo, "ReadEndRG", "Zakoncz odbieranie", "Po odebraniu ilości znaków|Po odebraniu znaku"},
        {F::Edit, "ReadByteCountEd", "Ilość znaków", "256"},
        {F::Edit, "ReadDelimiterEd", "Znak", "\\\\"},
        {F::Memo, "ReadSequenceME", "Odebrana sekwencja", ""}},
     {call("Odbierz", "ReadSequenceBT", c::receiveSequence)}},
    {61, "Wysłanie pliku tekstowego", {
        {F::Memo, "TextFileME", "Plik", "<ESC>P0$h<ESC>\\\n; komentarz\n<ESC>P#s<ESC>\\"}},
     {call("Wyslij", "TextFileBT", c::sendTextFile)}, false, "txt"},

    // ---- Sterowanie ----
    {26, "Wyświetlacz", {
        {F::Combo, "DisplayOptionsRG", "Opcje", "Tekst w gornej linii|Tekst w dolnej linii|"
            "Data i czas|Czyszczenie", A::Number},
        {F::Edit, "DisplayED", "Tekst", "Dzien dobry", A::Text}},
     {run("Wyswietl", "DisplayBT", O::Display)}},
    {27, "Szuflada", {}, {run("Otwórz", "DrawerBT", O::OpenDrawer)}},
    {42, "Wysuw papieru", {{F::Edit, "FeedED", "Ilość linii", "7", A::Number}},
     {run("Wyslij", "FeedBT", O::FeedPaper)}},
    {43, "Dźwięk", {}, {call("Wyslij", "BellBT", c::sendBell)}},

    // ---- Drukarka apteczna ----
    {49, "Wycena leku", {
        {F::Edit, "PhValCountED", "Ilość", "1", A::Number},
        {F::Combo, "PhValCutRG", "Obcinanie", "Z odcieciem|Bez odciecia", A::Number},
        {F::Edit, "PhValNameED", "Nazwa", "Relifex", A::Text},
        {F::Edit, "PhValFormED", "Postać", "tabl.powl. 0.5 g", A::Text},
        {F::Edit, "PhValPackageED", "Opakowanie", "20 szt", A::Text},
        {F::Edit, "PhValRateED", "Stawka", "B", A::Text},
        {F::Edit, "PhValPaidED", "Zapłacono", "Gotówka", A::Text},
        {F::Edit, "PhValCashED", "Kasa", "1", A::Text},
        {F::Edit, "PhValIssuedED", "Wystawił", "Kowalski", A::Text},
        {F::Edit, "PhValDateED", "Data", "2001-04-19", A::Text},
        {F::Edit, "PhValPrescriptionED", "Recepta", "Rp. U30", A::Text},
        {F::Edit, "PhValPatientED", "Pacjent", "Jan Bialy", A::Text},
        {F::Edit, "PhValDoctorED", "Lekarz", "Adam Nowak", A::Text},
        {F::Edit, "PhValRefundCodeED", "Refundacja", "R3", A::Text},
        {F::Edit, "PhValRefunderED", "Refundujący", "KCh:17", A::Text},
        {F::Edit, "PhValRegionED", "Region", "malopolskie", A::Text},
        {F::Edit, "PhValFeeED", "Opłata", "11.23", A::Amount},
        {F::Edit, "PhValQuantityED", "Ilość", "1", A::Amount},
        {F::Edit, "PhValPriceED", "Cena", "29.99", A::Amount},
        {F::Edit, "PhValVatED", "VAT", "2.10", A::Amount},
        {F::Edit, "PhValValueED", "Wartość", "29.99", A::Amount},
        {F::Edit, "PhValLimitED", "Limit", "26.80", A::Amount},
        {F::Edit, "PhValOverED", "Ponad limit", "3.19", A::Amount},
        {F::Edit, "PhValBaseFeeED", "Opłata podstawowa", "11.23", A::Amount},
        {F::Edit, "PhValSurchargeED", "Doplata", "3.19", A::Amount},
        {F::Edit, "PhValRefundED", "Refundacja", "18.76", A::Amount}},
     {run("Wyslij", "PhValBT", O::PharmacyValuation)}},
    {50, "Stornowanie wyceny", {{F::Edit, "PhClearNameED", "Nazwa", "Relifex", A::Text}},
     {run("Wyslij", "PhClearBT", O::ClearValuation)}},
    {51, "Kasowanie listy wycen", {}, {run("Wyslij", "PhClearAllBT", O::ClearAllValuations)}},
    {52, "Raport kasowy", {
        {F::Combo, "PhRepLayoutRG", "Kwoty", "A, B, C, D, Z|A, B, C, D, E, F, G", A::Number},
        {F::Check, "PhRepSkipVatCB", "Pomin blok raportu kwot VAT", "0", A::Number},
        {F::Check, "PhRepSkipCashCB", "Pomin blok raportu gotówkowego", "0", A::Number},
        {F::Edit, "PhRepFromED", "Od", "01-04-01 00:00", A::Text},
        {F::Edit, "PhRepToED", "Do", "01-04-30 23:59", A::Text},
        {F::Edit, "PhRepCashED", "Kasa", "3", A::Text},
        {F::Edit, "PhRepCashierED", "Kasjer", "Jan Kowalski", A::Text},
        {F::Edit, "PhRepFirstED", "Pierwszy paragon", "1", A::Text},
        {F::Edit, "PhRepLastED", "Ostatni paragon", "100", A::Text},
        {F::Edit, "PhRepCharED", "Znak", " ", A::Text},
        {F::Edit, "PhRepBeginED", "Gotówka na początku", "123.45", A::Amount},
        {F::Edit, "PhRepEndED", "Gotówka na końcu", "1234.56", A::Amount},
        {F::Edit, "PhRepAdvancesED", "Zaliczki", "234.56", A::Amount},
        {F::Grid, "PhRepAmountsSG", "Stawka|Kwota", "A|100.00\nB|50.00"}},
     {run("Wyslij", "PhRepBT", O::PharmacyCashReport)}},
    {53, "Zamówienie na lek", {
        {F::Edit, "PhOrderCopiesED", "Kopie", "1", A::Number},
        {F::Check, "PhOrderPrepayCB", "Przedpłata", "1", A::Number},
        {F::Edit, "PhOrderAcceptedED", "Przyjęto", "01-04-01", A::Text},
        {F::Edit, "PhOrderCollectED", "Odbior", "01-04-03", A::Text},
        {F::Edit, "PhOrderPersonED", "Przyjął", "Jan Kowalski", A::Text},
        {F::Edit, "PhOrderNumberED", "Numer", "123/42", A::Text},
        {F::Edit, "PhOrderPatientED", "Pacjent", "Jan Nowak", A::Text},
        {F::Edit, "PhOrderDoctorED", "Lekarz", "Adam Kowalski", A::Text},
        {F::Edit, "PhOrderPrepaymentED", "Przedpłata", "12.30", A::Amount}},
     {run("Wyslij", "PhOrderBT", O::CompoundedDrugOrder)}},
    {54, "Opis działania leku", {
        {F::Edit, "PhDescNameED", "Nazwa", "Relifex", A::Text},
        {F::Memo, "PhDescME", "Opis", "Lek przeciwzapalny", A::Text}},
     {run("Wyslij", "PhDescBT", O::PrintDrugDescription)}},
    {55, "Kasowanie opisu działania", {{F::Edit, "PhDescClearNameED", "Nazwa", "Relifex", A::Text}},
     {run("Wyslij", "PhDescClearBT", O::ClearDrugDescription)}},
    {58, "Wycena listy leków", {
        {F::Edit, "PhListCountED", "Ilość pozycji", "2", A::Number},
        {F::Edit, "PhList1ED", "Lek 1", "Relifex", A::Text},
        {F::Edit, "PhList2ED", "Lek 2", "Apap", A::Text},
        {F::Edit, "PhListPatientED", "Pacjent", "Jan Bialy", A::Text},
        {F::Edit, "PhList1AmountED", "Kwota 1", "29.99", A::Amount},
        {F::Edit, "PhList2AmountED", "Kwota 2", "5.49", A::Amount},
        {F::Edit, "PhListTotalED", "Razem", "35.48", A::Amount}},
     {run("Wyslij", "PhListBT", O::PrescriptionValuation)}},
    {73, "Wycena recepty", {
        {F::Edit, "PhPrescNumbersED", "Numery", "1;2"},
        {F::Grid, "PhPrescSG", "Nazwa|Ilość|Cena", "Relifex|1|29.99\nApap|2|5.49"},
        {F::Edit, "PhPrescAmountsED", "Kwoty (oddzielone ;)", "35.48;11.23"}},
     {call("Wyslij", "PhPrescBT", c::prescriptionValuation)}},
    {59, "Wycena leku robionego", {
        {F::Edit, "PhCompCountED", "Ilość składników", "2", A::Number},
        {F::Edit, "PhCompNameED", "Nazwa", "Masc", A::Text},
        {F::Edit, "PhComp1ED", "Składnik 1", "Wazelina", A::Text},
        {F::Edit, "PhComp2ED", "Składnik 2", "Lanolina", A::Text},
        {F::Edit, "PhComp1AmountED", "Kwota 1", "3.20", A::Amount},
        {F::Edit, "PhComp2AmountED", "Kwota 2", "4.10", A::Amount},
        {F::Edit, "PhCompFeeED", "Opłata", "7.30", A::Amount}},
     {run("Wyslij", "PhCompBT", O::CompoundedDrugValuationL)}},
    {56, "Dodatkowy port szeregowy", {
        {F::Edit, "SecondPort1ED", "Pierwsza liczba", "1", A::Number},
        {F::Edit, "SecondPort2ED", "Druga liczba", "0", A::Number}},
     {run("Wyslij", "SecondPortBT", O::SecondPortDirection)}},

    // ---- Dodatkowe ----
    {75, "Tunelowanie transmisji", {
        {F::Edit, "TunnelFuncED", "Funkcja", "3"}, {F::Edit, "TunnelChannelED", "Kanał", "1"},
        {F::Edit, "TunnelParamED", "Parametr", "0"}, {F::Edit, "TunnelDataED", "Dane", "414243"},
        {F::Check, "TunnelPC2CB", kPc2, "0"}, {F::Memo, "TunnelReplyME", "Odpowiedź", ""}},
     {call("Wyslij", "TunnelBT", c::tunnelling)}},
    {76, "Dane ostatniego paragonu", {
        {F::Combo, "LastReceiptKindCO", "Rodzaj rekordu",
            "Dane paragonu|Pozycja|Kaucja|Forma płatności"},
        {F::Edit, "LastReceiptQuestionNoEd", "Numer rekordu", "0"},
        {F::Memo, "LastReceiptME", "Dane", ""}},
     {call("Odeslij", "LastReceiptBT", c::lastReceiptData)}},
    {77, "Logowanie transmisji", {
        {F::Edit, "LogPortED", "Port", "1"}, {F::Check, "LogPC2CB", kPc2, "0"},
        {F::Grid, "LogSG", "Data|Port|Rozmiar|Kierunek|Dane", ""}},
     {call("Odbierz", "LogReadBT", c::transmissionLog),
      call("Usun", "LogClearBT", c::clearTransmissionLog),
      call("Zapisz", "LogSaveBT", c::saveTransmissionLog),
      call("Otwórz", "LogOpenBT", c::openTransmissionLog),
      call("Odtwarzaj", "LogReplayBT", c::replayTransmissionLog), stop("Stop", "LogStopBT")}},
    {78, "Sterowanie liniami modemowymi", {
        {F::Edit, "ModemPortED", "Port", "1"},
        {F::Check, "ModemDtrCB", "DTR", "0"}, {F::Check, "ModemRtsCB", "RTS", "0"},
        {F::Check, "ModemCtsCB", "CTS", "0"}, {F::Check, "ModemDsrCB", "DSR", "0"},
        {F::Check, "ModemDcdCB", "DCD", "0"}, {F::Check, "ModemRiCB", "RI", "0"}},
     {call("Wyslij", "ModemSetBT", c::modemLines), call("Odbierz", "ModemGetBT", c::readModemLines)}},
    {79, "Testy tunelowania", {
        {F::Edit, "TunnelTestChannelED", "Kanał", "1"},
        {F::Edit, "TunnelTestSizeED", "Ilość bajtów", "16"},
        {F::Check, "TunnelTestPC2CB", kPc2, "0"},
        {F::Memo, "TunnelTestME", "Wyniki", ""}},
     {call("Testuj", "TunnelTestBT", c::tunnellingTest)}},
    {80, "Informacje o zdarzeniach", {
        {F::Edit, "EventsFlagsED", "Flagi", "1/0/"},
        {F::Check, "EventsAutoCB", "Odczyt automatyczny (co sekundę)", "0"},
        {F::Memo, "EventsME", "Zdarzenia", ""}},
     {call("Wyslij", "EventsSendBT", c::sendEventFlags), call("Odbierz", "EventsBT", c::events)},
     false, nullptr, {"EventsAutoCB", c::newEvents, 1000}},
    {81, "Sterowanie aplikacją PC2 z PC i odbiór statusu", {
        {F::Edit, "PC2FuncED", "Funkcja", "1"}, {F::Edit, "PC2OptionsED", "Opcje", "0"},
        {F::Edit, "PC2ValueED", "Wartość", "0"}, {F::Edit, "PC2DataED", "Dane", "TEST"},
        {F::Memo, "PC2ReplyME", "Odpowiedź", ""}},
     {call("Wyslij", "PC2BT", c::pc2Control)}},
    {82, "Sterowanie statusem aplikacji", {
        {F::Edit, "AppFuncED", "Funkcja", "1"}, {F::Edit, "AppTypeED", "Typ transakcji", "0"},
        {F::Edit, "AppOptionsED", "Opcje transakcji", "0"},
        {F::Edit, "AppAmountED", "Kwota transakcji", "10.00"},
        {F::Edit, "AppDataED", "Dane transakcji", "TEST"},
        {F::Memo, "AppReplyME", "Odpowiedź", ""}},
     {call("Wyslij", "AppBT", c::applicationStatus)}},
    {83, "Nagłówek graficzny", {
        {F::Edit, "GraphicFileED", "Plik z obrazkiem", "logo.bmp"}},
     {call("Wyslij", "GraphicSendBT", c::graphicHeader),
      call("Usun", "GraphicDeleteBT", c::deleteGraphicHeader),
      call("Wybierz plik...", "GraphicChooseBT", c::chooseGraphicFile)}},
    {84, "Kod kreskowy", {
        {F::Combo, "BarcodeKindCO", "Linia wydruku", "253|254"},
        {F::Edit, "BarcodeED", "Kod", "5901234123457"}},
     {call("Drukuj", "BarcodeBT", c::barcode)}},
    {86, "Transmisja danych wydruku", {
        {F::Edit, "PrintoutKindED", "Rodzaj", "1"}, {F::Edit, "PrintoutBlockED", "Blok", "0"},
        {F::Edit, "PrintoutCountED", "Ilość bloków", "1"}, {F::Edit, "PrintoutSizeED", "Rozmiar", "4"},
        {F::Edit, "PrintoutDataED", "Dane", "ABCD"}},
     {call("Wyslij", "PrintoutBT", c::printoutData),
      call("Otwórz plik...", "PrintoutOpenBT", c::openPrintoutData)}},
    {89, "Testy konsoli", {
        {F::Edit, "ConsoleTextED", "Tekst (Enter wysyła)", "ver"},
        {F::Memo, "ConsoleME", "Konsola", ""}},
     {call("Start", "ConsoleStartBT", c::consoleStart), call("Stop", "ConsoleStopBT", c::consoleStop),
      call("Wyslij", "ConsoleSendBT", c::consoleSend)},
     false, nullptr, {}, 2},
    {91, "Test DLE", {
        {F::Edit, "DleTestCountED", "Ilość powtórzeń", "10"},
        {F::Output, "DleTestLB", "Czas", ""}},
     {call("Testuj", "DleTestBT", c::dleTest)}},
    {92, "Kopia elektroniczna", {
        {F::Edit, "ECopyFromED", "Od (dd-mm-rrrr)", "01-01-2027"},
        {F::Edit, "ECopyToED", "Do (dd-mm-rrrr)", "31-01-2027"},
        {F::Memo, "ECopyME", "Odpowiedź", ""}},
     {call("Wyslij", "ECopyBT", c::electronicCopy)}},
    };
}
// clang-format on

}  // namespace

// Returns the control's stored text by value. A name with no entry gives an empty string, which is
// the same result as a control whose value is empty, so this method cannot tell the two cases
// apart.
std::string PageValues::get(const std::string& name) const {
    // find keeps the method const and never inserts the missing name into values, as operator[]
    // would.
    const auto it = values.find(name);
    // The result is a copy, so it stays valid even if values changes later.
    return it == values.end() ? std::string() : it->second;
}

// Parses the control's whole text as a base-10 int and returns fallback on any failure. For
// example, "42" → 42, "-3" → -3 and "01" → 1. The inputs "", "4.5", " 7", "+7", "12a" and
// "99999999999" (outside int range) all return fallback.
int PageValues::number(const std::string& name, int fallback) const {
    // Going through get means a control with no entry arrives here as empty text and so returns
    // fallback.
    const auto text = get(name);
    // value is returned only when parsing succeeded, so its starting 0 never reaches the caller.
    int value = 0;
    // std::from_chars does not use the locale and does not skip whitespace or a leading '+'. It
    // reports failure in ec and leaves ptr at the first character it did not consume. For "4.5" it
    // stores 4 and stops at '.'.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Any of three tests returns fallback: empty text, an error code (invalid_argument or
    // result_out_of_range), or characters left after the number. The third test is what rejects
    // "4.5" and "12a", since their leading digits parse successfully.
    return text.empty() || ec != std::errc() || ptr != text.data() + text.size() ? fallback : value;
}

// Returns the grid's rows up to the first row that is empty or whose first cell is empty. That row
// and every row after it are dropped, even if they hold data. For example, {"Mleko","1"},
// {"Chleb","2"}, {"","5"}, {"Ser","3"} returns two rows. Empty cells after the first are kept, so
// a row such as {"Zwrócona","0.50","",""} is returned whole.
std::vector<std::vector<std::string>> PageValues::rows(const std::string& grid) const {
    // Rows are copied into out, so the caller's result is unaffected by later edits to grids.
    std::vector<std::vector<std::string>> out;
    // find keeps the lookup const and does not create an entry for an unknown grid name.
    const auto it = grids.find(grid);
    // An unknown grid gives an empty vector, the same result as a grid whose first row is blank.
    if (it == grids.end()) return out;
    // Rows are walked in stored order, so the result keeps the grid's top-to-bottom order.
    for (const auto& row : it->second) {
        // Only the first cell is tested, so a row whose other cells hold data but whose first cell
        // is blank still ends the list. The row.empty() test comes first so that row[0] is never
        // read on a row with no cells.
        if (row.empty() || row[0].empty()) break;
        // Each kept row is copied whole, with its column count unchanged, including rows shorter
        // or longer than the others.
        out.push_back(row);
    }
    return out;
}

// Returns the page rows, built on first call. C++ runs a function-local static's initialisation
// once, even when the first calls happen concurrently, and the object lives until program end.
// References and the pointers pageRow returns therefore stay valid for the whole run.
const std::vector<PageRow>& pageTable() {
    // buildPages runs only here, so its vector of rows is created once and never rebuilt or
    // changed afterwards.
    static const std::vector<PageRow> pages = buildPages();
    return pages;
}

// Linear search over the page rows by number, returning the first row that matches. With about a
// hundred rows the cost is a short scan on each lookup. The pointer refers into pageTable's static
// vector and never needs freeing.
const PageRow* pageRow(int number) {
    for (const auto& row : pageTable())
        if (row.number == number) return &row;
    // Reached for the tree's -1 heading entries and for any number buildPages does not list, such
    // as 47. The result must be checked before it is dereferenced.
    return nullptr;
}

// Navigation tree in display order, where each entry is {level, page number, title}. Level 0
// entries are group headings with page -1. Level 1 entries are pages, except "Akceptacja
// transakcji" and "Raport zmiany", which are level-1 headings with -1 whose level-2 pages follow
// them. Titles repeat across groups ("Bez form płatności" for pages 10 and 16, "Kurs waluty" for
// 39 and 40), so the number, not the title, identifies a page. Titles are written both here and in
// buildPages. Like pageTable, the tree is a function-local static built once.
const std::vector<TreeRow>& treeTable() {
    // clang-format off
    static const std::vector<TreeRow> tree = {
        {0, -1, "Programowanie"},
        {1, 1, "Ustawienie zegara"}, {1, 2, "Zmiana stawek PTU"}, {1, 3, "Programowanie nagłówka"},
        {1, 4, "NIP/Fiskalizacja"}, {1, 5, "Numer unikatowy i protokół komunikacyjny"},
        {1, 37, "Koniec trybu fiskalnego"}, {1, 19, "Dokumenty niefiskalne"}, {1, 48, "Deskryptory"},
        {1, 39, "Kurs waluty"}, {1, 66, "Wybór metody rozliczania rabatu"},
        {1, 67, "Data przeglądu okresowego i data blokady"},
        {1, 68, "Wprowadzanie kodu autoryzacyjnego"}, {1, 74, "Parametry pracy drukarki"},
        {1, 85, "Ustawienia sieci"}, {1, 87, "Numer seryjny"}, {1, 88, "Kontrast, podświetlanie"},
        {1, 93, "Zmiana waluty"}, {1, 94, "Tryb wydruku przeliczenia"},
        {0, -1, "Transakcje"},
        {1, 7, "Początek transakcji"}, {1, 95, "Początek faktury"}, {1, 8, "Linijka paragonu"},
        {1, 29, "Kaucja pobrana / zwrócona"}, {1, 46, "Obsługa form płatności"},
        {1, 9, "Anulowanie transakcji"},
        {1, -1, "Akceptacja transakcji"},
        {2, 10, "Bez form płatności"}, {2, 30, "Z formami płatności (1)"},
        {2, 11, "Z formami płatności (2)"},
        {1, 31, "Pokwitowanie sprzedaży"}, {1, 32, "Transakcja uznania"},
        {1, 65, "Linie dodatkowe na paragonie"}, {1, 69, "Rabat / narzut w trakcie transakcji"},
        {1, 70, "Rabat / narzut do towarów w danej stawce PTU"}, {1, 71, "Rabat / narzut od podsumy"},
        {1, 90, "Rabat / narzut do pozycji"}, {1, 96, "Opcje faktury"},
        {0, -1, "Kasa"},
        {1, 12, "Wpłata do kasy"}, {1, 13, "Wypłata z kasy"}, {1, 14, "Stan Kasy"},
        {0, -1, "Raporty"},
        {1, -1, "Raport zmiany"},
        {2, 16, "Bez form płatności"}, {2, 28, "Z formami płatności (1)"},
        {2, 6, "Z formami płatności (2)"},
        {1, 17, "Raporty okresowe"}, {1, 18, "Raport dobowy"}, {1, 38, "Raport deskryptorów"},
        {1, 35, "Zwrot kaucji"}, {1, 36, "Zwrot towaru"}, {1, 33, "Zalogowanie kasjera"},
        {1, 34, "Wylogowanie kasjera"}, {1, 72, "Dodatkowe wydruki niefiskalne"},
        {0, -1, "Kontrola"},
        {1, 44, "Status"}, {1, 21, "Informacje kasowe"}, {1, 23, "Zegar"}, {1, 41, "Typ i wersja"},
        {1, 20, "Baza danych"}, {1, 25, "Możliwość sprzedaży"}, {1, 40, "Kurs waluty"},
        {1, 64, "Wartość bieżącego paragonu"}, {1, 63, "Stan autoryzacji"}, {1, 24, "Testy"},
        {1, 60, "Pomiary czasu"}, {1, 62, "Odczyt pamięci fiskalnej"}, {1, 97, "Weryfikacja faktury"},
        {0, -1, "Błędy"},
        {1, 22, "Obsługa błędów"}, {1, 45, "Ostatni błąd"}, {1, 15, "Wykaz błędów"},
        {0, -1, "Sekwencje"},
        {1, 47, "Sekwencja wysłana"}, {1, 57, "Sekwencja odebrana"},
        {1, 61, "Wysłanie pliku tekstowego"},
        {0, -1, "Sterowanie"},
        {1, 26, "Wyświetlacz"}, {1, 27, "Szuflada"}, {1, 42, "Wysuw papieru"}, {1, 43, "Dźwięk"},
        {0, -1, "Drukarka apteczna"},
        {1, 49, "Wycena leku"}, {1, 50, "Stornowanie wyceny"}, {1, 51, "Kasowanie listy wycen"},
        {1, 52, "Raport kasowy"}, {1, 53, "Zamówienie na lek"}, {1, 54, "Opis działania leku"},
        {1, 55, "Kasowanie opisu działania"}, {1, 58, "Wycena listy leków"},
        {1, 73, "Wycena recepty"}, {1, 59, "Wycena leku robionego"},
        {1, 56, "Dodatkowy port szeregowy"},
        {0, -1, "Dodatkowe"},
        {1, 75, "Tunelowanie transmisji"}, {1, 76, "Dane ostatniego paragonu"},
        {1, 77, "Logowanie transmisji"}, {1, 78, "Sterowanie liniami modemowymi"},
        {1, 79, "Testy tunelowania"}, {1, 80, "Informacje o zdarzeniach"},
        {1, 81, "Sterowanie aplikacją PC2 z PC i odbiór statusu"},
        {1, 82, "Sterowanie statusem aplikacji"}, {1, 83, "Nagłówek graficzny"},
        {1, 84, "Kod kreskowy"}, {1, 86, "Transmisja danych wydruku"},
        {1, 89, "Testy konsoli"}, {1, 91, "Test DLE"}, {1, 92, "Kopia elektroniczna"},
    };
    // clang-format on
    return tree;
}

}  // namespace tarq::windows::operations
