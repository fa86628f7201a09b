#pragma once

#include "storage/GameRecord.h"

#include <QString>

#include <array>

namespace brivanto {

// The columns of the program's own CSV file: the 28 fields of the record in record order, each
// under the heading its descriptor gives (an edit's is its editor label without the final colon),
// then the file names of the record's two photos, then its purchase as the store beside the
// archive keeps it: price paid, date of acquisition, where from. Files written before the purchase
// columns end at the photos, and still import.
inline constexpr int CsvRecordColumnCount = FieldCount;
inline constexpr int CsvPhotoColumnCount = 2;
inline constexpr int CsvPurchaseColumnCount = 3;
inline constexpr int CsvFirstPurchaseColumn = CsvRecordColumnCount + CsvPhotoColumnCount;
inline constexpr int CsvColumnCount = CsvFirstPurchaseColumn + CsvPurchaseColumnCount;

// The heading of each column: column f holds the record field of position f.
const std::array<QString, CsvColumnCount>& csvColumnNames();

// The separator of the program's own file: what spreadsheet programs expect where the decimal
// mark is a comma.
inline constexpr char CsvSeparator = ';';

} // namespace brivanto
