/*
 * Drives the archive chooser screen through its widgets, found by object name, over a program
 * folder set up fresh for each test. Files written into that folder become the listed archives.
 * The screen reports a choice through archiveChosen, with the full path and the name without its
 * extension, and a plain close through closedToLauncher. Deletion is checked through the desktop
 * trash, which init points at a temporary user data folder. Every question or warning goes through
 * the fixture's scripted platform, whose answers are queued before the click that asks; lock
 * holders are written by hand as lock files next to the archive.
 */
#include "shell/OpenArchiveScreen.h"
#include "storage/ArchiveFile.h"
#include "storage/ArchiveLockFile.h"
#include "storage/FieldText.h"

#include "tests/support/ProgramFolderFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>

using namespace brivanto;
using platform::Answer;
using platform::MessageKind;

namespace {
// The question asked before every deletion; tests compare the full text.
const QString ConfirmDelete = QString::fromUtf8(
    "Si sta per eliminare l'archivio di giochi da tavolo selezionato, con le foto e i documenti allegati "
    "delle sue schede: saranno spostati nel cestino, da cui si potranno ripristinare.\r\n\r\nSi conferma "
    "l'eliminazione dell'archivio?");
// Shown only after a deletion succeeds; its absence marks a failed one.
const QString Deleted = QString::fromUtf8("L'archivio di giochi da tavolo è stato eliminato con successo.");

QString countLine(int n)
{
    // Text of the counter label for n archives; the tests expect it for 0, 1 and 10.
    return QString("Sono stati creati %1 archivi di giochi da tavolo.").arg(n);
}

// The bytes of an archive whose records attach the files named, up to three a record.
QByteArray archiveAttaching(const QList<QStringList>& records)
{
    // Appends one record's raw bytes per entry, so a list of two entries yields 2 * RecordSize
    // bytes.
    QByteArray bytes;
    for (const QStringList& names : records) {
        GameRecord record;
        // Every record gets the same name; only the attachments matter to the deletion tests.
        textToField(QStringLiteral("Gioco"), record.name);
        // The three attachment fields in order, so the i-th name fills the i-th field; an empty
        // name keeps its slot, which pushes the next name into the second field, as Altri's record
        // does.
        Field<250>* fields[] = {&record.attachment1, &record.attachment2, &record.attachment3};
        for (int i = 0; i < names.size(); ++i)
            textToField(names[i], *fields[i]);
        // Copies RecordSize bytes straight from the record's memory, so the file follows
        // GameRecord's in-memory layout.
        bytes += QByteArray(reinterpret_cast<const char*>(&record), RecordSize);
    }
    return bytes;
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are included and directories left out, sorted by name, so comparisons with
    // lists in a fixed order hold.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

class TestApriCatalogo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listsOnlyArchivesInOrder();
    void emptyFolder();
    void warningsWithoutSelection_data();
    void warningsWithoutSelection();
    void openHandsOverPathAndName_data();
    void openHandsOverPathAndName();
    void closingWithWindowButtonReturnsToLauncher();
    void deleteAskedNoKeepsEverything();
    void deleteTakesPhotosAndAttachmentsToTheTrash();
    void holderOfTheSelectedArchiveIsShown();
    void deleteRemovesTheEntryAsListed_data();
    void deleteRemovesTheEntryAsListed();
    void restoringFromTheTaskbarKeepsListAndSelection();
    void deleteThatFailsIsReported();
    void keysSelectAndEnterOpens_data();
    void keysSelectAndEnterOpens();
    void doubleClickOpensTheLine();
    void enterWithoutSelectionOrModifiedOpensNothing_data();
    void enterWithoutSelectionOrModifiedOpensNothing();

private:
    QStringList entries() const;
    void showScreen();
    void select(const QString& entry);

    // Temporary program folder with its scripted platform; rebuilt by init for each test.
    std::unique_ptr<ProgramFolderFixture> folder_;
    std::unique_ptr<QTemporaryDir> userData_; // the desktop's trash lives here
    // The screen under test, created only after XDG_DATA_HOME is set.
    std::unique_ptr<OpenArchiveScreen> screen_;
    // The screen's archive list, looked up inside screen_ and not owned here.
    QListWidget* list_ = nullptr;
};

void TestApriCatalogo::init()
{
    folder_ = std::make_unique<ProgramFolderFixture>();
    userData_ = std::make_unique<QTemporaryDir>();
    // Set before the screen exists, so every move to the trash lands under userData_ and away from
    // the real user's trash.
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData_->path()));
    screen_ = std::make_unique<OpenArchiveScreen>();
    list_ = child<QListWidget>(screen_.get(), "lstFiles");
}

