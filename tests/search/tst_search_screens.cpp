/*
 * Drives the search screen and the for-sale list as a user would, over the real record editor and
 * an archive written from a given list of records. Each test builds a ListScreens fixture, which
 * writes the archive before any screen opens. It then opens a screen through search() or
 * forSale(), clicks or types through it, and checks what is listed, which record the editor ends
 * on and which boxes the scripted platform recorded. The search screen fills its list only when
 * btnCerca is released, while the for-sale list is already filled once it is shown. The helpers
 * read the list back through its model, and cleanup closes any modal a test left open.
 */
#include "search/ForSaleList.h"
#include "search/ListLine.h"
#include "search/SearchScreen.h"
#include "tests/support/PdfProbe.h"

#include "tests/editor/EditorFixture.h"
#include "tests/search/SearchFixture.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace brivanto;
using brivanto::testing::typeText;
using platform::MessageKind;

namespace {
// The notice expected when Trova is pressed on an empty list; the search screen and the for-sale
// list both give it.
const QString NotApplicable = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

// The search and for-sale screens over the real record editor, on an archive of given records.
struct ListScreens : EditorFixture
{
    // Hands a brace list of records to the QList constructor, so both ways of building the fixture
    // share one path.
    explicit ListScreens(std::initializer_list<GameRecord> records) : ListScreens(QList<GameRecord>(records))
    {}
    // The archive is written over whatever EditorFixture set up, with the records in the order
    // given, so their archive positions count from 1 in list order.
    explicit ListScreens(const QList<GameRecord>& records) : EditorFixture(0)
    {
        // Each record is encoded on its own and the bytes are appended, so two equal records still
        // take two positions.
        QByteArray bytes;
        for (const GameRecord& record : records)
            bytes += ::archiveBytes({record});
        // Inside a constructor QVERIFY only records the failure and returns, so a failed write
        // leaves a fixture whose archive tests must not trust.
        QVERIFY(writeArchive(archivePath(), bytes));
    }

    // A search screen opened as the editor opens it, with the caller tag "cartoline".
    std::unique_ptr<SearchScreen> search(const QString& tag = QStringLiteral("cartoline"))
    {
        // The editor is passed both as the screen's editor and as its parent widget, as the editor
        // does when it opens the screen.
        auto screen = std::make_unique<SearchScreen>(editor, &editor);
        // The tag decides whether opening a line loads it into the editor;
        // doubleClickLoadsNothingWithoutTheEditorTag passes another tag and the editor stays
        // empty.
        screen->setCallerTag(tag);
        // show() rather than a modal run keeps control with the test, which then drives the screen
        // while it is open.
        screen->show();
        return screen;
    }
    std::unique_ptr<ForSaleList> forSale()
    {
        // No tag is set here, and no search needs to run: the for-sale list is read when the
        // screen is shown.
        auto screen = std::make_unique<ForSaleList>(editor, &editor);
        screen->show();
        return screen;
    }
    // The texts of the boxes shown, each marked when it was not a plain box with OK.
    QStringList plainNotices() const
    {
        QStringList texts;
        // Every box shown since the last clear is included, so a test that expects one notice also
        // proves no other box appeared.
        for (const auto& message : folder.platform.messages.shown()) {
            const bool plain =
                message.kind == MessageKind::Plain && message.buttons == platform::MessageButtons::Ok;
            // A box of the wrong kind or with other buttons keeps its text but gains a prefix, so
            // the comparison fails and names the box.
            texts.append(plain ? message.text : QStringLiteral("not a plain box: ") + message.text);
        }
        return texts;
    }
};

QListView* listOf(const QWidget* screen)
{
    // Both screens name their list "lstRecords", so these helpers serve either one.
    return child<QListView>(screen, "lstRecords");
}

QStringList titlesListed(const QWidget* screen)
{
    QStringList names;
    const auto* model = listOf(screen)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString().left(30).trimmed());
    return names;
}

void runSearch(QWidget* screen)
{
    // A click is a press and then a release, and the archive is read on the release, so the list
    // is filled once this returns.
    click(child(screen, "btnCerca"));
}

