/*
 * Checks the PDF guide at GUIDE_PATH against the help texts built into the program. initTestCase
 * runs pdftotext once and stores the normalised text in guideText_. The text tests skip when that
 * text is empty, while the page test reads the raw file and runs regardless. Paragraphs are found
 * by their first five words, searched forward from their chapter heading. The keyboard chapter is
 * checked against the editor's key table.
 */
#include "collection/EditorKeys.h"
#include "help/Help.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using brivanto::help::helpParagraphs;
using brivanto::help::helpTitle;
using brivanto::help::HelpTopic;

Q_DECLARE_METATYPE(HelpTopic)

namespace {
// GUIDE_PATH is a macro supplied when the test is compiled.
const QString GuidePath = QStringLiteral(GUIDE_PATH);

// The first words of a paragraph: enough to find it, short enough to stay on one line of the page.
QString opening(const QString& paragraph)
{
    // The paragraph is split on single spaces, so a paragraph of fewer than five words is returned
    // whole.
    return paragraph.split(QLatin1Char(' ')).mid(0, 5).join(QLatin1Char(' '));
}
} // namespace

class TestHelpGuide : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void guideIsAPdfOfSeveralPages();
    void guideHoldsTheTitle();
    void guideHoldsEveryParagraphOnce_data();
    void guideHoldsEveryParagraphOnce();
    void keyboardChapterNamesEveryEditorKey();

private:
    QString guideText_; // as a reader extracts it, whitespace simplified; empty without one
};

void TestHelpGuide::initTestCase()
{
    // Without the reader, guideText_ stays empty and the text tests skip.
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (reader.isEmpty())
        return;
    QProcess process;
    // The output file "-" makes pdftotext write the text to standard output.
    process.start(reader, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), GuidePath, QStringLiteral("-")});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    // Compatibility normalisation turns the typographic ligatures the fonts draw back into letters.
    guideText_ = QString::fromUtf8(process.readAllStandardOutput())
                     .normalized(QString::NormalizationForm_KC)
                     .simplified();
    QVERIFY(!guideText_.isEmpty());
}

void TestHelpGuide::guideIsAPdfOfSeveralPages()
{
    QFile guide(GuidePath);
    QVERIFY2(guide.open(QIODevice::ReadOnly), qPrintable(GuidePath));
    const QByteArray content = guide.readAll();
    QVERIFY(content.startsWith("%PDF-"));
    QVERIFY(content.trimmed().endsWith("%%EOF"));
    // The negative lookahead keeps "/Pages", the page-tree node, from counting. Latin-1 maps each
    // byte to one character, so binary streams cannot break the search. A count above 2 means at
    // least three pages.
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    QVERIFY(QString::fromLatin1(content).count(pageObject) > 2);
}

void TestHelpGuide::guideHoldsTheTitle()
{
    if (guideText_.isEmpty())
        QSKIP("pdftotext is not installed");
    QVERIFY(guideText_.startsWith(QStringLiteral("Guida all'utilizzo di Brivanto")));
}

void TestHelpGuide::guideHoldsEveryParagraphOnce_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::newRow("overview") << helpTitle(HelpTopic::Overview) << helpParagraphs(HelpTopic::Overview);
    QTest::newRow("spreadsheet export") << helpTitle(HelpTopic::Export) << helpParagraphs(HelpTopic::Export);
    QTest::newRow("statistics") << helpTitle(HelpTopic::Statistics) << helpParagraphs(HelpTopic::Statistics);
    QTest::newRow("loans") << helpTitle(HelpTopic::Loans) << helpParagraphs(HelpTopic::Loans);
    QTest::newRow("keyboard") << brivanto::help::keyboardTitle() << brivanto::help::keyboardParagraphs();
}

void TestHelpGuide::guideHoldsEveryParagraphOnce()
{
    QFETCH(QString, title);
    QFETCH(QStringList, paragraphs);
    if (guideText_.isEmpty())
        QSKIP("pdftotext is not installed");

    const qsizetype heading = guideText_.indexOf(title);
    QVERIFY2(heading >= 0, qPrintable(title));
    // In order after their heading, and once only: a line drawn on two pages would show twice.
    qsizetype from = heading;
    for (const QString& paragraph : paragraphs) {
        const QString words = opening(paragraph);
        const qsizetype at = guideText_.indexOf(words, from);
        // Each paragraph must start after the start of the one before it, and the first after the
        // heading. This keeps the chapter's order.
        QVERIFY2(at > from, qPrintable(words));
        // A second match anywhere after this one fails the row.
        QVERIFY2(guideText_.indexOf(words, at + 1) < 0, qPrintable(words));
        from = at;
    }
}

// Each key of the editor's toolbar with what it does, as the chapter's last paragraphs.
void TestHelpGuide::keyboardChapterNamesEveryEditorKey()
{
    if (guideText_.isEmpty())
        QSKIP("pdftotext is not installed");
    // The last occurrence is taken, so an earlier mention of the same title is not mistaken for
    // the chapter. The chapter must also follow the export heading.
    const qsizetype chapter = guideText_.lastIndexOf(brivanto::help::keyboardTitle());
    QVERIFY(chapter > guideText_.indexOf(helpTitle(HelpTopic::Export)));
    for (const brivanto::EditorKey& key : brivanto::EditorKeys) {
        // Each key's name and action come from UTF-16 arrays in the key table and are joined as
        // "name: action".
        const QString line =
            QString::fromUtf16(key.name) + QStringLiteral(": ") + QString::fromUtf16(key.does);
        QVERIFY2(guideText_.indexOf(line, chapter) > chapter, qPrintable(line));
    }
    // These three lines are checked anywhere in the text, whatever the key table holds.
    QVERIFY(guideText_.contains(QStringLiteral("Ctrl+S: salva la scheda in archivio.")));
    QVERIFY(guideText_.contains(QStringLiteral("Ctrl+T: apre le statistiche dell'archivio")));
    QVERIFY(guideText_.contains(QStringLiteral("Alt+Home: mostra la prima scheda dell'archivio.")));
}

QTEST_MAIN(TestHelpGuide)
#include "tst_help_guide.moc"
