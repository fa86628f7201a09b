#pragma once

#include "storage/ArchiveFile.h"
#include "storage/ChangeSteps.h"
#include "storage/GameExtras.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace brivanto {

// What a save puts where, written whole beside the archive once the new photos wait, synced, in
// the staging folder: the record's position and bytes, and each staged photo's name in the photo
// folder (a staged photo has that same name in the staging folder). Once it is on the disk the save
// is committed: recovery writes the record and moves the photos into place from it alone.
struct SavePlan
{
    int position = 0; // 1-based; one past the last record for a new one
    QByteArray record;
    QList<QString> photos;
    // What the store records of the save: the rows of the record follow a new name or ID code
    // (`before`, the record as loaded, `after`, as saved), and a changed market value is added.
    // Nothing when neither changed.
    struct InStore
    {
        GameAnchor before;
        GameAnchor after;
        std::optional<ValueEntry> value;
    };
    std::optional<InStore> inStore;
};

struct SavePaths
{
    QString archive;
    QString photoFolder;
    QString archiveName;
};

// `<archive>.salvataggio`
QString saveJournalPath(const QString& archivePath);
// The hidden folder inside the photo folder where a save's new photos wait for the commit.
QString saveStagingFolder(const QString& photoFolder, const QString& archiveName);

QByteArray encodeSavePlan(const SavePlan& plan);
// Nothing for bytes this program did not write: another version, a damaged file, or a photo name
// that would lead out of the photo folder.
std::optional<SavePlan> decodeSavePlan(const QByteArray& bytes);


// A new photo for the staging folder: its name in the photo folder, its bytes, and the file it
// will replace (whose mode and group it takes).
struct StagedPhoto
{
    QString name;
    QByteArray bytes;
    QString takesPlaceOf;
};

// Writes the photos into the staging folder and syncs them with it, all at once. The names of
// those that reached the disk; the others are not left behind.
QList<QString> stagePhotos(const SavePaths& paths, const QList<StagedPhoto>& photos);
// Writes the journal and syncs it with the archive's folder: the save is committed. Throws
// ArchiveError, the journal and the staged photos removed, when it cannot.
void commitSave(const SavePaths& paths, const SavePlan& plan);

// The steps of a committed save, in order: the record written at its position (not yet synced);
// then the staged photos moved to their names and both photo folders synced, together with
// `alsoSync` (the record's sync), the staging folder emptied and the journal removed. Each does
// only what is still to do.
void writeSavedRecord(ArchiveFile& file, const SavePlan& plan, ChangeSteps* steps);
// Before the photos move, the store records the save (each time again: its change is made so
// that doing it twice does what doing it once did).
struct SaveEnd
{
    bool photosPlaced = true; // false when a photo could not take its name (it is dropped)
    bool storeUpdated = true; // false when the store could not be changed
};
SaveEnd endSave(const SavePaths& paths, const SavePlan& plan, ChangeSteps* steps, const std::function<void()>& alsoSync);
// Finishes the save whose journal is beside the archive, which `file` holds open for a change: the
// two steps above. A journal that does not parse is removed with whatever waits in the staging folder,
// and the archive is left as it is.
void finishSave(ArchiveFile& file, const SavePaths& paths, ChangeSteps* steps);
// Removes what an uncommitted save left in the staging folder (no journal: it never happened); the
// empty folder stays for the next save.
void removeUncommittedSave(const SavePaths& paths);

} // namespace brivanto
