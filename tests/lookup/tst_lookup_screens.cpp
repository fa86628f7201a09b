/*
 * Drives the editor's lookup from the keyboard, through the search and preview dialogs, against a
 * local RecordedServer. It checks a typed name becoming a filled, saved record with its box photo,
 * which preview boxes start ticked, cancelling, an id code skipping the search, error messages, a
 * failing picture and the names a screen reader hears. Ctrl+G runs the dialogs' exec(), so
 * pressLookUpKey does not return until they close. whenModal therefore schedules each dialog's
 * actions beforehand and runs them from inside that loop. LookupFixture points the settings file,
 * the XDG folders and the token at the test's folder and its server.
 */
#include "LookupAnswers.h"
#include "RecordedServer.h"

#include "lookup/LookupSettings.h"
#include "tests/editor/EditorFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using namespace brivanto;

namespace {

// Runs `act` on the modal window named `name` once it is up, from the event loop that its exec()
// runs; the test goes on when exec() returns.
void whenModal(const QString& name, std::function<void(QWidget*)> act)
{
    // The timer has no parent and polls every 5 ms. It keeps looking until the named dialog is the
    // active modal window, then stops and deletes itself.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Captured by value because the slot runs after whenModal has returned.
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // Another dialog, or none yet: try again on the next tick. This lets two watchers wait
        // side by side, each for its own dialog.
        if (!modal || modal->objectName() != name)
            return;
        timer->stop();
        timer->deleteLater();
        // Key clicks in act go to the active window, so the dialog is made active first.
        QApplication::setActiveWindow(modal);
        act(modal);
        // A check that failed inside must not leave the test waiting on an open window.
        if (QTest::currentTestFailed() && QApplication::activeModalWidget() == modal)
            modal->close();
    });
    timer->start();
}

// The names a screen reader reads for the focusable controls of a window: each says something,
// and no two are alike.
QStringList accessibleProblems(QWidget* window)
{
    QStringList problems;
    QSet<QString> seen;
    // All descendants are searched, not only direct children.
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        // Skipped: controls the user cannot tab to, hidden ones, a scroll area's viewport, and
        // Qt's own parts, whose names start with qt_.
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window) ||
            qobject_cast<QAbstractScrollArea*>(control->parentWidget()) ||
            control->objectName().startsWith("qt_"))
            continue;
        const QString name = QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        if (name.isEmpty())
            problems << control->objectName() + " has no name";
        else if (seen.contains(name))
            problems << control->objectName() + " repeats " + name;
        // An empty name is added to seen as well, so a second nameless control is again reported
        // as nameless, not as a repeat.
        seen.insert(name);
    }
    return problems;
}

// The editor with the lookup's server, settings, token and caches in the test's own folders.
class LookupFixture : public EditorFixture
{
public:
    explicit LookupFixture(int records = 0) : EditorFixture(records)
    {
        // Set before saveToken below, so the token file lands in the test's folder.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.dir.path() + "/cache"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.dir.path() + "/config"));
        // Indirizzo in the program's settings is where the lookup finds the API, here this
        // fixture's server.
        folder.writeFile("Brivanto.ini", "[BoardGameGeek]\r\nIndirizzo=" + server.base().toUtf8() + "\r\n");
        lookup::saveToken("token-di-prova");
        server.route("/xmlapi2/search", {{200, recordedAnswer("search_carcassonne.xml")}});
        // The game answer is given this server's address, so the box picture it names is asked of
        // the /pictures/ route here: the third request the first test counts.
        server.route("/xmlapi2/thing", {{200, recordedAnswer("thing_carcassonne.xml", server.address(""))}});
        server.route("/pictures/", {{200, box, "image/jpeg"}});
        QApplication::setActiveWindow(&editor);
    }

    // Ctrl+G in the name field; then the first result picked with Enter, and the preview handed to `review`.
    void lookUp(std::function<void(QWidget*)> review)
    {
        // Both watchers are set before the key press, because the press blocks in the first
        // dialog's exec().
        whenModal("LookupSearchDialog", [](QWidget* search) {
            auto* list = child<QListView>(search, "lstRisultati");
            // Results arrive from the network after the dialog opens, so wait for at least one
            // row; Enter then picks the current one.
            QTRY_VERIFY(list->model()->rowCount() > 0);
            QTest::keyClick(list, Qt::Key_Return);
        });
        whenModal("LookupPreviewDialog", review);
        pressLookUpKey();
    }

