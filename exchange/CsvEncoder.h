#pragma once

#include "collection/StoreRows.h"
#include "exchange/CsvColumns.h"
#include "storage/GameRecord.h"
#include "storage/PhotoNames.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace brivanto {

// The bytes of the program's own CSV file, as writeArchiveCsv describes them: UTF-8, ';' between
// values, CRLF after each row. A stored value (Windows-1252) is recoded to UTF-8 and written
// whole, blanks included; it is put in double quotes, with '"' doubled, when it holds ';', '"' or
// a control character, or begins or ends with a blank or a control character.

// The heading row: the byte-order mark, the column names, CRLF.
QByteArray csvHeadingRow();

// Room to leave after a row: short values are copied in one fixed move that may write past their
// end.
inline constexpr std::size_t CsvCopySlack = 16;

// The rows of one archive's records: the 28 stored values, then the file names of the record's
// photos in the photo folder, where there are any, then the record's purchase.
class CsvRowEncoder
{
public:
    // `photos` tells which positions have photos, and `store` (when given) the purchase of each
    // record; both stay with the caller. A record whose rows in the store are not its own (their
    // anchor does not match) gets empty purchase columns.
    CsvRowEncoder(const QString& archiveName, const PhotosPresent& photos, const StoreRows* store = nullptr);

    // The most bytes one row can take.
    std::size_t mostRowBytes() const;
    // Writes the row of `record`, which stands at `position` (from 1) in the archive, at `out`,
    // which has room for mostRowBytes() + CsvCopySlack bytes; returns the end of the row. Only the
    // first `length` bytes of each field count (at most its capacity); the bytes after them,
    // whatever they hold, are never written.
    char* put(char* out, const GameRecord& record, int position) const;

private:
    // One photo column: the name of the photo file in one slot, in UTF-8 and quoted as a stored
    // value would be. Its start and end are made once for the whole export.
    class PhotoColumn
    {
    public:
        PhotoColumn(const QString& archiveName, char slot);
        std::size_t mostBytes() const;
        char* put(char* out, const PhotosPresent& photos, int position) const;

    private:
        char slot_;
        QByteArray start_;
        std::array<QByteArray, PhotoSpellings> end_;
    };

    const PhotosPresent& photos_;
    PhotoColumn photoA_;
    PhotoColumn photoB_;
    const StoreRows* store_;
    std::vector<QByteArray> purchaseCells_; // by the store's game: its three columns, each after a ';'
    std::size_t mostPurchaseBytes_ = CsvPurchaseColumnCount;
};

} // namespace brivanto