void TestApriCatalogo::cleanup()
{
    screen_.reset();
    folder_.reset();
    userData_.reset();
    // Puts back the usual lock wait, which some tests shorten to 100 ms, even when a comparison
    // failed midway.
    ArchiveFile::setLockTimeoutMs(10000);
}

QStringList TestApriCatalogo::entries() const
{
    QStringList texts;
    // Texts in display order, which is what the ordering tests compare.
    for (int i = 0; i < list_->count(); ++i)
        texts << list_->item(i)->text();
    return texts;
}

void TestApriCatalogo::showScreen()
{
    screen_->show();
    // Makes the screen the active window, which the focus and key handling in the keyboard tests
    // rely on.
    QApplication::setActiveWindow(screen_.get());
}

void TestApriCatalogo::select(const QString& entry)
{
    // Exact text match, and exactly one line may carry it, so names that differ only by leading
    // blanks stay distinct.
    const auto found = list_->findItems(entry, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // A real click at the centre of the line, so selection takes the same mouse path a user takes;
    // the check after it confirms that the click selected that line.
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, list_->visualItemRect(found.front()).center());
    QCOMPARE(list_->selectedItems().value(0), found.front());
}

void TestApriCatalogo::listsOnlyArchivesInOrder()
{
    // Archives are recognised by a .gdt ending in any case, hidden names and names with extra dots
    // included.
    for (const char* name : {"b.gdt", "A.gdt", "c.GDT", "_z.gdt", "Giochi v.2.gdt", ".nascosto.gdt"})
        folder_->writeFile(QString::fromUtf8(name));
    for (const char* name : {"Èlite.gdt", "Zaino.gdt", "Élite.gdt", "època.gdt"})
        folder_->writeFile(QString::fromUtf8(name));
    // None of these may be listed: other extensions, .gdt files inside subfolders, and a name
    // ending in .bak.
    for (const char* other : {"unins000.dll", "Guida.pdf", "Zendaro.xls", "Foto_Gioco/b_Foto_A_1.jpg",
                              "Documenti_Allegati/x.gdt", "a.gdt.bak"})
        folder_->writeFile(QString::fromUtf8(other));
    // A folder whose name ends in .gdt is not an archive either.
    QDir(folder_->dir.path()).mkdir("cartella.gdt");

    showScreen();
    // Only a-z fold: '.' and '_' compare by their codes against the capitals, and accented
    // letters by theirs (È 0xC8, É 0xC9, è 0xE8), so "època" stays after "Élite".
    QCOMPARE(entries(), QStringList({".nascosto.gdt", "A.gdt", "b.gdt", "c.GDT", "Giochi v.2.gdt",
                                     "Zaino.gdt", "_z.gdt", QString::fromUtf8("Èlite.gdt"),
                                     QString::fromUtf8("Élite.gdt"), QString::fromUtf8("època.gdt")}));
    // Ten archives: all six of the first group and all four of the second.
    QCOMPARE(child<QLabel>(screen_.get(), "lblCreati")->text(), countLine(10));
    // The first archive is selected, ready for Enter.
    QCOMPARE(list_->selectedItems(), QList<QListWidgetItem*>{list_->item(0)});
    QCOMPARE(list_->currentRow(), 0);
    QCOMPARE(list_->item(0)->font().family(), QString("Courier New"));
    QCOMPARE(list_->item(0)->font().pointSize(), 14);
    // The screen starts each showing with this value; the open test checks that it comes back
    // after a choice.
    QCOMPARE(child<QLabel>(screen_.get(), "lblMemory")->text(), QString("avvio"));
}