    // Ctrl+G, the editor being the active window as it is when the user types.
    void pressLookUpKey()
    {
        QApplication::setActiveWindow(&editor);
        QTest::keyClick(edit("txtTitolo"), Qt::Key_G, Qt::ControlModifier);
    }

    RecordedServer server;
    // Built before the constructor body runs, as server is, so the route above can serve it; the
    // saved photo must equal these bytes.
    QByteArray box = jpegOf(QSize(320, 400), 7);
};

bool ticked(QWidget* preview, const char* name)
{
    return child<QCheckBox>(preview, name)->isChecked();
}

} // namespace

class TestLookupScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typedNameBecomesASavedRecordWithItsBoxPhoto();
    void previewTicksOnlyEmptyFieldsAndAnnullaChangesNothing();
    void aBoardGameGeekIdCodeGoesStraightToTheGame();
    void badAnswersAreSaidAndChangeNothing_data();
    void badAnswersAreSaidAndChangeNothing();
    void pictureThatFailsLeavesThePhotosAlone();
    void screensAreNamedForTheScreenReader();
};

// Typed name, lookup, Enter on the preview's default button, then a save. Afterwards, with the
// server stopped, the same lookup still fills the record.
void TestLookupScreens::typedNameBecomesASavedRecordWithItsBoxPhoto()
{
    LookupFixture f;
    QTest::keyClicks(f.edit("txtTitolo"), "Carcassonne");
    f.lookUp([](QWidget* preview) {
        // Not ticked because the user typed it; empty fields such as the genre start ticked.
        QVERIFY(!ticked(preview, "chkTitolo")); // typed by the user
        QVERIFY(ticked(preview, "chkTipologia"));
        QVERIFY(child<QRadioButton>(preview, "optFoto1")->isChecked());
        QCOMPARE(preview->focusWidget()->objectName(), "cmdApplica");
        QTest::keyClick(preview->focusWidget(), Qt::Key_Return);
    });
    const QStringList fields = f.editor.fieldTexts();
    QCOMPARE(fields[int(GameField::name)], "Carcassonne");
    QCOMPARE(fields[int(GameField::idCode)], "822");
    QCOMPARE(fields[int(GameField::genre)], QString::fromUtf8("Costruzione di città"));
    QCOMPARE(fields[int(GameField::publisher)], QString::fromUtf8("Hans im Glück"));
    QCOMPARE(fields[int(GameField::year)], "2000");
    // Numbers come in Italian form: a decimal comma, minutes written out, complexity out of 5.
    QCOMPARE(fields[int(GameField::marketValue)], "31,50");
    QCOMPARE(fields[int(GameField::author)], QString::fromUtf8("Klaus-Jürgen Wrede"));
    QCOMPARE(fields[int(GameField::players)], "2-5");
    QCOMPARE(fields[int(GameField::playingTime)], "45 minuti");
    QCOMPARE(fields[int(GameField::recommendedAge)], "7+");
    QCOMPARE(fields[int(GameField::complexity)], "1,9 / 5");
    QVERIFY(fields[int(GameField::description)].startsWith("Carcassonne is a tile-placement game"));
    QVERIFY(fields[int(GameField::description)].size() <= 250);
    QCOMPARE(f.archiveBytes(), QByteArray()); // nothing written before the save
    // Search, game and picture each take one request, and the first carries the bearer token.
    QCOMPARE(f.server.requests().size(), 3);
    QCOMPARE(f.server.requests()[0].authorization, "Bearer token-di-prova");

    f.press("cmdSalva");
    // One save appends exactly one record of RecordSize bytes.
    QCOMPARE(f.messages(), QStringList{Appended});
    QCOMPARE(f.archiveBytes().size(), qsizetype(RecordSize));
    QVERIFY(f.archiveBytes().contains("Hans im Gl\xFC"
                                      "ck"));
    QCOMPARE(f.fileBytes(f.photoPath('A', 1)), f.box); // the picture as sent, never re-encoded

    // A second lookup of the same game asks nothing of the network.
    f.server.stop();
    f.press("cmdNuovo");
    QTest::keyClicks(f.edit("txtTitolo"), "Carcassonne");
    f.lookUp([](QWidget* preview) { child<QPushButton>(preview, "cmdApplica")->click(); });
    QCOMPARE(f.editor.fieldTexts()[int(GameField::idCode)], "822");
    // The photo is back too, so the picture was also answered without the stopped server.
    QVERIFY(f.editor.hasPhoto(PhotoSlotId::A));
}

