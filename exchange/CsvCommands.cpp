/*
 * Runs the menu commands that move an archive to and from CSV. Export asks for a path, writes
 * under the wait cursor and reports the status. Import first checks that the archive can be
 * written and that the record on screen is settled, then plans the import. Next it shows that plan
 * for confirmation, imports the file and finally puts the first imported game on the editor.
 */
#include "exchange/CsvCommands.h"

#include "collection/RecordOnScreen.h"
#include "exchange/CsvExport.h"
#include "exchange/CsvImport.h"
#include "exchange/ImportSummaryDialog.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "ui/WaitCursor.h"
#include "storage/ArchiveFile.h"
#include "storage/GameArchive.h"

#include <QDialog>
#include <QDir>
#include <QPointer>

namespace brivanto {

namespace {
const QString CsvFilter = QStringLiteral("File CSV (*.csv)");
} // namespace

void exportCsvChosenByUser(QWidget* parent, const QString& archivePath, const QString& archiveName)
{
    const QString path = platform::Dialogs::current().saveFile(
        parent, {.title = QStringLiteral("Esporta l'archivio in un file CSV"),
                 .filters = {CsvFilter},
                 .initialName = defaultCsvExportPath(archiveName),
                 .defaultExtension = QStringLiteral("csv"),
                 .askBeforeReplacing = true});
    // An empty path ends the command without writing anything.
    if (path.isEmpty())
        return;
    CsvExportStatus status;
    {
        WaitCursor wait;
        status = exportArchiveCsv(archivePath, path);
    }
    switch (status) {
    case CsvExportStatus::Written:
        platform::information(parent,
                              QStringLiteral("Le schede in archivio sono state esportate nel file CSV:\n\n") +
                                  QDir::toNativeSeparators(path));
        return;
    case CsvExportStatus::WrittenWithoutPurchases:
        platform::warning(parent,
                          QStringLiteral("Le schede in archivio sono state esportate nel file CSV:\n\n") +
                              QDir::toNativeSeparators(path) +
                              QStringLiteral("\n\nAttenzione: i prezzi pagati e le date di acquisto non si possono "
                                             "leggere, e le loro colonne sono rimaste vuote."));
        return;
    case CsvExportStatus::ArchiveUnreadable:
        platform::error(parent, archiveAccessErrorText());
        return;
    case CsvExportStatus::FileNotWritten:
        platform::warning(parent, QStringLiteral("Attenzione: il file CSV non \u00E8 stato scritto.\n\n") +
                                      QDir::toNativeSeparators(path) +
                                      QStringLiteral("\n\nAccertarsi che la cartella esista, che vi si possa "
                                                     "scrivere e che il disco non sia pieno."));
        return;
    }
}

namespace {
// Puts the record at `position` on the editor, with its photos.
void showImportedRecord(RecordOnScreen& editor, int position)
{
    try {
        ArchiveFile archive;
        GameArchive::openForReading(archive, editor.archiveFile());
        // Positions count from 1, while the archive is sought by index from 0.
        archive.seek(position - 1);
        GameRecord record{};
        archive.read(record);
        // The archive is closed before the editor shows the record, so no file stays open while it
        // is on screen.
        archive.close();
        editor.showRecord(record, position);
    } catch (const ArchiveError&) {
        platform::error(editor.owner(), archiveAccessErrorText());
    }
}
} // namespace

void importCsvIntoEditor(RecordOnScreen& editor)
{
    QWidget* parent = editor.owner();
    // A read-only archive is refused before the user is offered a save or asked for a file.
    if (!GameArchive(editor.archiveFile()).writable()) {
        platform::warning(parent, archiveReadOnlyText());
        return;
    }
    // A false result stops the command before any file is chosen.
    if (!editor.offerToSaveChanges())
        return;
    const QString path = platform::Dialogs::current().openFile(
        parent, {.title = QStringLiteral("Importa giochi da un file CSV"),
                 .filters = {CsvFilter, QStringLiteral("Tutti i file (*.*)")},
                 .initialName = {},
                 .defaultExtension = {},
                 .askBeforeReplacing = false});
    if (path.isEmpty())
        return;
    ImportPlan plan;
    {
        WaitCursor wait;
        // Planning only reads the file; the archive changes only later, in importCsvFile, which
        // reads the file again.
        plan = planCsvImportFile(path, editor.archiveFile());
    }
    if (!plan.ok()) {
        platform::warning(parent, plan.error);
        return;
    }
    // The QPointer turns null if the dialog is destroyed while exec runs, and deleting a null
    // pointer does nothing.
    QPointer<ImportSummaryDialog> summary = new ImportSummaryDialog(plan, path, parent);
    const bool accepted = summary->exec() == QDialog::Accepted;
    delete summary.data();
    if (!accepted)
        return;
    ImportOutcome outcome;
    {
        WaitCursor wait;
        outcome = importCsvFile(path, editor.archiveFile());
    }
    // Archive failures are shown as errors; any other failure is shown as a warning.
    if (outcome.failure != ImportOutcome::Failure::None) {
        (outcome.failure == ImportOutcome::Failure::Archive ? platform::error
                                                            : platform::warning)(parent, outcome.message);
        return;
    }
    // Lost extras only warn: the games are already imported, so the first one is still shown.
    if (outcome.extrasLost)
        platform::warning(parent, QStringLiteral(
                                      "I giochi sono stati importati, ma senza i prezzi pagati, le date di acquisto "
                                      "e i valori: il registro accanto all'archivio non si pu\u00F2 aggiornare."));
    // A firstPosition of 0 or less leaves the editor as it was.
    if (outcome.firstPosition > 0)
        showImportedRecord(editor, outcome.firstPosition);
}

} // namespace brivanto
