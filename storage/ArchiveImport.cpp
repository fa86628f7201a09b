/*
 * Makes appending records to an archive undoable across a crash. begin saves the archive's old
 * length and the bytes past its last whole record in a journal beside it, then syncs the folder.
 * append adds records, and commit syncs the archive, writes the kept extras to the store, then
 * removes the journal. undo, the destructor of an unfinished import, or recoverImport at a later
 * opening cuts the archive back to the journal's length and drops store rows past its old record
 * count. begin must come before any append.
 */
#include "storage/ArchiveImport.h"

#include "platform/Clock.h"
#include "platform/FileCalls.h"
#include "storage/ArchiveStore.h"
#include "storage/StorageFiles.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace brivanto {
namespace {

using namespace storage_files;

constexpr char Header[] = "brivanto importazione 1";
constexpr char Footer[] = "fine";

// Rounds a byte length down to whole records: with records of 100 bytes, 1050 gives 1000, leaving
// a 50-byte tail.
std::int64_t wholeEnd(std::int64_t length)
{
    return length / std::int64_t(RecordSize) * std::int64_t(RecordSize);
}

} // namespace

QByteArray serializeImportJournal(const ImportJournal& journal)
{
    return QByteArray(Header) + "\nlunghezza " + QByteArray::number(journal.length) + "\ncoda " +
           journal.tail.toHex() + '\n' + Footer + '\n';
}

std::optional<ImportJournal> parseImportJournal(const QByteArray& bytes)
{
    const QByteArrayList lines = bytes.split('\n');
    // Exactly five parts, the last one empty, so a journal cut short before its footer or final
    // newline is refused. The offsets 10 and 5 below are the lengths of "lunghezza " and "coda ".
    if (lines.size() != 5 || lines[0] != Header || !lines[1].startsWith("lunghezza ") ||
        !lines[2].startsWith("coda ") || lines[3] != Footer || !lines[4].isEmpty())
        return {};
    ImportJournal journal;
    bool ok = false;
    journal.length = lines[1].mid(10).toLongLong(&ok);
    journal.tail = QByteArray::fromHex(lines[2].mid(5));
    // The tail must be exactly the bytes past the last whole record of the stated length, so a
    // journal whose two lines disagree is refused.
    if (!ok || journal.length < 0 || journal.tail.size() != journal.length - wholeEnd(journal.length))
        return {};
    return journal;
}

QString importJournalPath(const QString& archivePath)
{
    return archivePath + QStringLiteral(".importazione");
}

ArchiveImport::ArchiveImport(const QString& archivePath, ChangeSteps* steps)
    : journal_(importJournalPath(archivePath)), folder_(QFileInfo(archivePath).absolutePath()), steps_(steps)
{}

ArchiveImport::~ArchiveImport()
{
    if (begun_ && !done_)
        undo();
}

namespace {

// The rows of an undone import's records go with them. A store that cannot be changed keeps them
// past the last record, where the next import detaches them.
void dropStoreRowsPast(const QString& archive, int count)
{
    const QString store = ArchiveStore::pathFor(archive);
    if (!exists(store))
        return;
    try {
        ArchiveStore(store, ArchiveStore::Use::Change).dropPast(count);
    } catch (const StoreError&) {
    }
}

} // namespace

void ArchiveImport::begin()
{
    ImportJournal journal;
    journal.length = archive_.byteLength();
    const std::int64_t end = wholeEnd(journal.length);
    journal.tail.resize(qsizetype(journal.length - end));
    // A short read fails before the journal exists, so the archive is left untouched.
    if (!journal.tail.isEmpty() && ::pread(archive_.nativeHandle(), journal.tail.data(),
                                           std::size_t(journal.tail.size()), end) != journal.tail.size())
        fail("read archive tail");
    // Rows the store holds past the last record (left by an older copy's deletion) are not the
    // imported records': they are detached before any record takes their place.
    const QString store = ArchiveStore::pathFor(archive_.path());
    storeReady_ = true;
    if (exists(store)) {
        try {
            ArchiveStore(store, ArchiveStore::Use::Change).detachPast(int(end / std::int64_t(RecordSize)));
        } catch (const StoreError&) {
            // A store that cannot be changed stays unready: then neither commit nor undo touches
            // it for this import.
            storeReady_ = false;
        }
    }
    begun_ = true;
    try {
        // The folder sync makes the journal's entry durable before any append can change the
        // archive.
        writeWholeJournal(journal_, serializeImportJournal(journal), true);
        syncFolder(folder_);
    } catch (const ArchiveError&) {
        begun_ = false;
        // Nothing was appended yet, so a journal that failed to be written is only removed.
        platform::fileCalls().unlink(native(journal_).constData());
        throw;
    }
    reachStep(steps_, "giornale scritto");
}