void doubleClickRow(const QWidget* screen, int row)
{
    QListView* list = listOf(screen);
    const QModelIndex index = list->model()->index(row, 0);
    // The single click makes the row current before the double click on the same point opens it;
    // both aim at the centre of the row's rectangle, so the row must be on view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// The focused control after each of `presses` presses of `key`, from `start`.
QStringList focusPath(QWidget* screen, QWidget* start, Qt::Key key, int presses)
{
    // The start widget itself is not in the result, only the widgets reached from it.
    start->setFocus(Qt::OtherFocusReason);
    QStringList path;
    for (int i = 0; i < presses; ++i) {
        // Each key goes to whichever widget holds the focus now, so the path follows the screen's
        // own focus moves, including wrapping.
        QTest::keyClick(screen->focusWidget(), key);
        path.append(screen->focusWidget()->objectName());
    }
    return path;
}

// The four marks "No", "Sì", empty and "Forse" cover every case of the for-sale filter, and Go has
// an empty price.
const GameRecord Scacchi = listedGame("Scacchi", "SC-1", "Classico", "Dal Negro", "1990", "12,50", "No");
const GameRecord Dama =
    listedGame("Dama", "DA-1", "Classico", "Dal Negro", "1985", "5,00", QString::fromUtf8("Sì"));
const GameRecord Risiko = listedGame("Risiko", "RS-1", "Strategia", "Editrice Giochi", "1968", "30,00", "");
// The lowercase title "go" shows whether sorting ignores case: the expected order puts it between
// Dama and Risiko.
const GameRecord Go = listedGame("go", "GO-1", "Astratto", "Nessuno", "1950", "", "Forse");
} // namespace

// The search screen and the for-sale summary, driven as a user would, with the real record
// editor underneath.
class TestSearchScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void filterPanelFollowsItsTable();
    void search_data();
    void search();
    void waitTextShowsAsCercaGoesDown();
    void searchOnAnUnusableArchiveStaysOnTheFilters();
    void trovaOnTheScreen();
    void resultListHoldsLinesAsAModel();
    void doubleClickPutsTheLastOfTheRecordsOnTheEditor_data();
    void doubleClickPutsTheLastOfTheRecordsOnTheEditor();
    void openingALineAsksBeforeDroppingChanges_data();
    void openingALineAsksBeforeDroppingChanges();
    void doubleClickLoadsNothingWithoutTheEditorTag();
    void doubleClickOnAnUnreadableArchiveSaysSoAndLeavesTheEditor();
    void doubleClickWithNoLineSelectedJustCloses();
    void openingALineNoLongerInTheArchiveSaysSo_data();
    void openingALineNoLongerInTheArchiveSaysSo();
    void restoringAMinimisedWindowKeepsTheListAndClosingEmptiesIt();
    void forSaleListsEveryRecordNotMarkedNo();
    void forSaleDoubleClickFindsTheRecordEvenIfNotForSale();
    void forSaleWithNothingForSale();
    void forSaleOnAnUnreadableArchiveSaysSo();
    void editorButtonsOpenTheScreens_data();
    void editorButtonsOpenTheScreens();
    void stampaPrintsTheListShown_data();
    void stampaPrintsTheListShown();
};

void TestSearchScreens::cleanup()
{
    // Closing one modal can make another one active, so the loop runs until none is left and the
    // next test starts without a modal.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

void TestSearchScreens::filterPanelFollowsItsTable()
{
    ListScreens f{Scacchi};
    auto screen = f.search();
    QCOMPARE(screen->windowTitle(), " Trova giochi da tavolo in archivio");
    // Equal minimum and maximum sizes fix the screen at 862 by 560.
    QCOMPARE(screen->minimumSize(), QSize(862, 560));
    QCOMPARE(screen->maximumSize(), QSize(862, 560));
    QVERIFY(child(screen.get(), "panAvvio")->isVisible());
    QVERIFY(!child(screen.get(), "panContainer")->isVisible());
    QVERIFY(!child(screen.get(), "lblAttendere")->isVisible());
    // QTRY waits because the focus reaches txtTitolo only after the show has been processed.
    QTRY_COMPARE(screen->focusWidget(), child(screen.get(), "txtTitolo"));
    screen->activateWindow();
    // Key presses move the focus only in the active window, so the window is activated before the
    // focus paths are sent.
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));

    // The filters listed in their tab order, which is not the order of the field names.
    const QStringList filters = {"txtTitolo", "txtTipologia", "txtEditore", "txtSerie", "txtDescrizione",
                                 "txtAnno",   "txtMittente",  "txtCarta",   "txtTesto", "txtNote"};
    // Twelve Tabs from txtTitolo pass the nine other filters, then Annulla and Cerca, and wrap
    // back: 9 + 2 + 1 = 12.
    QCOMPARE(focusPath(screen.get(), child(screen.get(), "txtTitolo"), Qt::Key_Tab, 12),
             (filters.mid(1) + QStringList{"btnAnnulla", "btnCerca", "txtTitolo"}));
    // Return moves through the filters like Tab but skips both buttons, so 9 + 1 = 10 presses wrap
    // back to txtTitolo.
    QCOMPARE(focusPath(screen.get(), child(screen.get(), "txtTitolo"), Qt::Key_Return, 10),
             (filters.mid(1) + QStringList{"txtTitolo"}));
    // The label texts do not follow the field names: lblEditore reads "Genere:" and lblSerie reads
    // "Casa editrice:".
    QCOMPARE(child<QLabel>(screen.get(), "lblEditore")->text(), "Genere:");
    QCOMPARE(child<QLabel>(screen.get(), "lblSerie")->text(), "Casa editrice:");

    // Each highlight shows only while its filter has the focus.
    const QStringList highlights = {"effCampo01", "effCampo02", "effCampo09", "effCampo10", "effCampo05",
                                    "effCampo06", "effCampo07", "effCampo08", "effCampo03", "effCampo04"};
    // Highlights pair with filters by position in the two lists, not by number, so txtEditore goes
    // with effCampo09.
    for (int i = 0; i < filters.size(); ++i) {
        QWidget* focused = child(screen.get(), filters[i].toLatin1());
        focused->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focused->hasFocus());
        for (int j = 0; j < highlights.size(); ++j)
            QVERIFY2(child(screen.get(), highlights[j].toLatin1())->isVisible() == (i == j),
                     qPrintable(filters[i] + " " + highlights[j]));
        // 32767 is the default maxLength of QLineEdit, so no filter sets a shorter limit of its
        // own.
        QVERIFY(child<QLineEdit>(screen.get(), filters[i].toLatin1())->maxLength() >= 32767);
    }
}

