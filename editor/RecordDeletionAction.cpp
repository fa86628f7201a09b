// The record editor's deletion of the record on screen, and what a save does when another
// workstation changed or moved the record since it was shown.
#include "collection/EditorFields.h"
#include "editor/RecordEditor.h"
#include "platform/MessageBoxes.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldText.h"
#include "storage/GameArchive.h"

#include <QLabel>

#include <algorithm>

namespace brivanto {
namespace {
QString deletionQuestion(int position, const QString& name)
{
    return QStringLiteral(
               "Si sta per eliminare dall'archivio la scheda n. %1 \"%2\". Le due foto della scheda "
               "saranno spostate nel cestino del computer.\r\n\r\nSi conferma l'eliminazione della "
               "scheda?")
        .arg(position)
        .arg(name);
}

const QString NothingToDelete =
    QStringLiteral("La schermata contiene una nuova scheda, non ancora salvata in archivio: non c'\u00E8 "
                   "nessuna scheda da eliminare.");
const QString Deleted = QStringLiteral("La scheda \u00E8 stata eliminata dall'archivio.");
// Committed, with photos still to move: the journal stays and the next opening finishes the work.
const QString DeletedUnfinished = QStringLiteral(
    "La scheda \u00E8 stata eliminata dall'archivio, ma non \u00E8 stato possibile completare lo "
    "spostamento delle foto delle schede successive.\r\n\r\nIl programma lo completer\u00E0 alla "
    "prossima apertura dell'archivio: fino ad allora alcune schede potrebbero mostrare le foto di "
    "un'altra scheda. Accertarsi di possedere i privilegi di scrittura nella cartella Foto_Gioco del "
    "programma.");
const QString PhotosKept =
    QStringLiteral("\r\n\r\nNon \u00E8 stato possibile spostare le sue foto nel cestino del computer: sono "
                   "state conservate nella cartella Foto_Gioco/Eliminate del programma.");
const QString RecordMoved =
    QStringLiteral("Attenzione: la scheda \u00E8 stata modificata o spostata da un'altra postazione dopo che "
                   "\u00E8 stata visualizzata. Nessuna scheda \u00E8 stata eliminata.\r\n\r\nVisualizzare di "
                   "nuovo la scheda e, se necessario, ripetere l'eliminazione.");
// The store could not follow: its rows stay where they were, detached from the records that moved.
const QString StoreNotUpdatedOnDeletion = QStringLiteral(
    "Attenzione: non \u00E8 stato possibile aggiornare il registro dei prestiti, degli acquisti e dei "
    "valori dell'archivio. I dati delle schede successive a quella eliminata non sono pi\u00F9 "
    "collegati ai loro giochi: si possono ricollegare dalla finestra dei prestiti.");
const QString NotWholeRecords =
    QStringLiteral("Attenzione: la lunghezza dell'archivio non corrisponde a un numero intero di schede, "
                   "quindi l'archivio potrebbe essere danneggiato. Nessuna scheda \u00E8 stata eliminata.");

QString staleSaveQuestion(int position)
{
    return QStringLiteral(
               "La scheda \u00E8 stata modificata o spostata da un'altra postazione dopo che \u00E8 "
               "stata visualizzata. Per non cancellare il lavoro dell'altra postazione, la scheda in "
               "archivio non \u00E8 stata sovrascritta.\r\n\r\nSalvare la schermata come nuova scheda "
               "in fondo all'archivio?\r\n\r\nS\u00EC: la schermata viene salvata come nuova "
               "scheda.\r\nNo: la schermata viene abbandonata e si visualizza la scheda che ora "
               "occupa in archivio la posizione n. %1.\r\nAnnulla: si torna alla schermata senza "
               "salvare.")
        .arg(position);
}
} // namespace

void RecordEditor::deleteShownRecord()
{
    bool isPosition = false;
    const int shown = position().toInt(&isPosition);
    // An empty position label (a new record), a text that is not a number, or a position below 1
    // all mean there is nothing in the archive to delete.
    if (!isPosition || shown < 1) {
        platform::information(this, NothingToDelete);
        return;
    }
    // Checked before the confirmation, so the user is never asked to confirm a deletion that
    // cannot be written.
    if (!gameArchive().writable()) {
        platform::warning(this, archiveReadOnlyText());
        return;
    }
    // The question names the game as the archive holds it, which is what leaves the archive.
    const QString name =
        trimmed(fieldToText(fieldAt(loaded_, Fields[GameField::name]), Fields[GameField::name].capacity));
    // The question's default answer is No; declining leaves the screen and the archive untouched.
    if (!platform::confirmDefaultNo(this, deletionQuestion(shown, name)))
        return;
    try {
        // loaded_ is passed so that the archive can answer RecordChanged when the bytes at `shown`
        // no longer match what was read.
        const DeletionResult result = gameArchive().deleteRecord(shown, recordView(loaded_));
        switch (result.outcome) {
        case DeletionOutcome::Deleted:
            try {
                // Shows the record that moved into the freed position, or the new last one.
                // Deleting record 5 of 5 shows record 4, and deleting the only record empties the
                // screen. A read error here is caught locally, so it does not reach the outer
                // handlers and get reported as a failed deletion.
                showRecordAtOrBefore(shown);
            } catch (const ArchiveError&) {
                clearScreen(); // the game is gone all the same: never show it again
            }
            // Reading the archive again may already have finished what was left.
            if (result.unfinished && gameArchive().changeInterrupted())
                platform::warning(this, DeletedUnfinished);
            else
                platform::information(this, result.photosKept > 0 ? Deleted + PhotosKept : Deleted);
            // A second warning follows the main message when the store rows were not moved.
            if (!result.storeRowsMoved)
                platform::warning(this, StoreNotUpdatedOnDeletion);
            return;
        case DeletionOutcome::RecordChanged:
            // Nothing was deleted; the screen keeps the shown record and any edits.
            platform::warning(this, RecordMoved);
            return;
        case DeletionOutcome::NotWholeRecords:
            platform::warning(this, NotWholeRecords);
            return;
        }
    } catch (const ArchiveReadOnlyError&) {
        platform::warning(this, archiveReadOnlyText());
    } catch (const ArchiveLockError& refused) {
        platform::warning(this, refused.userText());
    } catch (const ArchiveError&) {
        platform::error(this, archiveAccessErrorText());
    }
}

void RecordEditor::showRecordAtOrBefore(int wanted)
{
    ArchiveFile archive;
    gameArchive().openForReading(archive);
    const int count = archive.recordCount();
    // An emptied archive gives a blank new-record screen instead of a seek.
    if (count == 0) {
        archive.close();
        clearScreen();
        return;
    }
    // Positions are 1-based and seek is 0-based. With 5 records, wanted 7 clamps to 5 and seeks
    // index 4, and wanted 0 clamps to 1 and seeks index 0.
    archive.seek(std::clamp(wanted, 1, count) - 1);
    archive.read(buffer_);
    // The label will show the position the archive reports after the read, and the file is closed
    // before the screen is filled.
    const int shown = archive.position();
    archive.close();
    showRecord(buffer_, shown);
}

bool RecordEditor::resolveStaleSave(int stalePosition)
{
    switch (platform::askYesNoCancel(this, staleSaveQuestion(stalePosition))) {
    case platform::Answer::Yes:
        // A screen without a position is saved at the end of the archive.
        lblPosizione_->clear();
        // The result of saveRecord is returned, so the answer is true only if the appended save
        // succeeded.
        return saveRecord();
    case platform::Answer::No:
        // The screen's edits are dropped and whatever record now sits at that position, or the
        // last one, is shown. An ArchiveError from that read goes to the caller.
        showRecordAtOrBefore(stalePosition);
        return false;
    // Cancel, or any other answer, keeps the screen as typed and unsaved.
    default:
        return false;
    }
}

} // namespace brivanto
