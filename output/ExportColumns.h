#pragma once

#include "collection/GameFields.h"
#include "storage/GameRecord.h"

#include <array>

namespace brivanto {

// One column of the export grid and, for columns 1 to 22, of the exported worksheet. Column 0 is
// the record's position: shown in the grid, never exported.
struct ExportColumn
{
    const char* objectName; // colTitolo
    const char16_t* header; // the grid's header and the worksheet's heading
    int gridWidth;
    bool editable;   // typing changes the exported cell, never the archive
    int exportWidth; // the heading cell's width in the worksheet; 0 for the position
};

// Columns 1..22 hold the record fields that have an export column, in record order.
inline constexpr int ExportedFieldCount = countFields(isExported);
inline constexpr int ExportColumnCount = ExportedFieldCount + 1;

consteval std::array<ExportColumn, ExportColumnCount> makeExportColumns()
{
    std::array<ExportColumn, ExportColumnCount> columns{};
    columns[0] = {"colNum", u"N.", 60, false, 0};
    std::size_t next = 1;
    for (const GameFieldDescriptor& d : GameFields) {
        const FieldExportColumn& c = d.exportColumn;
        if (isExported(d))
            columns[next++] = {c.objectName, c.header, c.gridWidth, c.editable, c.exportWidth};
    }
    return columns;
}
inline constexpr std::array<ExportColumn, ExportColumnCount> ExportColumns = makeExportColumns();

// Where the record field of exported column c lies: ExportedFields[c - 1].
consteval std::array<FieldInfo, ExportedFieldCount> makeExportedFields()
{
    std::array<FieldInfo, ExportedFieldCount> fields{};
    std::size_t next = 0;
    for (const GameFieldDescriptor& d : GameFields) {
        if (isExported(d))
            fields[next++] = Fields[d.field];
    }
    return fields;
}
inline constexpr std::array<FieldInfo, ExportedFieldCount> ExportedFields = makeExportedFields();

} // namespace brivanto