void TestApriCatalogo::emptyFolder()
{
    showScreen();
    // An empty folder lists nothing, and the counter still shows its line, with 0.
    QVERIFY(entries().isEmpty());
    QCOMPARE(child<QLabel>(screen_.get(), "lblCreati")->text(), countLine(0));
}

void TestApriCatalogo::warningsWithoutSelection_data()
{
    // Each row sets whether the folder has an archive, which button to press, and the exact
    // warning; the wording differs between open and delete and between an empty list and a missing
    // selection.
    QTest::addColumn<bool>("withArchives");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("open, empty list") << false << "btnApri"
                                      << "Attenzione: l'elenco non contiene nessun archivio.";
    QTest::newRow("delete, empty list")
        << false << "btnElimina"
        << "Attenzione: l'elenco non contiene nessun archivio di giochi da tavolo.";
    QTest::newRow("open, nothing selected")
        << true << "btnApri"
        << "Attenzione: selezionare l'archivio di giochi da tavolo dall'elenco prima di premere il pulsante "
           "Apri archivio.";
    QTest::newRow("delete, nothing selected") << true << "btnElimina"
                                              << "Attenzione: selezionare dall'elenco l'archivio da "
                                                 "eliminare prima di premere il pulsante del cestino.";
}

void TestApriCatalogo::warningsWithoutSelection()
{
    QFETCH(bool, withArchives);
    QFETCH(QString, button);
    QFETCH(QString, message);
    if (withArchives)
        folder_->writeFile("Giochi.gdt");
    showScreen();
    QSignalSpy toEditor(screen_.get(), &OpenArchiveScreen::archiveChosen);
    // The first archive comes selected: the user took the selection away (Ctrl+click).
    list_->clearSelection();
    // The lookup takes a char string, hence the Latin-1 conversion of the row's button name.
    click(child(screen_.get(), button.toLatin1().constData()));
    // Exactly one message, with exactly this text, and it is a warning.
    QCOMPARE(folder_->platform.messages.texts(), QStringList{message});
    QCOMPARE(folder_->platform.messages.shown().front().kind, MessageKind::Warning);
    // The screen stays open, nothing is chosen, and the list is left as it was.
    QVERIFY(screen_->isVisible());
    QCOMPARE(toEditor.count(), 0);
    QCOMPARE(entries().size(), withArchives ? 1 : 0);
}

void TestApriCatalogo::openHandsOverPathAndName_data()
{
    // Rows pair the listed file with the name expected in archiveChosen: only the final extension
    // goes, whatever its case, while inner dots and leading whitespace stay.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Giochi rari.gdt"
                           << "Giochi rari";
    QTest::newRow("dots in the name") << "Giochi v.2.gdt"
                                      << "Giochi v.2";
    QTest::newRow("capital extension") << "Vecchi.GDT"
                                       << "Vecchi";
    // Names placed in the folder by someone else: the file as listed, never a trimmed one.
    QTest::newRow("leading blank") << " Giochi.gdt"
                                   << " Giochi";
    QTest::newRow("leading tab") << "\tGiochi.gdt"
                                 << "\tGiochi";
}

void TestApriCatalogo::openHandsOverPathAndName()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    // Other archives are present, so the chosen one must come from the selected line.
    folder_->writeFile("Altro.gdt");
    folder_->writeFile("Giochi.gdt");
    folder_->writeFile(entry);
    showScreen();
    select(entry);
    QSignalSpy toEditor(screen_.get(), &OpenArchiveScreen::archiveChosen);
    QSignalSpy toLauncher(screen_.get(), &OpenArchiveScreen::closedToLauncher);
    click(child(screen_.get(), "btnApri"));
    QCOMPARE(toEditor.count(), 1);
    // First argument: the full path in the folder; second: the name without its extension.
    QCOMPARE(toEditor.front().at(0).toString(), folder_->path(entry));
    QCOMPARE(toEditor.front().at(1).toString(), name);
    QCOMPARE(toLauncher.count(), 0);
    // Choosing hides the screen, without the launcher signal and without any message.
    QVERIFY(!screen_->isVisible());
    QVERIFY(folder_->platform.messages.shown().isEmpty());

    // The next showing starts afresh: back to the launcher unless "Apri archivio" is pressed,
    // and the first archive selected again.
    showScreen();
    QCOMPARE(child<QLabel>(screen_.get(), "lblMemory")->text(), QString("avvio"));
    QCOMPARE(list_->selectedItems(), QList<QListWidgetItem*>{list_->item(0)});
}

