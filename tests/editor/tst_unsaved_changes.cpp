/*
 * Checks that the record editor asks before it leaves a changed record, and asks nothing when the
 * screen still matches the archive. Most cases build a five-record archive, put the editor on the
 * third record with showThird, make one change with change() and one move with act(), and queue
 * the answer to the next message beforehand. The result is then read straight from the archive
 * file at record index 2 and from the editor's position. This way the checks do not rely on what
 * the editor says about its own state.
 */
#include "storage/ArchiveFile.h"
#include "tests/editor/EditorFixture.h"

#include <QCheckBox>
#include <QSignalSpy>

using namespace brivanto;
using platform::Answer;

namespace {

// The exact text that a changed screen must show as its first message, whichever action triggered
// it.
const QString SaveQuestion = QStringLiteral("Salvare le modifiche alla scheda corrente?");

// Each kind of change reaches the editor through a different part of it: a text field, the
// for-sale box, photo slot A and the attachment list.
enum class Change
{
    Field,
    ForSale,
    Photo,
    Attachment
};

// Four ways of leaving the shown record: the next button, the Alt+PageDown key sent from a field,
// starting a new record, and closing the editor.
enum class Action
{
    NextButton,
    NextKey,
    NewRecord,
    Exit
};

void change(EditorFixture& f, Change kind)
{
    switch (kind) {
    case Change::Field:
        f.edit("txtNote")->setText(QStringLiteral("scatola un po' rovinata"));
        break;
    case Change::ForSale:
        click(child(&f.editor, "chkInVendita"));
        break;
    case Change::Photo:
        // A blank 40×30 image in slot A, so a Sì answer must leave a photo file for record 3 that
        // did not exist before.
        f.editor.putPhoto(PhotoSlotId::A, QImage(QSize(40, 30), QImage::Format_RGB32));
        break;
    case Change::Attachment:
        // The first attachment's file name is what the check later reads back from the record's
        // attachment1 field.
        f.editor.setAttachments({{QStringLiteral("regole.pdf")}, {QStringLiteral("Regolamento")}});
        break;
    }
}

void act(EditorFixture& f, Action action)
{
    switch (action) {
    case Action::NextButton:
        f.press("cmdAvanti");
        break;
    case Action::NextKey:
        // The key goes to the note field, so the shortcut must work while a text field has focus.
        QTest::keyClick(f.edit("txtNote"), Qt::Key_PageDown, Qt::AltModifier);
        break;
    case Action::NewRecord:
        f.press("cmdNuovo");
        break;
    case Action::Exit:
        f.press("cmdEsci");
        break;
    }
}

// The editor on the third of five records, active, so that keys reach it.
void showThird(EditorFixture& f)
{
    // Key clicks only reach a window that is active; without one, no later check would mean
    // anything, so the run stops here.
    QApplication::setActiveWindow(&f.editor);
    if (!QTest::qWaitForWindowActive(&f.editor))
        qFatal("the editor is not the active window");
    // Three presses of next leave position "3", the value the cases check against after Annulla.
    for (int i = 0; i < 3; ++i)
        f.press("cmdAvanti");
    f.edit("txtNote")->setFocus();
    // Drops any messages from the setup, so messages() then holds only what the action caused.
    f.folder.platform.messages.clear();
}

} // namespace

// Nothing typed, ticked, attached or photographed is dropped without a question; an unchanged
// screen asks nothing.
class TestUnsavedChanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void changedScreenAsks_data();
    void changedScreenAsks();
    void unchangedScreenAsksNothing_data();
    void unchangedScreenAsksNothing();
    void failedCheckStaysOnTheRecord();
};

void TestUnsavedChanges::changedScreenAsks_data()
{
    QTest::addColumn<Change>("kind");
    QTest::addColumn<Action>("action");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("position"); // after the answer; "closed" when the editor closed

    // Every kind of change is paired with the next button and all three answers: Sì and No move on
    // to "4", while Annulla stays on "3".
    const std::pair<const char*, Change> changes[] = {{"field", Change::Field},
                                                      {"for-sale box", Change::ForSale},
                                                      {"photo", Change::Photo},
                                                      {"attachment", Change::Attachment}};
    for (const auto& [name, kind] : changes) {
        QTest::addRow("%s, next, Sì", name) << kind << Action::NextButton << Answer::Yes << "4";
        QTest::addRow("%s, next, No", name) << kind << Action::NextButton << Answer::No << "4";
        QTest::addRow("%s, next, Annulla", name) << kind << Action::NextButton << Answer::Cancel << "3";
    }
    // The other actions are tried with a field change only: a new record leaves an empty position,
    // exit gives "closed", and Annulla always stays on "3".
    const std::tuple<const char*, Action, const char*> actions[] = {{"Alt+PgDown", Action::NextKey, "4"},
                                                                    {"new record", Action::NewRecord, ""},
                                                                    {"exit", Action::Exit, "closed"}};
    for (const auto& [name, action, target] : actions) {
        QTest::addRow("field, %s, Sì", name) << Change::Field << action << Answer::Yes << target;
        QTest::addRow("field, %s, No", name) << Change::Field << action << Answer::No << target;
        QTest::addRow("field, %s, Annulla", name) << Change::Field << action << Answer::Cancel << "3";
    }
}

