/*
 * Drives the record editor as a user would, through an EditorFixture that fills an archive with
 * numbered records, presses buttons by object name and records every message the editor shows. The
 * checks read the screen, those messages and the archive's raw bytes, where the tests treat each
 * record as 3376 bytes, record N starting at (N - 1) * 3376, and text fields as a length byte
 * followed by the text. Messages pile up over a test, and an answer set with answerNext must be
 * queued before the press that asks the question. Each _data function supplies rows that Qt Test
 * feeds, one at a time, to the test of the same name.
 */
#include "collection/EditorFields.h"
#include "platform/PhotoView.h"

#include "tests/editor/EditorFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QWindowStateChangeEvent>

using namespace brivanto;
using platform::MessageKind;

// The record editor's screen, browsing and saving, driven as a user would.
class TestEditorRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnAClearedScreen();
    // Each row gives the archive's record count, the position set before the press, the button and
    // the position expected after it; an empty position stands for a new, unsaved record.
    void browsing_data();
    void browsing();
    void browsingAnEmptyArchive_data();
    void browsingAnEmptyArchive();
    void browsingRecreatesADeletedArchive();
    void showRecordShowsValuesAsStored();
    void browsingAnUnreadableArchiveReportsIt();
    void saveAppendsThenOverwrites();
    void overwriteChangesOnlyThatRecord();
    void saveAppendsAfterTheLastRecord();
    void savePastTheEndAsksFirst();
    void mandatoryFieldsInOrder_data();
    void mandatoryFieldsInOrder();
    void forSaleMarkBytes_data();
    void forSaleMarkBytes();
    void marketValueTypedJustBeforeSavingIsNormalised();
    void textOutsideTheCodePageIsStoredAsQuestionMark();
    void saveToAnUnusableArchiveReportsIt();
    void restoringAMinimisedWindowKeepsTheTyping();
    void hintsFollowTheMouse();
};

void TestEditorRecords::opensOnAClearedScreen()
{
    EditorFixture f(3);
    f.press("cmdUltimo");
    QCOMPARE(f.position(), "3");
    f.editor.hide();
    f.editor.show(); // the open-archive screen shows it again

    // Every field listed in EditorFields must come back empty, except txtValore, which shows a
    // zero amount.
    for (const EditorField& field : EditorFields)
        QCOMPARE(f.edit(field.objectName)->text(),
                 QString(QString(field.objectName) == "txtValore" ? "0,00" : ""));
    QVERIFY(!child<QCheckBox>(&f.editor, "chkInVendita")->isChecked());
    QCOMPARE(f.position(), "");
    // Both photo slots must hold the same images as the two blank image widgets, 366 by 260, and
    // the two images must differ, so each slot is reset to its own blank picture.
    QCOMPARE(f.editor.photo(PhotoSlotId::A), child<platform::PhotoView>(&f.editor, "imgBianco")->image());
    QCOMPARE(f.editor.photo(PhotoSlotId::B), child<platform::PhotoView>(&f.editor, "imgBianco02")->image());
    QCOMPARE(f.editor.photo(PhotoSlotId::A).size(), QSize(366, 260));
    QVERIFY(f.editor.photo(PhotoSlotId::A) != f.editor.photo(PhotoSlotId::B));
    QCOMPARE(f.editor.attachments().files[0], "");
    QCOMPARE(f.editor.focusWidget(), f.edit("txtTitolo"));
    QCOMPARE(child<QLabel>(&f.editor, "panInfo")->text(), "Pronto per archiviare una nuova scheda...");
    QCOMPARE(f.editor.windowTitle(), " Brivanto - Zendaro");
}

void TestEditorRecords::browsing_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("to");

    QTest::newRow("first from 2") << 3 << "2"
                                  << "cmdPrimo"
                                  << "1";
    QTest::newRow("last from 2") << 3 << "2"
                                 << "cmdUltimo"
                                 << "3";
    QTest::newRow("next from 2") << 3 << "2"
                                 << "cmdAvanti"
                                 << "3";
    QTest::newRow("previous from 2") << 3 << "2"
                                     << "cmdIndietro"
                                     << "1";
    QTest::newRow("next at the end stays") << 3 << "3"
                                           << "cmdAvanti"
                                           << "3";
    QTest::newRow("previous at the start stays") << 3 << "1"
                                                 << "cmdIndietro"
                                                 << "1";
    QTest::newRow("next on a new record") << 3 << ""
                                          << "cmdAvanti"
                                          << "1";
    QTest::newRow("previous on a new record") << 3 << ""
                                              << "cmdIndietro"
                                              << "1";
    QTest::newRow("last on a new record") << 3 << ""
                                          << "cmdUltimo"
                                          << "3";
    QTest::newRow("one record, next") << 1 << ""
                                      << "cmdAvanti"
                                      << "1";
    QTest::newRow("one record, next again") << 1 << "1"
                                            << "cmdAvanti"
                                            << "1";
    QTest::newRow("one record, last") << 1 << ""
                                      << "cmdUltimo"
                                      << "1";
    // Position 7 lies past the three records, as if another program had shortened the archive;
    // Next leaves it at 7, so moved is false below and nothing is asked.
    QTest::newRow("next past a shortened end") << 3 << "7"
                                               << "cmdAvanti"
                                               << "7";
}

