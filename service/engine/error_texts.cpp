/*
 * Turns a printer error number into a display text by looking it up in a fixed table of UTF-8
 * texts. The table holds plain decimal keys and keys prefixed "apt". Lookup tries the plain key
 * first and the prefixed key only when the plain one is absent. The result is converted to the
 * system code page and always ends with the number itself, so even an unknown code yields
 * something to show.
 */
#include "service/engine/error_texts.h"

#include "platform/text.h"
#include "service/engine/engine_text.h"

namespace tarq::engine {
namespace {

// One table row: the key is compared as text with the decimal form of a code, so the table needs
// no numeric ordering.
struct ErrorTextRow {
    const char* key;
    // Kept in UTF-8 and converted by sys only when a row is chosen, so the table itself is
    // independent of the system code page.
    const char* text;  // UTF-8
};

// The printer's error numbers, then the pharmacy printers' own under "apt" + number.
constexpr ErrorTextRow kErrorTexts[] = {
    {"1", "Nie zainicjalizowany zegar RTC"},
    {"2", "Nieprawidłowy bajt kontrolny"},
    {"3", "Nieprawidłowa ilość parametrów"},
    {"4", "Nieprawidłowy parametr"},
    {"5", "Błąd operacji z zegarem RTC"},
    {"6", "Błąd operacji z modułem fiskalnym"},
    {"7", "Nieprawidłowa data"},
    {"8", "Błąd operacji - niezerowe totalizery"},
    {"9", "Błąd operacji wejścia/wyjścia"},
    {"10", "Przekroczony zakres danych"},
    {"11", "Nieprawidłowa ilość stawek PTU"},
    {"12", "Nieprawidłowy nagłówek"},
    {"13", "Nie można refiskalizować urządzenia"},
    {"14", "Nie można zapisać nagłówka"},
    {"15", "Nieprawidłowe linie dodatkowe"},
    {"16", "Nieprawidłowa nazwa towaru"},
    {"17", "Nieprawidłowa ilość"},
    {"18", "Nieprawidłowa stawka PTU towaru"},
    {"19", "Nieprawidłowa cena towaru"},
    {"20", "Nieprawidłowa wartość towaru"},
    {"21", "Paragon nie został rozpoczęty"},
    {"22", "Błąd opercji storno"},
    {"23", "Nieprawidłowa ilość linii paragonu"},
    {"24", "Przepełnienie bufora wydruku"},
    {"25", "Nieprawidłowy tekst lub nazwa kasjera"},
    {"26", "Nieprawidłowa wartość płatności"},
    {"27", "Nieprawidłowa wartość całkowita"},
    {"28", "Przepełnienie totalizera sprzedaży"},
    {"29", "Próba zakończenia nie rozpoczętego paragonu"},
    {"30", "Nieprawidłowa wartość płatności 2"},
    {"31", "Przepełnienie stanu kasy"},
    {"32", "Ujemny stan kasy został zastąpiony zerowym"},
    {"33", "Nieprawidłowy tekst zmiany"},
    {"34", "Nieprawidłowa wartość lub tekst"},
    {"35", "Zerowe totalizery sprzedaży"},
    {"36", "Rekord już istnieje"},
    {"37", "Anulowanie przez użytkownika"},
    {"38", "Nieprawidłowa nazwa"},
    {"39", "Nieprawidłowy symbol stawki VAT"},
    {"40", "Nie zaprogramowany nagłówek"},
    {"41", "Nieprawidłowy numer kasy"},
    {"42", "Nieprawidłowy numer kasjera"},
    {"43", "Nieprawidłowy numer paragonu"},
    {"44", "Nieprawidłowa nazwa klienta"},
    {"45", "Nieprawidłowy terminal"},
    {"46", "Nieprawidłowa nazwa karty kredytowej"},
    {"47", "Nieprawidłowy numer karty kredytowej"},
    {"48", "Nieprawidłowy miesiąc ważności karty kredytowej"},
    {"49", "Nieprawidłowy rok ważności karty kredytowej"},
    {"50", "Nieprawidłowy kod autoryzacyjny"},
    {"51", "Nieprawidłowa kwota"},
    {"80", "Błąd bazy przy zmianie stawek VAT"},
    {"81", "Zadanie wydrukowania bazy"},
    {"82", "Niedozwolona funkcja w bieżącym stanie urządzenia"},
    {"83", "$z niezgodna kwota kaucji"},
    {"90", "Transakcja tylko kaucjami - nie może być towarów"},
    {"91", "Została wysłana forma płatności -  nie może być towarów"},
    {"92", "Przepełnienie bazy towarowej"},
    {"93", "Błąd anulowania formy płatności $b"},
    {"94", "Przepełnienie kwoty sprzedaży"},
    {"95", "Drukarka w trybie transakcji - operacja niedozwolona"},
    {"96", "Anulowanie na skutek przekroczenia czasu"},
    {"97", "Słaby akumulator - nie można sprzedawać"},
    {"98", "Błąd zwory serwisowej"},
    {"998", "Urządzenie w trybie administracyjnym"},
    {"999", "Brak papieru"},
    {"1000", "Błąd inicjalizacji"},
    {"1001", "Uszkodzenie pamięci RAM"},
    {"1002", "Paragon jest już rozpoczęty"},
    {"1003", "Brak identyfikatora stawki PTU"},
    {"1004", "Nieprawidłowy rabat"},
    {"1005", "Nieprawidłowe dane"},
    {"1006", "Drukarka nie jest w trybie fiskalnym"},
    {"1007", "Nie zaprogramowane stawki PTU"},
    {"1008", "Pamięć fiskalna pełna"},
    {"1009", "Nieprawidłowa suma kontrolna pamięci RAM"},
    {"1010", "Nieprawidłowa suma kontrolna bazy danych"},
    {"1011", "Nieprawidłowa suma kontrolna nagłówka"},
    {"1012", "Nieprawidłowa suma kontrolna nazwy kasjera"},
    {"1013", "Nieprawidłowa suma kontrolna numeru kasy"},
    {"1014", "Nie powiodło się uaktualnienie danych"},
    {"1015", "Nie zaprogramowany numer unikatowy"},
    {"1016", "Brak pamięci fiskalnej"},
    {"1017", "Brak mechanizmu drukującego"},
    {"1018", "Brak wyświetlacza"},
    {"1019", "Pamięć fiskalna została wymieniona"},
    {"1020", "Identyczne stawki PTU są już zaprogramowane"},
    {"1021", "Urządzenie jest w trybie tylko do odczytu"},
    {"1022", "Nierozpoznany rozkaz"},
    {"1023", "Nieprawidłowy rozkaz"},
    {"1024", "Nieprawidłowy zakres raportu"},
    {"1025", "Brak danych raportu w podanym zakresie"},
    {"1026", "Przepełnienie bufora transmisji"},
    {"1027", "Nie zakończony tryb fiskalny"},
    {"1028", "Uszkodzenie pamięci fiskalnej"},
    {"1029", "Przekroczony limit ograniczeń pamięci fiskalnej"},
    {"1030", "Uszkodzona mapa pamięci fiskalnej"},
    {"1031", "Rozkaz wysłany w niewłaściwym trybie"},
    {"1032", "Nieprawidłowy wskaźnik ramki"},
    {"9999", "Błąd fatalny"},
    {"apt41", "Błąd napisu <recepta>"},
    {"apt42", "Błąd kwoty OPLATA"},
    {"apt43", "Błąd kwoty OPLATA"},
    {"apt44", "Brak w paragonie leku, dla którego była drukowana wycena"},
    {"apt45", "Przepełnienie tablicy wycen"},
    {"apt46", "Błąd pola <nazwa>"},
    {"apt47", "Błąd pola <postac_dawka>"},
    {"apt48", "Błąd pola <opakowanie>"},
    {"apt49", "Błąd pola <ptu>"},
    {"apt50", "Błąd pola <ilość>"},
    {"apt51", "Błąd pola <kasa_nr>"},
    {"apt52", "Błąd pola <platne>"},
    {"apt53", "Błąd pola <recepta>"},
    {"apt54", "Błąd pola <refundacja>"},
    {"apt55", "Błąd pola <wydal>"},
    {"apt56", "Błąd pola <data>"},
    {"apt57", "Błąd pola <ilosc_lekospis>"},
    {"apt58", "Błąd pola <pacjent>"},
    {"apt59", "Błąd pola <lekarz>"},
    {"apt60", "Błąd pola <refundator>"},
    {"apt61", "Błąd pola <województwo>"},
    {"apt62", "Błąd jednej z wartości numerycznych"},
    {"apt63", "Próba usunięcia nieistniejącej wyceny"},
    {"apt64", "Błąd pola <kasa>"},
    {"apt65", "Błąd pola <osoba>"},
    {"apt66", "Błąd pola <par1>"},
    {"apt67", "Błąd pola <par2>"},
    {"apt68", "Błąd pola <znak_z>"},
    {"apt69", "Błąd jednej z wartości numerycznych"},
    {"apt70", "Błąd pola <numer>"},
    {"apt71", "Błąd pola <osoba>"},
    {"apt72", "Błąd pola <pacjent>"},
    {"apt73", "Błąd pola <lekarz>"},
    {"apt74", "Błąd pola <nazwa>"},
    {"apt75", "Błąd pola <opis>"},
    {"apt76", "Błąd pola <nazwa>"},
};

}  // namespace

// Each call scans the table linearly, at most twice. With no break in the loops the last matching
// row would win, but each key appears once.
std::string printerErrorText(int code) {
    // Zero means no error, so nothing is shown.
    if (code == 0) return {};
    // Negative codes become keys such as "-5", which match no row and so fall through to the
    // unknown-error text.
    const std::string key = std::to_string(code), aptKey = "apt" + key;
    const char* found = nullptr;
    for (const auto& row : kErrorTexts)
        if (key == row.key) found = row.text;
    // The "apt" rows are only searched when no plain row has the number: for code 60 there is no
    // "60" row, so "apt60" supplies the text.
    if (!found)
        for (const auto& row : kErrorTexts)
            if (aptKey == row.key) found = row.text;
    // The fallback text ends in a space of its own; the number is still appended below.
    const std::string text = found ? sys(found) : sys("Nieznany błąd ");
    // For 999 this yields the table text followed by " (Kod błędu: 999)", all in the system code
    // page.
    return text + " (" + sys("Kod błędu") + ": " + key + ")";
}

}  // namespace tarq::engine
