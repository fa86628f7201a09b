#pragma once

#include "exchange/ImportText.h"
#include "storage/GameExtras.h"
#include "storage/GameRecord.h"

#include <array>
#include <optional>

namespace brivanto {

class CsvReader;

// The columns of a collection exported from BoardGameGeek that the import reads, found by their
// names: the site adds and drops columns over time, so no position is ever assumed.
class BoardGameGeekColumns
{
public:
    enum Column
    {
        ObjectName,
        OriginalName,
        ObjectId,
        YearPublished,
        MinPlayers,
        MaxPlayers,
        PlayingTime,
        MinPlayTime,
        MaxPlayTime,
        AgeRange,
        AverageWeight,
        Publishers,
        Languages,
        Condition,
        Location,
        Comment,
        PrivateComment,
        CurrentValue,
        ValueCurrency,
        ForTrade,
        Own,
        PricePaid,
        PricePaidCurrency,
        AcquisitionDate,
        AcquiredFrom,
        ColumnCount
    };

    // The columns of a heading row; nothing unless it names both "objectname" and "objectid".
    static std::optional<BoardGameGeekColumns> fromHeading(const CsvReader& heading, TextEncoding encoding);

    // The column's index in the rows, -1 when the file has no such column.
    int indexOf(Column column) const { return index_[column]; }

private:
    std::array<int, ColumnCount> index_{};
};

struct BoardGameGeekCounts
{
    StoreCounts store;
    int otherCurrency = 0;  // market values left out because they are not in euros
    int numbersInNotes = 0; // numbers too long for their field, kept in the notes instead
    int purchaseInNotes = 0; // prices and dates that cannot be read (or not in euros), kept in the notes
};

// The record of one row, as the editor would hold it after the user typed the game in. False
// for a game the collector does not own (the row says own = 0; without the column every row is
// owned). Values missing at the end of a short row are empty. A number too long for its field is
// never cut into another number: the field stays empty and the notes get a line such as
// "Anno: -2200", or, where the notes have no room for it, it counts as cut. The purchase (price
// paid in euros, date of acquisition, where from) goes to `purchase`; a price or date that cannot
// be read, or a price in another currency, is left out of it and kept in the notes the same way.
bool boardGameGeekRecord(const CsvReader& row, const BoardGameGeekColumns& columns, TextEncoding encoding,
                         GameRecord& record, Purchase& purchase, BoardGameGeekCounts& counts);

} // namespace brivanto
