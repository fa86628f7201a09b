#include "storage/SaveJournal.h"

#include "platform/FileCalls.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace brivanto {
namespace {

using namespace storage_files;

constexpr QByteArrayView Heading = "SALVATAGGIO 1";

bool plainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// Removes the staging folder with anything left in it: new photos that no committed save names.
void removeStaging(const QString& staging)
{
    if (!exists(staging))
        return;
    for (const QString& name : QDir(staging).entryList(QDir::Files | QDir::Hidden | QDir::System))
        removeFile(staging + QLatin1Char('/') + name);
    if (platform::fileCalls().rmdir(native(staging).constData()) != 0 && errno != ENOENT)
        fail("remove folder " + staging.toStdString());
}

} // namespace

QString saveJournalPath(const QString& archivePath)
{
    return archivePath + QStringLiteral(".salvataggio");
}

QString saveStagingFolder(const QString& photoFolder, const QString& archiveName)
{
    return photoFolder + QStringLiteral("/.") + archiveName + QStringLiteral("_salvataggio");
}

QByteArray encodeSavePlan(const SavePlan& plan)
{
    QByteArray text = Heading.toByteArray() + '\n';
    text += "posizione " + QByteArray::number(plan.position) + '\n';
    text += "scheda " + plan.record.toHex() + '\n';
    for (const QString& photo : plan.photos)
        text += "foto " + photo.toUtf8().toHex() + '\n';
    text += "fine\n";
    return text;
}

std::optional<SavePlan> decodeSavePlan(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 5 || lines.front() != Heading || lines.back() != "" || lines[lines.size() - 2] != "fine")
        return std::nullopt;
    SavePlan plan;
    bool ok = false;
    if (!lines[1].startsWith("posizione "))
        return std::nullopt;
    plan.position = lines[1].mid(10).toInt(&ok);
    if (!ok || plan.position < 1 || !lines[2].startsWith("scheda "))
        return std::nullopt;
    plan.record = QByteArray::fromHex(lines[2].mid(7));
    if (plan.record.size() != qsizetype(RecordSize))
        return std::nullopt;
    for (qsizetype i = 3; i < lines.size() - 2; ++i) {
        if (!lines[i].startsWith("foto "))
            return std::nullopt;
        const QString name = QString::fromUtf8(QByteArray::fromHex(lines[i].mid(5)));
        if (!plainFileName(name))
            return std::nullopt;
        plan.photos.append(name);
    }
    return plan;
}

void writeSavedRecord(ArchiveFile& file, const SavePlan& plan, ChangeSteps* steps)
{
    GameRecord record;
    std::memcpy(&record, plan.record.constData(), RecordSize);
    file.seek(plan.position - 1);
    file.write(record);
    file.sync();
    reachStep(steps, "scheda scritta");
}

bool endSave(const SavePaths& paths, const SavePlan& plan, ChangeSteps* steps)
{
    const QString staging = saveStagingFolder(paths.photoFolder, paths.archiveName);
    bool placed = true;
    if (!plan.photos.isEmpty()) {
        for (const QString& name : plan.photos) {
            const QString staged = staging + QLatin1Char('/') + name;
            // A photo whose name cannot be taken (a folder stands there) is dropped, not retried
            // by every later opening: the record is saved without it, and the save says so.
            if (platform::fileCalls().rename(native(staged).constData(),
                                             native(paths.photoFolder + QLatin1Char('/') + name).constData()) != 0 &&
                errno != ENOENT) {
                placed = false;
                removeFileQuietly(staged);
            }
        }
        if (exists(staging))
            syncFolder(staging);
        syncFolder(paths.photoFolder);
        reachStep(steps, "foto spostate");
    }
    removeStaging(staging);
    removeFile(saveJournalPath(paths.archive));
    reachStep(steps, "giornale rimosso");
    return placed;
}

void finishSave(ArchiveFile& file, const SavePaths& paths, ChangeSteps* steps)
{
    const QString journal = saveJournalPath(paths.archive);
    reachStep(steps, "ripresa");
    QFile source(journal);
    const std::optional<SavePlan> plan =
        source.open(QIODevice::ReadOnly) ? decodeSavePlan(source.readAll()) : std::nullopt;
    if (source.error() != QFileDevice::NoError && exists(journal))
        fail("read journal", EIO);
    if (plan && plan->position - 1 <= file.recordCount()) {
        writeSavedRecord(file, *plan, steps);
        endSave(paths, *plan, steps);
        return;
    }
    removeStaging(saveStagingFolder(paths.photoFolder, paths.archiveName));
    removeFile(journal);
}

void removeUncommittedSave(const SavePaths& paths)
{
    removeStaging(saveStagingFolder(paths.photoFolder, paths.archiveName));
}

} // namespace brivanto
