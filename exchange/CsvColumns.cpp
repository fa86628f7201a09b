/*
 * Builds every CSV column heading once, on the first call, and keeps it in a static table. Each
 * record field's heading is taken from its descriptor and stored at that field's index, and the
 * two photo and three purchase headings follow at fixed positions after the fields.
 */
#include "exchange/CsvColumns.h"

#include "collection/GameFields.h"

namespace brivanto {

const std::array<QString, CsvColumnCount>& csvColumnNames()
{
    static const std::array<QString, CsvColumnCount> names = [] {
        std::array<QString, CsvColumnCount> n;
        for (const GameFieldDescriptor& field : GameFields)
            n[index(field.field)] = QString::fromUtf16(field.csvColumn);
        n[CsvRecordColumnCount] = QStringLiteral("Foto 1");
        n[CsvRecordColumnCount + 1] = QStringLiteral("Foto 2");
        n[CsvFirstPurchaseColumn] = QStringLiteral("Prezzo pagato: \u20AC");
        n[CsvFirstPurchaseColumn + 1] = QStringLiteral("Data di acquisto");
        n[CsvFirstPurchaseColumn + 2] = QStringLiteral("Acquistato da");
        return n;
    }();
    return names;
}

} // namespace brivanto
