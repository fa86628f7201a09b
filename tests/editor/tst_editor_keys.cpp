/*
 * Checks that every record-editor shortcut leaves the same result as a click on its toolbar
 * button. outcomeOf builds a fresh EditorFixture, steps to a record, focuses a field, runs one
 * action and snapshots the position, the field texts, the focus, the cursor, the messages, any
 * modal screen's name and the archive bytes into an Outcome. Two snapshots, one from a click and
 * one from a key, are then compared as a whole. Further tests check that text-editing keys behave
 * as in a plain QLineEdit, that keypad variants count as their keys, that buttons' accessible
 * descriptions name their keys, and that txtValore's filter still works.
 */
#include "collection/EditorKeys.h"

#include "tests/editor/EditorFixture.h"

#include <QAccessible>
#include <QTimer>

using namespace brivanto;

namespace {

// What an action left behind on the editor and around it.
struct Outcome
{
    // Empty while a new, unsaved record is on screen, as the Ctrl+N row and
    // textEditingKeysStayInTheField expect.
    QString position;
    QStringList fields;
    QString focus;
    // Stays -1 when the focused widget is not a line edit, e.g. a button.
    int cursor = -1;
    QStringList messages;
    QString modal; // the screen the action opened, if any
    // Raw archive bytes, so that a save writing different content makes the click and the key
    // differ.
    QByteArray archive;

    // The defaulted comparison checks every member, archive included.
    bool operator==(const Outcome&) const = default;
    QString describe() const
    {
        // Only the first field text is shown, and value(0) yields an empty string if there are no
        // fields; the archive is left out to keep failure messages readable.
        return QStringLiteral("position '%1', focus %2 at %3, messages [%4], modal '%5', title '%6'")
            .arg(position, focus)
            .arg(cursor)
            .arg(messages.join(QStringLiteral(" | ")), modal, fields.value(0));
    }
};

// The editor on `records` numbered records showing `shown` (0: a new record), the focus in `field`
// with the cursor inside it; then `act` runs, and a screen it opens is noted and closed. The
// screen holds no unsaved change, so nothing asks before another record replaces it.
Outcome outcomeOf(int records, int shown, const char* field, const std::function<void(EditorFixture&)>& act)
{
    // A fresh fixture for each call, so the click run and the key run start from identical states.
    EditorFixture f(records);
    QApplication::setActiveWindow(&f.editor);
    // qFatal rather than QVERIFY, because QVERIFY returns void on failure and this function
    // returns an Outcome.
    if (!QTest::qWaitForWindowActive(&f.editor))
        qFatal("the editor is not the active window");
    // Each press of cmdAvanti advances one record, so shown = 3 leaves record 3 on screen,
    // matching the "3" the data rows expect.
    for (int i = 0; i < shown; ++i)
        f.press("cmdAvanti");
    QLineEdit* edit = f.edit(field);
    edit->setFocus();
    // The cursor goes to 2, or to the end of a shorter text, so cursor-moving keys have room both
    // ways and an empty field gets 0.
    edit->setCursorPosition(qMin(2, edit->text().size()));
    // Clears earlier messages so that only those caused by the action are compared.
    f.folder.platform.messages.clear();

    Outcome outcome;
    bool looked = false;
    // A zero timer fires from the event loop, including the one a modal dialog's exec runs, so it
    // can record and close the dialog and let act return.
    QTimer::singleShot(0, [&] {
        looked = true;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            outcome.modal = modal->objectName();
            modal->close();
        }
    });
    act(f);
    if (!looked)
        QCoreApplication::processEvents();

    outcome.position = f.position();
    outcome.fields = f.editor.fieldTexts();
    outcome.focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    if (auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        outcome.cursor = focused->cursorPosition();
    outcome.messages = f.messages();
    outcome.archive = f.archiveBytes();
    return outcome;
}

} // namespace

// The record editor's keys: each does what its toolbar button does, from inside any field; the
// keys that edit text stay the field's.
class TestEditorKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyDoesWhatItsButtonDoes_data();
    void keyDoesWhatItsButtonDoes();
    void textEditingKeysStayInTheField_data();
    void textEditingKeysStayInTheField();
    void keypadKeysCountAsTheirKeys_data();
    void keypadKeysCountAsTheirKeys();
    void buttonsNameTheirKeys();
    void marketValueStillTakesOnlyDigitsAndCommas();
};