// A record already filled in: only its empty fields start ticked, and Escape closes the preview
// without touching fields or photos.
void TestLookupScreens::previewTicksOnlyEmptyFieldsAndAnnullaChangesNothing()
{
    LookupFixture f(1);
    f.press("cmdAvanti"); // "Gioco 1", code "ID-1", genre, publisher, year and value filled in
    const QStringList before = f.editor.fieldTexts();
    f.lookUp([](QWidget* preview) {
        QVERIFY(!ticked(preview, "chkTitolo"));
        QVERIFY(!ticked(preview, "chkTipologia"));
        QVERIFY(!ticked(preview, "chkEditore"));
        QVERIFY(!ticked(preview, "chkValore"));
        QVERIFY(ticked(preview, "chkDescrizione"));
        QVERIFY(ticked(preview, "chkCarta"));
        QTest::keyClick(QApplication::activeModalWidget()->focusWidget(), Qt::Key_Escape);
    });
    QCOMPARE(f.editor.fieldTexts(), before);
    QVERIFY(!f.editor.hasPhoto(PhotoSlotId::A));
    f.press("cmdNuovo"); // an unchanged screen asks nothing before it is replaced
    // None of the messages may ask to save changes, so cancelling left the screen unchanged.
    for (const QString& message : f.messages())
        QVERIFY2(!message.contains("Salvare le modifiche"), qPrintable(message));
}

// With 822 in txtTipologia, Ctrl+G opens the preview straight away. No search request reaches the
// server, and applying fills the name from the game answer.
void TestLookupScreens::aBoardGameGeekIdCodeGoesStraightToTheGame()
{
    LookupFixture f;
    f.edit("txtTipologia")->setText("822");
    bool previewed = false;
    // Only the preview is watched here; the test relies on no search dialog opening.
    whenModal("LookupPreviewDialog", [&](QWidget* preview) {
        previewed = true;
        child<QPushButton>(preview, "cmdApplica")->click();
    });
    f.pressLookUpKey();
    QVERIFY(previewed);
    QCOMPARE(f.server.requestsFor("/search"), 0);
    QCOMPARE(f.editor.fieldTexts()[int(GameField::name)], "Carcassonne");
}

// route picks which request fails: a /search failure shows in the search dialog at once, a /thing
// failure after the first result is picked.
void TestLookupScreens::badAnswersAreSaidAndChangeNothing_data()
{
    QTest::addColumn<QByteArray>("route");
    QTest::addColumn<QList<RecordedAnswer>>("answers");
    QTest::addColumn<QString>("message");
    QTest::newRow("proxy page") << QByteArray("/search")
                                << QList<RecordedAnswer>{{200, recordedAnswer("proxy_page.html"),
                                                          "text/html"}}
                                << "non viene da BoardGameGeek";
    QTest::newRow("token refused") << QByteArray("/search") << QList<RecordedAnswer>{{401, ""}}
                                   << "ha rifiutato il token";
    QTest::newRow("truncated game") << QByteArray("/thing")
                                    << QList<RecordedAnswer>{{200, recordedAnswer("thing_truncated.xml")}}
                                    << "incompleta o danneggiata";
    QTest::newRow("unknown game") << QByteArray("/thing")
                                  << QList<RecordedAnswer>{{200, recordedAnswer("thing_unknown.xml")}}
                                  << "non conosce un gioco";
}