void TestApriCatalogo::closingWithWindowButtonReturnsToLauncher()
{
    folder_->writeFile("Giochi.gdt");
    showScreen();
    select("Giochi.gdt");
    QSignalSpy toEditor(screen_.get(), &OpenArchiveScreen::archiveChosen);
    QSignalSpy toLauncher(screen_.get(), &OpenArchiveScreen::closedToLauncher);
    // Closing the window goes back to the launcher even with an archive selected.
    screen_->close();
    QCOMPARE(toLauncher.count(), 1);
    QCOMPARE(toEditor.count(), 0);
}

void TestApriCatalogo::deleteAskedNoKeepsEverything()
{
    folder_->writeFile("Giochi.gdt", "x");
    showScreen();
    select("Giochi.gdt");
    // Declining the question must leave the file, the list and the selection as they were.
    folder_->platform.messages.answerNext(Answer::No);
    click(child(screen_.get(), "btnElimina"));
    QCOMPARE(folder_->platform.messages.texts(), QStringList{ConfirmDelete});
    QCOMPARE(folder_->platform.messages.shown().front().kind, MessageKind::Confirmation);
    QCOMPARE(folder_->platform.messages.shown().front().buttons, platform::MessageButtons::YesNo);
    QVERIFY(QFile::exists(folder_->path("Giochi.gdt")));
    QCOMPARE(entries(), QStringList{"Giochi.gdt"});
    QCOMPARE(list_->selectedItems().size(), 1);
}

void TestApriCatalogo::deleteTakesPhotosAndAttachmentsToTheTrash()
{
    // Giochi's records attach manuale.pdf and condiviso.pdf; Altri's attach condiviso.pdf too, which
    // therefore stays. Giochi's photos go at every position, the one past its last record too, so
    // that a new archive named Giochi starts without them; other archives' photos stay.
    folder_->writeFile("Giochi.gdt", archiveAttaching({{"manuale.pdf"}, {"condiviso.pdf", "../fuori.pdf"}}));
    // Altri attaches condiviso.pdf in its second field, so that file is shared with Giochi and
    // must stay.
    folder_->writeFile("Altri.gdt", archiveAttaching({{"", "condiviso.pdf"}}));
    // Each file holds its own relative path as content, so a trashed file can later be matched to
    // where it came from.
    for (const char* name : {"Foto_Gioco/Giochi_Foto_A_1.jpg", "Foto_Gioco/Giochi_Foto_B_2.jpg",
                             "Foto_Gioco/Giochi_Foto_A_9.JPG", "Foto_Gioco/Giochi_Foto_A_01.jpg",
                             "Foto_Gioco/Altri_Foto_A_1.jpg", "Documenti_Allegati/manuale.pdf",
                             "Documenti_Allegati/condiviso.pdf", "Documenti_Allegati/estraneo.pdf", "fuori.pdf"})
        folder_->writeFile(QString::fromUtf8(name), QByteArray(name));
    showScreen();
    select("Giochi.gdt");
    folder_->platform.messages.answerNext(Answer::Yes);
    click(child(screen_.get(), "btnElimina"));
    // The question, then the success notice, and nothing else.
    QCOMPARE(folder_->platform.messages.texts(), QStringList({ConfirmDelete, Deleted}));
    QCOMPARE(folder_->platform.messages.shown().back().kind, MessageKind::Information);

    // Freedesktop trash layout under XDG_DATA_HOME: moved files go to files/, and a .trashinfo per
    // file in info/ records where each one was.
    const QString trash = userData_->filePath("Trash");
    // Sorted as filesIn returns them. Giochi_Foto_A_01.jpg is not among them and stays; nor is
    // condiviso.pdf, still used by Altri, estraneo.pdf, attached by no record, or fuori.pdf, named
    // through ../ from outside the attachments folder.
    const QStringList trashed{"Giochi.gdt", "Giochi_Foto_A_1.jpg", "Giochi_Foto_A_9.JPG", "Giochi_Foto_B_2.jpg",
                              "manuale.pdf"};
    QCOMPARE(filesIn(trash + "/files"), trashed);
    // Each can be put back where it was from the file manager.
    for (const QString& name : trashed) {
        QFile info(trash + "/info/" + name + ".trashinfo");
        QVERIFY2(info.open(QIODevice::ReadOnly), qPrintable(name));
        // Maps each trashed name back to its folder: the archive at the top level, the attachment
        // under Documenti_Allegati, photos under Foto_Gioco.
        const QString original = QFileInfo(folder_->path(name == "Giochi.gdt"    ? name
                                                         : name == "manuale.pdf" ? "Documenti_Allegati/" + name
                                                                                 : "Foto_Gioco/" + name))
                                     .absoluteFilePath();
        // The trash format stores the absolute path percent-encoded, with '/' left as it is.
        QVERIFY2(info.readAll().contains("Path=" + QUrl::toPercentEncoding(original, "/")), qPrintable(name));
    }
    QFile kept(trash + "/files/Giochi_Foto_B_2.jpg");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The content written at setup shows that the trashed file is the original that was moved.
    QCOMPARE(kept.readAll(), QByteArray("Foto_Gioco/Giochi_Foto_B_2.jpg"));
    QCOMPARE(filesIn(folder_->path("Foto_Gioco")), QStringList({"Altri_Foto_A_1.jpg", "Giochi_Foto_A_01.jpg"}));
    QCOMPARE(filesIn(folder_->path("Documenti_Allegati")), QStringList({"condiviso.pdf", "estraneo.pdf"}));
    QCOMPARE(filesIn(folder_->dir.path()), QStringList({"Altri.gdt", "fuori.pdf"}));

    QCOMPARE(entries(), QStringList{"Altri.gdt"});
    QCOMPARE(child<QLabel>(screen_.get(), "lblCreati")->text(), countLine(1));
    // No other line takes the selection, lblFile is cleared, and the screen stays open.
    QVERIFY(list_->selectedItems().isEmpty());
    QCOMPARE(child<QLabel>(screen_.get(), "lblFile")->text(), QString());
    QVERIFY(screen_->isVisible());
}