void TestEditorKeys::keyDoesWhatItsButtonDoes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("position"); // after the action
    QTest::addColumn<QString>("modal");

    // modal defaults to "", meaning the action opens no screen; the key is stored as an int
    // through toCombined and rebuilt with fromCombined.
    const auto row = [](const char* name, const char* button, QKeyCombination key, int records, int shown,
                        const char* field, const char* position, const char* modal = "") {
        QTest::newRow(name) << QString(button) << key.toCombined() << records << shown << QString(field)
                            << QString(position) << QString(modal);
    };
    const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
    const auto alt = [](Qt::Key key) { return QKeyCombination(Qt::AltModifier, key); };
    // From the third of five records, so that first, previous, next and last all differ.
    row("Ctrl+N new", "cmdNuovo", ctrl(Qt::Key_N), 5, 3, "txtNote", "");
    row("Ctrl+S save", "cmdSalva", ctrl(Qt::Key_S), 5, 3, "txtNote", "3");
    row("Ctrl+S save from the market value", "cmdSalva", ctrl(Qt::Key_S), 5, 3, "txtValore", "3");
    row("Ctrl+F search", "cmdTrova", ctrl(Qt::Key_F), 5, 3, "txtNote", "3", "TfrmTrovaCartoline");
    row("Ctrl+P print", "cmdStampa", ctrl(Qt::Key_P), 5, 3, "txtNote", "3", "TfrmStampaCartolina");
    row("Ctrl+I import", "cmdImporta", ctrl(Qt::Key_I), 5, 3, "txtNote", "3");
    row("Ctrl+L loans", "cmdPrestiti", ctrl(Qt::Key_L), 5, 3, "txtNote", "3", "TfrmPrestiti");
    row("Ctrl+L loans from the market value", "cmdPrestiti", ctrl(Qt::Key_L), 5, 3, "txtValore", "3",
        "TfrmPrestiti");
    row("Ctrl+T statistics", "cmdStatistiche", ctrl(Qt::Key_T), 5, 3, "txtNote", "3", "TfrmStatistiche");
    row("Ctrl+G BoardGameGeek", "cmdCercaBgg", ctrl(Qt::Key_G), 5, 3, "txtNote", "3", "LookupSearchDialog");
    row("Ctrl+G BoardGameGeek from the name", "cmdCercaBgg", ctrl(Qt::Key_G), 5, 3, "txtTitolo", "3",
        "LookupSearchDialog");
    row("Ctrl+T statistics from the market value", "cmdStatistiche", ctrl(Qt::Key_T), 5, 3, "txtValore", "3",
        "TfrmStatistiche");
    row("Alt+Home first", "cmdPrimo", alt(Qt::Key_Home), 5, 3, "txtNote", "1");
    row("Alt+PgUp previous", "cmdIndietro", alt(Qt::Key_PageUp), 5, 3, "txtNote", "2");
    row("Alt+PgDown next", "cmdAvanti", alt(Qt::Key_PageDown), 5, 3, "txtNote", "4");
    row("Alt+End last", "cmdUltimo", alt(Qt::Key_End), 5, 3, "txtNote", "5");
    row("Alt+Home from the market value", "cmdPrimo", alt(Qt::Key_Home), 5, 3, "txtValore", "1");
    row("Alt+End from the market value", "cmdUltimo", alt(Qt::Key_End), 5, 3, "txtValore", "5");
    // Previous on the first record stays at 1, and in an empty archive both rows below stay on the
    // empty position.
    row("Alt+PgUp on the first record", "cmdIndietro", alt(Qt::Key_PageUp), 5, 1, "txtTitolo", "1");
    row("Alt+Home in an empty archive", "cmdPrimo", alt(Qt::Key_Home), 0, 0, "txtTitolo", "");
    row("Alt+End in an empty archive, market value", "cmdUltimo", alt(Qt::Key_End), 0, 0, "txtValore", "");
}

