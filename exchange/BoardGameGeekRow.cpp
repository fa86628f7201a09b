/*
 * Reads rows of a CSV file whose heading names columns such as objectname and objectid.
 * fromHeading maps each known name to its index in the heading. boardGameGeekRecord then uses that
 * map to turn one data row into a GameRecord and a Purchase. Numbers that do not fit their field,
 * prices in another currency, and the notes readPurchase returns are moved into the record's
 * notes. counts gathers how many values were cut, moved or in another currency.
 */
#include "exchange/BoardGameGeekRow.h"

#include "collection/MarketValue.h"
#include "exchange/BoardGameGeekValues.h"
#include "exchange/CsvReader.h"
#include "exchange/PurchaseText.h"
#include "storage/FieldText.h"

#include <QStringList>

#include <cstring>

namespace brivanto {
namespace {

// Indexed by the Column enumeration: fromHeading stores column c's index at index_[c], so this
// order must match the enumeration.
constexpr std::array<const char*, BoardGameGeekColumns::ColumnCount> ColumnNames{
    "objectname", "originalname",       "objectid",          "yearpublished", "minplayers",
    "maxplayers", "playingtime",        "minplaytime",       "maxplaytime",   "bggrecagerange",
    "avgweight",  "version_publishers", "version_languages", "conditiontext", "invlocation",
    "comment",    "privatecomment",     "currvalue",         "cv_currency",   "fortrade",
    "own",        "pricepaid",          "pp_currency",       "acquisitiondate", "acquiredfrom"};

// The notes' lines, one after the other.
QString withNote(const QString& notes, const QString& line)
{
    // A separator is added only between two non-empty parts: "a" and "b" give "a / b".
    if (notes.isEmpty() || line.isEmpty())
        return notes + line;
    return notes + QStringLiteral(" / ") + line;
}

} // namespace

std::optional<BoardGameGeekColumns> BoardGameGeekColumns::fromHeading(const CsvReader& heading,
                                                                      TextEncoding encoding)
{
    BoardGameGeekColumns columns;
    // -1 marks a column the heading lacks; the test of the own column relies on it.
    columns.index_.fill(-1);
    // The loop runs from the last field back, so an earlier column of the same name overwrites a
    // later one's index.
    for (int i = heading.fieldCount() - 1; i >= 0; --i) {
        // Names are trimmed and lowercased before comparing, so " ObjectName" matches objectname.
        const QString name = fileText(heading.field(i), encoding).trimmed().toLower();
        for (int c = 0; c < ColumnCount; ++c) {
            if (name == QLatin1String(ColumnNames[c]))
                columns.index_[c] = i; // the first of two columns of one name wins
        }
    }
    // Only the name and id columns are required; any other column may be missing.
    if (columns.index_[ObjectName] < 0 || columns.index_[ObjectId] < 0)
        return std::nullopt;
    return columns;
}

bool boardGameGeekRecord(const CsvReader& row, const BoardGameGeekColumns& columns, TextEncoding encoding,
                         GameRecord& record, Purchase& purchase, BoardGameGeekCounts& counts)
{
    const auto value = [&](BoardGameGeekColumns::Column column) {
        return fileText(row.field(columns.indexOf(column)), encoding);
    };
    using C = BoardGameGeekColumns;
    // Without an own column every row is taken. With one, only rows whose trimmed value is exactly
    // 1 are taken; a skipped row leaves record and purchase as they were.
    if (columns.indexOf(C::Own) >= 0 && value(C::Own).trimmed() != QLatin1String("1"))
        return false;

    // Reset first so that nothing of a previous row survives in fields this row leaves empty.
    record = GameRecord{};
    const auto store = [&](auto& field, const QString& text) {
        storeText(text, &field.length, field.capacity, counts.store);
    };
    // A number cut short is another number ("-2200" would become "-220"): one that does not fit
    // leaves its field empty and goes whole into the notes, after the comments.
    QStringList numbersForNotes;
    QStringList purchaseForNotes;
    const auto storeNumber = [&](auto& field, const QString& text, const QString& label) {
        if (fitsField(text, field.capacity))
            store(field, text);
        else
            numbersForNotes << label + QStringLiteral(": ") + text;
    };
    QString name = value(C::ObjectName);
    // A name blank after trimming falls back to originalname.
    if (trimmed(name).isEmpty())
        name = value(C::OriginalName);
    store(record.name, name);
    store(record.idCode, value(C::ObjectId));
    store(record.publisher, value(C::Publishers));
    // toInt gives 0 for text that is not a number, so an unreadable year and year 0 both leave the
    // field empty; 1995 is stored as "1995".
    const int year = value(C::YearPublished).trimmed().toInt();
    storeNumber(record.year, year != 0 ? QString::number(year) : QString(), QStringLiteral("Anno"));

    const QString currency = value(C::ValueCurrency).trimmed().toUpper();
    const QString worth = value(C::CurrentValue).trimmed();
    // A value with no currency is taken as euros. A value in another currency is counted and its
    // field stays empty.
    const bool euro =
        currency.isEmpty() || currency == QLatin1String("EUR") || currency == QStringLiteral(u"\u20AC");
    if (!euro && !worth.isEmpty())
        ++counts.otherCurrency;
    QString marketValue = euro ? worth : QString();
    // The decimal point becomes a comma before normalising: 12.50 is passed on as 12,50.
    marketValue.replace(QLatin1Char('.'), QLatin1Char(','));
    storeNumber(record.marketValue, normaliseMarketValue(marketValue), QStringLiteral("Valore"));

    // The price paid, in euros only: another currency is kept in the notes as written.
    const QString paidCurrency = value(C::PricePaidCurrency).trimmed().toUpper();
    QString price = value(C::PricePaid);
    // A price is kept only when its currency is empty or EUR. Otherwise it goes to the notes with
    // its currency, and readPurchase gets an empty price. It is not added to otherCurrency.
    if (!paidCurrency.isEmpty() && paidCurrency != QLatin1String("EUR") && !trimmed(price).isEmpty()) {
        purchaseForNotes << QStringLiteral("Prezzo pagato: ") + trimmed(price) + QLatin1Char(' ') + paidCurrency;
        price.clear();
    }
    PurchaseReading bought = readPurchase(price, value(C::AcquisitionDate), value(C::AcquiredFrom));
    purchase = bought.purchase;
    // readPurchase's own notes follow the foreign-price line.
    purchaseForNotes << bought.notes;

    store(record.language, value(C::Languages));
    storeNumber(record.complexity, complexityFromWeight(value(C::AverageWeight)), QStringLiteral(u"Complessit\u00E0"));
    storeNumber(record.players,
                numberRange(positiveNumber(value(C::MinPlayers)), positiveNumber(value(C::MaxPlayers))),
                QStringLiteral("Giocatori"));
    store(record.recommendedAge, value(C::AgeRange));
    storeNumber(record.playingTime,
                playingTimeText(positiveNumber(value(C::PlayingTime)), positiveNumber(value(C::MinPlayTime)),
                                positiveNumber(value(C::MaxPlayTime))),
                QStringLiteral("Durata"));
    store(record.condition, oneLine(value(C::Condition)));
    store(record.storagePlace, oneLine(value(C::Location)));
    // The comment, then the private comment, open the notes.
    QString notes = withNote(oneLine(value(C::Comment)), oneLine(value(C::PrivateComment)));
    const auto keepInNotes = [&](const QStringList& lines, int& kept) {
        // appendNote decides for each line: one it takes is counted in kept, and one it refuses is
        // counted as a cut value.
        for (const QString& line : lines)
            ++(appendNote(notes, line, record.notes.capacity) ? kept : counts.store.cutValues);
    };
    // Numbers that did not fit come before the purchase lines in the notes.
    keepInNotes(numbersForNotes, counts.numbersInNotes);
    keepInNotes(purchaseForNotes, counts.purchaseInNotes);
    store(record.notes, notes);
    // Only a trimmed 1 in fortrade marks the game for sale; anything else is stored as not for
    // sale.
    store(record.forSale, value(C::ForTrade).trimmed() == QLatin1String("1") ? ForSaleYes : ForSaleNo);
    return true;
}

} // namespace brivanto
