/*
 * Tests the screen that creates a new archive: its name field, its Apply and Cancel buttons, and
 * what lands in the program folder. init builds a fresh folder fixture and a shown, active screen
 * before every test, and cleanup tears them down in the reverse order. Most tests go through
 * submit, then check four things: the folder listing, the messages recorded by
 * folder_->platform.messages, the closed signal and the screen's visibility. The remaining tests
 * feed keystrokes, input-method events, focus moves and a taskbar restore straight to txtFile.
 */
#include "shell/CreateArchiveScreen.h"

#include "tests/support/ProgramFolderFixture.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using namespace brivanto;
using platform::MessageKind;

namespace {
// Expected warning when the trimmed name is empty. Comparisons are exact, so the wording and the
// \r\n pairs must match character for character.
const QString NameMissing = QString::fromUtf8(
    "Attenzione: per creare l'archivio di giochi da tavolo è necessario indicarne il nome.");
// Expected warning when a .gdt file with the trimmed name already exists in the folder, whatever
// the case of its extension.
const QString NameUsed = QString::fromUtf8(
    "Attenzione: il nome dell'archivio di giochi da tavolo indicato è già stato utilizzato in "
    "precedenza.\r\n\r\nInserire un nome diverso oppure, se si desidera aprire un archivio di giochi da "
    "tavolo già creato, premere il pulsante Apri archivio esistente.");
// Expected information message after the empty archive file has been written.
const QString Created = QString::fromUtf8(
    "Il file relativo al nuovo archivio di giochi da tavolo è stato creato con successo.\r\n\r\nE' ora "
    "possibile visualizzarlo nell'elenco degli archivi esistenti.");

QStringList folderEntries(const QString& folder)
{
    // Lists hidden entries too, but not . and .., sorted by name. A stray temporary or hidden file
    // left by the screen therefore breaks the comparisons against an exact list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}
} // namespace

class TestCreaCatalogo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void createsEmptyArchive_data();
    void createsEmptyArchive();
    void refusesBlankOrUsedName_data();
    void refusesBlankOrUsedName();
    void nameTheFileSystemRefuses_data();
    void nameTheFileSystemRefuses();
    void refusedCharactersOnlyWhenTyped();
    void refusedCharactersThroughAnInputMethod_data();
    void refusedCharactersThroughAnInputMethod();
    void showingEmptiesAndFocusesTheName();
    void restoringFromTheTaskbarKeepsTheName();
    void nameFieldColourFollowsFocus();
    void cancelLeavesWithoutCreating();

private:
    void submit(const QString& name);

    // Owns the temporary program folder and the fake platform whose shown messages the tests read.
    std::unique_ptr<ProgramFolderFixture> folder_;
    std::unique_ptr<CreateArchiveScreen> screen_;
    // Borrowed from screen_; it dangles once cleanup resets the screen, and init looks it up again
    // for each test.
    QLineEdit* txtFile_ = nullptr;
};

void TestCreaCatalogo::init()
{
    // The folder is made before the screen and destroyed after it, so the screen never outlives
    // the folder it writes to.
    folder_ = std::make_unique<ProgramFolderFixture>();
    screen_ = std::make_unique<CreateArchiveScreen>();
    screen_->show();
    // An inactive window gives no widget the focus, so the hasFocus checks would never pass
    // without this.
    QApplication::setActiveWindow(screen_.get());
    txtFile_ = child<QLineEdit>(screen_.get(), "txtFile");
}

void TestCreaCatalogo::cleanup()
{
    // Reverse of the order in init.
    screen_.reset();
    folder_.reset();
}

void TestCreaCatalogo::submit(const QString& name)
{
    // setText bypasses the keyboard filter of refusedCharactersOnlyWhenTyped. That lets names such
    // as "../fuori" reach the screen's own checks.
    txtFile_->setText(name);
    click(child(screen_.get(), "btnApplica"));
}

void TestCreaCatalogo::createsEmptyArchive_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Giochi rari"
                           << "Giochi rari.gdt";
    // Trimming drops the outer spaces and the tab but keeps the double space inside: "  Giochi
    // rari \t" becomes "Giochi  rari", plus ".gdt".
    QTest::newRow("blanks around are dropped, inside kept") << "  Giochi  rari \t"
                                                            << "Giochi  rari.gdt";
    QTest::newRow("dots stay") << "Giochi v.2"
                               << "Giochi v.2.gdt";
    QTest::newRow("extension is always added") << "Giochi.gdt"
                                               << "Giochi.gdt.gdt";
    QTest::newRow("vertical bar is allowed") << "Eurogame|Ameritrash"
                                             << "Eurogame|Ameritrash.gdt";
    QTest::newRow("accents") << QString::fromUtf8("Età dell'oro") << QString::fromUtf8("Età dell'oro.gdt");
    // 250 equals the field's maxLength checked in refusedCharactersOnlyWhenTyped; with ".gdt" the
    // file name is 254 characters.
    QTest::newRow("250 characters") << QString(250, QLatin1Char('g'))
                                    << QString(250, QLatin1Char('g')) + ".gdt";
}

