#pragma once

#include "collection/PhotoFile.h"

#include <QByteArray>
#include <QString>

namespace brivanto::lookup {

// The largest side of a box picture the lookup takes: the site's pictures are a few thousand
// pixels at most, and anything larger would only slow every screen that shows the photo.
inline constexpr int MaxBoxPictureSide = 6000;

struct BoxPicture
{
    Photo photo;     // null when the picture cannot be used
    QString problem; // then why, for the user
};

// The downloaded bytes read exactly as a photo loaded from a file is read (written to a
// temporary file, then readPhoto), so a JPEG keeps its bytes and is never re-encoded at the save.
BoxPicture readBoxPicture(const QByteArray& bytes);

} // namespace brivanto::lookup
