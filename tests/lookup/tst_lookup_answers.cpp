/*
 * Checks the lookup code that turns the site's XML answers into field proposals: parsing search
 * and game answers, and the problem each kind of bad answer reports; two-level entity decoding;
 * fitting text into a field's capacity; euro median prices; turning record text into a query;
 * which proposals start ticked; and refitting after a different choice is picked. Recorded answers
 * are loaded with recordedAnswer, with {SERVER} replaced only where picture addresses are checked;
 * the other inputs are built inline. No widgets are involved, so the test runs with
 * QTEST_GUILESS_MAIN.
 */
#include "LookupAnswers.h"

#include "lookup/BoardGameGeekAnswers.h"
#include "lookup/FieldFit.h"
#include "lookup/HtmlText.h"
#include "lookup/LookupFields.h"
#include "lookup/LookupQuery.h"
#include "lookup/MarketPrice.h"

#include <QtTest>

using namespace brivanto;
using namespace brivanto::lookup;

class TestLookupAnswers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchListsNameYearAndKind();
    void gameAnswerMapsEveryField_data();
    void gameAnswerMapsEveryField();
    void badAnswersAreTold_data();
    void badAnswersAreTold();
    void siteTextDecodesBothLevels_data();
    void siteTextDecodesBothLevels();
    void longTextIsCutAtAWordEnd_data();
    void longTextIsCutAtAWordEnd();
    void numbersAreWholeOrLeftOut();
    void medianTakesEuroListingsOnly_data();
    void medianTakesEuroListingsOnly();
    void typedTextBecomesAQuery_data();
    void typedTextBecomesAQuery();
    void onlyEmptyFieldsStartTicked_data();
    void onlyEmptyFieldsStartTicked();
    void publisherChoiceIsFittedAgain();
    void fiveHundredResultsKeepABoundedList();
};

// The recorded search gives three hits; the second is an expansion, and the third has no year,
// which reads as an empty string.
void TestLookupAnswers::searchListsNameYearAndKind()
{
    const SearchAnswer answer = readSearchAnswer(recordedAnswer("search_carcassonne.xml"));
    QCOMPARE(answer.problem, AnswerProblem::None);
    QCOMPARE(answer.total, 3);
    QCOMPARE(answer.hits.size(), 3);
    QCOMPARE(answer.hits[0].id, "822");
    QCOMPARE(answer.hits[0].name, "Carcassonne");
    QCOMPARE(answer.hits[0].year, "2000");
    QVERIFY(!answer.hits[0].expansion);
    QCOMPARE(answer.hits[1].name, QString::fromUtf8("Carcassonne: Expansion 1 \u2013 Inns & Cathedrals"));
    QVERIFY(answer.hits[1].expansion);
    QCOMPARE(answer.hits[2].year, QString());

    // A search with no results is not a problem: it gives None and an empty hit list.
    const SearchAnswer none = readSearchAnswer(recordedAnswer("search_none.xml"));
    QCOMPARE(none.problem, AnswerProblem::None);
    QVERIFY(none.hits.isEmpty());
}

// Each row pairs a field with the text expected after fitting the Carcassonne answer; numbers use
// a decimal comma.
void TestLookupAnswers::gameAnswerMapsEveryField_data()
{
    QTest::addColumn<GameField>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("primary name, not an alternate one") << GameField::name << "Carcassonne";
    QTest::newRow("id into the ID code") << GameField::idCode << "822";
    QTest::newRow("first category in Italian")
        << GameField::genre << QString::fromUtf8("Costruzione di città");
    QTest::newRow("first publisher, not a version's")
        << GameField::publisher << QString::fromUtf8("Hans im Glück");
    QTest::newRow("year") << GameField::year << "2000";
    QTest::newRow("median of the euro listings") << GameField::marketValue << "31,50";
    QTest::newRow("designers") << GameField::author << QString::fromUtf8("Klaus-Jürgen Wrede");
    QTest::newRow("weight as the import writes it") << GameField::complexity << "1,9 / 5";
    QTest::newRow("players") << GameField::players << "2-5";
    QTest::newRow("age") << GameField::recommendedAge << "7+";
    QTest::newRow("playing time as the import writes it") << GameField::playingTime << "45 minuti";
}