void TestCreaCatalogo::createsEmptyArchive()
{
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QSignalSpy closed(screen_.get(), &CreateArchiveScreen::closed);
    submit(typed);
    // Exactly one message, and it is the success text.
    QCOMPARE(folder_->platform.messages.texts(), QStringList{Created});
    QCOMPARE(folder_->platform.messages.shown().front().kind, MessageKind::Information);
    // The new file is the only entry, so no helper or temporary file may remain.
    QCOMPARE(folderEntries(folder_->dir.path()), QStringList{file});
    QCOMPARE(QFileInfo(folder_->path(file)).size(), 0);
    // lblFile ends up showing the full path of the created file.
    QCOMPARE(child<QLabel>(screen_.get(), "lblFile")->text(), folder_->path(file));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!screen_->isVisible());
}

void TestCreaCatalogo::refusesBlankOrUsedName_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The existing file does not matter here: a name that trims to nothing gets NameMissing, not
    // NameUsed.
    QTest::newRow("empty") << "Collezione.gdt"
                           << "" << NameMissing;
    QTest::newRow("blanks only") << "Collezione.gdt"
                                 << " \t  " << NameMissing;
    QTest::newRow("name in use") << "Collezione.gdt"
                                 << "Collezione" << NameUsed;
    // "  Collezione " trims to "Collezione", which matches the existing file.
    QTest::newRow("name in use, typed with blanks") << "Collezione.gdt"
                                                    << "  Collezione " << NameUsed;
    // The list shows these as archives of the same name, with the same photo files.
    QTest::newRow("name in use with a capital extension") << "Collezione.GDT"
                                                          << "Collezione" << NameUsed;
    QTest::newRow("name in use with a mixed-case extension") << "Collezione.gDt"
                                                             << "Collezione" << NameUsed;
}

void TestCreaCatalogo::refusesBlankOrUsedName()
{
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // The distinct size of 3376 bytes lets the check at 146 prove the existing file was neither
    // overwritten nor truncated.
    folder_->writeFile(existing, QByteArray(3376, 'k'));
    QSignalSpy closed(screen_.get(), &CreateArchiveScreen::closed);
    submit(typed);
    QCOMPARE(folder_->platform.messages.texts(), QStringList{message});
    QCOMPARE(folder_->platform.messages.shown().front().kind, MessageKind::Warning);
    QCOMPARE(folder_->platform.messages.shown().front().buttons, platform::MessageButtons::OkCancel);
    QCOMPARE(folderEntries(folder_->dir.path()), QStringList{existing});
    QCOMPARE(QFileInfo(folder_->path(existing)).size(), 3376);
    // The field keeps exactly what was typed, untrimmed, so the user can correct it.
    QCOMPARE(txtFile_->text(), typed);
    QCOMPARE(closed.count(), 0);
    QVERIFY(screen_->isVisible());
    // QTRY_VERIFY keeps processing events until the focus arrives or the timeout ends.
    QTRY_VERIFY(txtFile_->hasFocus());
}

void TestCreaCatalogo::nameTheFileSystemRefuses_data()
{
    // The reason is the program's own Italian, never the system's English description.
    const QString badCharacter = "Il nome contiene un carattere non ammesso dal file system.";
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("removeFolder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("path separator, pasted") << "../fuori" << false << badCharacter;
    QTest::newRow("separator into a sub-folder") << "Foto_Gioco/nascosto" << false << badCharacter;
    // 250 characters fit maxLength, but each 'è' takes two bytes in UTF-8, giving 500 bytes plus
    // ".gdt". By contrast, 250 'g' plus ".gdt" (254 bytes) is created successfully in
    // createsEmptyArchive.
    QTest::newRow("too long for the file system")
        << QString(250, QChar(0x00E8)) << false
        << QString::fromUtf8("Il nome è troppo lungo per il file system.");
    // The program folder is moved to a subfolder "sparita" that is never created.
    QTest::newRow("program folder gone")
        << "Giochi" << true << QString::fromUtf8("La cartella del programma non è più raggiungibile.");
}

void TestCreaCatalogo::nameTheFileSystemRefuses()
{
    QFETCH(QString, typed);
    QFETCH(bool, removeFolder);
    QFETCH(QString, reason);
    QDir(folder_->dir.path()).mkdir("Foto_Gioco");
    // Taken after Foto_Gioco exists, so a refused name must leave the folder exactly as it was.
    const QStringList before = folderEntries(folder_->dir.path());
    if (removeFolder)
        setProgramFolderForTesting(folder_->dir.filePath("sparita"));
    QSignalSpy closed(screen_.get(), &CreateArchiveScreen::closed);
    submit(typed);
    const auto& shown = folder_->platform.messages.shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.front().kind, MessageKind::Error);
    // The expected path joins programFolder() and the typed name with no separator between them,
    // then appends ".gdt".
    QCOMPARE(shown.front().text, QString("Impossibile creare il file \"%1\".\r\n\r\n%2")
                                     .arg(programFolder() + typed + ".gdt", reason));
    QCOMPARE(folderEntries(folder_->dir.path()), before);
    QVERIFY(folderEntries(folder_->dir.filePath("Foto_Gioco")).isEmpty());
    QVERIFY(!QFile::exists(folder_->dir.filePath("../fuori.gdt")));
    QCOMPARE(txtFile_->text(), typed);
    QCOMPARE(closed.count(), 0);
}

