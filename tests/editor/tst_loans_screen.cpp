// The loans screen over a real archive and its real store: the order of the games lent, sorting
// by column, opening a game on the editor, and the rows detached from their record.
#include "editor/DetachedGamesModel.h"
#include "editor/LentGamesModel.h"
#include "editor/LoansScreen.h"

#include "tests/editor/LoansFixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QStandardPaths>
#include <QTableView>

using namespace brivanto;

namespace {

// Reads the display text of one column for every row, in the order the view's model currently
// gives. This lets each check see the order the table shows after a sort.
QStringList column(const QTableView* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts.append(table->model()->index(row, column).data().toString());
    return texts;
}

// Five games, four lent: 3 five days late, 4 one day late, 1 due next week, 5 without a due date.
struct LentFive : LoansFixture
{
    // Five games, of which game 2 is never lent, so the lent list holds four rows.
    LentFive() : LoansFixture(5)
    {
        lend(1, QStringLiteral("Bruno"), QDate(2026, 12, 1), QDate(2026, 12, 20));
        lend(3, QStringLiteral("Carla"), QDate(2026, 11, 20), QDate(2026, 12, 8));
        // The lower-case "anna" shows that the borrower sort ignores case: it comes before
        // "Bruno", although in a plain code-point comparison 'a' sorts after 'B'.
        lend(4, QStringLiteral("anna"), QDate(2026, 12, 2), QDate(2026, 12, 12));
        // Lent without a due date, so it has no delay or due text; the expected orders put it last
        // under each date column.
        lend(5, QStringLiteral("Dario"), QDate(2026, 12, 10));
    }
    std::unique_ptr<LoansScreen> open()
    {
        // The screen is built on the fixture's editor and parented to it, and it is shown so that
        // the focus, key and visibility checks can act on it.
        auto screen = std::make_unique<LoansScreen>(editor, &editor);
        screen->show();
        return screen;
    }
};

} // namespace

class TestLoansScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt's test mode sends QStandardPaths lookups to test locations, so the test writes nothing
    // into the user's own folders.
    void init() { QStandardPaths::setTestModeEnabled(true); }

    void listsOverdueGamesFirstAndSortsByColumn()
    {
        LentFive f;
        auto screen = f.open();
        auto* table = child<QTableView>(screen.get(), "tblPrestiti");
        // For as long as it exists, the tester checks every index and signal of the model,
        // including those sent during the sorts below, and fails the test through QtTest on any
        // breach of the model rules.
        QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The default order puts the overdue games first, the latest first (3, then 4), then game
        // 1 due later, then game 5 with no due date.
        QCOMPARE(column(table, LentGamesModel::Game), (QStringList{"Gioco 3", "Gioco 4", "Gioco 1", "Gioco 5"}));
        QCOMPARE(column(table, LentGamesModel::Delay),
                 (QStringList{"in ritardo di 5 giorni", "in ritardo di 1 giorno", "", ""}));
        QCOMPARE(column(table, LentGamesModel::DueBy), (QStringList{"08/12/2026", "12/12/2026", "20/12/2026", ""}));
        const auto marked = [table](int row) {
            return table->model()->index(row, LentGamesModel::Borrower).data(Qt::ForegroundRole).isValid();
        };
        // Only the two overdue rows carry a foreground value on the borrower cell; the test checks
        // that a value is there, not which colour it is.
        QVERIFY(marked(0) && marked(1) && !marked(2) && !marked(3));
        QCOMPARE(child<QLabel>(screen.get(), "lblPrestiti")->text(), "Giochi in prestito: 4, di cui 2 in ritardo");

        // Names as a person sorts them (no letter case); dates as dates, none last.
        table->sortByColumn(LentGamesModel::Borrower, Qt::AscendingOrder);
        QCOMPARE(column(table, LentGamesModel::Borrower), (QStringList{"anna", "Bruno", "Carla", "Dario"}));
        table->sortByColumn(LentGamesModel::Borrower, Qt::DescendingOrder);
        QCOMPARE(column(table, LentGamesModel::Borrower), (QStringList{"Dario", "Carla", "Bruno", "anna"}));
        table->sortByColumn(LentGamesModel::LentOn, Qt::AscendingOrder);
        // Lent-on dates are 20/11 for game 3, 1/12 for game 1, 2/12 for game 4 and 10/12 for game
        // 5, which gives the order 3, 1, 4, 5.
        QCOMPARE(column(table, LentGamesModel::Game), (QStringList{"Gioco 3", "Gioco 1", "Gioco 4", "Gioco 5"}));
        table->sortByColumn(LentGamesModel::DueBy, Qt::AscendingOrder);
        QCOMPARE(column(table, LentGamesModel::Game), (QStringList{"Gioco 3", "Gioco 4", "Gioco 1", "Gioco 5"}));
        table->sortByColumn(LentGamesModel::Delay, Qt::AscendingOrder);
        // Only the first two rows are checked, because games 1 and 5 both have no delay and the
        // test does not fix their order.
        QCOMPARE(column(table, LentGamesModel::Game).mid(0, 2), (QStringList{"Gioco 3", "Gioco 4"}));

        // The selection stays on its game through a sort.
        table->selectRow(column(table, LentGamesModel::Game).indexOf(QStringLiteral("Gioco 5")));
        table->sortByColumn(LentGamesModel::Game, Qt::DescendingOrder);
        // selectedRows(Game) returns the Game-column index of each selected row; front() is the
        // single row that was selected before the sort.
        QCOMPARE(table->selectionModel()->selectedRows(LentGamesModel::Game).front().data().toString(), "Gioco 5");
    }

    void enterOpensTheGameAskingFirstAboutChanges()
    {
        LentFive f;
        // Game 2 is put on the editor with an unsaved note, so opening another game from the loans
        // screen must first ask about that note.
        f.showGame(2);
        f.edit("txtNote")->setText(QStringLiteral("scritto e non salvato"));
        auto screen = f.open();
        auto* table = child<QTableView>(screen.get(), "tblPrestiti");
        table->selectRow(1); // Gioco 4
        table->setFocus();

        // Annulla keeps the editor on game 2 with the typed note, and it keeps the loans screen
        // open.
        f.folder.platform.messages.answerNext(platform::Answer::Cancel);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(f.messages(), QStringList{"Salvare le modifiche alla scheda corrente?"});
        QCOMPARE(f.position(), "2");
        QCOMPARE(f.edit("txtNote")->text(), "scritto e non salvato");
        QVERIFY(screen->isVisible());

        f.folder.platform.messages.answerNext(platform::Answer::No);
        // The keypad Enter key opens the game just as Return does. No drops the note, so the
        // editor moves to game 4 and the screen closes as accepted.
        QTest::keyClick(table, Qt::Key_Enter);
        QCOMPARE(f.position(), "4");
        QCOMPARE(f.edit("txtTitolo")->text(), "Gioco 4");
        QCOMPARE(f.statement(), "In prestito a anna dal 02/12/2026, da restituire entro il 12/12/2026: in ritardo "
                                "di 1 giorno");
        QCOMPARE(screen->result(), int(QDialog::Accepted));
        QVERIFY(!screen->isVisible());
    }

    // A game changed behind the store's back (an older copy of the program wrote another game at its
    // place) never shows the old game's loan; its rows wait on the screen to be reattached or dropped.
    void detachedRowsAreReattachedToTheRecordOnScreenOrDropped()
    {
        LentFive f;
        QFile archive(f.archivePath());
        QVERIFY(archive.open(QIODevice::ReadWrite));
        // Records are fixed-size, so this offset is the third record. Writing record 9 there
        // leaves the store's loan for game 3 pointing at a record that no longer matches.
        archive.seek(2 * qint64(sizeof(GameRecord)));
        archive.write(recordBytes(numberedRecord(9)));
        archive.close();
        // The store, asked for position 3 with the new record, gives no loan.
        QVERIFY(!f.archive().extras(3, numberedRecord(9)).loanOut());

        auto screen = f.open();
        auto* lent = child<QTableView>(screen.get(), "tblPrestiti");
        auto* detached = child<QTableView>(screen.get(), "tblStaccati");
        QAbstractItemModelTester tester(detached->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!column(lent, LentGamesModel::Game).contains(QStringLiteral("Gioco 3")));
        // Column 0 holds the game's title, column 2 its former position and column 3 the count of
        // its loans.
        QCOMPARE(column(detached, 0), QStringList{"Gioco 3"});
        QCOMPARE(column(detached, 2), QStringList{"3"});
        QCOMPARE(column(detached, 3), QStringList{"1 prestito"});

        // No record on the editor: nothing to reattach to.
        f.press("cmdNuovo");
        f.folder.platform.messages.clear();
        click(child(screen.get(), "cmdRicollega"));
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(column(detached, 0), QStringList{"Gioco 3"});

        // The record on screen takes them, after a question.
        f.showGame(2);
        f.folder.platform.messages.answerNext(platform::Answer::Yes);
        click(child(screen.get(), "cmdRicollega"));
        QVERIFY(f.messages().last().startsWith(
            QStringLiteral("Ricollegare i dati di \"Gioco 3 (ID-3)\" (1 prestito) alla scheda n. 2 \"Gioco 2 (ID-2)\"")));
        // Carla's loan, which belonged to game 3, is now attached to record 2, and so game 2
        // appears among the lent games.
        QCOMPARE(f.extrasOf(2).loanOut()->borrower, "Carla");
        QCOMPARE(column(detached, 0), QStringList());
        QVERIFY(column(lent, LentGamesModel::Game).contains(QStringLiteral("Gioco 2")));

        // Dropped only once confirmed.
        archive.open(QIODevice::ReadWrite);
        // Overwriting the first record detaches game 1's loan as well; readStore reloads the
        // screen's models from the store.
        archive.seek(0);
        archive.write(recordBytes(numberedRecord(8)));
        archive.close();
        QVERIFY(screen->readStore());
        QCOMPARE(column(detached, 0), QStringList{"Gioco 1"});
        f.folder.platform.messages.answerNext(platform::Answer::No);
        click(child(screen.get(), "cmdEliminaStaccati"));
        QCOMPARE(column(detached, 0), QStringList{"Gioco 1"});
        f.folder.platform.messages.answerNext(platform::Answer::Yes);
        click(child(screen.get(), "cmdEliminaStaccati"));
        QCOMPARE(column(detached, 0), QStringList());
        QCOMPARE(f.archive().detachedGames().size(), 0);
    }
};

QTEST_MAIN(TestLoansScreen)
#include "tst_loans_screen.moc"
