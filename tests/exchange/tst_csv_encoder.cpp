// The bytes of one CSV row, made by the encoder alone (no archive, file or program folder) from
// records written byte by byte as another program may have stored them.
#include "exchange/CsvEncoder.h"

#include <QTest>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

using namespace brivanto;

namespace {

// Past the room a row may use, bytes the encoder must never touch.
constexpr std::size_t GuardBytes = 64;
constexpr char Guard = '\x5A';

// Writes field `index` as raw bytes: its length byte, then up to its capacity of `bytes`, which may
// run past the length (what is left there from before).
void putStored(GameRecord& record, int index, int length, const QByteArray& bytes)
{
    const FieldInfo& field = Fields[std::size_t(index)];
    auto* raw = reinterpret_cast<std::uint8_t*>(&record) + field.offset;
    raw[0] = std::uint8_t(length);
    std::memcpy(raw + 1, bytes.constData(), std::min(std::size_t(bytes.size()), field.capacity));
}

// A row whose field `index` holds `value` and whose other fields are empty.
QByteArray rowWith(int index, const QByteArray& value, const QByteArray& photoA = {},
                   const QByteArray& photoB = {})
{
    return QByteArray(index, ';') + value + QByteArray(FieldCount - index, ';') + photoA + ';' + photoB +
           ";;;\r\n"; // no purchase

}

// The row of `record` at `position`, made in exactly the room the encoder asks for; fails the test
// when it wrote past that room or used more than it said a row can take.
QByteArray encoded(const CsvRowEncoder& encoder, const GameRecord& record, int position)
{
    const std::size_t room = encoder.mostRowBytes() + CsvCopySlack;
    std::string out(room + GuardBytes, Guard);
    const char* end = encoder.put(out.data(), record, position);
    const auto used = std::size_t(end - out.data());
    if (used > encoder.mostRowBytes())
        qWarning("a row of %zu bytes, where at most %zu were announced", used, encoder.mostRowBytes());
    if (used > encoder.mostRowBytes() ||
        std::any_of(out.cbegin() + std::ptrdiff_t(room), out.cend(), [](char c) { return c != Guard; }))
        return QByteArrayLiteral("(written past its room)");
    return QByteArray(out.data(), qsizetype(used));
}

const PhotosPresent NoPhotos;

} // namespace

class TestCsvEncoder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedValue_data();
    void storedValue();
    void photoColumns_data();
    void photoColumns();
    void fullestRowFitsItsRoom();
};

void TestCsvEncoder::storedValue_data()
{
    QTest::addColumn<int>("field");         // by its place in the record
    QTest::addColumn<int>("length");        // the length byte as stored; -1: the size of `stored`
    QTest::addColumn<QByteArray>("stored"); // Windows-1252 bytes, as in the record
    QTest::addColumn<QByteArray>("written");

    const int name = 0, genre = 2, publisher = 3, description = 4, author = 8, rarity = 9, notes = 20,
              forSale = 21, lastField = FieldCount - 1;
    QTest::newRow("plain") << name << -1 << QByteArray("Catan") << QByteArray("Catan");
    QTest::newRow("empty, with bytes left past its length")
        << name << 0 << QByteArray("Scacchi") << QByteArray();
    QTest::newRow("bytes past the length are not the value")
        << genre << 3 << QByteArray("abc;\"\xE8\r\n ") << QByteArray("abc");
    QTest::newRow("separator") << genre << -1 << QByteArray("Gioco;carte") << QByteArray("\"Gioco;carte\"");
    QTest::newRow("quotes doubled") << publisher << -1 << QByteArray("Il \"Re\"")
                                    << QByteArray("\"Il \"\"Re\"\"\"");
    QTest::newRow("CRLF kept inside quotes")
        << description << -1 << QByteArray("riga 1\r\nriga 2") << QByteArray("\"riga 1\r\nriga 2\"");
    QTest::newRow("lone LF") << notes << -1 << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("NUL inside") << notes << 3 << QByteArray("a\0b", 3) << QByteArray("\"a\0b\"", 5);
    QTest::newRow("leading blank") << author << -1 << QByteArray(" Knizia") << QByteArray("\" Knizia\"");
    QTest::newRow("trailing blank") << author << -1 << QByteArray("Knizia ") << QByteArray("\"Knizia \"");
    QTest::newRow("leading tab") << author << -1 << QByteArray("\tKnizia") << QByteArray("\"\tKnizia\"");
    QTest::newRow("Windows-1252 above 0x7F")
        << rarity << -1 << QByteArray("Rarit\xE0 \x80 \x8A\x9F\xFF")
        << QByteArray("Rarit\xC3\xA0 \xE2\x82\xAC \xC5\xA0\xC5\xB8\xC3\xBF");
    QTest::newRow("no-break space at the end is no blank")
        << rarity << -1 << QByteArray("rara\xA0") << QByteArray("rara\xC2\xA0");
    QTest::newRow("length past the capacity is cut to it")
        << forSale << 200 << QByteArray("S\xEC") << QByteArray("S\xC3\xAC");
    // The last field ends where the record does: nothing past it may be read into the value.
    QTest::newRow("last field full, quote at its end")
        << lastField << 250 << QByteArray(249, 'x') + '"' << '"' + QByteArray(249, 'x') + "\"\"\"";
    QTest::newRow("last field full of accents")
        << lastField << 250 << QByteArray(250, '\xE8') << QByteArray("\xC3\xA8").repeated(250);
}