void TestLookupAnswers::gameAnswerMapsEveryField()
{
    QFETCH(GameField, field);
    QFETCH(QString, expected);
    const GameAnswer answer = readGameAnswer(recordedAnswer("thing_carcassonne.xml", "http://x"));
    QCOMPARE(answer.problem, AnswerProblem::None);
    QCOMPARE(answer.game.imageUrl, "http://x/pictures/pic6544250.jpg");
    const QList<FieldProposal> fields = proposeFields(answer.game);
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const FieldProposal& p) { return p.field == field; });
    QVERIFY(found != fields.end());
    QCOMPARE(found->fitted.text, expected);
    // Every expected value fits as it is, so none may be cut, have characters replaced or be left
    // out.
    QVERIFY(!found->fitted.cut && !found->fitted.replaced && !found->fitted.leftOut);
}

// Anything that is not XML, including an empty answer, is NotXml; broken XML is Malformed; an
// unknown id or an error element is NoSuchGame.
void TestLookupAnswers::badAnswersAreTold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<AnswerProblem>("problem");
    QTest::newRow("proxy page") << recordedAnswer("proxy_page.html") << AnswerProblem::NotXml;
    QTest::newRow("plain text") << QByteArray("Service Unavailable") << AnswerProblem::NotXml;
    QTest::newRow("empty") << QByteArray() << AnswerProblem::NotXml;
    QTest::newRow("truncated") << recordedAnswer("thing_truncated.xml") << AnswerProblem::Malformed;
    QTest::newRow("unclosed tags")
        << QByteArray("<items><item id=\"1\"><name type=\"primary\" value=\"A\"/></items>")
        << AnswerProblem::Malformed;
    QTest::newRow("id that does not exist")
        << recordedAnswer("thing_unknown.xml") << AnswerProblem::NoSuchGame;
    QTest::newRow("error element")
        << QByteArray("<?xml version=\"1.0\"?><error><message>Not found</message></error>")
        << AnswerProblem::NoSuchGame;
}

void TestLookupAnswers::badAnswersAreTold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(AnswerProblem, problem);
    const GameAnswer game = readGameAnswer(bytes);
    QCOMPARE(game.problem, problem);
    QVERIFY(game.game.primaryName.isEmpty());
    // NoSuchGame applies only to game answers, so the search reader is checked against the other
    // problems only.
    if (problem != AnswerProblem::NoSuchGame)
        QCOMPARE(readSearchAnswer(bytes).problem, problem);
}

// The input is the text after the XML reader's own decoding, so entities remain for decodeSiteText
// to resolve.
void TestLookupAnswers::siteTextDecodesBothLevels_data()
{
    QTest::addColumn<QString>("xmlText"); // as the XML reader hands it over
    QTest::addColumn<QString>("decoded");
    // The two newlines between One. and Two. collapse into a single one.
    QTest::newRow("paragraphs") << "One.&#10;&#10;Two.&#10;Three."
                                << "One.\nTwo.\nThree.";
    QTest::newRow("named") << "&quot;Caf&eacute;&quot; &amp; co &mdash; ok"
                           << QString::fromUtf8("\"Café\" & co \u2014 ok");
    QTest::newRow("hex and decimal") << "&#x2019;&#8230;" << QString::fromUtf8("\u2019\u2026");
    // Only one more level is decoded: &amp;amp; becomes &amp; and no further.
    QTest::newRow("a third level stays one level") << "&amp;amp;"
                                                   << "&amp;";
    // An ampersand that does not start a known entity is kept as it is.
    QTest::newRow("not an entity") << "Tom & Jerry; R&D"
                                   << "Tom & Jerry; R&D";
    // Runs of blanks collapse to one space, and blanks at both ends, including a newline, are
    // trimmed.
    QTest::newRow("blanks collapsed") << "  a \t b  &#10;   "
                                      << "a b";
}