void TestSearchScreens::search_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");

    // An empty filter lists all four records, sorted by title without regard to case.
    QTest::newRow("no filter lists every record, sorted")
        << "txtTitolo"
        << "" << QStringList{"Dama", "go", "Risiko", "Scacchi"};
    // Blanks alone count as no filter: all four are listed, and lblConta stays at "0" in search().
    QTest::newRow("blanks only") << "txtNote"
                                 << "   " << QStringList{"Dama", "go", "Risiko", "Scacchi"};
    // txtSerie is the field labelled "Casa editrice:"; the name typed in capitals still matches
    // both records of that house, so matching ignores case.
    QTest::newRow("a word typed in capitals") << "txtSerie"
                                              << "DAL NEGRO" << QStringList{"Dama", "Scacchi"};
    // Every year in the archive begins with "19", so all four match.
    QTest::newRow("the year") << "txtAnno"
                              << "19" << QStringList{"Dama", "go", "Risiko", "Scacchi"};
    QTest::newRow("nothing matches") << "txtTitolo"
                                     << "monopoli" << QStringList{};
}

void TestSearchScreens::search()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    // The records are written out of their sorted order, so the listed order shows the screen's
    // own sort.
    ListScreens f{Scacchi, Risiko, Go, Dama};
    auto screen = f.search();
    QTest::keyClicks(child(screen.get(), filter.toLatin1()), typed);
    runSearch(screen.get());

    QVERIFY(child(screen.get(), "panContainer")->isVisible());
    QVERIFY(!child(screen.get(), "panAvvio")->isVisible());
    QCOMPARE(titlesListed(screen.get()), listed);
    QCOMPARE(screen->listedLines().size(), listed.size());
    QCOMPARE(child<QLabel>(screen.get(), "lblTrovate")->text(),
             QString("Il presente riepilogo contiene %1 schede.").arg(listed.size()));
    // lblConta counts the filters that hold text: one typed filter gives "1", blanks or nothing
    // give "0".
    QCOMPARE(child<QLabel>(screen.get(), "lblConta")->text(), typed.trimmed().isEmpty() ? "0" : "1");
    // After a search the focus moves to txtTrova, ready to look for text in the list.
    QCOMPARE(screen->focusWidget(), child(screen.get(), "txtTrova"));
    QCOMPARE(f.messages(), QStringList());
}

void TestSearchScreens::waitTextShowsAsCercaGoesDown()
{
    ListScreens f{Scacchi};
    auto screen = f.search();
    QWidget* cerca = child(screen.get(), "btnCerca");
    // A press without a release shows the wait label but does not search yet, so the state in
    // between can be checked.
    QTest::mousePress(cerca, Qt::LeftButton);
    QVERIFY(child(screen.get(), "lblAttendere")->isVisible());
    QVERIFY(screen->listedLines().isEmpty()); // the archive is read on release
    QTest::mouseRelease(cerca, Qt::LeftButton);
    QCOMPARE(screen->listedLines().size(), 1);
    QVERIFY(!child(screen.get(), "lblAttendere")->isVisible());
}