void ArchiveImport::append(const GameRecord* records, std::size_t count)
{
    if (!begun_)
        throw ArchiveError("append before the import's journal");
    archive_.append(records, count);
    reachStep(steps_, "blocco aggiunto");
}

void ArchiveImport::keepExtras(QList<Extras> extras)
{
    extras_.append(std::move(extras));
}

void ArchiveImport::commit()
{
    // The records reach the disk first, so once the journal goes the import cannot be found half
    // done.
    archive_.sync();
    reachStep(steps_, "schede sul disco");
    // The store's rows before the journal goes: an import undone after this takes them back.
    if (!extras_.isEmpty()) {
        // Stays false when the store was not ready or recordImport threw; with no extras kept it
        // stays true.
        storeWritten_ = false;
        if (storeReady_) {
            const QDate today = platform::Clocks::current().now().date();
            QList<ArchiveStore::Imported> games;
            games.reserve(extras_.size());
            for (const Extras& extra : std::as_const(extras_))
                games.append({extra.position, extra.anchor, extra.purchase,
                              extra.valueCents ? std::optional<ValueEntry>(ValueEntry{today, *extra.valueCents})
                                               : std::nullopt});
            try {
                ArchiveStore(ArchiveStore::pathFor(archive_.path()), ArchiveStore::Use::Create).recordImport(games);
                storeWritten_ = true;
            } catch (const StoreError&) {
            }
            reachStep(steps_, "registro aggiornato");
        }
    }
    // Removing the journal, made durable by the folder sync, is the commit point: a crash before
    // it leaves the import to be undone at the next opening.
    removeFile(journal_);
    syncFolder(folder_);
    done_ = true;
    reachStep(steps_, "giornale rimosso");
    archive_.close();
}

bool ArchiveImport::undo() noexcept
{
    if (!begun_ || done_)
        return true;
    try {
        reachStep(steps_, "annullamento");
    } catch (const ArchiveError&) {
        return false;
    }
    // When the appends cannot be undone, the journal stays for the next opening's recovery.
    if (!archive_.undoAppends())
        return false;
    if (storeReady_)
        dropStoreRowsPast(archive_.path(), int(wholeEnd(archive_.byteLength()) / std::int64_t(RecordSize)));
    try {
        removeFile(journal_);
        syncFolder(folder_);
    } catch (const ArchiveError&) {
        return false; // the next opening finds the journal and the archive as it was: nothing to undo
    }
    done_ = true;
    return true;
}

void recoverImport(ArchiveFile& archive, ChangeSteps* steps)
{
    const QString journalPath = importJournalPath(archive.path());
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly))
        fail("read import journal");
    const auto journal = parseImportJournal(file.readAll());
    file.close();
    reachStep(steps, "ripresa");
    if (journal) {
        // The bytes the first append wrote over go back, and the archive is cut back to its old
        // length; never lengthened (an archive shorter than that has nothing appended to undo).
        const int fd = archive.nativeHandle();
        const std::int64_t end = wholeEnd(journal->length);
        // With 100-byte records and an old length of 1050, end is 1000 and the tail is 50 bytes.
        // An archive now 1300 bytes long gets those 50 bytes at 1000 and is cut to 1050. One now
        // 1020 bytes long gets the first 20 and stays 1020.
        if (archive.byteLength() > end) {
            const std::int64_t length = std::min(journal->length, archive.byteLength());
            if ((!journal->tail.isEmpty() &&
                 platform::fileCalls().pwrite(fd, journal->tail.constData(), std::size_t(length - end), end) != length - end) ||
                platform::fileCalls().ftruncate(fd, length) != 0 || platform::fileCalls().fdatasync(fd) != 0)
                fail("undo import");
        }
    }
    // Rows past the old record count go whether or not the archive needed cutting; a journal that
    // does not parse changes neither the archive nor the store.
    if (journal)
        dropStoreRowsPast(archive.path(), int(wholeEnd(journal->length) / std::int64_t(RecordSize)));
    reachStep(steps, "archivio ripristinato");
    // The journal goes last, so a failure above leaves it for the next opening to try again.
    removeFile(journalPath);
    syncFolder(QFileInfo(journalPath).absolutePath());
}

} // namespace brivanto