void TestEditorKeys::keyDoesWhatItsButtonDoes()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, records);
    QFETCH(int, shown);
    QFETCH(QString, field);
    QFETCH(QString, position);
    QFETCH(QString, modal);
    // Kept as a named QByteArray so the char pointer handed to outcomeOf stays valid through both
    // calls.
    const QByteArray fieldName = field.toLatin1();
    const QKeyCombination combination = QKeyCombination::fromCombined(key);

    const Outcome clicked =
        outcomeOf(records, shown, fieldName, [&](EditorFixture& f) { f.press(button.toLatin1()); });
    const Outcome typed = outcomeOf(records, shown, fieldName, [&](EditorFixture& f) {
        QTest::keyClick(f.edit(fieldName), combination.key(), combination.keyboardModifiers());
    });

    // On failure, the message prints the key run's description first and the button run's second.
    QVERIFY2(typed == clicked,
             qPrintable(QStringLiteral("key: %1\nbutton: %2").arg(typed.describe(), clicked.describe())));
    // Pinning the expected values as well stops a key and a button that both do nothing from
    // passing.
    QCOMPARE(typed.position, position);
    QCOMPARE(typed.modal, modal);
}

// A new game's name typed after Ctrl+N, then a key that edits text: the field does with it what any
// line edit does, and the record on screen stays the typed one, without a word.
void TestEditorKeys::textEditingKeysStayInTheField_data()
{
    QTest::addColumn<int>("key");
    const auto row = [](const char* name, Qt::KeyboardModifiers modifiers, Qt::Key key) {
        QTest::newRow(name) << QKeyCombination(modifiers, key).toCombined();
    };
    row("Ctrl+Home", Qt::ControlModifier, Qt::Key_Home);
    row("Ctrl+End", Qt::ControlModifier, Qt::Key_End);
    row("Ctrl+PgUp", Qt::ControlModifier, Qt::Key_PageUp);
    row("Ctrl+PgDown", Qt::ControlModifier, Qt::Key_PageDown);
    row("Home", Qt::NoModifier, Qt::Key_Home);
    row("End", Qt::NoModifier, Qt::Key_End);
    row("Shift+Home", Qt::ShiftModifier, Qt::Key_Home);
    row("Ctrl+Left", Qt::ControlModifier, Qt::Key_Left);
    row("Ctrl+Right", Qt::ControlModifier, Qt::Key_Right);
    row("Ctrl+Backspace", Qt::ControlModifier, Qt::Key_Backspace);
    // The keypad modifier must not turn Ctrl+End into a record key either.
    row("keypad Ctrl+End", Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_End);
}

void TestEditorKeys::textEditingKeysStayInTheField()
{
    QFETCH(int, key);
    const QKeyCombination combination = QKeyCombination::fromCombined(key);
    const QString typed = QStringLiteral("Il nome di un gioco nuovo");

    EditorFixture f(5);
    QApplication::setActiveWindow(&f.editor);
    QVERIFY(QTest::qWaitForWindowActive(&f.editor));
    // Ctrl+N is typed from txtNote; the next check confirms that it moves the focus to txtTitolo.
    QTest::keyClick(f.edit("txtNote"), Qt::Key_N, Qt::ControlModifier);
    QLineEdit* name = f.edit("txtTitolo");
    QCOMPARE(QApplication::focusWidget(), name);
    QTest::keyClicks(name, typed);
    // Mid-text, so Home, End, word jumps and Ctrl+Backspace each change something measurable.
    name->setCursorPosition(8);

    // What a line edit of its own does with the same text, cursor and key.
    QLineEdit plain(typed);
    // The unattached QLineEdit gives the expected text, cursor and selection for the same key.
    plain.setCursorPosition(8);
    QTest::keyClick(&plain, combination.key(), combination.keyboardModifiers());

    QTest::keyClick(name, combination.key(), combination.keyboardModifiers());
    QCOMPARE(name->text(), plain.text());
    QCOMPARE(name->cursorPosition(), plain.cursorPosition());
    QCOMPARE(name->selectedText(), plain.selectedText());
    // An empty position means the typed new record is still on screen, unsaved.
    QCOMPARE(f.position(), QString());
    QCOMPARE(f.messages(), QStringList());
    QCOMPARE(QApplication::focusWidget(), name);
}

// With NumLock off the keypad's Home, End, PgUp and PgDown arrive with the keypad modifier: they
// are the same keys, in a field and on a button alike.
void TestEditorKeys::keypadKeysCountAsTheirKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("position");
    // Alt with the keypad modifier, sent to fields and to buttons; positions count from record 3
    // of 5.
    const auto keypad = [](Qt::Key key) { return (Qt::AltModifier | Qt::KeypadModifier | key).toCombined(); };
    QTest::newRow("field, Alt+End") << "txtNote" << keypad(Qt::Key_End) << "5";
    QTest::newRow("button, Alt+End") << "cmdSalva" << keypad(Qt::Key_End) << "5";
    QTest::newRow("field, Alt+Home") << "txtNote" << keypad(Qt::Key_Home) << "1";
    QTest::newRow("button, Alt+PgDown") << "cmdAvanti" << keypad(Qt::Key_PageDown) << "4";
    QTest::newRow("market value, Alt+PgUp") << "txtValore" << keypad(Qt::Key_PageUp) << "2";
}