void TestEditorRecords::browsing()
{
    QFETCH(int, records);
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, to);
    EditorFixture f(records);
    f.setPosition(from);
    // The typed title marks the screen as changed, so any browse that moves must ask whether to
    // save it.
    f.edit("txtTitolo")->setText("typed");
    // What was typed is dropped on purpose; only a browse that shows another record asks.
    f.folder.platform.messages.answerNext(platform::Answer::No);

    f.press(button.toLatin1());

    QCOMPARE(f.position(), to);
    // A browse counts as moving when the position changes or when it starts from a new record:
    // next on a new record goes from "" to "1" and asks, while next at the end stays at "3" with
    // no question and keeps "typed".
    const bool moved = from != to || from.isEmpty();
    QCOMPARE(f.messages(), moved ? QStringList{"Salvare le modifiche alla scheda corrente?"} : QStringList());
    QCOMPARE(f.edit("txtTitolo")->text(), moved ? QString("Gioco %1").arg(to) : QString("typed"));
    if (moved) {
        // Numbered record N has code ID-N, value "N,50" and the for-sale box ticked for odd N; for
        // record 3 that gives ID-3, 3,50 and a ticked box.
        QCOMPARE(f.edit("txtTipologia")->text(), QString("ID-%1").arg(to));
        QCOMPARE(f.edit("txtValore")->text(), QString("%1,50").arg(to));
        QCOMPARE(child<QCheckBox>(&f.editor, "chkInVendita")->isChecked(), to.toInt() % 2 == 1);
    }
}

void TestEditorRecords::browsingAnEmptyArchive_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("first") << "cmdPrimo"
                           << ""
                           << "";
    QTest::newRow("previous") << "cmdIndietro"
                              << ""
                              << "";
    QTest::newRow("next") << "cmdAvanti"
                          << ""
                          << "";
    QTest::newRow("last") << "cmdUltimo"
                          << ""
                          << "";
    // An archive emptied by another program: Next alone forgets the position.
    QTest::newRow("first keeps the position") << "cmdPrimo"
                                              << "4"
                                              << "4";
    QTest::newRow("next clears the position") << "cmdAvanti"
                                              << "4"
                                              << "";
}

void TestEditorRecords::browsingAnEmptyArchive()
{
    QFETCH(QString, button);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // With no records, every button must report EmptyArchive as an information message; only the
    // position differs between rows.
    EditorFixture f(0);
    f.setPosition(from);
    f.press(button.toLatin1());
    QCOMPARE(f.messages(), QStringList{EmptyArchive});
    QCOMPARE(f.folder.platform.messages.shown().front().kind, MessageKind::Information);
    QCOMPARE(f.position(), to);
}

void TestEditorRecords::browsingRecreatesADeletedArchive()
{
    EditorFixture f(2);
    // The archive file is deleted while the editor points at it; First must create it again,
    // empty, and report an empty archive rather than an access error.
    QVERIFY(QFile::remove(f.archivePath()));
    f.press("cmdPrimo");
    QCOMPARE(f.messages(), QStringList{EmptyArchive});
    QVERIFY(QFileInfo(f.archivePath()).isFile());
    QCOMPARE(QFileInfo(f.archivePath()).size(), 0);
}

