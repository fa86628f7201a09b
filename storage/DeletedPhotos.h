#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brivanto {

enum class PhotoDisposal
{
    Trash,      // in the desktop's trash, where the file manager can restore it
    KeptFolder, // in the photo folder's "Eliminate" folder
    Failed      // still where it was
};

// Moves the photos of a deleted record to the desktop's trash (the freedesktop trash of the
// user's data folder), each with the info file from which the file manager restores it, or,
// where that trash cannot take one, into `keepFolder` under its own name (a number is added when
// that name is taken). A file keeps its name, which should be the one it had in the photo folder,
// so that the user recognises it. Every name moved is on the disk when this returns; a photo that
// could not be moved (or whose move could not be synced) is Failed.
QList<PhotoDisposal> disposeOfDeletedPhotos(const QStringList& paths, const QString& keepFolder);

} // namespace brivanto
