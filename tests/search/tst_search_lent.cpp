// The search's filter "in prestito" over a real archive and its real store: the games lent now by
// their position, so that a second copy of a lent game, or a game that took a lent one's place, is
// not listed.
#include "search/SearchScreen.h"
#include "storage/GameArchive.h"

#include "tests/editor/EditorFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QStandardPaths>
#include <QListView>

using namespace brivanto;

namespace {

struct LentSearch : EditorFixture
{
    // Two copies of "Gioco 1" (the same card twice), then games 2 and 3.
    LentSearch() : EditorFixture(0)
    {
        folder.writeFile(archiveName + ".gdt", recordBytes(numberedRecord(1)) + recordBytes(numberedRecord(1)) +
                                                   recordBytes(numberedRecord(2)) + recordBytes(numberedRecord(3)));
    }
    void lend(int position, int game)
    {
        Loan loan;
        loan.borrower = QStringLiteral("Marco");
        loan.lentOn = QDate(2026, 12, 1);
        GameArchive(archivePath()).lend(position, numberedRecord(game), loan);
    }
    std::unique_ptr<SearchScreen> search(bool storeReadable = true)
    {
        ReadLentGames lent = [this, storeReadable](QWidget*) -> std::optional<QList<LentGame>> {
            ++readings;
            if (!storeReadable)
                return std::nullopt;
            return GameArchive(archivePath()).gamesLent();
        };
        auto screen = std::make_unique<SearchScreen>(editor, &editor, OpenListStatistics{}, lent);
        screen->show();
        return screen;
    }
    int readings = 0;
};

QStringList titlesListed(const QWidget* screen)
{
    QStringList names;
    const auto* model = child<QListView>(screen, "lstRecords")->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString().left(30).trimmed());
    return names;
}

} // namespace

class TestSearchLent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QStandardPaths::setTestModeEnabled(true); }

    void listsOnlyTheGamesLentNow_data()
    {
        QTest::addColumn<QList<int>>("lent");  // positions lent, each with the game it holds
        QTest::addColumn<QString>("title");    // the title filter
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("not ticked: every game") << QList<int>{3} << "" << false
                                                << QStringList{"Gioco 1", "Gioco 1", "Gioco 2", "Gioco 3"};
        QTest::newRow("one lent") << QList<int>{4} << "" << true << QStringList{"Gioco 3"};
        QTest::newRow("the second copy lent, not the first") << QList<int>{2} << "" << true << QStringList{"Gioco 1"};
        QTest::newRow("with a title filter") << QList<int>{2, 4} << "Gioco 3" << true << QStringList{"Gioco 3"};
        QTest::newRow("none lent") << QList<int>{} << "" << true << QStringList{};
    }
    void listsOnlyTheGamesLentNow()
    {
        QFETCH(QList<int>, lent);
        QFETCH(QString, title);
        QFETCH(bool, ticked);
        QFETCH(QStringList, listed);
        LentSearch f;
        const int gameAt[] = {0, 1, 1, 2, 3};
        for (int position : lent)
            f.lend(position, gameAt[position]);
        auto screen = f.search();
        child<QLineEdit>(screen.get(), "txtTitolo")->setText(title);
        auto* box = child<QCheckBox>(screen.get(), "chkInPrestito");
        QCOMPARE(box->text(), "Soltanto i giochi in prestito");
        box->setChecked(ticked);
        click(child(screen.get(), "btnCerca"));
        QTRY_VERIFY(child(screen.get(), "panContainer")->isVisible());
        QCOMPARE(titlesListed(screen.get()), listed);
        QCOMPARE(f.readings, ticked ? 1 : 0); // the store is read only when asked
    }

    // A lent game whose place another game took (an older copy of the program wrote it) is no
    // longer lent, and the game now there is not either.
    void aGameThatTookALentGamesPlaceIsNotListed()
    {
        LentSearch f;
        f.lend(3, 2);
        QFile archive(f.archivePath());
        QVERIFY(archive.open(QIODevice::ReadWrite));
        archive.seek(2 * qint64(sizeof(GameRecord)));
        archive.write(recordBytes(numberedRecord(7)));
        archive.close();
        auto screen = f.search();
        child<QCheckBox>(screen.get(), "chkInPrestito")->setChecked(true);
        click(child(screen.get(), "btnCerca"));
        QTRY_VERIFY(child(screen.get(), "panContainer")->isVisible());
        QCOMPARE(titlesListed(screen.get()), QStringList{});
    }

    void aStoreThatCannotBeReadListsNothing()
    {
        LentSearch f;
        auto screen = f.search(false);
        child<QCheckBox>(screen.get(), "chkInPrestito")->setChecked(true);
        click(child(screen.get(), "btnCerca"));
        QTest::qWait(20);
        QVERIFY(child(screen.get(), "panAvvio")->isVisible());
        QVERIFY(!child(screen.get(), "panContainer")->isVisible());
        QVERIFY(!child(screen.get(), "lblAttendere")->isVisible());
    }

    void theBoxFollowsTheFiltersInTabOrder()
    {
        LentSearch f;
        auto screen = f.search();
        QApplication::setActiveWindow(screen.get());
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QStringList path;
        child(screen.get(), "txtNote")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            path.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(path, (QStringList{"chkInPrestito", "btnAnnulla", "btnCerca"}));
        // Space ticks it, as any check box.
        QTest::keyClick(child(screen.get(), "chkInPrestito"), Qt::Key_Space);
        QVERIFY(child<QCheckBox>(screen.get(), "chkInPrestito")->isChecked());
        // A search opened without the store's reader has no such box.
        SearchScreen plain(f.editor, &f.editor);
        QVERIFY(!plain.findChild<QCheckBox*>(QStringLiteral("chkInPrestito")));
    }
};

QTEST_MAIN(TestSearchLent)
#include "tst_search_lent.moc"
