/*
 * Checks the help texts compiled into the program. The tests cover each topic's title and
 * paragraph count, the form of every paragraph, two topics built from runs of the overview's
 * paragraphs, how helpText joins paragraphs, and two content rules. addTopicRows supplies one row
 * for each of the eight topics to the tests that apply to all of them.
 */
#include "help/Help.h"

#include <QTest>

using brivanto::help::helpParagraphs;
using brivanto::help::helpText;
using brivanto::help::helpTitle;
using brivanto::help::HelpTopic;

Q_DECLARE_METATYPE(HelpTopic)

namespace {
// Two CRLF pairs: one empty line between paragraphs, with Windows line endings.
const QString Separator = QStringLiteral("\r\n\r\n");

// Both data slots that apply to every topic call this, so a topic missing here goes untested by
// them.
void addTopicRows()
{
    QTest::addColumn<HelpTopic>("topic");
    QTest::newRow("overview") << HelpTopic::Overview;
    QTest::newRow("archives") << HelpTopic::Archives;
    QTest::newRow("editor") << HelpTopic::Editor;
    QTest::newRow("export") << HelpTopic::Export;
    QTest::newRow("statistics") << HelpTopic::Statistics;
    QTest::newRow("lookup search") << HelpTopic::LookupSearch;
    QTest::newRow("lookup preview") << HelpTopic::LookupPreview;
    QTest::newRow("loans") << HelpTopic::Loans;
}
} // namespace

class TestHelpTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void titleAndLength_data();
    void titleAndLength();
    void everyParagraphIsOneParagraph_data() { addTopicRows(); }
    void everyParagraphIsOneParagraph();
    void screensReuseRunsOfTheOverview_data();
    void screensReuseRunsOfTheOverview();
    void textHasOneEmptyLineBetweenParagraphs_data() { addTopicRows(); }
    void textHasOneEmptyLineBetweenParagraphs();
    void exportHelpIsItsOwn();
    void firstPasswordIsQuotedOnce();
};

void TestHelpTexts::titleAndLength_data()
{
    QTest::addColumn<HelpTopic>("topic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("paragraphs");

    QTest::newRow("overview") << HelpTopic::Overview << QStringLiteral("Uno sguardo a Brivanto") << 26;
    QTest::newRow("archives") << HelpTopic::Archives
                              << QStringLiteral("Creazione e apertura archivi giochi da tavolo") << 6;
    QTest::newRow("editor") << HelpTopic::Editor << QStringLiteral("App Zendaro") << 14;
    QTest::newRow("export") << HelpTopic::Export
                            << QStringLiteral("Esportazione archivio giochi da tavolo in Excel") << 4;
    QTest::newRow("statistics") << HelpTopic::Statistics << QStringLiteral("Statistiche della collezione")
                                << 8;
    QTest::newRow("lookup search") << HelpTopic::LookupSearch << QStringLiteral("Cerca su BoardGameGeek") << 5;
    QTest::newRow("lookup preview") << HelpTopic::LookupPreview
                                    << QStringLiteral("Anteprima dei dati di BoardGameGeek") << 5;
    QTest::newRow("loans") << HelpTopic::Loans << QStringLiteral("Prestiti e acquisti") << 8;
}

void TestHelpTexts::titleAndLength()
{
    QFETCH(HelpTopic, topic);
    QFETCH(QString, title);
    QFETCH(int, paragraphs);

    QCOMPARE(helpTitle(topic), title);
    QCOMPARE(helpParagraphs(topic).size(), paragraphs);
}

void TestHelpTexts::everyParagraphIsOneParagraph()
{
    QFETCH(HelpTopic, topic);

    const QStringList paragraphs = helpParagraphs(topic);
    for (qsizetype index = 0; index < paragraphs.size(); ++index) {
        const QString& paragraph = paragraphs.at(index);
        const QByteArray where = "paragraph " + QByteArray::number(index + 1);
        // At least 21 characters, no edge spaces, no CR or LF, no double spaces, and a closing
        // period. A line break inside a paragraph would change the joined text.
        QVERIFY2(paragraph.size() > 20, where);
        QVERIFY2(paragraph == paragraph.trimmed(), where);
        QVERIFY2(!paragraph.contains(QLatin1Char('\r')) && !paragraph.contains(QLatin1Char('\n')), where);
        QVERIFY2(!paragraph.contains(QStringLiteral("  ")), where);
        QVERIFY2(paragraph.endsWith(QLatin1Char('.')), where);
    }
}

void TestHelpTexts::screensReuseRunsOfTheOverview_data()
{
    QTest::addColumn<HelpTopic>("topic");
    QTest::addColumn<int>("first"); // overview paragraph numbers, from 1
    QTest::addColumn<int>("last");

    // Archives must equal overview paragraphs 3 to 8, six in all, which matches its count of 6.
    // Editor must equal paragraphs 9 to 22, which are 14.
    QTest::newRow("create and open archive screens") << HelpTopic::Archives << 3 << 8;
    QTest::newRow("record editor") << HelpTopic::Editor << 9 << 22;
}

void TestHelpTexts::screensReuseRunsOfTheOverview()
{
    QFETCH(HelpTopic, topic);
    QFETCH(int, first);
    QFETCH(int, last);

    const QStringList overview = helpParagraphs(HelpTopic::Overview);
    // Paragraph numbers start at 1, so first 3 and last 8 become mid(2, 6).
    QCOMPARE(helpParagraphs(topic), overview.mid(first - 1, last - first + 1));
    // The joined topic text must also appear inside the overview's text, so both are joined with
    // the same separator.
    QVERIFY(helpText(HelpTopic::Overview).contains(helpText(topic)));
}

void TestHelpTexts::textHasOneEmptyLineBetweenParagraphs()
{
    QFETCH(HelpTopic, topic);

    const QString text = helpText(topic);
    QCOMPARE(text.split(Separator), helpParagraphs(topic));
    // For example, four export paragraphs must give exactly three separators.
    QCOMPARE(text.count(Separator), helpParagraphs(topic).size() - 1);
    // No stray line break at either end, so the text does not open or close with an empty line.
    QVERIFY(!text.startsWith(QLatin1Char('\r')) && !text.startsWith(QLatin1Char('\n')));
    QVERIFY(!text.endsWith(QLatin1Char('\r')) && !text.endsWith(QLatin1Char('\n')));
}

void TestHelpTexts::exportHelpIsItsOwn()
{
    // No export paragraph may also be an overview paragraph, and the first one must name the
    // "Esporta archivio" button in quotes.
    const QStringList overview = helpParagraphs(HelpTopic::Overview);
    for (const QString& paragraph : helpParagraphs(HelpTopic::Export))
        QVERIFY2(!overview.contains(paragraph), qPrintable(paragraph));
    QVERIFY(helpParagraphs(HelpTopic::Export).constFirst().contains(QStringLiteral("\"Esporta archivio\"")));
}

void TestHelpTexts::firstPasswordIsQuotedOnce()
{
    const QStringList overview = helpParagraphs(HelpTopic::Overview);
    // Index 23 is overview paragraph 24. The quoted word must appear only there in the whole
    // overview text.
    QVERIFY(overview.at(23).contains(QStringLiteral("\"benvenutissimo\"")));
    QCOMPARE(helpText(HelpTopic::Overview).count(QStringLiteral("benvenutissimo")), 1);
}

QTEST_MAIN(TestHelpTexts)
#include "tst_help_texts.moc"