void TestCreaCatalogo::refusedCharactersOnlyWhenTyped()
{
    const QString refused = QString::fromUtf8("\"*/:<>?\\°ÇÑçñ");
    QVERIFY(txtFile_->maxLength() == 250);
    // Each refused character is dropped as it is typed: "A", then the refused run, then "|b"
    // leaves "A|b".
    testing::typeText(txtFile_, "A" + refused + "|b");
    QCOMPARE(txtFile_->text(), QString("A|b"));
    // Pasted text is not filtered.
    txtFile_->insert(refused);
    QCOMPARE(txtFile_->text(), "A|b" + refused);
}

void TestCreaCatalogo::refusedCharactersThroughAnInputMethod_data()
{
    // What a dead key or an input method commits, with the cursor between "X" and "Y".
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dead-key tilde and n") << QString::fromUtf8("ñ") << "XY";
    QTest::newRow("composed capital c cedilla") << QString::fromUtf8("Ç") << "XY";
    QTest::newRow("degree sign among letters") << QString::fromUtf8("a°b") << "XabY";
    QTest::newRow("every refused character") << QString::fromUtf8("\"*/:<>?\\°ÇÑçñ") << "XY";
    QTest::newRow("accented letters are welcome") << QString::fromUtf8("èà") << QString::fromUtf8("XèàY");
}

void TestCreaCatalogo::refusedCharactersThroughAnInputMethod()
{
    QFETCH(QString, committed);
    QFETCH(QString, expected);
    // Places the cursor between X and Y.
    txtFile_->setText("XY");
    txtFile_->setCursorPosition(1);
    // A pre-edit "~" comes first, as a dead key composes, and the commit then replaces it.
    QInputMethodEvent composing(QString::fromUtf8("~"), {});
    QCoreApplication::sendEvent(txtFile_, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QCoreApplication::sendEvent(txtFile_, &commit);
    // For "a°b" the degree sign is dropped and "XabY" remains, with the cursor at 3 = 4 - 1, just
    // before Y.
    QCOMPARE(txtFile_->text(), expected);
    // The cursor stays after what was let in, where the user goes on typing.
    QCOMPARE(txtFile_->cursorPosition(), expected.size() - 1);
}

void TestCreaCatalogo::showingEmptiesAndFocusesTheName()
{
    txtFile_->setText("resto");
    // Hiding and showing again counts as a fresh visit, so the old name "resto" must be cleared.
    screen_->hide();
    screen_->show();
    QCOMPARE(txtFile_->text(), QString());
    QTRY_VERIFY(txtFile_->hasFocus());
}

void TestCreaCatalogo::restoringFromTheTaskbarKeepsTheName()
{
    testing::typeText(txtFile_, "Giochi ra");
    txtFile_->setCursorPosition(3);
    // Unlike hide/show, a restore from the taskbar keeps both the text and the cursor position.
    restoreFromTaskbar(screen_.get());
    QCOMPARE(txtFile_->text(), QString("Giochi ra"));
    QCOMPARE(txtFile_->cursorPosition(), 3);
}

void TestCreaCatalogo::nameFieldColourFollowsFocus()
{
    auto colourInside = [this] {
        // Samples a pixel 6 pixels in from the right edge at mid-height, inside the frame, where
        // the background shows rather than the text.
        return txtFile_->grab().toImage().pixelColor(txtFile_->width() - 6, txtFile_->height() / 2);
    };
    QTRY_VERIFY(txtFile_->hasFocus());
    // Pure yellow while the field has the focus.
    QCOMPARE(colourInside(), QColor(0xFF, 0xFF, 0x00));
    // The help image's focus policy is raised so that setFocus can move the focus there.
    child(screen_.get(), "imgGuida")->setFocusPolicy(Qt::StrongFocus);
    child(screen_.get(), "imgGuida")->setFocus();
    QTRY_VERIFY(!txtFile_->hasFocus());
    // The colour the field takes once the focus has gone elsewhere.
    QCOMPARE(colourInside(), QColor(0xF0, 0xF8, 0xFF));
}

void TestCreaCatalogo::cancelLeavesWithoutCreating()
{
    QSignalSpy closed(screen_.get(), &CreateArchiveScreen::closed);
    txtFile_->setText("Giochi");
    // Cancel closes the screen even though a name was typed; nothing is written and no message is
    // shown.
    click(child(screen_.get(), "btnAnnulla"));
    QCOMPARE(closed.count(), 1);
    QVERIFY(folderEntries(folder_->dir.path()).isEmpty());
    QVERIFY(folder_->platform.messages.shown().isEmpty());
}

// Q_OBJECT sits in this .cpp, so the moc output is included at the end.
QTEST_MAIN(TestCreaCatalogo)
#include "tst_crea_catalogo.moc"