void TestApriCatalogo::holderOfTheSelectedArchiveIsShown()
{
    // PC-CUCINA is changing Giochi (it took it a minute ago): the screen says so when Giochi is
    // selected, lists no lock file, and deletes nothing under it.
    folder_->writeFile("Altri.gdt");
    folder_->writeFile("Giochi.gdt", "x");
    // A lock file next to the archive, in serializeLockHolder's format; it does not end in .gdt,
    // so it is not listed.
    folder_->writeFile("Giochi.gdt.in_uso",
                       serializeLockHolder({"mario", "PC-CUCINA", 4242,
                                            QDateTime(QDate::currentDate(), QTime(10, 42)).toUTC()}));
    // The scripted clock reads one minute after the lock time.
    folder_->platform.clock.set(QDateTime(QDate::currentDate(), QTime(10, 43)));
    const QString holder("In uso da mario su PC-CUCINA dalle 10:42.");
    showScreen();
    QCOMPARE(entries(), QStringList({"Altri.gdt", "Giochi.gdt"}));
    auto* inUse = child<QLabel>(screen_.get(), "lblInUso");
    // Nothing is shown until the held archive is selected.
    QCOMPARE(inUse->text(), QString());
    select("Giochi.gdt");
    QCOMPARE(inUse->text(), holder);
    // The same text reaches screen readers through the list's description, and the label has its
    // own accessible name.
    QCOMPARE(list_->accessibleDescription(), holder);
    QCOMPARE(inUse->accessibleName(), QString("Archivio in uso"));

    // A short lock wait, so the deletion gives up quickly; cleanup restores the usual one.
    ArchiveFile::setLockTimeoutMs(100);
    folder_->platform.messages.answerNext(Answer::Yes);
    click(child(screen_.get(), "btnElimina"));
    // The confirmation comes first, then a warning that names the holder; the file stays and the
    // list is unchanged.
    QCOMPARE(folder_->platform.messages.shown().size(), 2);
    QCOMPARE(folder_->platform.messages.shown().back().kind, MessageKind::Warning);
    QVERIFY2(folder_->platform.messages.shown().back().text.startsWith(
                 QString::fromUtf8("Attenzione: l'archivio è in uso da mario su PC-CUCINA dalle 10:42.")),
             qPrintable(folder_->platform.messages.shown().back().text));
    QVERIFY(QFile::exists(folder_->path("Giochi.gdt")));
    QCOMPARE(entries(), QStringList({"Altri.gdt", "Giochi.gdt"}));

    select("Altri.gdt");
    // Selecting an archive with no lock clears both the label and the description.
    QCOMPARE(inUse->text(), QString());
    QCOMPARE(list_->accessibleDescription(), QString());
}