void TestEditorRecords::showRecordShowsValuesAsStored()
{
    EditorFixture f(0);
    // Record 1 keeps the numbered values, among them a ticked for-sale mark; record 2 gets values
    // the screen would never produce, and both are written as raw bytes into Giochi rari.gdt,
    // which the presses below read as the archive.
    GameRecord marked = numberedRecord(1);
    GameRecord unmarked = numberedRecord(2);
    textToField(u"12,5", unmarked.marketValue);
    textToField(u"", unmarked.forSale);
    // Fifty characters between three leading and two trailing blanks, 55 in all; the screen must
    // show exactly 50 characters.
    textToField(u"   Serie con cinquanta caratteri esatti, fino a qui!!  ", unmarked.publisher);
    textToField(u"manuale.pdf", unmarked.attachment2);
    textToField(u"Regole", unmarked.attachmentDescription3);
    f.folder.writeFile("Giochi rari.gdt", recordBytes(marked) + recordBytes(unmarked));

    f.press("cmdPrimo");
    QVERIFY(child<QCheckBox>(&f.editor, "chkInVendita")->isChecked());
    f.press("cmdAvanti");
    QCOMPARE(f.edit("txtValore")->text(), "12,5"); // formatting happens only on leaving the field
    QVERIFY(child<QCheckBox>(&f.editor, "chkInVendita")->isChecked()); // an empty mark leaves the box
    QCOMPARE(f.edit("txtSerie")->text().size(), 50);
    // Attachment lists are zero-based: files[1] is attachment2 and descriptions[2] is
    // attachmentDescription3.
    QCOMPARE(f.editor.attachments().files[1], "manuale.pdf");
    QCOMPARE(f.editor.attachments().descriptions[2], "Regole");
    QCOMPARE(child<QLabel>(&f.editor, "lblFile02")->text(), "manuale.pdf");
}

void TestEditorRecords::browsingAnUnreadableArchiveReportsIt()
{
    EditorFixture f(1);
    // The archive is pointed at a path that is then made a folder, so opening it for reading
    // fails.
    f.editor.setArchive(f.folder.path("cartella.gdt"), "cartella");
    QVERIFY(QDir().mkpath(f.folder.path("cartella.gdt")));
    f.edit("txtTitolo")->setText("typed");
    f.press("cmdAvanti");
    QCOMPARE(f.messages(), QStringList{ArchiveAccessError});
    QCOMPARE(f.folder.platform.messages.shown().front().kind, MessageKind::Error);
    // The failed browse neither asks about the typed title nor clears it.
    QCOMPARE(f.edit("txtTitolo")->text(), "typed");
    QCOMPARE(f.position(), ""); // a failed Next leaves no stray "0" behind
}

void TestEditorRecords::saveAppendsThenOverwrites()
{
    EditorFixture f(0);
    // The title is typed with two blanks on each side; the stored field holds only "Scacchi"
    // behind a length byte of 7, while the screen keeps the blanks.
    f.fillMandatory("  Scacchi  ");
    f.press("cmdSalva");
    QCOMPARE(f.messages(), QStringList{Appended});
    QCOMPARE(f.folder.platform.messages.shown().front().kind, MessageKind::Information);
    QCOMPARE(f.position(), "1");
    QCOMPARE(f.archiveBytes().size(), 3376);
    QCOMPARE(f.edit("txtTitolo")->text(), "  Scacchi  "); // the screen keeps what was typed
    QCOMPARE(f.archiveBytes().mid(0, 8), QByteArray("\x07Scacchi"));

    f.edit("txtTitolo")->setText("Dama");
    f.press("cmdSalva");
    // Messages accumulate over the test, so the first save's Appended is still listed ahead of
    // Overwritten.
    QCOMPARE(f.messages(), (QStringList{Appended, Overwritten}));
    QCOMPARE(f.position(), "1");
    QCOMPARE(f.archiveBytes().size(), 3376);
    // The second save rewrites record 1 in place: the size stays 3376, the length byte becomes 4
    // and the three bytes after "Dama" are zeros, so nothing of the longer title is left.
    QCOMPARE(f.archiveBytes().mid(0, 8), QByteArray("\x04"
                                                    "Dama\0\0\0",
                                                    8));
}

void TestEditorRecords::overwriteChangesOnlyThatRecord()
{
    EditorFixture f(7);
    // A snapshot of all seven records, compared slice by slice after the save.
    const QByteArray before = f.archiveBytes();
    f.setPosition("2");
    f.press("cmdAvanti");
    QCOMPARE(f.position(), "3");
    f.edit("txtNote")->setText("Manca un dado");
    f.press("cmdSalva");

    QCOMPARE(f.messages(), QStringList{Overwritten});
    QCOMPARE(f.position(), "3");
    const QByteArray after = f.archiveBytes();
    QCOMPARE(after.size(), before.size());
    // Records 1 and 2 fill bytes 0 to 6751 and records 4 to 7 start at 3 * 3376 = 10128; both
    // ranges must be unchanged, and record 3 at 6752 must equal numbered record 3 with only its
    // notes changed.
    QCOMPARE(after.left(2 * 3376), before.left(2 * 3376));
    QCOMPARE(after.mid(3 * 3376), before.mid(3 * 3376));
    GameRecord expected = numberedRecord(3);
    textToField(u"Manca un dado", expected.notes);
    QCOMPARE(after.mid(2 * 3376, 3376), recordBytes(expected));
}

