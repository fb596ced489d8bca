/*
 * Turns a printout page's values into XML and saves it to a file the user picks. printoutXml
 * writes a Printout element with attributes and a SystemNo taken from page fields. It adds one
 * LINE per argument-grid row that starts with a line number, then three AdditionLines.
 * savePrintoutToXml asks for a path and writes that text.
 */
#include "service/windows/operations/printout_xml.h"

#include <QXmlStreamWriter>
#include <charconv>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/text.h"
#include "service/windows/operations/page_calls.h"
#include "service/windows/operations/qt_text.h"

namespace tarq::windows::operations {
namespace {

// A cell holding this byte stands for an argument without a value.
constexpr std::string_view kNoValue = "\xA8";

// The whole trimmed cell must be a non-negative integer. Example: " 12 " gives 12; "12a", "-3", an
// empty cell or a number too large for int give none.
std::optional<int> lineNumber(const std::string& cell) {
    const auto text = trimmed(cell);
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0) return std::nullopt;
    return n;
}

}  // namespace

std::string printoutXml(const PageValues& v) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument("1.0");
    xml.writeStartElement("Printout");
    xml.writeAttribute("ID", q(v.get("NonFiscalReportTypeCB")));
    xml.writeAttribute("HeaderID", q(v.get("NonFiscalReportHeaderIndexCB")));
    xml.writeStartElement("SystemNo");
    xml.writeAttribute("value", q(v.get("NonFiscalReportSysNoED")));
    xml.writeEndElement();
    if (const auto grid = v.grids.find("NonFiscalReportLineArgumentsSG"); grid != v.grids.end())
        for (const auto& row : grid->second) {
            // Rows without such a number, blank spare rows among them, write nothing. The number
            // is written as parsed, so "007" becomes 7.
            const auto no = row.empty() ? std::nullopt : lineNumber(row[0]);
            if (!no) continue;
            xml.writeStartElement("LINE");
            xml.writeAttribute("no", QString::number(*no));
            for (std::size_t i = 1; i < row.size(); ++i)
                if (!row[i].empty() && row[i] != kNoValue) xml.writeTextElement("param", q(row[i]));
            xml.writeEndElement();
        }
    int n = 0;
    for (const char* name :
         {"NonFiscalReportLine1ED", "NonFiscalReportLine2ED", "NonFiscalReportLine3ED"}) {
        xml.writeStartElement("AdditionLines");
        xml.writeAttribute("no", QString::number(++n));
        xml.writeCharacters(q(v.get(name)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out.toStdString();
}

namespace calls {

void savePrintoutToXml(PageContext& c) {
    std::string path = c.chooseFile(true, "xml");
    if (path.empty()) return;
    // A cancelled dialog writes nothing, and a path without an extension gets ".xml".
    if (!std::filesystem::path(path).has_extension()) path += ".xml";
    replaceFileAtomically(path, printoutXml(c.v));
}

}  // namespace calls
}  // namespace tarq::windows::operations