void TestLookupAnswers::siteTextDecodesBothLevels()
{
    QFETCH(QString, xmlText);
    QFETCH(QString, decoded);
    QCOMPARE(decodeSiteText(xmlText), decoded);
}

void TestLookupAnswers::longTextIsCutAtAWordEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QString>("fitted");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("fits") << "Ciao mondo" << 10 << "Ciao mondo" << false << false;
    // With a capacity of 12 the first 12 characters are "Ciao mondo b", which is cut back to the
    // last word end.
    QTest::newRow("word end") << "Ciao mondo bello" << 12 << "Ciao mondo" << true << false;
    // With a capacity of 14 the sentence end after 8 characters lies past the half-way point of 7,
    // so the cut is made there.
    QTest::newRow("sentence end in the second half")
        << "Uno due. Tre quattro cinque" << 14 << "Uno due." << true << false;
    // With a capacity of 9 the cut gives "alfa,", and the trailing comma is then dropped.
    QTest::newRow("comma dropped") << "alfa, beta gamma" << 9 << "alfa" << true << false;
    // A single word longer than the capacity is cut hard at the capacity.
    QTest::newRow("one long word") << "Supercalifragilistico" << 5 << "Super" << true << false;
    // The ř loses its accent and sets replaced, while á is kept; the Italian accents in the next
    // row are also kept.
    QTest::newRow("accent taken off")
        << QString::fromUtf8("Dvořák") << 20 << QString::fromUtf8("Dvorák") << false << true;
    QTest::newRow("kept accents") << QString::fromUtf8("Città perché") << 20
                                  << QString::fromUtf8("Città perché") << false << false;
    QTest::newRow("japanese") << QString::fromUtf8("カルカ") << 20 << "???" << false << true;
    // The dice character takes two UTF-16 units but becomes a single question mark, so "a?b" fits
    // a capacity of 3.
    QTest::newRow("outside the plane counts once")
        << QString::fromUtf8("a\U0001F3B2b") << 3 << "a?b" << false << true;
    QTest::newRow("paragraphs on one line") << "Uno.\nDue." << 20 << "Uno. Due." << false << false;
}

void TestLookupAnswers::longTextIsCutAtAWordEnd()
{
    QFETCH(QString, text);
    QFETCH(int, capacity);
    QFETCH(QString, fitted);
    QFETCH(bool, cut);
    QFETCH(bool, replaced);
    const FittedText result = fitText(text, static_cast<std::size_t>(capacity));
    QCOMPARE(result.text, fitted);
    QCOMPARE(result.cut, cut);
    QCOMPARE(result.replaced, replaced);
    // The fitted text never exceeds the capacity.
    QVERIFY(result.text.size() <= capacity);
}

void TestLookupAnswers::numbersAreWholeOrLeftOut()
{
    GameFacts game;
    game.id = "1";
    game.primaryName = "Go";
    game.year = "-2200"; // the site's year of Go: "-220" would be another year
    // Ten thousand x's with one space at position 50 force a word-end cut at 50, while siteText
    // keeps the full description.
    game.description = QString(10000, u'x').replace(50, 1, u' ');
    for (int i = 0; i < 20; ++i)
        game.designers << QStringLiteral("Designer Numero %1").arg(i);
    const QList<FieldProposal> fields = proposeFields(game);
    for (const FieldProposal& p : fields) {
        if (p.field == GameField::year) {
            QVERIFY(p.fitted.leftOut);
            QVERIFY(p.fitted.text.isEmpty());
            // A left-out value never starts ticked, even when the record's field is empty.
            QVERIFY(!startsTicked(p, QString()));
            QVERIFY(fittingNote(p.fitted).contains("troppo lungo"));
        }
        if (p.field == GameField::description) {
            QVERIFY(p.fitted.cut);
            QCOMPARE(p.fitted.text.size(), 50);
            QCOMPARE(p.siteText.size(), 10000);
        }
        if (p.field == GameField::author) {
            QVERIFY(p.fitted.cut);
            QVERIFY(p.fitted.text.size() <= 120);
            // The fitted designers must end in a whole "Numero n", never in a number that was cut
            // part way.
            QVERIFY2(QRegularExpression("Numero [0-9]+$").match(p.fitted.text).hasMatch(),
                     qPrintable(p.fitted.text));
        }
    }
}