void TestEditorRecords::saveAppendsAfterTheLastRecord()
{
    EditorFixture f(7);
    const QByteArray before = f.archiveBytes();
    // With no argument, fillMandatory types the title Scacchi, as the check after Last shows.
    f.fillMandatory();
    f.press("cmdSalva");
    QCOMPARE(f.position(), "8");
    QCOMPARE(f.messages(), QStringList{Appended});
    QCOMPARE(f.archiveBytes().left(7 * 3376), before);
    // The eighth record is appended at 7 * 3376 = 23632, so the file grows to 8 * 3376 = 27008
    // bytes.
    QCOMPARE(f.archiveBytes().size(), 8 * 3376);
    f.press("cmdUltimo"); // reachable at once
    QCOMPARE(f.edit("txtTitolo")->text(), "Scacchi");
}

void TestEditorRecords::savePastTheEndAsksFirst()
{
    // The record on screen was at position 5 of an archive that another program cut to 2
    // records (plus a stray tail): the game may have been deleted there, so the save asks before
    // it brings it back; Sì saves it as a new record at the end, not at 5.
    EditorFixture f(5);
    // Last puts record 5 on screen before the file is cut under it.
    f.press("cmdUltimo");
    QFile file(f.archivePath());
    // 2 * 3376 + 100 = 6852 bytes: two whole records and a 100-byte partial tail.
    QVERIFY(file.resize(2 * 3376 + 100));
    f.folder.platform.messages.answerNext(platform::Answer::Yes);
    f.press("cmdSalva");
    QCOMPARE(f.messages().size(), 2);
    QVERIFY2(f.messages()[0].contains(QStringLiteral("da un'altra postazione")), qPrintable(f.messages()[0]));
    QCOMPARE(f.messages()[1], Appended);
    // The record lands at position 3, right after the two whole records, and the file ends at 3 *
    // 3376 = 10128 bytes, so the partial tail is overwritten; the new bytes equal numbered record
    // 5 as it was shown.
    QCOMPARE(f.position(), "3");
    QCOMPARE(f.archiveBytes().size(), 3 * 3376);
    QCOMPARE(f.archiveBytes().mid(2 * 3376), recordBytes(numberedRecord(5)));
}

void TestEditorRecords::mandatoryFieldsInOrder_data()
{
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("message");
    const QString start = QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare ");
    // Rows follow the order of the mandatory fields; in the first row the title holds only spaces
    // and a tab, which must count as blank.
    QTest::newRow("title, blanks only") << "txtTitolo" << start + "il nome del gioco da tavolo.";
    QTest::newRow("code") << "txtTipologia" << start + "il codice ID del gioco da tavolo.";
    QTest::newRow("genre") << "txtEditore" << start + "il genere di gioco da tavolo.";
    QTest::newRow("publisher") << "txtSerie" << start + "la casa editrice del gioco da tavolo.";
    QTest::newRow("year") << "txtAnno" << start + "l'anno di uscita del gioco da tavolo.";
}

void TestEditorRecords::mandatoryFieldsInOrder()
{
    QFETCH(QString, blank);
    QFETCH(QString, message);
    EditorFixture f(0);
    // With the archive removed, any write would be visible: the check at the end expects no file
    // to appear.
    QVERIFY(QFile::remove(f.archivePath()));
    f.fillMandatory();
    f.edit(blank.toLatin1())->setText(" \t ");
    // The fields after the blank one are not looked at yet.
    for (int i = EditorFields.size() - 1; i >= 0 && EditorFields[i].objectName != blank; --i)
        f.edit(EditorFields[i].objectName)->clear();

    f.press("cmdSalva");
    QCOMPARE(f.messages(), QStringList{message});
    QCOMPARE(f.folder.platform.messages.shown().front().kind, MessageKind::Warning);
    // Focus moves to the field the warning names.
    QCOMPARE(f.editor.focusWidget(), f.edit(blank.toLatin1()));
    QVERIFY(!QFile::exists(f.archivePath())); // the archive is not touched
    QCOMPARE(f.position(), "");
}

void TestEditorRecords::forSaleMarkBytes_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("ticked") << true << QByteArray("\x02\x53\xEC");
    QTest::newRow("unticked") << false << QByteArray("\x02\x4E\x6F");
}

