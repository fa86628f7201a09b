/*
 * Tests the two date readers against a fixed day. readTypedDate turns typed text into a date, or
 * into nothing. readDateField adds each field's own rules and a refusal text. Both take the day as
 * an argument, so every relative word and every date typed without a year resolves against the
 * same Today.
 */
#include "collection/TypedDate.h"

#include <QTest>

using namespace brivanto;

// DateField must be a registered metatype before QTest::addColumn<DateField> can use it as a data
// column.
Q_DECLARE_METATYPE(brivanto::DateField)

namespace {
// Fixed at 13/12/2026 so the expected dates never depend on the real clock. For example, "3/12"
// resolves to 3/12/2026 and "domani" to 14/12/2026.
const QDate Today(2026, 12, 13);
}

class TestTypedDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What a user may type, and what is never taken for a date.
    void readsWhatAUserTypes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected"); // null: not a date

        // A day and month with no year take Today's year, so "3/12" becomes 3/12/2026.
        QTest::newRow("day and month: this year") << "3/12" << QDate(2026, 12, 3);
        QTest::newRow("dashes, full year") << "03-12-2026" << QDate(2026, 12, 3);
        QTest::newRow("dots, two-digit year") << "3.12.26" << QDate(2026, 12, 3);
        QTest::newRow("slashes, full year") << "03/12/2026" << QDate(2026, 12, 3);
        QTest::newRow("blanks around") << "  17/1/2027 " << QDate(2027, 1, 17);
        // Two-digit years are placed around Today. With Today in 2026, "95" reads as 1995, while
        // "36" and "26" read as 2036 and 2026.
        QTest::newRow("two-digit year of the last century") << "1/2/95" << QDate(1995, 2, 1);
        QTest::newRow("two-digit year ten years ahead") << "1/2/36" << QDate(2036, 2, 1);
        QTest::newRow("leap day") << "29/2/2024" << QDate(2024, 2, 29);
        // The relative words are matched case-insensitively: "Ieri" with a capital is still Today
        // minus one day.
        QTest::newRow("oggi") << "oggi" << Today;
        QTest::newRow("Ieri, capitalised") << "Ieri" << Today.addDays(-1);
        QTest::newRow("domani") << "domani" << Today.addDays(1);

        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("a word") << "abc" << QDate();
        // The first number is the day and the second the month, so "3/13" names month 13 and is
        // rejected.
        QTest::newRow("month 13") << "3/13/2026" << QDate();
        QTest::newRow("31 November") << "31/11/2026" << QDate();
        QTest::newRow("no leap day in 2026") << "29/2/2026" << QDate();
        // All separators in one date must be the same character, and the text must be wholly a
        // date: a lone day, a three-digit year or text after the date all give no value.
        QTest::newRow("mixed separators") << "3/12-2026" << QDate();
        QTest::newRow("three-digit year") << "3/12/202" << QDate();
        QTest::newRow("day alone") << "3" << QDate();
        QTest::newRow("trailing text") << "3/12 sera" << QDate();
        QTest::newRow("zero day") << "0/12" << QDate();
    }
    void readsWhatAUserTypes()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        const std::optional<QDate> read = readTypedDate(typed, Today);
        // value_or maps "no value" to a null QDate, so one comparison covers both outcomes. The
        // next line also checks that a value is never returned when the expected date is null.
        QCOMPARE(read.value_or(QDate()), expected);
        QCOMPARE(read.has_value(), expected.isValid());
    }

    // Each field's rules, said in the program's words.
    void checksEachFieldsRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<DateField>("field");
        QTest::addColumn<QDate>("lentOn");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("refusal"); // a part of it; empty: accepted

        // The lending date used by the DueBy and ReturnedOn rows, ten days before Today.
        const QDate lent(2026, 12, 3);
        QTest::newRow("lent today") << "oggi" << DateField::LentOn << QDate() << Today << "";
        // A lending dated after Today is refused. The refusal quotes the date as dd/MM/yyyy:
        // tomorrow appears as 14/12/2026.
        QTest::newRow("lent tomorrow") << "domani" << DateField::LentOn << QDate() << Today.addDays(1)
                                       << "la data del prestito (14/12/2026) \u00E8 nel futuro";
        // Blank text is refused only for LentOn. DueBy and AcquiredOn accept empty text as "no
        // date" (the rows "no due date" and "bought on no date").
        QTest::newRow("lent on nothing") << " " << DateField::LentOn << QDate() << QDate()
                                         << "indicare la data del prestito";
        QTest::newRow("lent on a word") << "abc" << DateField::LentOn << QDate() << QDate()
                                        << "\"abc\" non \u00E8 una data";
        QTest::newRow("due later") << "17/12" << DateField::DueBy << lent << QDate(2026, 12, 17) << "";
        // A due date equal to the lending date is accepted, so only a date strictly before the
        // lending is refused.
        QTest::newRow("due the same day") << "3/12" << DateField::DueBy << lent << lent << "";
        // Unlike a return or a purchase, a due date may lie after Today.
        QTest::newRow("due in the future") << "1/3/2027" << DateField::DueBy << lent << QDate(2027, 3, 1)
                                           << "";
        QTest::newRow("due before the lending")
            << "2/12" << DateField::DueBy << lent << QDate(2026, 12, 2)
            << "La data entro cui restituire il gioco (02/12/2026) viene prima del prestito, iniziato il "
               "03/12/2026";
        QTest::newRow("no due date") << "" << DateField::DueBy << lent << QDate() << "";
        // A return is accepted when it falls between the lending date and Today: 12/12/2026 lies
        // within 3/12–13/12.
        QTest::newRow("returned yesterday") << "ieri" << DateField::ReturnedOn << lent << Today.addDays(-1)
                                            << "";
        QTest::newRow("returned before the lending")
            << "1/12" << DateField::ReturnedOn << lent << QDate(2026, 12, 1) << "viene prima del prestito";
        QTest::newRow("returned tomorrow") << "domani" << DateField::ReturnedOn << lent << Today.addDays(1)
                                           << "nel futuro";
        QTest::newRow("bought long ago") << "1/2/95" << DateField::AcquiredOn << QDate() << QDate(1995, 2, 1)
                                         << "";
        QTest::newRow("bought next year") << "1/2/2027" << DateField::AcquiredOn << QDate()
                                          << QDate(2027, 2, 1) << "la data di acquisto (01/02/2027)";
        QTest::newRow("bought on no date") << "" << DateField::AcquiredOn << QDate() << QDate() << "";
        // An impossible date is refused with the typed text quoted, and the reading holds a null
        // date.
        QTest::newRow("bought on 31/11") << "31/11" << DateField::AcquiredOn << QDate() << QDate()
                                         << "\"31/11\" non \u00E8 una data";
    }
    void checksEachFieldsRules()
    {
        QFETCH(QString, typed);
        QFETCH(DateField, field);
        QFETCH(QDate, lentOn);
        QFETCH(QDate, date);
        QFETCH(QString, refusal);
        const DateReading reading = readDateField(typed, field, Today, lentOn);
        // The date is checked even for refused rows: a reading keeps the date it parsed, e.g.
        // 2/12/2026 in "due before the lending".
        QCOMPARE(reading.date, date);
        // In both branches the refusal text is printed when the check fails, so a wrong verdict
        // shows what the reader said.
        if (refusal.isEmpty())
            QVERIFY2(reading.accepted(), qPrintable(reading.refusal));
        else
            QVERIFY2(reading.refusal.contains(refusal), qPrintable(reading.refusal));
    }
};

// Only the reader functions are tested, so no widget application is needed.
QTEST_GUILESS_MAIN(TestTypedDate)
#include "tst_typed_date.moc"