void TestLookupAnswers::medianTakesEuroListingsOnly_data()
{
    QTest::addColumn<QList<Listing>>("listings");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("summary");
    // The euro prices sort to 10, 20.50 and 30, giving a median of 20.50, which is shown as
    // "20,50".
    QTest::newRow("odd count, other currencies ignored")
        << QList<Listing>{{"EUR", "10.00"},
                          {"USD", "1.00"},
                          {"EUR", "30.00"},
                          {"GBP", "99"},
                          {"EUR", "20.50"}}
        << "20,50" << QString::fromUtf8("20,50 € — mediana di 3 annunci in euro");
    // The currency check ignores case. The middle two prices, 20.01 and 30, average 25.005, which
    // is shown as 25,01.
    QTest::newRow("even count takes the middle two")
        << QList<Listing>{{"EUR", "10.00"}, {"EUR", "20.01"}, {"eur", "30"}, {"EUR", "40"}} << "25,01"
        << QString::fromUtf8("25,01 € — mediana di 4 annunci in euro");
    // With a single listing the summary drops the word for median, and 7.5 is padded to two
    // decimals.
    QTest::newRow("one listing") << QList<Listing>{{"EUR", "7.5"}} << "7,50"
                                 << QString::fromUtf8("7,50 € — di 1 annuncio in euro");
    // With no euro listings the field text is empty.
    QTest::newRow("no euro") << QList<Listing>{{"USD", "10"}} << ""
                             << "nessun annuncio in euro";
    // "abc" and the negative price are skipped, so only 12 counts.
    QTest::newRow("unreadable prices left out")
        << QList<Listing>{{"EUR", "abc"}, {"EUR", "-3"}, {"EUR", "12"}} << "12,00"
        << QString::fromUtf8("12,00 € — di 1 annuncio in euro");
}

void TestLookupAnswers::medianTakesEuroListingsOnly()
{
    QFETCH(QList<Listing>, listings);
    QFETCH(QString, field);
    QFETCH(QString, summary);
    const MarketPrice price = marketPrice(listings);
    QCOMPARE(price.fieldText(), field);
    QCOMPARE(price.summary(), summary);
}

void TestLookupAnswers::typedTextBecomesAQuery_data()
{
    QTest::addColumn<QString>("idCode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gameId");
    QTest::addColumn<QString>("searched");
    // A trimmed name is searched, while a name made only of digits, or a pasted address, becomes a
    // game id taken from the path.
    QTest::newRow("name") << ""
                          << "  Carcassonne "
                          << ""
                          << "Carcassonne";
    QTest::newRow("id typed as the name") << ""
                                          << "822"
                                          << "822"
                                          << "";
    QTest::newRow("address pasted") << ""
                                    << "https://boardgamegeek.com/boardgame/822/carcassonne"
                                    << "822"
                                    << "";
    QTest::newRow("expansion address") << ""
                                       << "boardgamegeek.com/boardgameexpansion/2993"
                                       << "2993"
                                       << "";
    // A numeric ID code means the record is updated by id, while a code like "A-12" falls back to
    // a name search.
    QTest::newRow("ID code holds an id: update") << "13"
                                                 << "Catan"
                                                 << "13"
                                                 << "";
    QTest::newRow("ID code of the collector's own") << "A-12"
                                                    << "Catan"
                                                    << ""
                                                    << "Catan";
    // A leading number in a name does not turn it into an id, and a blank name gives an empty
    // query.
    QTest::newRow("a number in a name") << ""
                                        << "7 Wonders"
                                        << ""
                                        << "7 Wonders";
    QTest::newRow("nothing") << ""
                             << "   "
                             << ""
                             << "";
}

