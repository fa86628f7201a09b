/*
 * Writes the worksheet as one stream of HTML bytes: a heading built once from ExportColumns, then
 * one table row per grid row taken from exportRow, then the closing tags. For each part the writer
 * first reserves an upper bound on its size in BlockOutput, writes straight into that room through
 * raw pointers, and hands the new end back with advanceTo. writeExportFile runs this into a
 * QSaveFile and commits it only when everything succeeded.
 */
#include "output/ExportWriter.h"

#include "output/ExportGrid.h"
#include "platform/Windows1252.h"
#include "storage/BackgroundWriter.h"
#include "storage/ProgramFolder.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace brivanto {
namespace {

constexpr QByteArrayView DataCellStart = "<td style=\"text-align: left;\">";
constexpr QByteArrayView CellEnd = "</td>";
constexpr QByteArrayView RowStart = "<tr>";
constexpr QByteArrayView RowEnd = "</tr>";
constexpr QByteArrayView Closing = "</table></body></html>";

// The document up to and including the heading row.
QByteArray header()
{
    QByteArray bytes =
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\""
        " xmlns:x=\"urn:schemas-microsoft-com:office:excel\""
        " xmlns=\"http://www.w3.org/TR/REC-html40\">"
        "<head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
        "<!--[if gte mso 9]><xml>"
        "<x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
        "<x:Name>Zendaro</x:Name>"
        "<x:WorksheetOptions><x:Selected/>"
        "<x:Panes><x:Pane><x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents>"
        "<x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios>"
        "</x:WorksheetOptions>"
        "</x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook>"
        "</xml><![endif]-->"
        "</head>"
        "<body>"
        "<table x:str>"
        "<tr>";
    // Starts at 1: the position column has no place in the worksheet.
    for (int c = 1; c < ExportColumnCount; ++c) {
        bytes += "<td style=\"text-align: left; font-weight: bold;\" width=" +
                 QByteArray::number(ExportColumns[c].exportWidth) + '>' +
                 platform::toWindows1252(QString::fromUtf16(ExportColumns[c].header)) + "</td>";
    }
    bytes += "</tr>";
    return bytes;
}

// The bytes that HTML reads as markup. They are plain ASCII in Windows-1252, so the cells' bytes
// are scanned as they are.
constexpr std::array<bool, 256> Markup = [] {
    std::array<bool, 256> markup{};
    markup['&'] = markup['<'] = markup['>'] = true;
    return markup;
}();
// The longest of the three references, so no cell's escaped form can exceed five times its length.
constexpr std::size_t LongestReference = 5; // "&amp;"

// Checks no bounds: each caller has reserved the room beforehand.
char* put(char* out, QByteArrayView bytes)
{
    std::memcpy(out, bytes.data(), static_cast<std::size_t>(bytes.size()));
    return out + bytes.size();
}

// The value as the spreadsheet must show it: '&', '<' and '>' become character references.
char* putEscaped(char* out, QByteArrayView value)
{
    const char* p = value.data();
    const char* const end = p + value.size();
    // Copies each run of plain bytes whole and replaces only the markup bytes: "A&B" becomes "A",
    // then "&amp;", then "B".
    while (p < end) {
        const char* run = p;
        while (p < end && !Markup[static_cast<unsigned char>(*p)])
            ++p;
        out = put(out, QByteArrayView(run, p - run));
        if (p == end)
            break;
        out = put(out, *p == '&'   ? QByteArrayView("&amp;")
                       : *p == '<' ? QByteArrayView("&lt;")
                                   : QByteArrayView("&gt;"));
        ++p;
    }
    return out;
}

} // namespace

QString exportFilePath()
{
    return programFolder() + QStringLiteral("Zendaro.xls");
}

bool writeExport(QIODevice& device, const ExportGridModel& grid)
{
    // Built once per process, on the first export.
    static const QByteArray heading = header();
    BlockOutput writer(device);
    if (!writer.reserve(static_cast<std::size_t>(heading.size())))
        return false;
    writer.advanceTo(put(writer.end(), heading));
    // 30 bytes of cell opening plus 5 of cell end, so 35 per cell.
    constexpr std::size_t CellMarkup = DataCellStart.size() + CellEnd.size();
    ExportGridModel::ExportRow cells;
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        grid.exportRow(r, cells);
        // A bound that assumes every byte needs a reference: with 35 bytes of markup per cell, a
        // 10-byte cell reserves 35 + 50 = 85 bytes, on top of 9 for the row's own tags.
        std::size_t longest = RowStart.size() + RowEnd.size();
        for (const QByteArrayView cell : cells)
            longest += CellMarkup + LongestReference * static_cast<std::size_t>(cell.size());
        if (!writer.reserve(longest))
            return false;
        char* out = put(writer.end(), RowStart);
        for (const QByteArrayView cell : cells) {
            out = put(out, DataCellStart);
            out = putEscaped(out, cell);
            out = put(out, CellEnd);
        }
        // Only the bytes actually written are handed back, usually far fewer than were reserved.
        writer.advanceTo(put(out, RowEnd));
    }
    if (!writer.reserve(static_cast<std::size_t>(Closing.size())))
        return false;
    writer.advanceTo(put(writer.end(), Closing));
    // Whether the writer's final step succeeded decides the result.
    return writer.finish();
}

bool writeExportFile(const QString& path, const ExportGridModel& grid)
{
    QSaveFile file(path);
    // The rows are written in large blocks by another thread: the file buffers nothing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // commit() of this Qt version does not notice a failed final flush: check it here.
    if (!writeExport(file, grid) || !file.flush()) {
        // Cancelling leaves the previous file where it was; nothing written here replaces it.
        file.cancelWriting();
        return false;
    }
    // Only here does the new file take the place of the previous one.
    return file.commit();
}

} // namespace brivanto