void TestSearchScreens::searchOnAnUnusableArchiveStaysOnTheFilters()
{
    ListScreens f{Scacchi};
    QVERIFY(QFile::remove(f.archivePath()));
    // A folder at the archive's path cannot be opened as a file, which makes the archive unusable.
    QVERIFY(QDir().mkpath(f.archivePath())); // a folder where the archive should be
    auto screen = f.search();
    runSearch(screen.get());
    QCOMPARE(f.plainNotices(), QStringList{ArchiveAccessError});
    QVERIFY(child(screen.get(), "panAvvio")->isVisible());
    // After the failure the filters stay on view and the wait label is still shown.
    QVERIFY(child(screen.get(), "lblAttendere")->isVisible());
    QVERIFY(!child(screen.get(), "panContainer")->isVisible());

    // Once the archive is gone it is created empty, and the search reports 0.
    QVERIFY(QDir(f.archivePath()).removeRecursively());
    runSearch(screen.get());
    QVERIFY(child(screen.get(), "panContainer")->isVisible());
    QCOMPARE(child<QLabel>(screen.get(), "lblTrovate")->text(), "Il presente riepilogo contiene 0 schede.");
    QCOMPARE(QFileInfo(f.archivePath()).size(), 0);
}

void TestSearchScreens::trovaOnTheScreen()
{
    ListScreens f{Scacchi, Risiko, Go, Dama};
    auto screen = f.search();
    runSearch(screen.get());
    auto* trova = child<QLineEdit>(screen.get(), "txtTrova");
    typeText(trova, QStringLiteral("DAL NEGRO"));
    // Return in txtTrova moves the focus to btnTrova and does not search yet.
    QTest::keyClick(trova, Qt::Key_Return);
    QCOMPARE(screen->focusWidget(), child(screen.get(), "btnTrova"));
    // The first match is Dama in row 0; the list reads Dama, go, Risiko, Scacchi.
    QTest::keyClick(screen->focusWidget(), Qt::Key_Return);
    QCOMPARE(listOf(screen.get())->currentIndex().row(), 0); // Dama
    click(child(screen.get(), "btnTrova"));
    // The next match skips go and Risiko and stops on Scacchi in row 3.
    QCOMPARE(listOf(screen.get())->currentIndex().row(), 3); // Scacchi
    click(child(screen.get(), "btnTrova"));
    // After the last match the search starts again from the top.
    QCOMPARE(listOf(screen.get())->currentIndex().row(), 0);
    QCOMPARE(f.messages(), QStringList());

    // An empty list has nothing to find in.
    ListScreens empty{};
    auto nothing = empty.search();
    runSearch(nothing.get());
    click(child(nothing.get(), "btnTrova"));
    QCOMPARE(empty.plainNotices(), QStringList{NotApplicable});

    // Printing comes later: the button does nothing yet.
    click(child(screen.get(), "btnStampa"));
    QVERIFY(screen->isVisible());
    QCOMPARE(f.messages(), QStringList());
}