void TestLookupAnswers::typedTextBecomesAQuery()
{
    QFETCH(QString, idCode);
    QFETCH(QString, name);
    QFETCH(QString, gameId);
    QFETCH(QString, searched);
    const LookupQuery query = queryFromRecord(idCode, name);
    QCOMPARE(query.gameId, gameId);
    QCOMPARE(query.name, searched);
}

void TestLookupAnswers::onlyEmptyFieldsStartTicked_data()
{
    QTest::addColumn<GameField>("field");
    QTest::addColumn<QString>("recordText");
    QTest::addColumn<bool>("ticked");
    // Only a blank name, or the "0,00" market value a new record holds, counts as empty and starts
    // ticked.
    QTest::newRow("empty name") << GameField::name << "" << true;
    QTest::newRow("blank name") << GameField::name << "   " << true;
    QTest::newRow("typed name") << GameField::name << "Carcassone" << false;
    QTest::newRow("new record's value") << GameField::marketValue << "0,00" << true;
    QTest::newRow("a value of the collector") << GameField::marketValue << "12,00" << false;
}

void TestLookupAnswers::onlyEmptyFieldsStartTicked()
{
    QFETCH(GameField, field);
    QFETCH(QString, recordText);
    QFETCH(bool, ticked);
    const GameAnswer answer = readGameAnswer(recordedAnswer("thing_carcassonne.xml"));
    for (const FieldProposal& p : proposeFields(answer.game)) {
        if (p.field == field)
            QCOMPARE(startsTicked(p, recordText), ticked);
    }
}

void TestLookupAnswers::publisherChoiceIsFittedAgain()
{
    const GameAnswer answer = readGameAnswer(recordedAnswer("thing_carcassonne.xml"));
    for (const FieldProposal& p : proposeFields(answer.game)) {
        if (p.field != GameField::publisher)
            continue;
        // Choices keep the answer's order, with the first publisher as the proposal.
        QCOMPARE(p.choices, QStringList({QString::fromUtf8("Hans im Glück"), "999 Games", "Giochi Uniti"}));
        // The 60-letter first word exceeds the field, so it is cut hard to 50 letters while the
        // choices stay unchanged.
        const FieldProposal other = withChoice(p, QString(60, u'a') + " Giochi");
        QCOMPARE(other.fitted.text, QString(50, u'a'));
        QVERIFY(other.fitted.cut);
        QCOMPARE(other.choices, p.choices);
        return;
    }
    // Reached only if no publisher proposal was found.
    QFAIL("no publisher proposed");
}

void TestLookupAnswers::fiveHundredResultsKeepABoundedList()
{
    // The answer reports a total of 500 and lists 500 items, so the hit list must stop at
    // MaxSearchHits while total stays 500.
    QByteArray xml = "<?xml version=\"1.0\"?><items total=\"500\">";
    for (int i = 1; i <= 500; ++i)
        xml += "<item type=\"boardgame\" id=\"" + QByteArray::number(i) +
               "\"><name type=\"primary\" value=\"Gioco " + QByteArray::number(i) + "\"/></item>";
    xml += "</items>";
    const SearchAnswer answer = readSearchAnswer(xml);
    QCOMPARE(answer.problem, AnswerProblem::None);
    QCOMPARE(answer.total, 500);
    QCOMPARE(answer.hits.size(), MaxSearchHits);
}

QTEST_GUILESS_MAIN(TestLookupAnswers)
#include "tst_lookup_answers.moc"