void TestUnsavedChanges::changedScreenAsks()
{
    QFETCH(Change, kind);
    QFETCH(Action, action);
    QFETCH(Answer, answer);
    QFETCH(QString, position);

    EditorFixture f(5);
    showThird(f);
    const QByteArray before = f.archiveBytes();
    change(f, kind);
    // The spy is created before the action so that an exit is counted; when it fires once,
    // "closed" replaces the position in the comparison.
    QSignalSpy closed(&f.editor, &RecordEditor::closed);
    f.folder.platform.messages.answerNext(answer);
    act(f, action);

    // value(0) gives an empty string when nothing was shown, so the comparison fails instead of
    // indexing an empty list.
    QCOMPARE(f.messages().value(0), SaveQuestion);
    QCOMPARE(f.folder.platform.messages.shown().value(0).buttons, platform::MessageButtons::YesNoCancel);
    QCOMPARE(closed.count() == 1 ? QStringLiteral("closed") : f.position(), position);

    // Sì keeps the change in the archive (and the photo in its file); No and Annulla leave the
    // archive as it was, and Annulla leaves the change on screen.
    ArchiveFile archive;
    // Opens the file for reading only and reads record index 2, the third record, bypassing the
    // editor.
    archive.open(f.archivePath(), ArchiveFile::Access::Read);
    GameRecord third{};
    archive.seek(2);
    archive.read(third);
    archive.close();
    const bool saved = answer == Answer::Yes;
    switch (kind) {
    case Change::Field:
        QCOMPARE(fieldToText(third.notes) == QStringLiteral("scatola un po' rovinata"), saved);
        break;
    case Change::ForSale:
        // Record 3 starts out for sale, so the click clears the box: after Sì the saved value is
        // false, after No or Annulla it is still true.
        QCOMPARE(readForSale(third), std::optional<bool>(!saved)); // record 3 was for sale
        break;
    case Change::Photo:
        QCOMPARE(QFile::exists(f.photoPath('A', 3)), saved);
        break;
    case Change::Attachment:
        QCOMPARE(fieldToText(third.attachment1) == QStringLiteral("regole.pdf"), saved);
        break;
    }
    // A refused save must leave the whole archive unchanged, not only the record that was edited.
    if (!saved)
        QCOMPARE(f.archiveBytes(), before);
    if (answer == Answer::Cancel && kind == Change::Field)
        QCOMPARE(f.edit("txtNote")->text(), QStringLiteral("scatola un po' rovinata"));
}

void TestUnsavedChanges::unchangedScreenAsksNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a record as shown") << "shown";
    QTest::newRow("the market value left, normalised") << "market value";
    QTest::newRow("a record just saved") << "saved";
    QTest::newRow("a new record, nothing typed") << "new";
    QTest::newRow("a field changed and changed back") << "back";
    QTest::newRow("blanks around a value") << "blanks";
    QTest::newRow("an empty slot cleared") << "cleared";
}

void TestUnsavedChanges::unchangedScreenAsksNothing()
{
    QFETCH(QString, how);
    // Record 3 is rewritten to hold the market value "7" before the editor shows it. The editor
    // displays this as "7,00", and the "market value" case checks that this reformatting does not
    // count as a change.
    GameRecord odd = numberedRecord(3);
    textToField(QStringLiteral("7"), odd.marketValue); // shown as "7", normalised to "7,00"
    EditorFixture f(5);
    {
        ArchiveFile archive;
        archive.open(f.archivePath());
        archive.seek(2);
        archive.write(odd);
        archive.close();
    }
    showThird(f);
    if (how == "market value") {
        // Moving focus into the value field and then out of it is what triggers the "7,00"
        // normalisation.
        f.edit("txtValore")->setFocus();
        f.edit("txtNote")->setFocus();
        QCOMPARE(f.edit("txtValore")->text(), QStringLiteral("7,00"));
    } else if (how == "saved") {
        f.edit("txtNote")->setText(QStringLiteral("nuova nota"));
        f.press("cmdSalva");
    } else if (how == "new") {
        f.press("cmdNuovo");
    } else if (how == "back") {
        f.edit("txtNote")->setText(QStringLiteral("x"));
        // Typing and then clearing returns the note to its stored empty text, which must compare
        // as unchanged.
        f.edit("txtNote")->clear();
    } else if (how == "blanks") {
        // Only blanks are added around the stored title, and they must not count as a change.
        f.edit("txtTitolo")->setText(QStringLiteral("  Gioco 3 "));
    } else if (how == "cleared") {
        // Clears a photo slot that record 3 never filled, since no photo file was written for it.
        f.press("btnCancFoto");
    }
    f.folder.platform.messages.clear();
    f.press("cmdAvanti");
    QCOMPARE(f.messages(), QStringList());
    // After a new record the next button goes to record 1; in every other case it goes from 3 to
    // 4.
    QCOMPARE(f.position(), how == "new" ? QStringLiteral("1") : QStringLiteral("4"));
}

// Sì saves with every check of the save button: a check that fails keeps the typed record on
// screen, where it was.
void TestUnsavedChanges::failedCheckStaysOnTheRecord()
{
    EditorFixture f(2);
    // The editor has shown no record yet, so this title sits on a new screen that has no ID code.
    f.edit("txtTitolo")->setText(QStringLiteral("Un gioco senza codice"));
    f.folder.platform.messages.answerNext(Answer::Yes);
    // Sì tries to save first; the save's check refuses the missing ID code and shows a second
    // message that names it.
    f.press("cmdUltimo");
    QCOMPARE(f.messages().size(), 2);
    QCOMPARE(f.messages()[0], SaveQuestion);
    QVERIFY(f.messages()[1].contains(QStringLiteral("codice ID")));
    QCOMPARE(f.position(), QString());
    QCOMPARE(f.edit("txtTitolo")->text(), QStringLiteral("Un gioco senza codice"));
    // Two records' worth of bytes: the refused record was neither appended nor written over
    // another one.
    QCOMPARE(f.archiveBytes().size(), 2 * int(RecordSize));
}

QTEST_MAIN(TestUnsavedChanges)
#include "tst_unsaved_changes.moc"
