#pragma once
// Identity of the control in the type library: library, interfaces, class and property page.
#include <string_view>

namespace tarq {

inline constexpr std::string_view kControlLibraryName = "TarqFiscalPrinterLib";
inline constexpr std::string_view kControlLibraryId = "{AB98586C-8421-4F46-9FE5-F875E400E2F4}";
inline constexpr int kControlLibraryMajor = 5;
inline constexpr int kControlLibraryMinor = 1;
inline constexpr std::string_view kControlLibraryHelp = "TarqFiscalPrinterLib Library";

inline constexpr std::string_view kControlInterfaceName = "ITarqFiscalPrinter";
inline constexpr std::string_view kControlInterfaceId = "{50CD355C-955A-4387-ABB9-67CFE23307C5}";
inline constexpr std::string_view kControlInterfaceHelp =
    "Dispatch interface for TarqFiscalPrinter Control";

inline constexpr std::string_view kControlEventsName = "ITarqFiscalPrinterEvents";
inline constexpr std::string_view kControlEventsId = "{61D88244-8A48-49F9-BA39-48E513F41CEC}";
inline constexpr std::string_view kControlEventsHelp =
    "Events interface for TarqFiscalPrinter Control";

inline constexpr std::string_view kControlClassName = "TarqFiscalPrinter";
inline constexpr std::string_view kControlClassId = "{8A608A90-7ECE-4E84-BAB8-9D42FB2A6D96}";
inline constexpr std::string_view kControlClassHelp = "TarqFiscalPrinter Control";
inline constexpr std::string_view kControlProgramId = "TarqFiscalPrinterLib.TarqFiscalPrinter";

inline constexpr std::string_view kControlPropertyPageName = "TTarqFiscalPrinterMainPPage";
inline constexpr std::string_view kControlPropertyPageId = "{9DEF5103-1D58-46D6-9414-68BE870A7245}";
inline constexpr std::string_view kControlPropertyPageProgramId =
    "TarqFiscalPrinterLib.TarqFiscalPrinterMainPPage";
// The property the main page is linked to: PrinterDriver.
inline constexpr int kPrinterDriverDispId = 24;

// OLEMISC_SIMPLEFRAME | OLEMISC_ACTSLIKELABEL | OLEMISC_INVISIBLEATRUNTIME | OLEMISC_ONLYICONIC,
// on top of the flags every control sets.
inline constexpr unsigned kControlMiscStatus = 0x12402;

}  // namespace tarq