void TestSearchScreens::resultListHoldsLinesAsAModel()
{
    ListScreens f{Scacchi, Risiko, Go, Dama};
    auto screen = f.search();
    runSearch(screen.get());
    QListView* list = listOf(screen.get());
    // The tester checks the model's consistency for as long as it lives and reports any breach as
    // a QtTest failure.
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(list->uniformItemSizes());
    QCOMPARE(list->width(), 801);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QModelIndex first = list->model()->index(0, 0);
    // Each item asks for 1600 pixels against a list 801 wide, which gives the horizontal bar a
    // range.
    QCOMPARE(first.data(Qt::SizeHintRole).toSize().width(), 1600);
    const QFont font = first.data(Qt::FontRole).value<QFont>();
    // A monospaced family keeps the blanks in each line lined up as columns.
    QCOMPARE(font.family(), "Courier New");
    QCOMPARE(font.pointSize(), 12);
    QCOMPARE(first.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    // Row 0 holds Dama, the first title in sorted order, shown as the full text listLine builds.
    QCOMPARE(first.data().toString(), brivanto::listLine(Dama));
    QVERIFY(list->horizontalScrollBar()->maximum() > 0); // the lines are wider than the list
}

void TestSearchScreens::doubleClickPutsTheLastOfTheRecordsOnTheEditor_data()
{
    // Each mark is given to one of the records that share a line; those records differ only in
    // their notes and marks.
    QTest::addColumn<QStringList>("marks"); // of the records sharing the line, in archive order
    QTest::addColumn<bool>("ticked");
    const QString yes = QString::fromUtf8("Sì");
    // Marks Sì then empty give Scacchi, Dama, Risiko, Dama: the editor ends on position 4, and its
    // box stays ticked because the last decisive mark is Sì.
    QTest::newRow("the later unmarked one leaves the box as a Sì set it") << QStringList{yes, ""} << true;
    // The No at position 4 is the last decisive mark before the empty one at 5, so the box ends
    // unticked.
    QTest::newRow("a No between a Sì and a later unmarked one") << QStringList{yes, "No", ""} << false;
    QTest::newRow("a Sì between a No and a later unmarked one") << QStringList{"No", yes, ""} << true;
}

// The records sharing the line stand at 2, 4, 5...: the editor ends on the last, its box as the
// last of them that holds "Sì" or "No" set it.
void TestSearchScreens::doubleClickPutsTheLastOfTheRecordsOnTheEditor()
{
    QFETCH(QStringList, marks);
    QFETCH(bool, ticked);
    QList<GameRecord> records{Scacchi};
    for (qsizetype i = 0; i < marks.size(); ++i) {
        GameRecord sharing = Dama;
        // Distinct notes, "scheda 1", "scheda 2" and so on, show which of the equal records the
        // editor ended on.
        textToField(QStringLiteral("scheda %1").arg(i + 1), sharing.notes);
        textToField(marks[i], sharing.forSale);
        records.append(sharing);
        // Risiko goes in after the first sharing record, so the sharing records stand at 2, 4, 5
        // and are not all adjacent.
        if (i == 0)
            records.append(Risiko);
    }
    // Positions count from 1, so the size of the list is the position of the last record: three
    // marks give 5.
    const int last = int(records.size());
    ListScreens f(records);
    // Photos at position 2 are 320 by 200 and those at the last position have their own sizes, so
    // the editor's photo sizes show which record's photos were loaded.
    f.folder.writeFile(QStringLiteral("Foto_Gioco/Giochi rari_Foto_A_2.jpg"), jpegOf(QSize(320, 200), 1));
    f.folder.writeFile(QStringLiteral("Foto_Gioco/Giochi rari_Foto_B_2.jpg"), jpegOf(QSize(320, 200), 2));
    f.folder.writeFile(QStringLiteral("Foto_Gioco/Giochi rari_Foto_A_%1.jpg").arg(last),
                       jpegOf(QSize(400, 300), 3));
    f.folder.writeFile(QStringLiteral("Foto_Gioco/Giochi rari_Foto_B_%1.jpg").arg(last),
                       jpegOf(QSize(410, 310), 4));
    auto screen = f.search();
    runSearch(screen.get());
    // Every record sharing the line is listed, and all of them sort before Risiko and Scacchi.
    const QStringList listed =
        QStringList(marks.size(), QStringLiteral("Dama")) + QStringList{"Risiko", "Scacchi"};
    QCOMPARE(titlesListed(screen.get()), listed);

    // Row 1 is one of the records sharing the line, not the last in the archive, yet the editor
    // must end on the last one.
    doubleClickRow(screen.get(), 1);

    QVERIFY(!screen->isVisible());
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QCOMPARE(f.position(), QString::number(last));
    QCOMPARE(f.edit("txtNote")->text(), QStringLiteral("scheda %1").arg(marks.size()));
    QCOMPARE(f.edit("txtTitolo")->text(), "Dama");
    QCOMPARE(child<QCheckBox>(&f.editor, "chkInVendita")->isChecked(), ticked);
    QCOMPARE(f.editor.photo(PhotoSlotId::A).size(), QSize(400, 300));
    QCOMPARE(f.editor.photo(PhotoSlotId::B).size(), QSize(410, 310));
    QVERIFY(screen->listedLines().isEmpty()); // closing empties the list
    QCOMPARE(f.messages(), QStringList());
}

// A game typed on the editor is not dropped by opening a line: Sì saves it first, No drops it,
// Annulla stays on the list with the game still typed.
void TestSearchScreens::openingALineAsksBeforeDroppingChanges_data()
{
    QTest::addColumn<platform::Answer>("answer");
    QTest::addColumn<int>("records");   // in the archive afterwards
    QTest::addColumn<QString>("title"); // on the editor afterwards
    QTest::addColumn<bool>("listOpen");
    // Sì saves the typed game as a third record and then loads Dama; No loads Dama and leaves two
    // records; Annulla keeps the typed title and the list open.
    QTest::newRow("Sì") << platform::Answer::Yes << 3 << "Dama" << false;
    QTest::newRow("No") << platform::Answer::No << 2 << "Dama" << false;
    QTest::newRow("Annulla") << platform::Answer::Cancel << 2 << "Gioco nuovo" << true;
}

void TestSearchScreens::openingALineAsksBeforeDroppingChanges()
{
    QFETCH(platform::Answer, answer);
    QFETCH(int, records);
    QFETCH(QString, title);
    QFETCH(bool, listOpen);
    ListScreens f({Scacchi, Dama});
    // Typing into the editor's fields gives it changes that opening a line must ask about.
    f.edit("txtTitolo")->setText(QStringLiteral("Gioco nuovo"));
    f.edit("txtTipologia")->setText(QStringLiteral("GN-1"));
    f.edit("txtEditore")->setText(QStringLiteral("Astratto"));
    f.edit("txtSerie")->setText(QStringLiteral("Editrice"));
    f.edit("txtAnno")->setText(QStringLiteral("2024"));
    auto screen = f.search();
    runSearch(screen.get());
    // Clearing the earlier boxes puts the question at index 0; answerNext scripts the reply to it.
    f.folder.platform.messages.clear();
    f.folder.platform.messages.answerNext(answer);

    // Row 0 is Dama, which sorts before Scacchi.
    doubleClickRow(screen.get(), 0);

    QCOMPARE(f.messages().value(0), QStringLiteral("Salvare le modifiche alla scheda corrente?"));
    QCOMPARE(screen->isVisible(), listOpen);
    QCOMPARE(f.edit("txtTitolo")->text(), title);
    // The archive's size divided by RecordSize gives the number of records in it.
    QCOMPARE(int(QFileInfo(f.editor.archiveFile()).size() / RecordSize), records);
}

void TestSearchScreens::doubleClickLoadsNothingWithoutTheEditorTag()
{
    ListScreens f{Scacchi, Dama};
    // Any tag other than the editor's makes opening a line close the list without loading
    // anything.
    auto screen = f.search(QStringLiteral("altro"));
    runSearch(screen.get());
    doubleClickRow(screen.get(), 0);
    QVERIFY(!screen->isVisible());
    QCOMPARE(f.position(), "");
    QCOMPARE(f.edit("txtTitolo")->text(), "");
}

void TestSearchScreens::doubleClickOnAnUnreadableArchiveSaysSoAndLeavesTheEditor()
{
    ListScreens f{Scacchi, Dama};
    // The editor moves to the last record, Dama at position 2, so the test can show that it stays
    // there.
    f.press("cmdUltimo");
    QCOMPARE(f.position(), "2");
    auto screen = f.search();
    runSearch(screen.get());
    // The archive is swapped for a folder after the list was read, so only opening the line meets
    // the unusable archive.
    QVERIFY(QFile::remove(f.archivePath()));
    QVERIFY(QDir().mkpath(f.archivePath()));

    // Row 1 is Scacchi, because Dama sorts first.
    doubleClickRow(screen.get(), 1); // Scacchi

    QCOMPARE(f.plainNotices(), QStringList{ArchiveAccessError});
    QVERIFY(!screen->isVisible());
    QCOMPARE(f.position(), "2");
    QCOMPARE(f.edit("txtTitolo")->text(), "Dama");
}

void TestSearchScreens::doubleClickWithNoLineSelectedJustCloses()
{
    ListScreens f{Scacchi, Dama};
    auto screen = f.search();
    runSearch(screen.get());
    QListView* list = listOf(screen.get());
    // 5 pixels above the bottom of the viewport lies below the two rows, so no line is under the
    // pointer.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 5));
    QVERIFY(!screen->isVisible());
    QCOMPARE(f.messages(), QStringList());
    QCOMPARE(f.position(), "");
}

void TestSearchScreens::openingALineNoLongerInTheArchiveSaysSo_data()
{
    QTest::addColumn<bool>("forSale");
    QTest::newRow("search list") << false;
    QTest::newRow("for-sale list") << true;
}

// Another workstation deleted the listed game after the list was read: the line opens nothing,
// says so, and the list stays for another choice; the editor keeps its record.
void TestSearchScreens::openingALineNoLongerInTheArchiveSaysSo()
{
    QFETCH(bool, forSale);
    ListScreens f{Risiko, Dama};
    // The editor stands on Dama at position 2 before the list is opened.
    f.press("cmdUltimo");
    std::unique_ptr<QDialog> screen;
    if (forSale) {
        screen = f.forSale();
    } else {
        screen = f.search();
        runSearch(screen.get());
    }
    // The row is looked up by title because its row differs between the two lists.
    const int risiko = titlesListed(screen.get()).indexOf(QStringLiteral("Risiko"));
    QVERIFY(risiko >= 0);
    // Rewriting the archive with Dama alone removes Risiko and moves Dama to position 1, while the
    // list still shows the old lines.
    QVERIFY(writeArchive(f.archivePath(), ::archiveBytes({Dama})));

    doubleClickRow(screen.get(), risiko);

    QCOMPARE(f.plainNotices(), QStringList{QString::fromUtf8(
                                   "Il gioco da tavolo selezionato non si trova più in archivio: dopo la "
                                   "compilazione dell'elenco è stato eliminato o modificato, forse da "
                                   "un'altra postazione.\r\n\r\nChiudere l'elenco e ripetere la ricerca "
                                   "per aggiornarlo.")});
    QVERIFY(screen->isVisible());
    // The editor keeps position 2 and its title, so nothing was loaded from the rewritten archive.
    QCOMPARE(f.position(), "2");
    QCOMPARE(f.edit("txtTitolo")->text(), "Dama");
}

void TestSearchScreens::restoringAMinimisedWindowKeepsTheListAndClosingEmptiesIt()
{
    ListScreens f{Scacchi, Dama};
    auto screen = f.search();
    runSearch(screen.get());
    child<QLineEdit>(screen.get(), "txtTrova")->setText("dama");
    // Minimising and restoring must keep both the list and the text typed in txtTrova.
    restoreFromTaskbar(screen.get());
    QVERIFY(child(screen.get(), "panContainer")->isVisible());
    QCOMPARE(screen->listedLines().size(), 2);
    QCOMPARE(child<QLineEdit>(screen.get(), "txtTrova")->text(), "dama");

    // Chiudi hides the screen, empties its list and hides the wait label.
    click(child(screen.get(), "btnChiudi"));
    QVERIFY(!screen->isVisible());
    QVERIFY(screen->listedLines().isEmpty());
    QVERIFY(!child(screen.get(), "lblAttendere")->isVisible());
}

void TestSearchScreens::forSaleListsEveryRecordNotMarkedNo()
{
    ListScreens f{Scacchi, Risiko, Go, Dama};
    auto screen = f.forSale();
    QCOMPARE(screen->windowTitle(), " Riepilogo giochi da tavolo in vendita");
    QCOMPARE(screen->maximumSize(), QSize(862, 560));
    // "Sì", an empty mark and any other text are listed; "No" is not.
    QCOMPARE(titlesListed(screen.get()), (QStringList{"Dama", "go", "Risiko"}));
    QTRY_COMPARE(screen->focusWidget(), child(screen.get(), "txtTrova"));
    // Five Tabs from txtTrova pass the list and the three buttons and wrap back to txtTrova.
    QCOMPARE(focusPath(screen.get(), child(screen.get(), "txtTrova"), Qt::Key_Tab, 5),
             (QStringList{"lstRecords", "btnStampa", "btnTrova", "btnChiudi", "txtTrova"}));

    typeText(child(screen.get(), "txtTrova"), QStringLiteral("strategia"));
    click(child(screen.get(), "btnTrova"));
    // "strategia" matches Risiko's genre "Strategia" whatever its case; Risiko is row 2 of Dama,
    // go, Risiko.
    QCOMPARE(listOf(screen.get())->currentIndex().row(), 2);
    click(child(screen.get(), "btnStampa"));
    QVERIFY(screen->isVisible());
    QCOMPARE(f.messages(), QStringList());
}

void TestSearchScreens::forSaleDoubleClickFindsTheRecordEvenIfNotForSale()
{
    GameRecord notForSale = Dama;
    // Two equal Dama records, the second marked No, so only one line is listed but two records
    // match it.
    textToField(QStringLiteral("No"), notForSale.forSale);
    ListScreens f{Dama, notForSale};
    auto screen = f.forSale();
    QCOMPARE(titlesListed(screen.get()), QStringList{"Dama"});
    doubleClickRow(screen.get(), 0);
    QVERIFY(!screen->isVisible());
    // The editor ends on the second record, the one marked No, and its box is unticked.
    QCOMPARE(f.position(), "2");
    QVERIFY(!child<QCheckBox>(&f.editor, "chkInVendita")->isChecked());
}

void TestSearchScreens::forSaleWithNothingForSale()
{
    // Scacchi is marked No, so nothing is listed.
    ListScreens f{Scacchi};
    auto screen = f.forSale();
    QVERIFY(screen->listedLines().isEmpty());
    click(child(screen.get(), "btnTrova"));
    QCOMPARE(f.plainNotices(), QStringList{NotApplicable});
    QVERIFY(screen->isVisible());
}

void TestSearchScreens::forSaleOnAnUnreadableArchiveSaysSo()
{
    ListScreens f{Dama};
    QVERIFY(QFile::remove(f.archivePath()));
    QVERIFY(QDir().mkpath(f.archivePath()));
    auto screen = f.forSale();
    // QTRY polls until the notice appears, as the for-sale list reads the archive while it is
    // being shown.
    QTRY_COMPARE(f.plainNotices(), QStringList{ArchiveAccessError});
    QVERIFY(screen->isVisible());
    QVERIFY(screen->listedLines().isEmpty());
}

void TestSearchScreens::editorButtonsOpenTheScreens_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("tag");
    // Each row gives the editor's button, the object name of the screen it should open and the tag
    // that screen should hold.
    QTest::newRow("search") << "cmdTrova"
                            << "TfrmTrovaCartoline"
                            << "cartoline";
    QTest::newRow("for sale") << "cmdCercaDisponibili"
                              << "TfrmInVendita"
                              << "";
}

