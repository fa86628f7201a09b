/*
 * Makes one pass of a CSV import over a file. start() takes the encoding from a scan of the file,
 * then tries ';' and then ',' until the heading matches either this program's columns or a
 * BoardGameGeek collection. Each next() then reads rows until one gives a record to append. Rows
 * whose ID code the archive already holds are counted and skipped, one held copy used up per row,
 * and every cut value, unmappable character and purchase is added to plan_. The first failure sets
 * plan_.error, and from then on next() returns false.
 */
#include "exchange/ImportRun.h"

#include "exchange/CsvColumns.h"
#include "exchange/PurchaseText.h"
#include "storage/FieldText.h"

#include <QIODevice>

#include <cstring>

namespace brivanto {
namespace {

// Puts the file line a message is about in front of it.
QString onLine(int line, const QString& message)
{
    return QStringLiteral("Riga %1: %2").arg(line).arg(message);
}

} // namespace

// Trims bytes up to 0x20 at both ends, the same way for archive records and imported ones. The
// stored length is capped at the capacity, so it never reads past the field. Example: "  AB1 "
// gives "AB1".
QByteArray archiveIdOf(const GameRecord& record)
{
    const auto& id = record.idCode;
    const std::uint8_t* begin = id.bytes.data();
    const std::uint8_t* end = begin + std::min<std::size_t>(id.length, id.capacity);
    while (begin < end && *begin <= 0x20)
        ++begin;
    while (end > begin && end[-1] <= 0x20)
        --end;
    return QByteArray(reinterpret_cast<const char*>(begin), end - begin);
}

QString unknownCsvText()
{
    return QStringLiteral(
        "Il file non \u00E8 tra quelli che il programma sa importare.\n\n"
        "Si possono importare soltanto due tipi di file CSV: un archivio esportato da questo programma "
        "e una collezione esportata da BoardGameGeek (la cui prima riga contiene le colonne "
        "objectname e objectid).");
}

ImportRun::ImportRun(QIODevice& device, ArchiveIds ids) : device_(device), ids_(std::move(ids)) {}

ImportRun::~ImportRun() = default;

// Always false, so that callers can write return fail(...).
bool ImportRun::fail(const QString& message)
{
    plan_.error = message;
    return false;
}

bool ImportRun::start()
{
    const CsvScan scan = scanCsv(device_);
    if (scan.readFailed)
        return fail(QStringLiteral("Il file non si pu\u00F2 leggere."));
    if (scan.empty)
        return fail(QStringLiteral("Il file \u00E8 vuoto: non c'\u00E8 nulla da importare."));
    if (scan.binary)
        return fail(QStringLiteral("Il file non \u00E8 un file di testo CSV: contiene dati binari."));
    encoding_ = scan.encoding;
    plan_.readAsWindows1252 = encoding_ == TextEncoding::Windows1252;
    // This program writes ';'; the site writes ','; a spreadsheet program may have saved either
    // with the other.
    for (const char separator : {CsvSeparator, ','}) {
        if (readHeading(separator))
            return true;
        // A real failure (read error, empty file) stops at once; only a heading that is simply not
        // recognised goes on to the next separator.
        if (!plan_.ok())
            return false;
    }
    // An unclosed quote in the heading is reported only when neither separator gave a known
    // heading.
    if (unclosedHeadingLine_ > 0)
        return fail(
            onLine(unclosedHeadingLine_, QStringLiteral("le virgolette aperte qui non vengono mai chiuse.")));
    return fail(unknownCsvText());
}

bool ImportRun::readHeading(char separator)
{
    // Each attempt reads again from the start with a fresh reader, which is why the device must be
    // able to seek back.
    if (!device_.seek(0))
        return fail(QStringLiteral("Il file non si pu\u00F2 leggere."));
    reader_ = std::make_unique<CsvReader>(device_, separator);
    CsvReader::Status status;
    // Blank rows before the heading are passed over.
    while ((status = reader_->next()) == CsvReader::Status::Row && reader_->isBlank()) {
    }
    if (status == CsvReader::Status::End)
        return fail(QStringLiteral("Il file \u00E8 vuoto: non c'\u00E8 nulla da importare."));
    if (status == CsvReader::Status::ReadFailed)
        return fail(QStringLiteral("Il file non si pu\u00F2 leggere."));
    if (status == CsvReader::Status::UnclosedQuote) {
        // Perhaps only with this separator: told when no other reads the heading either.
        unclosedHeadingLine_ = reader_->errorLine();
        return false;
    }

    headingFields_ = reader_->fieldCount();
    const auto& names = csvColumnNames();
    ownColumns_.fill(-1);
    purchaseColumns_.fill(-1);
    int found = 0;
    // Only the first MaxKeptFields heading fields are looked at, so columns further to the right
    // are never mapped.
    for (int i = 0; i < std::min(headingFields_, int(CsvReader::MaxKeptFields)); ++i) {
        const QString name = fileText(reader_->field(i), encoding_);
        for (int f = 0; f < FieldCount; ++f) {
            // The first column with a given name wins; a repeated name is ignored.
            if (name == names[f] && ownColumns_[f] < 0) {
                ownColumns_[f] = i;
                ++found;
            }
        }
        // Files written before the purchase columns have none: the purchase stays empty.
        for (int p = 0; p < CsvPurchaseColumnCount; ++p) {
            if (name == names[CsvFirstPurchaseColumn + p] && purchaseColumns_[p] < 0)
                purchaseColumns_[p] = i;
        }
    }
    // This program's format needs every record field to have a column; the purchase columns are
    // optional. When a field is missing, the heading is tried as BoardGameGeek instead.
    if (found == FieldCount) {
        plan_.kind = CsvKind::Brivanto;
        return true;
    }
    boardGameGeek_ = BoardGameGeekColumns::fromHeading(*reader_, encoding_);
    if (boardGameGeek_) {
        plan_.kind = CsvKind::BoardGameGeek;
        return true;
    }
    // False with no error set, so that start() tries the next separator.
    return false;
}

bool ImportRun::next(GameRecord& record)
{
    if (!plan_.ok() || !reader_)
        return false;
    for (;;) {
        const CsvReader::Status status = reader_->next();
        if (status == CsvReader::Status::End)
            return false;
        if (status == CsvReader::Status::ReadFailed)
            return fail(QStringLiteral("Il file non si pu\u00F2 leggere."));
        if (status == CsvReader::Status::UnclosedQuote)
            return fail(onLine(reader_->errorLine(),
                               QStringLiteral("le virgolette aperte qui non vengono mai chiuse.")));
        // Blank rows are skipped without being counted.
        if (reader_->isBlank())
            continue;
        if (plan_.kind == CsvKind::Brivanto) {
            // Rows of this program's files must have exactly as many values as the heading, while
            // BoardGameGeek rows may be shorter but not longer.
            if (reader_->fieldCount() != headingFields_)
                return fail(onLine(reader_->line(),
                                   QStringLiteral("la riga ha %1 valori, ma l'intestazione ne ha %2.")
                                       .arg(reader_->fieldCount())
                                       .arg(headingFields_)));
            ownRecord(record);
        } else {
            if (reader_->fieldCount() > headingFields_)
                return fail(onLine(reader_->line(),
                                   QStringLiteral("la riga ha %1 valori, ma l'intestazione ne ha %2.")
                                       .arg(reader_->fieldCount())
                                       .arg(headingFields_)));
            // The counts go into a local copy and are written back only for an owned game, so a
            // row that is skipped adds nothing to them.
            BoardGameGeekCounts counts{{plan_.cutValues, plan_.unmappableCharacters},
                                       plan_.otherCurrency,
                                       plan_.numbersInNotes,
                                       plan_.purchaseInNotes};
            const bool owned =
                boardGameGeekRecord(*reader_, *boardGameGeek_, encoding_, record, purchase_, counts);
            if (!owned) {
                ++plan_.notOwned;
                continue;
            }
            plan_.cutValues = counts.store.cutValues;
            plan_.unmappableCharacters = counts.store.unmappableCharacters;
            plan_.otherCurrency = counts.otherCurrency;
            plan_.numbersInNotes = counts.numbersInNotes;
            plan_.purchaseInNotes = counts.purchaseInNotes;
        }
        // Each row is a copy the collector owns: of the copies with one ID code, the archive takes
        // those beyond the ones it already holds, so that importing a file again adds nothing.
        const QByteArray id = archiveIdOf(record);
        // A record with an empty ID code never matches, so it is always imported.
        const auto held = id.isEmpty() ? ids_.end() : ids_.find(id);
        if (held != ids_.end()) {
            // Example: the archive holds 2 records with ID X and the file has 3 rows with X. The
            // first two rows are skipped (2 to 1, then 1 to 0 and erased), and the third is
            // imported.
            if (--*held == 0)
                ids_.erase(held);
            ++plan_.alreadyThere;
            continue;
        }
        ++plan_.toImport;
        plan_.purchases += purchase_.isEmpty() ? 0 : 1;
        return true;
    }
}

bool ImportRun::ownRecord(GameRecord& record)
{
    // Each field is written at its own byte offset inside the record. All columns are at least 0
    // here, because the heading was accepted only with every field found.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    StoreCounts counts{plan_.cutValues, plan_.unmappableCharacters};
    for (int f = 0; f < FieldCount; ++f) {
        const int column = ownColumns_[f];
        storeFileValue(reader_->field(column), reader_->fieldCut(column), encoding_, bytes + Fields[f].offset,
                       Fields[f].capacity, counts);
    }
    plan_.cutValues = counts.cutValues;
    plan_.unmappableCharacters = counts.unmappableCharacters;
    ownPurchase(record);
    return true;
}

void ImportRun::ownPurchase(GameRecord& record)
{
    // A purchase column the file lacks reads as empty text.
    const auto column = [this](int p) {
        return purchaseColumns_[p] < 0 ? QString() : fileText(reader_->field(purchaseColumns_[p]), encoding_);
    };
    PurchaseReading bought = readPurchase(column(0), column(1), column(2));
    purchase_ = bought.purchase;
    // What cannot be read goes to the notes, as the other values that do not fit their field.
    QString notes = fieldToText(&record.notes.length, record.notes.capacity);
    for (const QString& line : bought.notes)
        ++(appendNote(notes, line, record.notes.capacity) ? plan_.purchaseInNotes : plan_.cutValues);
    if (!bought.notes.isEmpty()) {
        StoreCounts counts{plan_.cutValues, plan_.unmappableCharacters};
        // Only the unmappable count is taken back, because appendNote has already kept the notes
        // within capacity.
        storeText(notes, &record.notes.length, record.notes.capacity, counts);
        plan_.unmappableCharacters = counts.unmappableCharacters;
    }
}

} // namespace brivanto