void TestApriCatalogo::deleteRemovesTheEntryAsListed_data()
{
    QTest::addColumn<QString>("entry");
    // Each row has leading whitespace that a trimmed name would turn into Giochi.gdt, the file
    // that must survive.
    QTest::newRow("leading blank") << " Giochi.gdt";
    QTest::newRow("leading tab") << "\tGiochi.gdt";
    QTest::newRow("leading blanks and tab") << " \t Giochi.gdt";
}

void TestApriCatalogo::deleteRemovesTheEntryAsListed()
{
    QFETCH(QString, entry);
    // Distinct contents tell the two files apart after the deletion.
    folder_->writeFile("Giochi.gdt", "tenuto");
    folder_->writeFile(entry, "da eliminare");
    showScreen();
    select(entry);
    folder_->platform.messages.answerNext(Answer::Yes);
    click(child(screen_.get(), "btnElimina"));
    QCOMPARE(folder_->platform.messages.texts(), QStringList({ConfirmDelete, Deleted}));
    // The listed name is the one deleted, while Giochi.gdt keeps its content.
    QVERIFY(!QFile::exists(folder_->path(entry)));
    QFile kept(folder_->path("Giochi.gdt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("tenuto"));
    QCOMPARE(entries(), QStringList{"Giochi.gdt"});
}

void TestApriCatalogo::restoringFromTheTaskbarKeepsListAndSelection()
{
    folder_->writeFile("Giochi.gdt");
    showScreen();
    select("Giochi.gdt");
    // Added while the screen is up; restoring from the task bar must not reread the folder.
    folder_->writeFile("Nuovo.gdt");
    restoreFromTaskbar(screen_.get());
    QCOMPARE(entries(), QStringList{"Giochi.gdt"});
    QCOMPARE(child<QLabel>(screen_.get(), "lblCreati")->text(), countLine(1));
    QSignalSpy toEditor(screen_.get(), &OpenArchiveScreen::archiveChosen);
    // The selection survived the restore, so the open button chooses Giochi.gdt.
    click(child(screen_.get(), "btnApri"));
    QCOMPARE(toEditor.count(), 1);
    QCOMPARE(toEditor.front().at(0).toString(), folder_->path("Giochi.gdt"));
}

void TestApriCatalogo::deleteThatFailsIsReported()
{
    // The file goes missing while the question is open (another workstation deleted it).
    folder_->writeFile("Giochi.gdt", "x");
    folder_->writeFile("Altri.gdt", "x");
    showScreen();
    select("Giochi.gdt");
    folder_->platform.messages.answerNext(Answer::Yes);
    // Runs while the confirmation is up and removes the file before the screen acts on the Yes.
    folder_->platform.messages.whileShowing([this] { QFile::remove(folder_->path("Giochi.gdt")); });
    click(child(screen_.get(), "btnElimina"));
    const auto& shown = folder_->platform.messages.shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.back().kind, MessageKind::Warning);
    // Only the start is compared; the rest of the text is not fixed by this test.
    QVERIFY(shown.back().text.startsWith(QString::fromUtf8("Attenzione: non è stato possibile eliminare")));
    QVERIFY(!folder_->platform.messages.texts().contains(Deleted));
    // The vanished archive leaves the list anyway, and the counter drops to 1.
    QCOMPARE(entries(), QStringList{"Altri.gdt"});
    QCOMPARE(child<QLabel>(screen_.get(), "lblCreati")->text(), countLine(1));
}

void TestApriCatalogo::keysSelectAndEnterOpens_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QString>("opened");
    // Listed as "Altro.gdt", "Bosco.gdt", "Giochi rari.gdt", "Zeta.gdt".
    QTest::newRow("as shown") << QList<Qt::Key>{} << "Altro.gdt";
    QTest::newRow("Down") << QList<Qt::Key>{Qt::Key_Down} << "Bosco.gdt";
    QTest::newRow("Down Down Up") << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << "Bosco.gdt";
    QTest::newRow("End") << QList<Qt::Key>{Qt::Key_End} << "Zeta.gdt";
    QTest::newRow("End Home") << QList<Qt::Key>{Qt::Key_End, Qt::Key_Home} << "Altro.gdt";
    // With four lines, Page Down from the first reaches the last.
    QTest::newRow("Page Down") << QList<Qt::Key>{Qt::Key_PageDown} << "Zeta.gdt";
    // Typing a letter jumps to the first line that starts with it.
    QTest::newRow("first letter") << QList<Qt::Key>{Qt::Key_G} << "Giochi rari.gdt";
}

