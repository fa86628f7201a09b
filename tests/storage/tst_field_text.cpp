/*
 * Tests the conversion between text and the fixed-size fields of a game record, where each field
 * is a length byte followed by its capacity in bytes. textToField trims the text, encodes each
 * character to one byte (or '?'), cuts it to capacity and zeroes the rest. fieldToText reads back
 * at most the stored length and trims again. The tests also check the field table against the
 * record layout and the two-byte for-sale mark, mostly by comparing raw bytes taken through
 * fieldBytes.
 */
#include "storage/FieldText.h"

#include <QTest>

using namespace brivanto;

namespace {
// Copies the length byte and the capacity bytes after it, which relies on the value bytes
// following the length member. For name, with capacity 120, that is 121 bytes.
QByteArray fieldBytes(const std::uint8_t* field, std::size_t capacity)
{
    return QByteArray(reinterpret_cast<const char*>(field), static_cast<qsizetype>(capacity + 1));
}
} // namespace

class TestFieldText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutMatchesTheFileFormat();
    void textIsStoredAsTheFieldHoldsIt_data();
    void textIsStoredAsTheFieldHoldsIt();
    void cutFallsAfterTrimming();
    void bytesAfterTheValueAreZeroed();
    void fieldToTextReadsOnlyTheValue();
    void oversizedLengthByteIsReadAsCapacity();
    void everyByteRoundTrips();
    void forSaleMark();
};

void TestFieldText::layoutMatchesTheFileFormat()
{
    // The table that code walks must agree with the structure, field by field, end to end.
    std::size_t expected = 0;
    for (const FieldInfo& info : Fields) {
        QCOMPARE(info.offset, expected);
        // Each field takes its capacity plus the length byte, so a capacity-4 field at offset 0
        // puts the next one at 5.
        expected += info.capacity + 1;
    }
    // The fields must cover the record exactly, with no gap or padding left at the end.
    QCOMPARE(expected, RecordSize);
    QCOMPARE(Fields.front().name, std::string_view("name"));
    QCOMPARE(Fields[21].name, std::string_view("forSale"));
    QCOMPARE(Fields.back().name, std::string_view("attachmentDescription3"));
}

void TestFieldText::textIsStoredAsTheFieldHoldsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored"); // length byte and value

    QTest::newRow("blanks around") << QStringLiteral("  Scacchi  ") << QByteArray("\x07Scacchi");
    QTest::newRow("controls around, blanks inside")
        << QStringLiteral("\t\r\nRisiko  classico\x01") << QByteArray("\x10Risiko  classico");
    // The size is given explicitly because a literal holding only NUL would otherwise build an
    // empty array.
    QTest::newRow("only blanks") << QStringLiteral("   \t ") << QByteArray("\x00", 1);
    QTest::newRow("euro is byte 80") << QStringLiteral(u"\u20AC 12") << QByteArray("\x04\x80 12");
    QTest::newRow("accented letters") << QStringLiteral(u"Et\u00E0 \u00E8")
                                      << QByteArray("\x05"
                                                    "Et\xE0 \xE8");
    QTest::newRow("outside the code page") << QStringLiteral(u"\u4E2D\u0141") << QByteArray("\x02??");
    // A surrogate pair is one character, so it becomes one '?' and the length is 3, not 4.
    QTest::newRow("surrogate pair is one character") << QStringLiteral(u"a\U0001F3B2b")
                                                     << QByteArray("\x03"
                                                                   "a?b");
    QTest::newRow("holes of the code page") << QStringLiteral(u"\u0081\u008D") << QByteArray("\x02\x81\x8D");
}

void TestFieldText::textIsStoredAsTheFieldHoldsIt()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    GameRecord record;
    textToField(text, record.name);
    // Only the stored prefix is compared here; zeroing of the tail is checked in
    // bytesAfterTheValueAreZeroed.
    QCOMPARE(fieldBytes(&record.name.length, 120).left(stored.size()), stored);
}

