// The editor's panel of loans and purchase over a real archive and its real store: lending and
// taking back, the day's boundary of an overdue loan, forms that refuse bad dates, a purchase that
// is saved with the record and asked about before it is lost, and stores that cannot be changed.
#include "editor/RecordEditor.h"
#include "storage/ArchiveFile.h"

#include "tests/editor/LoansFixture.h"

#include <QFile>
#include <QStandardPaths>
#include <QListWidget>

#include <sqlite3.h>

using namespace brivanto;

namespace {
// Returns the loan history list's lines in display order, so a test can compare the whole list at
// once.
QStringList historyOf(const LoansFixture& f)
{
    QStringList lines;
    const auto* list = child<QListWidget>(&f.editor, "lstStoricoPrestiti");
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}
} // namespace

class TestLoansPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test: QStandardPaths test mode sends the standard locations to test
    // folders, away from the user's own.
    void init() { QStandardPaths::setTestModeEnabled(true); }

    void lendingShowsTheStatementAndRefusesASecondLending()
    {
        LoansFixture f(3);
        f.showGame(2);
        f.showPanel();
        QCOMPARE(f.statement(), "Non in prestito");
        QVERIFY(!QFile::exists(f.archive().storePath())); // reading makes no store

        bool stayedOpen = true;
        // fillForm is called before the press that opens the form, with values keyed by object
        // name; stayedOpen ends false when the form accepted and closed, and true when it refused
        // and stayed open.
        fillForm({{"txtPrestatoA", "Marco"}, {"txtPrestatoDal", "3/12"}, {"txtRestituireEntro", "17-12-2026"},
                  {"txtNotaPrestito", "con le espansioni"}},
                 "btnPresta", &stayedOpen);
        f.press("cmdPresta");
        QVERIFY(!stayedOpen);
        // The fixture's today is 13/12/2026: "3/12" takes the year 2026, and "17-12-2026", written
        // with dashes, is read as well; both are shown as dd/MM/yyyy.
        QCOMPARE(f.statement(), "In prestito a Marco dal 03/12/2026, da restituire entro il 17/12/2026");
        const GameExtras lent = f.extrasOf(2);
        const Loan* out = lent.loanOut();
        QVERIFY(out);
        QCOMPARE(out->note, "con le espansioni");
        QVERIFY(child<QPushButton>(&f.editor, "cmdRestituito")->isEnabled());
        QVERIFY(!f.extrasOf(1).loanOut()); // on its own game only
        QVERIFY(!f.extrasOf(3).loanOut());

        // Again on the same screen: said at once, no form.
        f.folder.platform.messages.clear();
        f.press("cmdPresta");
        QCOMPARE(f.messages(), QStringList{QStringLiteral("Attenzione: il gioco \u00E8 gi\u00E0 in prestito a Marco "
                                                          "dal 03/12/2026. Per prestarlo di nuovo registrare "
                                                          "prima la restituzione.")});
        // Still a single loan, so the refusal wrote nothing.
        QCOMPARE(f.extrasOf(2).loans.size(), 1);

        // Lent meanwhile from another workstation: the store refuses, the panel shows that loan.
        f.showGame(3);
        // lend writes the loan straight into the store while game 3 is already on screen, so the
        // panel does not know of it yet.
        f.lend(3, QStringLiteral("Giulia"), f.today());
        f.folder.platform.messages.clear();
        fillForm({{"txtPrestatoA", "Luca"}}, "btnPresta", &stayedOpen);
        f.press("cmdPresta");
        QCOMPARE(f.messages().size(), 1);
        QVERIFY2(f.messages().front().contains(QStringLiteral("gi\u00E0 in prestito")), qPrintable(f.messages().front()));
        QCOMPARE(f.extrasOf(3).loanOut()->borrower, "Giulia");
        // With no due date, the statement stops after the lending date.
        QCOMPARE(f.statement(), "In prestito a Giulia dal 13/12/2026");
    }

    void takingBackClearsTheStatementAndAddsToTheHistory()
    {
        LoansFixture f(2);
        // Lent on 20/11 and due on 1/12, so the loan is still out when the panel opens.
        f.lend(1, QStringLiteral("Marco"), QDate(2026, 11, 20), QDate(2026, 12, 1));
        f.showGame(1);
        f.showPanel();
        QCOMPARE(historyOf(f), QStringList{"Nessun prestito precedente"});

        bool stayedOpen = true;
        // "ieri" is read as the day before today, 12/12/2026, which the history and the store then
        // hold as the return date.
        fillForm({{"txtRestituitoIl", "ieri"}}, "btnRestituito", &stayedOpen);
        f.press("cmdRestituito");
        QVERIFY(!stayedOpen);
        QCOMPARE(f.statement(), "Non in prestito");
        QCOMPARE(historyOf(f), QStringList{"Marco, dal 20/11/2026 al 12/12/2026"});
        QVERIFY(!child<QPushButton>(&f.editor, "cmdRestituito")->isEnabled());
        QCOMPARE(f.extrasOf(1).loans.front().returnedOn, QDate(2026, 12, 12));

        // Lent again and taken back: the newest first, the one out never in the history.
        fillForm({{"txtPrestatoA", "Anna"}}, "btnPresta", &stayedOpen);
        f.press("cmdPresta");
        QCOMPARE(historyOf(f), QStringList{"Marco, dal 20/11/2026 al 12/12/2026"});
        fillForm({}, "btnRestituito", &stayedOpen); // today, as the form proposes
        f.press("cmdRestituito");
        QCOMPARE(historyOf(f),
                 (QStringList{"Anna, dal 13/12/2026 al 13/12/2026", "Marco, dal 20/11/2026 al 12/12/2026"}));
    }

    // The due day itself is not late, at any hour; the next day is, from its first second.
    void overdueFromTheDayAfterTheDueDate_data()
    {
        // Lent on 01/12 and due on 10/12: the last second of the 10th is not late, midnight on the
        // 11th is 1 day late with the singular "giorno", and noon on the 17th is 7 days late.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("statement");
        const QString due = QStringLiteral("In prestito a Marco dal 01/12/2026, da restituire entro il 10/12/2026");
        QTest::newRow("due today, last second") << QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59)) << due;
        QTest::newRow("due yesterday, first second")
            << QDateTime(QDate(2026, 12, 11), QTime(0, 0, 0)) << due + QStringLiteral(": in ritardo di 1 giorno");
        QTest::newRow("a week late")
            << QDateTime(QDate(2026, 12, 17), QTime(12, 0)) << due + QStringLiteral(": in ritardo di 7 giorni");
    }
    void overdueFromTheDayAfterTheDueDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, statement);
        // The row's time is given to the fixture as the current moment, so each row sets both the
        // day and the hour.
        LoansFixture f(2, now);
        f.lend(2, QStringLiteral("Marco"), QDate(2026, 12, 1), QDate(2026, 12, 10));
        f.showGame(2);
        QCOMPARE(f.statement(), statement);
        const bool late = statement.contains(QStringLiteral("ritardo"));
        // A late statement carries the colour #B00020 in its style sheet; an on-time one does not.
        QCOMPARE(child<QLabel>(&f.editor, "lblPrestito")->styleSheet().contains(QStringLiteral("#B00020")), late);

        // The opening of the archive says it only when late.
        f.folder.platform.messages.clear();
        f.editor.hide();
        f.editor.setArchive(f.archivePath(), f.archiveName);
        f.editor.show();
        // The wait gives a notice that arrives after show time to be recorded before it is
        // counted.
        QTest::qWait(20);
        QCOMPARE(f.messages().size(), late ? 1 : 0);
    }

    void openingAnArchiveSaysItsOverdueLoansOnce()
    {
        LoansFixture f(8);
        for (int n = 1; n <= 7; ++n) // the first six late, the longest first; the seventh not yet
            f.lend(n, QStringLiteral("Amico %1").arg(n), QDate(2026, 11, 1), f.today().addDays(n - 7));
        f.folder.platform.messages.clear();
        f.editor.hide();
        f.editor.setArchive(f.archivePath(), f.archiveName);
        f.editor.show();
        // QTRY_COMPARE polls until the single notice has been shown.
        QTRY_COMPARE(f.messages().size(), 1);
        const QString notice = f.messages().front();
        QVERIFY2(notice.startsWith(QStringLiteral("Attenzione: 6 giochi in prestito non sono stati restituiti")),
                 qPrintable(notice));
        QVERIFY(notice.contains(QStringLiteral("- Gioco 1 (ID-1), prestato a Amico 1, da restituire entro il "
                                               "07/12/2026 (in ritardo di 6 giorni)")));
        // Longest delay first: game 1, six days late, comes before game 5, two days late.
        QVERIFY(notice.indexOf(QStringLiteral("Gioco 1 ")) < notice.indexOf(QStringLiteral("Gioco 5 ")));
        QVERIFY(!notice.contains(QStringLiteral("Gioco 6 "))); // the first five only
        // Five late games are listed by name and the sixth is only counted.
        QVERIFY(notice.contains(QStringLiteral("- e altri 1")));
        QVERIFY(!notice.contains(QStringLiteral("Gioco 7")));

        // Showing the editor again, or restoring it, is not a new opening.
        f.editor.hide();
        f.editor.show();
        restoreFromTaskbar(&f.editor);
        QTest::qWait(20);
        QCOMPARE(f.messages().size(), 1);
        // Opening the archive again is.
        f.editor.hide();
        f.editor.setArchive(f.archivePath(), f.archiveName);
        f.editor.show();
        // The second opening adds exactly one more notice.
        QTRY_COMPARE(f.messages().size(), 2);
    }

    // A form that refuses keeps what was typed on view, and the store is not touched.
    void lendingFormRefusesBadInput_data()
    {
        QTest::addColumn<QString>("borrower");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("refusal");
        // Today is 13/12/2026, so "domani" is 14/12/2026 and in the future; "9.12.26" is read as
        // 9/12/2026, a day before the lending on 10/12; "32/12" and a weekday name are not dates.
        QTest::newRow("nobody") << " " << "oggi" << "" << "indicare a chi si presta il gioco";
        QTest::newRow("lent tomorrow") << "Marco" << "domani" << "" << "(14/12/2026) \u00E8 nel futuro";
        QTest::newRow("due before the lending") << "Marco" << "10/12" << "9.12.26" << "viene prima del prestito";
        QTest::newRow("no such day") << "Marco" << "32/12" << "" << "\"32/12\" non \u00E8 una data";
        QTest::newRow("due on a word") << "Marco" << "ieri" << "venerd\u00EC" << "non \u00E8 una data";
    }
    void lendingFormRefusesBadInput()
    {
        QFETCH(QString, borrower);
        QFETCH(QString, from);
        QFETCH(QString, due);
        QFETCH(QString, refusal);
        LoansFixture f(1);
        f.showGame(1);
        f.showPanel();
        // Starts false, so only a refusal that keeps the form open turns it true.
        bool stayedOpen = false;
        fillForm({{"txtPrestatoA", borrower}, {"txtPrestatoDal", from}, {"txtRestituireEntro", due}}, "btnPresta",
                 &stayedOpen);
        f.press("cmdPresta");
        QVERIFY(stayedOpen);
        QCOMPARE(f.messages().size(), 1);
        QVERIFY2(f.messages().front().contains(refusal), qPrintable(f.messages().front()));
        QCOMPARE(f.statement(), "Non in prestito");
        // A refused form leaves no store behind.
        QVERIFY(!QFile::exists(f.archive().storePath()));
    }

    void aNewRecordCannotBeLentButItsPurchaseIsSavedWithIt()
    {
        LoansFixture f(2);
        // New puts an unsaved record on screen, and lending stays off until that record is saved.
        f.press("cmdNuovo");
        f.showPanel();
        QVERIFY(!child<QPushButton>(&f.editor, "cmdPresta")->isEnabled());
        QVERIFY(f.notice().contains(QStringLiteral("si potr\u00E0 prestare dopo averla salvata")));

        f.fillMandatory();
        f.field("txtPrezzoPagato")->setText(QStringLiteral("34,90"));
        // "34,90" must be stored as 3490 cents and "1/2/95" as 1 February 1995, read day first,
        // with 95 taken as 1995.
        f.field("txtDataAcquisto")->setText(QStringLiteral("1/2/95"));
        f.field("txtAcquistatoDa")->setText(QStringLiteral("Ludoteca Centrale"));
        f.press("cmdSalva");
        QCOMPARE(f.position(), "3");
        ArchiveFile file;
        f.archive().openForReading(file);
        // The saved record is read back from the archive: seek(2) counts from zero, so it reaches
        // position 3.
        file.seek(2);
        GameRecord saved{};
        file.read(saved);
        file.close();
        const Purchase stored = f.archive().extras(3, saved).purchase;
        QCOMPARE(stored, (Purchase{3490, QDate(1995, 2, 1), QStringLiteral("Ludoteca Centrale")}));
        QVERIFY(child<QPushButton>(&f.editor, "cmdPresta")->isEnabled());
        // Once saved, the record has a position, so lending is enabled and the notice is gone.
        QCOMPARE(f.notice(), QString());
        QCOMPARE(f.field("txtPrezzoPagato")->text(), "34,90");
    }

    // Typed into the purchase and not saved: leaving asks, as for any field; "Annulla" keeps it.
    void unsavedPurchaseEditsAreAskedAbout()
    {
        LoansFixture f(2);
        f.showGame(1);
        f.showPanel();
        f.field("txtPrezzoPagato")->setText(QStringLiteral("12,5"));
        // Annulla stops the browse: the record stays at 1, the typed price stays and no store is
        // created.
        f.folder.platform.messages.answerNext(platform::Answer::Cancel);
        f.press("cmdAvanti");
        QCOMPARE(f.messages(), QStringList{"Salvare le modifiche alla scheda corrente?"});
        QCOMPARE(f.position(), "1");
        QCOMPARE(f.field("txtPrezzoPagato")->text(), "12,5");
        QVERIFY(!QFile::exists(f.archive().storePath()));

        f.folder.platform.messages.answerNext(platform::Answer::Yes);
        f.press("cmdAvanti");
        QCOMPARE(f.position(), "2");
        // Sì saves "12,5" as 1250 cents before moving; record 2 has no purchase, so the price
        // field empties.
        QCOMPARE(f.extrasOf(1).purchase.pricePaidCents, std::optional<std::int64_t>(1250));
        QCOMPARE(f.field("txtPrezzoPagato")->text(), QString());
        f.folder.platform.messages.clear();
        f.press("cmdIndietro");
        QCOMPARE(f.messages(), QStringList()); // nothing changed on 2: nothing asked
        // Coming back shows the stored price with two decimals.
        QCOMPARE(f.field("txtPrezzoPagato")->text(), "12,50");
    }

    void aBadPriceOrDateStopsTheSaveBeforeTheArchiveIsTouched_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("focus");
        // Each row names the field that must get focus once the save is refused; a negative amount
        // is refused as not a price at all.
        QTest::newRow("a word") << "abc" << "" << "\"abc\" non \u00E8 un prezzo" << "txtPrezzoPagato";
        QTest::newRow("negative") << "-3" << "" << "\"-3\" non \u00E8 un prezzo" << "txtPrezzoPagato";
        QTest::newRow("bought tomorrow") << "10" << "domani" << "la data di acquisto (14/12/2026) \u00E8 nel futuro"
                                         << "txtDataAcquisto";
    }
    void aBadPriceOrDateStopsTheSaveBeforeTheArchiveIsTouched()
    {
        QFETCH(QString, price);
        QFETCH(QString, date);
        QFETCH(QString, refusal);
        QFETCH(QString, focus);
        LoansFixture f(1);
        f.showGame(1);
        // The archive bytes are kept, so the check after the refused save proves the note change
        // was not written either.
        const QByteArray before = f.archiveBytes();
        f.edit("txtNote")->setText(QStringLiteral("nota nuova"));
        f.field("txtPrezzoPagato")->setText(price);
        f.field("txtDataAcquisto")->setText(date);
        // The panel starts hidden, so its becoming visible later is caused by the refusal.
        QVERIFY(!child(&f.editor, "panPrestitoAcquisto")->isVisible());
        // Keyboard focus only reaches widgets of the active window, so the focus check at the end
        // needs the editor active.
        QVERIFY(QTest::qWaitForWindowActive(&f.editor));
        f.press("cmdSalva");
        QCOMPARE(f.messages().size(), 1);
        QVERIFY2(f.messages().front().contains(refusal), qPrintable(f.messages().front()));
        QCOMPARE(f.archiveBytes(), before);
        QVERIFY(!QFile::exists(f.archive().storePath()));
        // The panel came on view to show the field at fault.
        QVERIFY(child(&f.editor, "panPrestitoAcquisto")->isVisible());
        // Compared by object name, empty when nothing has focus, so a failure shows which widget
        // had it.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }

    // What can be read is shown; nothing can be changed, and the panel says why.
    void aStoreThatCannotBeChangedIsShownAndSaysWhy_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("notice");
        // "version" raises the store's user_version to 2, while "garbage" replaces the file with
        // 8192 'z' bytes; the loan to Marco can still be read in the first case and nothing can be
        // read in the second.
        QTest::newRow("newer program") << "version" << "In prestito a Marco dal 01/12/2026"
                                       << "versione pi\u00F9 recente di Brivanto";
        QTest::newRow("not a database") << "garbage" << "Non in prestito" << "\u00E8 danneggiato e non si pu\u00F2 leggere";
    }
    void aStoreThatCannotBeChangedIsShownAndSaysWhy()
    {
        QFETCH(QString, damage);
        QFETCH(QString, statement);
        QFETCH(QString, notice);
        LoansFixture f(2);
        f.lend(1, QStringLiteral("Marco"), QDate(2026, 12, 1));
        const QString store = f.archive().storePath();
        if (damage == QLatin1String("version")) {
            // user_version is a number that SQLite keeps in the database header for the
            // application; the row's notice expects 2 to be taken as the mark of a newer program's
            // store.
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
            sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            QFile file(store);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(8192, 'z'));
        }
        QFile file(store);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The store's bytes are captured after the damage and compared once the save is done, to
        // show that the panel never wrote to it.
        const QByteArray before = file.readAll();
        file.close();

        f.showGame(1);
        f.showPanel();
        QCOMPARE(f.statement(), statement);
        QVERIFY2(f.notice().contains(notice), qPrintable(f.notice()));
        // Lending, taking back and the purchase price are locked.
        QVERIFY(!child<QPushButton>(&f.editor, "cmdPresta")->isEnabled());
        QVERIFY(!child<QPushButton>(&f.editor, "cmdRestituito")->isEnabled());
        QVERIFY(f.field("txtPrezzoPagato")->isReadOnly());
        // The record itself is still saved as usual; its new value, which the store cannot take,
        // is said to be missing.
        f.edit("txtNote")->setText(QStringLiteral("nota"));
        f.edit("txtValore")->setText(QStringLiteral("25,00"));
        f.press("cmdSalva");
        // The record itself is still overwritten, whatever state the store is in.
        QVERIFY(f.messages().contains(Overwritten));
        QVERIFY2(f.messages().join(QLatin1Char('|')).contains(QStringLiteral("aggiornare il registro dei prestiti")),
                 qPrintable(f.messages().join(QLatin1Char('|'))));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_MAIN(TestLoansPanel)
#include "tst_loans_panel.moc"
