/*
 * Imports a CSV file into an archive, either by only counting what the import would do
 * (planCsvImportFile) or by appending its records (importCsvFile). Both read the archive's ID
 * codes with readArchiveIds, then drive an ImportRun through start() and then next() until it
 * returns false, so the plan the user saw and the records appended come from the same pass.
 * importCsvFile fills fixed-size blocks of records and hands each one to a BackgroundWriter, which
 * appends it through an ArchiveImport. It then keeps the extras and commits; on any failure it
 * undoes the import and maps the exception to an ImportOutcome::Failure.
 */
#include "exchange/CsvImport.h"

#include "storage/BackgroundWriter.h"
#include "storage/ArchiveFile.h"
#include "storage/GameArchive.h"

#include <QFile>

#include <memory>
#include <string>

namespace brivanto {
namespace {

// Records gathered in one block before it is handed to the writer; the last block of a file may
// hold fewer.
constexpr std::size_t RecordsPerWrite = 1024; // 3.4 MB

QString unreadableFileText()
{
    return QStringLiteral("Il file non si pu\u00F2 leggere.");
}

} // namespace

// Reads every record from the first one, whatever position an earlier read left. Records whose
// trimmed ID code is empty are not counted, so they never make a file row look already present.
// Example: three records with ID "A" give ids["A"] == 3.
ArchiveIds readArchiveIds(ArchiveFile& archive)
{
    ArchiveIds ids;
    archive.seek(0);
    while (!archive.atEnd()) {
        QByteArray id = archiveIdOf(archive.readInPlace());
        if (!id.isEmpty())
            ++ids[id];
    }
    return ids;
}

ImportPlan planCsvImport(QIODevice& device, const ArchiveIds& ids)
{
    // The loop body is empty on purpose: next() adds to the plan's counts as it goes, and the
    // records themselves are thrown away. When start() fails, plan().error already says why.
    ImportRun run(device, ids);
    if (run.start()) {
        GameRecord record;
        while (run.next(record)) {
        }
    }
    return run.plan();
}

ImportPlan planCsvImportFile(const QString& csvPath, const QString& archivePath)
{
    ArchiveIds ids;
    // The archive is read before the CSV file is opened: if the archive cannot be read, the plan
    // carries only the archive access error.
    try {
        ArchiveFile archive;
        GameArchive::openForReading(archive, archivePath);
        ids = readArchiveIds(archive);
        archive.close();
    } catch (const ArchiveError&) {
        ImportPlan plan;
        plan.error = archiveAccessErrorText();
        return plan;
    }
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportPlan plan;
        plan.error = unreadableFileText();
        return plan;
    }
    return planCsvImport(file, ids);
}

QString importNotUndoneText()
{
    return QStringLiteral(
        "Attenzione: l'importazione non \u00E8 riuscita e non \u00E8 stato possibile togliere "
        "dall'archivio le schede gi\u00E0 aggiunte.\r\n\r\nAlla prossima apertura l'archivio sar\u00E0 "
        "riportato com'era prima dell'importazione.");
}

ImportOutcome importCsvFile(const QString& csvPath, const QString& archivePath)
{
    return importCsvFile(csvPath, GameArchive(archivePath));
}

ImportOutcome importCsvFile(const QString& csvPath, const GameArchive& target)
{
    ImportOutcome outcome;
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.failure = ImportOutcome::Failure::File;
        outcome.message = unreadableFileText();
        return outcome;
    }
    std::unique_ptr<ArchiveImport> import;
    // The single exit for failures: it undoes what was appended, and with no import begun there is
    // nothing to undo. If undo fails, the outcome becomes Archive with the not-undone message,
    // whatever the first cause was. The counts are zeroed so that callers report nothing imported.
    const auto failed = [&outcome, &import](ImportOutcome::Failure failure, const QString& message) {
        const bool undone = !import || import->undo();
        outcome.failure = undone ? failure : ImportOutcome::Failure::Archive;
        outcome.message = undone ? message : importNotUndoneText();
        outcome.imported = 0;
        outcome.firstPosition = 0;
        return outcome;
    };
    try {
        import = target.beginImport();
        ArchiveFile& archive = import->archive();
        // The ID codes are read again from the archive the import holds, so the skips reflect the
        // archive at this moment rather than when the summary was made.
        ImportRun run(file, readArchiveIds(archive));
        const int before = archive.recordCount();
        import->begin();
        // The records are made in one block while the block before is appended. The archive is
        // the writer's alone until finish(); its failure is kept to be told here.
        std::string appendFailure;
        // Turns the block back into records; an ArchiveError becomes false, with its text kept in
        // appendFailure and read only after finish().
        BackgroundWriter appender([&import, &appendFailure](std::string_view block) {
            try {
                import->append(reinterpret_cast<const GameRecord*>(block.data()), block.size() / RecordSize);
                return true;
            } catch (const ArchiveError& error) {
                appendFailure = error.what();
                return false;
            }
        });
        std::string block(RecordsPerWrite * RecordSize, '\0');
        std::size_t held = 0;
        bool more = run.start();
        bool appended = true;
        // What the store keeps of each game brought: its purchase, and its market value as its
        // first value over time.
        QList<ArchiveImport::Extras> extras;
        int brought = 0;
        while (more && appended) {
            // Each record is read straight into its slot in the block, so it is never copied.
            auto* record = reinterpret_cast<GameRecord*>(block.data() + held * RecordSize);
            more = run.next(*record);
            if (more) {
                ++held;
                ++brought;
                const std::optional<std::int64_t> value = marketValueCents(*record);
                // Extras are kept only for games that bring a market value or a purchase. before +
                // brought is the record's 1-based position in the archive. Example: with 10
                // records before, the third record brought is at position 13.
                if (value || !run.purchase().isEmpty())
                    extras.append({before + brought, GameAnchor::of(*record), run.purchase(), value});
            }
            // A full block is handed over, and so is a partial last one once next() has returned
            // false; when nothing is held, nothing is handed.
            if (held == RecordsPerWrite || (!more && held > 0)) {
                appended = appender.hand(block, held * RecordSize);
                // The block is put back to its full size before the next records are written into
                // it.
                block.resize(RecordsPerWrite * RecordSize);
                held = 0;
            }
        }
        // finish() comes first so that it runs even after a failed hand; with the order swapped,
        // && would skip it.
        appended = appender.finish() && appended;
        if (!appended)
            throw ArchiveError(appendFailure);
        outcome.plan = run.plan();
        // A file error found midway, such as an unclosed quote on a late line, undoes the records
        // already appended.
        if (!run.plan().ok())
            return failed(ImportOutcome::Failure::File, run.plan().error);
        const int after = archive.recordCount();
        const bool bringsExtras = !extras.isEmpty();
        import->keepExtras(std::move(extras));
        import->commit();
        // Reported only when there were extras to write and the import could not write them.
        outcome.extrasLost = bringsExtras && !import->extrasWritten();
        outcome.imported = after - before;
        outcome.firstPosition = outcome.imported > 0 ? before + 1 : 0;
    } catch (const ArchiveReadOnlyError&) {
        return failed(ImportOutcome::Failure::ReadOnly, archiveReadOnlyText());
    } catch (const ArchiveLockError& refused) {
        return failed(ImportOutcome::Failure::InUse, refused.userText());
    } catch (const ArchiveError&) {
        return failed(ImportOutcome::Failure::Archive, archiveAccessErrorText());
    }
    return outcome;
}

} // namespace brivanto