void TestLookupScreens::badAnswersAreSaidAndChangeNothing()
{
    QFETCH(QByteArray, route);
    QFETCH(QList<RecordedAnswer>, answers);
    QFETCH(QString, message);
    LookupFixture f;
    // A server of its own serving the bad answer on its route and good ones elsewhere.
    auto failing = std::make_unique<RecordedServer>();
    failing->route("/xmlapi2" + route, answers);
    failing->route("/xmlapi2/search", {{200, recordedAnswer("search_carcassonne.xml")}});
    // Written after the fixture's own file, so this row's server is asked only if the address is
    // read when Ctrl+G is pressed.
    f.folder.writeFile("Brivanto.ini", "[BoardGameGeek]\r\nIndirizzo=" + failing->base().toUtf8() + "\r\n");

    QTest::keyClicks(f.edit("txtTitolo"), "Carcassonne");
    const QStringList before = f.editor.fieldTexts();
    whenModal("LookupSearchDialog", [&](QWidget* search) {
        // A /thing failure needs a result picked first; a /search failure comes with no results.
        if (route == "/thing") {
            auto* list = child<QListView>(search, "lstRisultati");
            QTRY_VERIFY(list->model()->rowCount() > 0);
            QTest::keyClick(list, Qt::Key_Return);
        }
        // Wait for the message and for cmdCerca to be enabled again, so the failed request has
        // ended before Escape closes the dialog.
        QTRY_VERIFY(!f.messages().isEmpty());
        QTRY_VERIFY(child<QPushButton>(search, "cmdCerca")->isEnabled());
        QTest::keyClick(QApplication::activeModalWidget()->focusWidget(), Qt::Key_Escape);
    });
    f.pressLookUpKey();
    // Exactly one message, naming the problem without quoting the token, and the fields as they
    // were.
    QCOMPARE(f.messages().size(), 1);
    QVERIFY2(f.messages().first().contains(message), qPrintable(f.messages().first()));
    QVERIFY(!f.messages().first().contains("token-di-prova"));
    QCOMPARE(f.editor.fieldTexts(), before);
}

// A picture route answering HTML: the preview disables the first photo option, selects no photo
// and says why. Applying fills the fields and leaves both photo slots empty.
void TestLookupScreens::pictureThatFailsLeavesThePhotosAlone()
{
    LookupFixture f;
    auto failing = std::make_unique<RecordedServer>();
    failing->route("/xmlapi2/search", {{200, recordedAnswer("search_carcassonne.xml")}});
    failing->route("/xmlapi2/thing", {{200, recordedAnswer("thing_carcassonne.xml", failing->address(""))}});
    failing->route("/pictures/", {{200, "<html>not an image</html>", "text/html"}});
    f.folder.writeFile("Brivanto.ini", "[BoardGameGeek]\r\nIndirizzo=" + failing->base().toUtf8() + "\r\n");
    QTest::keyClicks(f.edit("txtTitolo"), "Carcassonne");
    f.lookUp([](QWidget* preview) {
        QVERIFY(!child<QRadioButton>(preview, "optFoto1")->isEnabled());
        QVERIFY(child<QRadioButton>(preview, "optNessunaFoto")->isChecked());
        QVERIFY(child<QLabel>(preview, "imgScatola")->text().contains("non ha inviato un'immagine"));
        child<QPushButton>(preview, "cmdApplica")->click();
    });
    QCOMPARE(f.editor.fieldTexts()[int(GameField::year)], "2000");
    QVERIFY(!f.editor.hasPhoto(PhotoSlotId::A));
    QVERIFY(!f.editor.hasPhoto(PhotoSlotId::B));
}

// Both dialogs are checked while open, the search one only once it lists results, so each control
// is seen with its final text.
void TestLookupScreens::screensAreNamedForTheScreenReader()
{
    LookupFixture f;
    QTest::keyClicks(f.edit("txtTitolo"), "Carcassonne");
    QStringList problems;
    whenModal("LookupSearchDialog", [&](QWidget* search) {
        auto* list = child<QListView>(search, "lstRisultati");
        QTRY_VERIFY(list->model()->rowCount() > 0);
        problems += accessibleProblems(search);
        QTest::keyClick(list, Qt::Key_Return);
    });
    whenModal("LookupPreviewDialog", [&](QWidget* preview) {
        problems += accessibleProblems(preview);
        QTest::keyClick(QApplication::activeModalWidget()->focusWidget(), Qt::Key_Escape);
    });
    f.pressLookUpKey();
    // All problems from both dialogs are reported at once, joined by semicolons.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

QTEST_MAIN(TestLookupScreens)
#include "tst_lookup_screens.moc"
