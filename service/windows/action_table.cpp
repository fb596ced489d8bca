/*
 * Keeps the main window's actions as a constant table read by name or as a whole. Each row gives
 * an action's object name, caption, hint, short-cut, tool-bar picture and whether it can be
 * checked. The checkable rows are the port open and close actions, the six port choices and the
 * two printer version choices. Lookup is a plain scan over the array, and the long Settings hint
 * is kept outside the table.
 */
#include "service/windows/action_table.h"

#include <cstring>

namespace tarq::windows {
namespace {

// clang-format off
constexpr ActionRow kActions[] = {
    // name                    caption                                                    hint                                                        short-cut  picture     check
    {"FileNew",               "&Nowy",                                                   "Nowy...",                                                  "Ctrl+N",  "new",      false},
    {"FileNewReceipt",        "&Paragon",                                                "",                                                         "",        "",         false},
    {"FileNewPharmReceipt",   "Paragon &apteczny",                                       "",                                                         "",        "",         false},
    {"FileNewInvoice",        "&Faktura",                                                "",                                                         "",        "",         false},
    {"FileOpen",              "&Otwórz",                                                 "Otwórz...",                                                "Ctrl+O",  "open",     false},
    {"FileSave",              "&Zapisz",                                                 "Zapisz...",                                                "Ctrl+S",  "save",     false},
    {"FileExit",              "&Koniec",                                                 "Exit|Exit application",                                    "",        "",         false},
    {"FPSend",                "Wyslij do drukarki",                                      "Wyślij do drukarki",                                       "",        "send",     false},
    {"FPCancel",              "Anuluj transakcję",                                       "Anuluj transakcję",                                        "",        "cancel",   false},
    {"COMOpen",               "Otwórz port",                                             "Otwórz port",                                              "",        "portopen", true},
    {"COMSelect",             "Wybierz port...",                                         "Wybierz port...",                                          "",        "portpick", false},
    {"COMClose",              "Zamknij port",                                            "Zamknij port",                                             "",        "portclose",true},
    {"COMReset",              "Wyzeruj komunikację",                                     "Wyzeruj komunikację",                                      "",        "reset",    false},
    {"Settings",              "&Ustawienia...",                                          "Ustawienia...",                                            "",        "settings", false},
    {"FPOperations",          "&Sterowanie drukarką...",                                 "Sterowanie drukarką...",                                   "",        "panel",    false},
    {"FPDayRepAutomatic",     "Raport dobowy bez potwierdzania z klawiatury drukarki",   "Raport dobowy bez potwierdzania z klawiatury drukarki",    "",        "dayauto",  false},
    {"FPDayRepManual",        "Raport dobowy z potwierdzeniem z klawiatury drukarki",    "Raport dobowy z potwierdzeniem z klawiatury drukarki",     "",        "daykey",   false},
    {"FPResetCash",           "Wyzerowanie stanu gotówki w kasie",                       "Wyzerowanie stanu gotówki w kasie",                        "",        "cash",     false},
    {"FPOpenDrawer",          "Otwarcie szuflady",                                       "Otwarcie szuflady",                                        "",        "drawer",   false},
    {"HelpContents",          "&Zawartość",                                              "",                                                         "",        "",         false},
    {"HelpOn",                "&Na temat...",                                            "Pomoc na temat...",                                        "",        "helpon",   false},
    {"HelpAbout",             "&O programie...",                                         "O programie...",                                           "",        "",         false},
    {"WindowTileHorizontal",  "Sąsiadująco w p&oziomie",                                 "",                                                         "",        "",         false},
    {"WindowTileVertical",    "Sąsiadująco w p&ionie",                                   "",                                                         "",        "",         false},
    {"WindowCascade",         "&Kaskada",                                                "",                                                         "",        "",         false},
    {"WindowMinimizeAll",     "Minimalizuj wszystkie okna",                              "",                                                         "",        "",         false},
    {"WindowArrange",         "&Uporządkuj ikony",                                       "",                                                         "",        "",         false},
    {"SelectCOM1",            "COM &1",                                                  "",                                                         "",        "",         true},
    {"SelectCOM2",            "COM &2",                                                  "",                                                         "",        "",         true},
    {"SelectCOM3",            "COM &3",                                                  "",                                                         "",        "",         true},
    {"SelectCOM4",            "COM &4",                                                  "",                                                         "",        "",         true},
    {"SelectCOM5",            "COM &5",                                                  "",                                                         "",        "",         true},
    {"SelectCOM6",            "COM &6",                                                  "",                                                         "",        "",         true},
    {"SelectPLK",             "&Polska",                                                 "Wybór polskiej wersji drukarki fiskalnej",                 "",        "",         true},
    {"SelectMKI",             "&Macedońska",                                             "Wybór macedońskiej wersji drukarki fiskalnej",             "",        "",         true},
};
// clang-format on

}  // namespace

// Its tool-tip part holds several CR LF separated lines, and the status text comes after the
// single "|".
const char* const kSettingsHint =
    "Ustawienia programu:   \r\n · Komunikacja   \r\n · Obsługa błędów   \r\n · Paragon   \r\n"
    " · Dane opcjonalne   \r\n · Protokoły   |Ustawienia...";

// The span covers the static array, so it stays valid for the whole run and keeps the table's row
// order.
std::span<const ActionRow> mainActions() {
    return kActions;
}

// The name must not be null, because it goes straight to strcmp.
const ActionRow* findMainAction(const char* name) {
    // The match is exact and case-sensitive, and the first matching row in table order is
    // returned.
    for (const auto& row : kActions)
        if (std::strcmp(row.name, name) == 0) return &row;
    // An unknown name gives nullptr, so callers must check before using the row.
    return nullptr;
}

}  // namespace tarq::windows