void TestEditorKeys::keypadKeysCountAsTheirKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, position);
    const QKeyCombination combination = QKeyCombination::fromCombined(key);
    const Outcome outcome = outcomeOf(5, 3, "txtNote", [&](EditorFixture& f) {
        QWidget* target = child(&f.editor, focus.toLatin1());
        // The focus is given with a Tab reason, as keyboard navigation would give it.
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    });
    QCOMPARE(outcome.position, position);
    QCOMPARE(outcome.messages, QStringList());
}

void TestEditorKeys::buttonsNameTheirKeys()
{
    EditorFixture f;
    // Maps each EditorAction to its button's object name.
    const std::pair<EditorAction, const char*> buttons[] = {
        {EditorAction::NewRecord, "cmdNuovo"},
        {EditorAction::Save, "cmdSalva"},
        {EditorAction::Search, "cmdTrova"},
        {EditorAction::Print, "cmdStampa"},
        {EditorAction::First, "cmdPrimo"},
        {EditorAction::Previous, "cmdIndietro"},
        {EditorAction::Next, "cmdAvanti"},
        {EditorAction::Last, "cmdUltimo"},
        {EditorAction::Import, "cmdImporta"},
        {EditorAction::Delete, "cmdElimina"},
        {EditorAction::Statistics, "cmdStatistiche"},
        {EditorAction::LookUp, "cmdCercaBgg"},
        {EditorAction::Loans, "cmdPrestiti"},
    };
    for (const EditorKey& key : EditorKeys) {
        const auto button = std::find_if(std::begin(buttons), std::end(buttons),
                                         [&key](const auto& entry) { return entry.first == key.action; });
        // Each EditorKeys entry must have a button in this table, or the test fails at that entry.
        QVERIFY(button != std::end(buttons));
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(child(&f.editor, button->second));
        QVERIFY(accessible);
        // The expected description is the prefix followed by the key's name, converted from its
        // UTF-16 text.
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("Scorciatoia: ") + QString::fromUtf16(key.name));
    }
    // Spelled out, as a screen reader reads them.
    QCOMPARE(child(&f.editor, "cmdSalva")->accessibleDescription(), QStringLiteral("Scorciatoia: Ctrl+S"));
    QCOMPARE(child(&f.editor, "cmdAvanti")->accessibleDescription(),
             QString::fromUtf8("Scorciatoia: Alt+PgGiù"));
}

// The keys are caught before the field's key filter, which still refuses all but digits and
// commas, and the editing keys it lets through.
void TestEditorKeys::marketValueStillTakesOnlyDigitsAndCommas()
{
    EditorFixture f(2);
    QApplication::setActiveWindow(&f.editor);
    QVERIFY(QTest::qWaitForWindowActive(&f.editor));
    QLineEdit* valore = f.edit("txtValore");
    valore->setFocus();
    valore->clear();
    // Only digits and the comma survive: "1a2.,-5x" becomes "12,5".
    QTest::keyClicks(valore, "1a2.,-5x");
    QCOMPARE(valore->text(), QStringLiteral("12,5"));
    // Home leaves the cursor at the end (4); Left moves it to 3, and Backspace removes the ',' to
    // give "125".
    QTest::keyClick(valore, Qt::Key_Home);
    QTest::keyClick(valore, Qt::Key_Left);
    QTest::keyClick(valore, Qt::Key_Backspace);
    QCOMPARE(valore->text(), QStringLiteral("125"));
    // Ctrl+Home and Ctrl+End are no record keys: the new record stays on screen as typed.
    QTest::keyClick(valore, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(valore, Qt::Key_End, Qt::ControlModifier);
    // The text is unchanged, and neither a message nor a position appears, so no record action
    // ran.
    QCOMPARE(valore->text(), QStringLiteral("125"));
    QCOMPARE(f.messages(), QStringList());
    QCOMPARE(f.position(), QString());
}

QTEST_MAIN(TestEditorKeys)
#include "tst_editor_keys.moc"
