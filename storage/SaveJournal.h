#pragma once

#include "storage/ArchiveFile.h"
#include "storage/ChangeSteps.h"

#include <QByteArray>
#include <QList>
#include <QString>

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
};

// `<archive>.salvataggio`
QString saveJournalPath(const QString& archivePath);
// The hidden folder inside the photo folder where a save's new photos wait for the commit.
QString saveStagingFolder(const QString& photoFolder, const QString& archiveName);

QByteArray encodeSavePlan(const SavePlan& plan);
// Nothing for bytes this program did not write: another version, a damaged file, or a photo name
// that would lead out of the photo folder.
std::optional<SavePlan> decodeSavePlan(const QByteArray& bytes);

struct SavePaths
{
    QString archive;
    QString photoFolder;
    QString archiveName;
};

// The steps of a committed save, in order: the record written at its position and synced; then the
// staged photos moved to their names, both photo folders synced, the staging folder and the
// journal removed. Each does only what is still to do.
void writeSavedRecord(ArchiveFile& file, const SavePlan& plan, ChangeSteps* steps);
// False when a photo could not take its name (it is dropped).
bool endSave(const SavePaths& paths, const SavePlan& plan, ChangeSteps* steps);
// Finishes the save whose journal is beside the archive, which `file` holds open for a change: the
// two steps above. A journal that does not parse is removed with whatever waits in the staging folder,
// and the archive is left as it is.
void finishSave(ArchiveFile& file, const SavePaths& paths, ChangeSteps* steps);
// Removes what an uncommitted save left in the staging folder (no journal: it never happened).
void removeUncommittedSave(const SavePaths& paths);

} // namespace brivanto