void TestSearchScreens::editorButtonsOpenTheScreens()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    QFETCH(QString, tag);
    ListScreens f{Dama};
    QString opened;
    QString openedTag;
    QWidget* owner = nullptr;
    // The timer runs once events are processed, which happens inside the modal screen that the
    // press opens, so it can inspect the screen and close it.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        opened = modal->objectName();
        owner = modal->parentWidget();
        // lblMemory holds the caller tag, if the screen has one.
        if (auto* memory = modal->findChild<QLabel*>("lblMemory"))
            openedTag = memory->text();
        // Both screens open with their "Chiudi" button on view only once a list is shown.
        if (auto* annulla = modal->findChild<QPushButton*>("btnAnnulla"); annulla && annulla->isVisible())
            annulla->click();
        else
            modal->findChild<QPushButton*>("btnChiudi")->click();
    });
    f.press(button.toLatin1());
    QCOMPARE(opened, screen);
    QCOMPARE(openedTag, tag);
    QCOMPARE(owner, &f.editor);
    // No dialog is left as a child of the editor, so the screen was deleted after it closed.
    QVERIFY(!f.editor.findChild<QDialog*>()); // discarded once closed
}

void TestSearchScreens::stampaPrintsTheListShown_data()
{
    QTest::addColumn<bool>("forSale");
    QTest::addColumn<QString>("title");
    // Each screen prints under its own title, which differs from its window title.
    QTest::newRow("search") << false << "Riepilogo giochi da tavolo in archivio";
    QTest::newRow("for sale") << true << "Riepilogo giochi da tavolo in vendita";
}

