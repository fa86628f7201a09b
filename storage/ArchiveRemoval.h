#pragma once

#include "storage/RecordDeletion.h"

#include <QString>

namespace brivanto {

class ArchiveFile;

// What the deletion of a whole archive did with its files.
struct ArchiveRemoval
{
    int photos = 0;      // photo files disposed of
    int attachments = 0; // attached files disposed of
    // Files that went to a folder beside them ("Eliminate", "Eliminati") because the desktop's
    // trash could not take them, and files that stayed where they were.
    int kept = 0;
    int failed = 0;
    // Attached files were left in place because another archive could not be read: it might
    // name them.
    bool attachmentsLeft = false;
};

// Deletes the whole archive that the caller holds open with its exclusive lock (and lock file),
// after finishing any interrupted change: every photo file of the archive's name (at any
// position), then every file of `attachmentFolder` that its records name and no record of another
// archive beside it names (attached files are shared by name), then the record file itself, each
// to the desktop's trash from its own name, where the file manager can restore it. The photos and
// attached files go first, so that an interruption leaves the archive listed, to be deleted
// again, never photos waiting for a new archive of the same name. Throws ArchiveError, before
// anything moves, when the photo folder or the archive cannot be read.
ArchiveRemoval removeArchiveHeld(ArchiveFile& archive, const DeletionFiles& files,
                                 const QString& attachmentFolder);

// Where files of a deleted archive go when the desktop's trash cannot take them: beside them.
inline constexpr QLatin1StringView KeptFilesFolder{"Eliminati"};

} // namespace brivanto