// The keyboard alone: the list takes the focus with Tab, the keys move the selection with the
// current line, and Enter opens the selected archive.
void TestApriCatalogo::keysSelectAndEnterOpens()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QString, opened);
    for (const char* name : {"Zeta.gdt", "Giochi rari.gdt", "Bosco.gdt", "Altro.gdt"})
        folder_->writeFile(QString::fromUtf8(name));
    showScreen();
    // Key events reach the list only once the window is really active.
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
    // Focus is given as Tab would give it, and the selection the screen made is kept, as the row
    // with no keys expects.
    list_->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : keys)
        QTest::keyClick(list_, key);
    // Gives an empty string when nothing is selected, so a lost selection fails the comparison
    // instead of dereferencing null.
    QCOMPARE(list_->selectedItems().value(0) ? list_->selectedItems().value(0)->text() : QString(), opened);

    QSignalSpy toEditor(screen_.get(), &OpenArchiveScreen::archiveChosen);
    QTest::keyClick(list_, Qt::Key_Return);
    QCOMPARE(toEditor.count(), 1);
    QCOMPARE(toEditor.front().at(0).toString(), folder_->path(opened));
    // Enter behaves as the open button does: the screen hides and no message appears.
    QVERIFY(!screen_->isVisible());
    QVERIFY(folder_->platform.messages.shown().isEmpty());
}

void TestApriCatalogo::doubleClickOpensTheLine()
{
    for (const char* name : {"Altro.gdt", "Giochi.gdt"})
        folder_->writeFile(QString::fromUtf8(name));
    showScreen();
    QSignalSpy toEditor(screen_.get(), &OpenArchiveScreen::archiveChosen);
    const QPoint line = list_->visualItemRect(list_->item(1)).center();
    // A single click first, as a real double click starts with one; it only selects.
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, line);
    QCOMPARE(toEditor.count(), 1);
    // Exactly one choice, for the double-clicked line.
    QCOMPARE(toEditor.front().at(0).toString(), folder_->path("Giochi.gdt"));
}

void TestApriCatalogo::enterWithoutSelectionOrModifiedOpensNothing_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Enter with nothing selected, or with Shift or Ctrl held, must open nothing.
    QTest::newRow("nothing selected") << false << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Enter") << true << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Enter") << true << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestApriCatalogo::enterWithoutSelectionOrModifiedOpensNothing()
{
    QFETCH(bool, selected);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    folder_->writeFile("Giochi.gdt");
    showScreen();
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
    list_->setFocus(Qt::TabFocusReason);
    if (!selected)
        list_->clearSelection();
    QSignalSpy toEditor(screen_.get(), &OpenArchiveScreen::archiveChosen);
    QTest::keyClick(list_, Qt::Key_Return, modifiers);
    QCOMPARE(toEditor.count(), 0);
    QVERIFY(screen_->isVisible());
    // Unlike the open button, Enter without a selection shows no warning either.
    QVERIFY(folder_->platform.messages.shown().isEmpty());
}

// Builds the application object and runs every test slot of TestApriCatalogo, with init and
// cleanup around each one.
QTEST_MAIN(TestApriCatalogo)
#include "tst_apri_catalogo.moc"
