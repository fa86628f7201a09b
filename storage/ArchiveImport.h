#pragma once

#include "storage/ArchiveFile.h"
#include "storage/ArchiveLockFile.h"
#include "storage/ChangeSteps.h"
#include "storage/GameExtras.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace brivanto {

// What an import journal says: the archive's length before the import, and the bytes past its
// last whole record that the first append writes over.
struct ImportJournal
{
    std::int64_t length = 0;
    QByteArray tail;
};
QByteArray serializeImportJournal(const ImportJournal& journal);
std::optional<ImportJournal> parseImportJournal(const QByteArray& bytes);
// Beside the archive; does not end in ".gdt", so it is never listed as an archive.
QString importJournalPath(const QString& archivePath);

// An import under way, under the archive's exclusive lock until it is committed or undone: killed
// or cut off from power at any moment, the archive is found at its next opening either as it was
// before the import or with every imported record (the steps: the note in GameArchive.h). Made by
// GameArchive::beginImport.
class ArchiveImport
{
public:
    ~ArchiveImport(); // undoes what was not committed
    ArchiveImport(const ArchiveImport&) = delete;
    ArchiveImport& operator=(const ArchiveImport&) = delete;

    // The archive, to read what it holds before appending.
    ArchiveFile& archive() { return archive_; }
    // Writes the journal and brings it to the disk: nothing may be appended before.
    void begin();
    // Appends records after the last whole one (ArchiveFile::append), from any one thread.
    void append(const GameRecord* records, std::size_t count);
    // What the store keeps of an imported record (its position counts from 1 in the archive):
    // written with the commit, and gone with the records if the import is undone.
    struct Extras
    {
        int position = 0;
        GameAnchor anchor;
        Purchase purchase;
        std::optional<std::int64_t> valueCents; // recorded with today's date
    };
    void keepExtras(QList<Extras> extras);
    // After the commit: false when the store could not take the extras kept (the records are
    // imported without them).
    bool extrasWritten() const { return storeWritten_; }
    // Makes the records durable, then removes the journal: the import is then done.
    void commit();
    // Cuts the archive back to what it was and removes the journal. False when that failed: the
    // journal then stays, and the next opening of the archive finishes the undoing.
    bool undo() noexcept;

private:
    friend class GameArchive;
    ArchiveImport(const QString& archivePath, ChangeSteps* steps);

    QString journal_;
    QString folder_;
    ChangeSteps* steps_;
    ArchiveLockFile lock_; // goes after the archive is closed
    ArchiveFile archive_;
    QList<Extras> extras_;
    bool storeReady_ = true;
    bool storeWritten_ = true;
    bool begun_ = false;
    bool done_ = false;
};

// Puts back the archive an interrupted import left, as its journal says (GameArchive.h). The
// caller holds `archive` open with its exclusive lock.
void recoverImport(ArchiveFile& archive, ChangeSteps* steps);

} // namespace brivanto