void TestCsvEncoder::storedValue()
{
    QFETCH(int, field);
    QFETCH(int, length);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    GameRecord record{};
    putStored(record, field, length < 0 ? int(stored.size()) : length, stored);
    const CsvRowEncoder encoder(QStringLiteral("Giochi"), NoPhotos);
    QCOMPARE(encoded(encoder, record, 1), rowWith(field, written));
}

void TestCsvEncoder::photoColumns_data()
{
    QTest::addColumn<QByteArray>("archiveName"); // UTF-8, as a file name
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("spellingsA"); // bit k: the folder holds the photo in spelling k
    QTest::addColumn<int>("spellingsB");
    QTest::addColumn<QByteArray>("writtenA");
    QTest::addColumn<QByteArray>("writtenB");

    QTest::newRow("no photos") << QByteArray("Giochi") << 1 << 0 << 0 << QByteArray() << QByteArray();
    QTest::newRow("slot A only") << QByteArray("Giochi") << 1 << 1 << 0
                                 << QByteArray("Giochi_Foto_A_1.jpg") << QByteArray();
    QTest::newRow("many digits, slot B only") << QByteArray("Giochi") << INT_MAX << 0 << 1 << QByteArray()
                                              << QByteArray("Giochi_Foto_B_2147483647.jpg");
    QTest::newRow("extension as the folder spells it")
        << QByteArray("Giochi") << 20 << (1 << 7) << ((1 << 5) | (1 << 7))
        << QByteArray("Giochi_Foto_A_20.JPG") << QByteArray("Giochi_Foto_B_20.JpG");
    QTest::newRow("separator in the archive name")
        << QByteArray("Mia;Raccolta") << 12 << 1 << 1 << QByteArray("\"Mia;Raccolta_Foto_A_12.jpg\"")
        << QByteArray("\"Mia;Raccolta_Foto_B_12.jpg\"");
    QTest::newRow("quote in the archive name")
        << QByteArray("Il \"Re\"") << 3 << 0 << (1 << 1) << QByteArray()
        << QByteArray("\"Il \"\"Re\"\"_Foto_B_3.Jpg\"");
    QTest::newRow("leading blank and accents in the archive name")
        << QByteArray(" Collezione \xC3\xA8") << 105 << 1 << 0
        << QByteArray("\" Collezione \xC3\xA8_Foto_A_105.jpg\"") << QByteArray();
}

void TestCsvEncoder::photoColumns()
{
    QFETCH(QByteArray, archiveName);
    QFETCH(int, position);
    QFETCH(int, spellingsA);
    QFETCH(int, spellingsB);
    QFETCH(QByteArray, writtenA);
    QFETCH(QByteArray, writtenB);
    const PhotosPresent photos{position, {std::uint8_t(spellingsA)}, {std::uint8_t(spellingsB)}};
    const CsvRowEncoder encoder(QString::fromUtf8(archiveName), photos);
    GameRecord record{};
    putStored(record, 0, 4, QByteArray("Alfa"));
    QCOMPARE(encoded(encoder, record, position), rowWith(0, "Alfa", writtenA, writtenB));
}

// Every field full of what takes the most room (a leading blank asks for quotes, the euro sign takes
// three bytes), both photos under a long name that asks for quotes, and a purchase from a long
// place of quotes and euro signs: the row still fits the room the encoder announces.
void TestCsvEncoder::fullestRowFitsItsRoom()
{
    GameRecord record{};
    QByteArray expected;
    for (int index = 0; index < FieldCount; ++index) {
        const auto capacity = qsizetype(Fields[std::size_t(index)].capacity);
        putStored(record, index, int(capacity), ' ' + QByteArray(capacity - 1, '\x80'));
        expected += "\" " + QByteArray("\xE2\x82\xAC").repeated(capacity - 1) + "\";";
    }
    const QByteArray archiveName = QByteArray(" \"").repeated(60);
    const QByteArray quotedName = QByteArray(" \"\"").repeated(60);
    const PhotosPresent photos{INT_MAX, {1}, {1}};
    StoredGame bought;
    bought.position = INT_MAX;
    bought.anchor = GameAnchor::of(record);
    bought.purchase = {std::int64_t(1) << 52, QDate(2026, 12, 31), QStringLiteral(u"\"\u20AC").repeated(400)};
    const StoreRows store({bought}, INT_MAX);
    const CsvRowEncoder encoder(QString::fromUtf8(archiveName), photos, &store);
    expected += '"' + quotedName + "_Foto_A_2147483647.jpg\";\"" + quotedName + "_Foto_B_2147483647.jpg\";" +
                centsText(std::int64_t(1) << 52).toUtf8() + ";31/12/2026;\"" +
                QByteArray("\"\"\xE2\x82\xAC").repeated(400) + "\"\r\n";
    QCOMPARE(encoded(encoder, record, INT_MAX), expected);
}

QTEST_APPLESS_MAIN(TestCsvEncoder)
#include "tst_csv_encoder.moc"
