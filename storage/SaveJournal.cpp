/*
 * Carries a save of one record through a journal beside the archive, so that a crash never leaves
 * the save half done. stagePhotos writes the new photos into a hidden staging folder and syncs
 * them. commitSave then writes the plan, as text from encodeSavePlan, and syncs it with the
 * archive's folder; that is the point of commit. writeSavedRecord and endSave apply the plan: they
 * write the record, update the store, rename the staged photos into the photo folder, empty the
 * staging folder and remove the journal. After a crash, finishSave reads the journal back with
 * decodeSavePlan and repeats those steps, while removeUncommittedSave discards staged photos that
 * no journal names.
 */
#include "storage/SaveJournal.h"

#include "platform/FileCalls.h"
#include "storage/ArchiveStore.h"
#include "storage/FileReplacement.h"
#include "storage/StorageFiles.h"
#include "storage/Together.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>

namespace brivanto {
namespace {

using namespace storage_files;

// First line of every journal. decodeSavePlan refuses any other first line, so finishSave removes
// a journal in a different layout instead of misreading it.
constexpr QByteArrayView Heading = "SALVATAGGIO 1";

// A photo name from a journal must stay inside the photo folder. It may not contain a slash or be
// "." or "..", which would name the folder or its parent, and an empty name is refused too.
bool plainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// Empties the staging folder: what is left there are new photos that no committed save names.
// The folder itself stays for the next save, which then need not make it and sync its parent.
void emptyStaging(const QString& staging)
{
    // Without the folder there is nothing to remove.
    if (!exists(staging))
        return;
    // Only files are listed, hidden ones included; a subfolder is left alone. A removal that fails
    // throws ArchiveError from removeFile.
    for (const QString& name : QDir(staging).entryList(QDir::Files | QDir::Hidden | QDir::System))
        removeFile(staging + QLatin1Char('/') + name);
}

// Moves the staged photos of `plan` to their names; false for one whose name cannot be taken.
bool moveStagedPhotos(const SavePaths& paths, const SavePlan& plan, const std::function<void()>& alsoSync)
{
    const QString staging = saveStagingFolder(paths.photoFolder, paths.archiveName);
    bool placed = true;
    for (const QString& name : plan.photos) {
        const QString staged = staging + QLatin1Char('/') + name;
        // A photo whose name cannot be taken (a folder stands there) is dropped, not retried by
        // every later opening: the record is saved without it, and the save says so.
        if (platform::fileCalls().rename(native(staged).constData(),
                                         native(paths.photoFolder + QLatin1Char('/') + name).constData()) != 0 &&
            errno != ENOENT) {
            // Reached only for an error other than ENOENT. ENOENT means the staged file is already
            // gone, as when a replay after a crash finds the photo moved by the earlier run, and
            // such a photo counts as placed.
            placed = false;
            // The staged copy goes so that the staging folder does not keep a photo no record will
            // use.
            removeFileQuietly(staged);
        }
    }
    // A move between two folders is on the disk once both are synced.
    std::vector<std::function<void()>> syncs{[&] { syncFolder(paths.photoFolder); },
                                             [&] {
                                                 // When the staging folder is absent no rename
                                                 // changed it, so there is nothing to sync.
                                                 if (exists(staging))
                                                     syncFolder(staging);
                                             }};
    // `alsoSync`, the record's sync in a live save, joins the two folder syncs in the same batch
    // rather than running after them.
    if (alsoSync)
        syncs.push_back(alsoSync);
    runTogether(syncs);
    return placed;
}

// The save's part in the store. A store that cannot be changed does not stop the save: the
// record is saved without it and the result says so.
bool recordInStore(const SavePaths& paths, const SavePlan& plan)
{
    if (!plan.inStore)
        return true;
    const QString store = ArchiveStore::pathFor(paths.archive);
    const auto& part = *plan.inStore;
    // Only a value needs the store to be created. Moving rows in a store that does not exist has
    // nothing to move, so that counts as done.
    if (!part.value && !exists(store))
        return true;
    try {
        // With a value the store is opened with Use::Create, which may make it; without one it is
        // opened with Use::Change.
        ArchiveStore(store, part.value ? ArchiveStore::Use::Create : ArchiveStore::Use::Change)
            .recordSave(plan.position, part.before, part.after, part.value);
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

// Percent-encodes a store field so that a space or newline inside a name cannot split the
// line-based, space-separated "registro" entry. decodeSavePlan reverses it with
// fromPercentEncoding.
QByteArray pct(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

} // namespace

QString saveJournalPath(const QString& archivePath)
{
    return archivePath + QStringLiteral(".salvataggio");
}

QString saveStagingFolder(const QString& photoFolder, const QString& archiveName)
{
    // For photo folder /p and archive name A this gives /p/.A_salvataggio: hidden by its leading
    // dot, and inside the photo folder, so placing a staged photo is a plain rename.
    return photoFolder + QStringLiteral("/.") + archiveName + QStringLiteral("_salvataggio");
}

// The journal is text, one field per line, ending in "fine" and a newline. Record bytes and photo
// names are written as hex, so none of their bytes can look like a space or newline. Example:
// position 3 with one photo "a.jpg" gives the heading, "posizione 3", "scheda" followed by
// 2×RecordSize hex digits, "foto 612e6a7067" and "fine".
QByteArray encodeSavePlan(const SavePlan& plan)
{
    QByteArray text = Heading.toByteArray() + '\n';
    text += "posizione " + QByteArray::number(plan.position) + '\n';
    text += "scheda " + plan.record.toHex() + '\n';
    for (const QString& photo : plan.photos)
        text += "foto " + photo.toUtf8().toHex() + '\n';
    // The store part is a single line of six space-separated fields: name and ID code before, name
    // and ID code after, then the value's Julian day and cents, or "- -" when there is no value.
    if (const auto& part = plan.inStore)
        text += "registro " + pct(part->before.name) + ' ' + pct(part->before.idCode) + ' ' + pct(part->after.name) +
                ' ' + pct(part->after.idCode) + ' ' +
                (part->value ? QByteArray::number(part->value->date.toJulianDay()) + ' ' +
                                   QByteArray::number(part->value->cents)
                             : QByteArray("- -")) +
                '\n';
    text += "fine\n";
    return text;
}

std::optional<SavePlan> decodeSavePlan(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    // The text must start with the heading and end with "fine" and a final newline; split then
    // yields an empty last element. The minimum is five elements: heading, posizione, scheda, fine
    // and that empty one. A journal cut short loses "fine" or the newline and is refused.
    if (lines.size() < 5 || lines.front() != Heading || lines.back() != "" || lines[lines.size() - 2] != "fine")
        return std::nullopt;
    SavePlan plan;
    bool ok = false;
    if (!lines[1].startsWith("posizione "))
        return std::nullopt;
    // mid(10) skips "posizione ". toInt fails on anything that is not a number, and positions
    // count from 1.
    plan.position = lines[1].mid(10).toInt(&ok);
    if (!ok || plan.position < 1 || !lines[2].startsWith("scheda "))
        return std::nullopt;
    // fromHex skips characters that are not hex digits, so the length check is what rejects a
    // damaged record line.
    plan.record = QByteArray::fromHex(lines[2].mid(7));
    if (plan.record.size() != qsizetype(RecordSize))
        return std::nullopt;
    // The lines between scheda and fine are photos plus at most one registro line, in any order.
    for (qsizetype i = 3; i < lines.size() - 2; ++i) {
        if (lines[i].startsWith("registro ")) {
            const QList<QByteArray> parts = lines[i].mid(9).split(' ');
            // A second registro line, or a field count other than six, rejects the whole journal.
            if (parts.size() != 6 || plan.inStore)
                return std::nullopt;
            auto text = [](const QByteArray& encoded) { return QUrl::fromPercentEncoding(encoded); };
            SavePlan::InStore part{{text(parts[0]), text(parts[1])}, {text(parts[2]), text(parts[3])}, {}};
            // With "-" as the day no value is recorded, and the cents field is not read.
            if (parts[4] != "-") {
                bool dayOk = false;
                bool centsOk = false;
                part.value = ValueEntry{QDate::fromJulianDay(parts[4].toLongLong(&dayOk)), parts[5].toLongLong(&centsOk)};
                // A Julian day out of range gives an invalid QDate, which is refused along with
                // the number checks.
                if (!dayOk || !centsOk || !part.value->date.isValid())
                    return std::nullopt;
            }
            plan.inStore = part;
            continue;
        }
        if (!lines[i].startsWith("foto "))
            return std::nullopt;
        const QString name = QString::fromUtf8(QByteArray::fromHex(lines[i].mid(5)));
        // A name that fails plainFileName could lead out of the photo folder when the photos are
        // moved, so the whole journal is refused.
        if (!plainFileName(name))
            return std::nullopt;
        plan.photos.append(name);
    }
    return plan;
}

void writeSavedRecord(ArchiveFile& file, const SavePlan& plan, ChangeSteps* steps)
{
    GameRecord record;
    // Copies exactly RecordSize bytes; for a replayed plan, decodeSavePlan has already checked
    // that length.
    std::memcpy(&record, plan.record.constData(), RecordSize);
    // Positions are 1-based and seek takes a 0-based index: position 1 is record 0, and position
    // count+1 writes one past the end.
    file.seek(plan.position - 1);
    file.write(record);
    // Not synced here: finishSave calls file.sync next, and a live save passes the sync to endSave
    // as alsoSync.
    reachStep(steps, "scheda scritta");
}

QList<QString> stagePhotos(const SavePaths& paths, const QList<StagedPhoto>& photos)
{
    auto& calls = platform::fileCalls();
    const QString staging = saveStagingFolder(paths.photoFolder, paths.archiveName);
    // When there is nothing to stage, or the staging folder cannot be made durable, no photo is
    // staged and the caller gets an empty list.
    if (photos.isEmpty() || !makeFolders(staging))
        return {};
    std::vector<std::unique_ptr<Descriptor>> files;
    std::vector<char> written(std::size_t(photos.size()), 0);
    std::vector<std::function<void()>> steps;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const QString staged = staging + QLatin1Char('/') + photos[i].name;
        // A file left by an earlier, uncommitted save would make O_EXCL fail, so it is removed
        // first.
        removeFileQuietly(staged);
        // Each photo gets a slot even when open fails, so that files[i] lines up with photos[i] in
        // the loop below.
        files.push_back(std::make_unique<Descriptor>(calls.open(native(staged).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600)));
        const int fd = files.back()->get();
        // A failed open leaves written[i] at 0, so this photo is removed and left out below.
        if (fd < 0)
            continue;
        takeOverOwnershipOf(fd, photos[i].takesPlaceOf);
        // Each photo's write and fdatasync form one step. The step records its success in its own
        // slot of `written`, captured by index.
        steps.push_back([&, i, fd] {
            const QByteArray& bytes = photos[i].bytes;
            written[std::size_t(i)] = writeAll(fd, bytes.constData(), std::size_t(bytes.size())) && calls.fdatasync(fd) == 0;
        });
    }
    // The photos' bytes and their names in the staging folder reach the disk together.
    steps.push_back([&] { syncFolder(staging); });
    runTogether(steps);
    QList<QString> staged;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        // Every descriptor is closed before removing or returning. reset on a failed open does
        // nothing, since its value is -1.
        files[std::size_t(i)]->reset();
        if (written[std::size_t(i)])
            staged << photos[i].name;
        else
            removeFileQuietly(staging + QLatin1Char('/') + photos[i].name);
    }
    return staged;
}

void commitSave(const SavePaths& paths, const SavePlan& plan)
{
    const QString journal = saveJournalPath(paths.archive);
    const QByteArray bytes = encodeSavePlan(plan);
    try {
        // O_TRUNC so that no tail of older, longer bytes stays after the new text.
        const Descriptor fd(platform::fileCalls().open(native(journal).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
        if (fd.get() < 0 || !writeAll(fd.get(), bytes.constData(), std::size_t(bytes.size())))
            fail("write journal");
        // Its bytes and its name at once: a journal cut short by a power cut does not parse, and
        // nothing else has changed yet.
        runTogether({[&] {
                         if (platform::fileCalls().fsync(fd.get()) != 0)
                             fail("sync journal");
                     },
                     [&] { syncFolder(QFileInfo(paths.archive).absolutePath()); }});
    } catch (const ArchiveError&) {
        // On any failure the journal and the staged photos are removed, and the error goes on: the
        // save did not happen.
        removeFileQuietly(journal);
        removeUncommittedSave(paths);
        throw;
    }
}

// The order is what makes recovery possible: store first, then the photo moves, then emptying the
// staging folder, and the journal's removal last. A crash at any point leaves the journal in
// place, and finishSave runs the steps again from the start.
SaveEnd endSave(const SavePaths& paths, const SavePlan& plan, ChangeSteps* steps, const std::function<void()>& alsoSync)
{
    SaveEnd end;
    end.storeUpdated = recordInStore(paths, plan);
    if (plan.inStore)
        reachStep(steps, "registro aggiornato");
    // photosPlaced is set through this reference, and it stays true when there are no photos.
    bool& placed = end.photosPlaced;
    if (!plan.photos.isEmpty()) {
        placed = moveStagedPhotos(paths, plan, alsoSync);
        reachStep(steps, "foto spostate");
    } else if (alsoSync) {
        alsoSync();
    }
    // Clears whatever is left in the staging folder before the journal goes.
    emptyStaging(saveStagingFolder(paths.photoFolder, paths.archiveName));
    removeFile(saveJournalPath(paths.archive));
    reachStep(steps, "giornale rimosso");
    return end;
}

void finishSave(ArchiveFile& file, const SavePaths& paths, ChangeSteps* steps)
{
    const QString journal = saveJournalPath(paths.archive);
    reachStep(steps, "ripresa");
    QFile source(journal);
    // A missing or unreadable journal gives no plan.
    const std::optional<SavePlan> plan =
        source.open(QIODevice::ReadOnly) ? decodeSavePlan(source.readAll()) : std::nullopt;
    // A read error on a journal that still exists throws with EIO and keeps the journal. A journal
    // that vanished meanwhile is treated as having no plan.
    if (source.error() != QFileDevice::NoError && exists(journal))
        fail("read journal", EIO);
    // The plan is replayed only when its position is inside the archive or one past its end: with
    // 5 records, positions 1 to 6 are replayed and 7 is not. Otherwise, or when the journal does
    // not parse, the staged photos and the journal are discarded and the archive stays as it is.
    if (plan && plan->position - 1 <= file.recordCount()) {
        writeSavedRecord(file, *plan, steps);
        // The record is made durable before endSave removes the journal.
        file.sync();
        endSave(paths, *plan, steps, {});
        return;
    }
    emptyStaging(saveStagingFolder(paths.photoFolder, paths.archiveName));
    removeFile(journal);
}

void removeUncommittedSave(const SavePaths& paths)
{
    emptyStaging(saveStagingFolder(paths.photoFolder, paths.archiveName));
}

} // namespace brivanto