void TestEditorRecords::forSaleMarkBytes()
{
    QFETCH(bool, ticked);
    QFETCH(QByteArray, stored);
    EditorFixture f(0);
    f.fillMandatory();
    child<QCheckBox>(&f.editor, "chkInVendita")->setChecked(ticked);
    f.press("cmdSalva");
    // The mark is three bytes at offset 1867 of the first record; the rows fix their exact values
    // for each state of the box.
    QCOMPARE(f.archiveBytes().mid(1867, 3), stored);
}

void TestEditorRecords::marketValueTypedJustBeforeSavingIsNormalised()
{
    EditorFixture f(0);
    f.fillMandatory();
    QLineEdit* valore = f.edit("txtValore");
    // Keys are typed into the focused field and Save is pressed without leaving it, so the
    // formatting normally done on leaving the field must happen at save time.
    valore->setFocus();
    valore->clear();
    QTest::keyClicks(valore, "999999999999");
    QCOMPARE(valore->text(), "999999999999");
    f.press("cmdSalva");
    QCOMPARE(valore->text(), "999999999999,00"); // fifteen characters on screen
    // The screen gains ",00" while the stored field holds only the twelve digits behind a length
    // byte of 12, 13 bytes in all.
    QCOMPARE(f.archiveBytes().mid(530, 13), QByteArray("\x0C"
                                                       "999999999999"));
}

void TestEditorRecords::textOutsideTheCodePageIsStoredAsQuestionMark()
{
    EditorFixture f(0);
    f.fillMandatory(QString::fromUtf8("Go 囲碁 € è"));
    f.press("cmdSalva");
    QCOMPARE(f.archiveBytes().mid(0, 10), QByteArray("\x09Go ?? \x80 \xE8"));
    f.press("cmdNuovo");
    // New followed by First reloads the record from disk, so the title shows what was stored: the
    // question marks stay, while € and è come back.
    f.press("cmdPrimo");
    QCOMPARE(f.edit("txtTitolo")->text(), QString::fromUtf8("Go ?? € è"));
}

void TestEditorRecords::saveToAnUnusableArchiveReportsIt()
{
    EditorFixture f(0);
    QVERIFY(QFile::remove(f.archivePath()));
    QVERIFY(QDir().mkpath(f.archivePath())); // a folder where the archive should be
    f.fillMandatory();
    f.press("cmdSalva");
    QCOMPARE(f.messages(), QStringList{ArchiveAccessError});
    QCOMPARE(f.folder.platform.messages.shown().front().kind, MessageKind::Error);
    // A failed save assigns no position.
    QCOMPARE(f.position(), "");
    // No file appears at the photo path for slot A of record 1 once the archive cannot be written.
    QVERIFY(!QFile::exists(f.photoPath('A', 1)));
}

void TestEditorRecords::restoringAMinimisedWindowKeepsTheTyping()
{
    EditorFixture f(2);
    f.press("cmdUltimo");
    f.edit("txtNote")->setText("non ancora salvato");
    // The window system reports the window restored from minimised: the toolkit then sends the
    // window a spontaneous show event.
    QWindowStateChangeEvent restored(Qt::WindowMinimized);
    // The event carries the old state, minimised, as on a restore; unlike the hide and show in
    // opensOnAClearedScreen, it must not clear the screen.
    QCoreApplication::sendEvent(&f.editor, &restored);
    QCOMPARE(f.edit("txtNote")->text(), "non ancora salvato");
    QCOMPARE(f.position(), "2");
}

void TestEditorRecords::hintsFollowTheMouse()
{
    EditorFixture f(0);
    // Mouse moves are only delivered to a window that is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    auto* info = child<QLabel>(&f.editor, "panInfo");
    QTest::mouseMove(child(&f.editor, "cmdSalva"));
    // QTRY_COMPARE polls because the hint is updated by events that follow the move.
    QTRY_COMPARE(info->text(), "Salva la scheda in archivio.");
    QTest::mouseMove(child(&f.editor, "btnZoomFoto02"));
    QTRY_COMPARE(info->text(), "Visualizza la foto nelle sue dimensioni reali.");
    QTest::mouseMove(child(&f.editor, "chkInVendita"));
    QTRY_COMPARE(
        info->text(),
        QString::fromUtf8("Spunta questa casella per annotare che il gioco da tavolo è in vendita."));
    QTest::mouseMove(child(&f.editor, "imgFoto"));
    // A widget without a hint leaves the line empty.
    QTRY_COMPARE(info->text(), "");
}

QTEST_MAIN(TestEditorRecords)
#include "tst_editor_records.moc"
