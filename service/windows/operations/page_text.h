#pragma once
// Pure text rules of the operations panel's pages: splitting typed dates, the rate check, the
// header layout and the reply fields of the extended pages. Texts in the system code page.
#include <string>
#include <string_view>
#include <vector>

namespace tarq::windows::operations {

// `text` cut at every character of `separators`.
std::vector<std::string> splitAny(std::string_view text, std::string_view separators);
// Item `i`, or empty.
std::string part(const std::vector<std::string>& parts, std::size_t i);
// A memo's lines (LF or CR LF), without a last empty one.
std::vector<std::string> memoLines(std::string_view text);

// The rate check of the tax-rate page: empty, a blank, "Z" or "ZW" (trimmed, any case) pass;
// otherwise a number from 0 up to, not including, 100.
bool rateAccepted(const std::string& rate);

// Line width of the header page's width choice (18, 22, 33, 40, 48, 22, 44).
int headerWidth(int choice);
// The width choice whose label names the product line of a printer's version answer
// ("DRUVEX" 22, "TALVO" 33, "ZUNO" 48, "NIRA MOBIL" the second 22, "BRENOR"/"FOSKA" 44);
// -1 when it names none.
int headerWidthChoice(std::string_view version);

// A line of the header editor: its text, alignment (0 left, 1 centre, 2 right) and weight.
struct HeaderLine {
    std::string text;
    int alignment = 0;
    bool bold = false;
};
// The editor's lines as a page value and back: one line each, alignment digit, "B" or "-",
// then the text.
std::string headerLinesValue(const std::vector<HeaderLine>& lines);
std::vector<HeaderLine> headerLinesFrom(std::string_view value);
// A bold line begins with this byte.
inline constexpr char kHeaderBold = '\x0E';
// The header for SetHeader: each line trimmed and cut to `width`, padded with blanks to its
// alignment (left: unpadded), a bold line marked by kHeaderBold, lines joined by CR.
std::string headerText(const std::vector<HeaderLine>& lines, int width);
// The reverse for a header read from the printer (lines by CR): the bold mark taken off, and a
// line padded exactly as headerText pads for centre or right alignment at `width` read so.
std::vector<HeaderLine> headerLinesFromPrinter(std::string_view header, int width);

// Whether a line of the text-file page is a command: it holds "$", "#", "@" or "&".
bool isCommandLine(std::string_view line);

// The fields of a reply between the answer code and the terminator, each up to "/" or CR.
std::vector<std::string> replyFields(std::string_view content);

}  // namespace tarq::windows::operations