void TestFieldText::cutFallsAfterTrimming()
{
    GameRecord record;
    textToField(QString(130, QLatin1Char('x')), record.name);
    // The 130 characters are cut to the name field's capacity of 120.
    QCOMPARE(int(record.name.length), 120);

    // Trimming happens before the cut, so a stored value may end in a blank.
    textToField(QStringLiteral("  abc defgh  "), record.year);
    QCOMPARE(fieldBytes(&record.year.length, 4), QByteArray("\x04"
                                                            "abc "));
    // Reading trims again, so the stored "abc " comes back as "abc".
    QCOMPARE(fieldToText(record.year), QStringLiteral("abc"));
}

void TestFieldText::bytesAfterTheValueAreZeroed()
{
    GameRecord record;
    textToField(QStringLiteral("Monopoly deluxe edition"), record.publisher);
    textToField(QStringLiteral("Go"), record.publisher);
    QByteArray expected("\x02Go");
    // The 48 zeros are capacity 50 minus the two bytes of "Go", so the earlier, longer value
    // leaves nothing behind.
    expected.append(QByteArray(48, '\0'));
    QCOMPARE(fieldBytes(&record.publisher.length, 50), expected);
}

void TestFieldText::fieldToTextReadsOnlyTheValue()
{
    GameRecord record;
    record.year.length = 2;
    record.year.bytes = {'1', '9', '8', '4'};
    QCOMPARE(fieldToText(record.year), QStringLiteral("19"));
    record.marketValue.length = 6;
    std::memcpy(record.marketValue.bytes.data(), " 1,50\x09garbage", 12);
    // The length of 6 stops the read at " 1,50\t", which trimming turns into "1,50"; the bytes
    // after it are ignored.
    QCOMPARE(fieldToText(record.marketValue), QStringLiteral("1,50"));
}

void TestFieldText::oversizedLengthByteIsReadAsCapacity()
{
    // Only a damaged file has one; it must never read into the next field.
    GameRecord record;
    textToField(QStringLiteral("Nord"), record.countryOfOrigin);
    // A length of 255 is beyond the capacity of 4, so only the four value bytes are read.
    record.year.length = 255;
    record.year.bytes = {'2', '0', '2', '6'};
    QCOMPARE(fieldToText(record.year), QStringLiteral("2026"));
}

void TestFieldText::everyByteRoundTrips()
{
    // Every byte above the blank decodes to one character that encodes back to the same byte.
    GameRecord record;
    // The loop starts above 0x20 because blanks and control bytes would be trimmed away and not
    // round-trip.
    for (int b = 0x21; b <= 0xFF; ++b) {
        record.idCode.length = 1;
        record.idCode.bytes[0] = static_cast<std::uint8_t>(b);
        const QString text = fieldToText(record.idCode);
        QCOMPARE(text.size(), 1);
        GameRecord again;
        textToField(text, again.idCode);
        QCOMPARE(int(again.idCode.length), 1);
        QCOMPARE(int(again.idCode.bytes[0]), b);
    }
}

void TestFieldText::forSaleMark()
{
    GameRecord record;
    writeForSale(record, true);
    QCOMPARE(fieldBytes(&record.forSale.length, 2), QByteArray("\x02\x53\xEC"));
    QCOMPARE(readForSale(record), std::optional<bool>(true));
    writeForSale(record, false);
    QCOMPARE(fieldBytes(&record.forSale.length, 2), QByteArray("\x02\x4E\x6F"));
    QCOMPARE(readForSale(record), std::optional<bool>(false));
    record.forSale.length = 0;
    // An empty mark reads as unknown, not as false.
    QCOMPARE(readForSale(record), std::nullopt);
    textToField(QStringLiteral("si"), record.forSale);
    // Only the exact stored marks are recognized; any other text gives nullopt.
    QCOMPARE(readForSale(record), std::nullopt);
}

QTEST_APPLESS_MAIN(TestFieldText)
#include "tst_field_text.moc"