// "Stampa" prints the lines as listed, under the screen's own title; a print that fails reaches
// the general error report and the screen stays as it was.
void TestSearchScreens::stampaPrintsTheListShown()
{
    QFETCH(bool, forSale);
    QFETCH(QString, title);
    ListScreens f{Scacchi, Risiko, Go, Dama};
    std::unique_ptr<QDialog> screen;
    if (forSale) {
        screen = f.forSale();
    } else {
        auto search = f.search();
        runSearch(search.get());
        // Both kinds of screen are handled through the one QDialog pointer from here on.
        screen = std::move(search);
    }
    const QStringList listed = titlesListed(screen.get());
    QVERIFY(!listed.isEmpty());

    const QString pdf = f.folder.path(QStringLiteral("riepilogo.pdf"));
    // The next print goes to a PDF file in the test folder, so the printed text can be read back.
    f.folder.platform.printing.printToFileNext(pdf);
    click(child(screen.get(), "btnStampa"));
    QCOMPARE(f.messages(), QStringList());
    QVERIFY(screen->isVisible());
    QCOMPARE(f.folder.platform.printing.requests().size(), 1);
    // The print job is named "Riepilogo dati" on both screens.
    QCOMPARE(f.folder.platform.printing.requests()[0].documentName, QStringLiteral("Riepilogo dati"));
    if (brivanto::testing::havePdfTools()) {
        QStringList expected{title};
        const auto* model = listOf(screen.get())->model();
        for (int row = 0; row < model->rowCount(); ++row)
            expected.append(model->index(row, 0).data().toString().simplified());
        // The footer shows the moment set on the scripted clock.
        expected.append(QStringLiteral("Stampa eseguita in data 02/01/2026 alle ore 03:04:05"));
        QCOMPARE(brivanto::testing::pdfText(pdf, 1), expected.join(QLatin1Char(' ')));
    }

    // The folder "manca" does not exist, so writing the PDF fails.
    f.folder.platform.printing.printToFileNext(f.folder.path(QStringLiteral("manca/riepilogo.pdf")));
    click(child(screen.get(), "btnStampa"));
    // The boxes were empty after the first print, so the one box now shown is the print error.
    QCOMPARE(f.folder.platform.messages.shown().size(), 1);
    QCOMPARE(f.folder.platform.messages.shown()[0].kind, MessageKind::Error);
    QCOMPARE(f.folder.platform.messages.shown()[0].buttons, platform::MessageButtons::Ok);
    QVERIFY(f.messages()[0].startsWith(QStringLiteral("Errore di stampa: ")));
    QVERIFY(screen->isVisible());
    // A failed print leaves the listed lines as they were.
    QCOMPARE(titlesListed(screen.get()), listed);
}

QTEST_MAIN(TestSearchScreens)
#include "tst_search_screens.moc"
