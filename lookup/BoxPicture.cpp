/*
 * Checks downloaded bytes before they become a photo. QImageReader reads the image header from
 * memory for its size, so an unknown format or an oversized side is refused without decoding the
 * image. Bytes that pass go through a temporary file to readPhoto.
 */
#include "lookup/BoxPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryFile>

namespace brivanto::lookup {

BoxPicture readBoxPicture(const QByteArray& bytes)
{
    const QString notAPicture = QStringLiteral(
        "Attenzione: BoardGameGeek non ha inviato un'immagine leggibile; la foto resta com'era.");
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader header(&buffer);
    const QSize size = header.size();
    // An invalid size means the header was not recognised as any image format the reader knows.
    if (!size.isValid())
        return {{}, notAPicture};
    if (size.width() > MaxBoxPictureSide || size.height() > MaxBoxPictureSide)
        return {{},
                QStringLiteral(
                    "Attenzione: l'immagine di BoardGameGeek misura %1 × %2 pixel, più di quanto una foto "
                    "della scheda possa tenere (%3 pixel per lato); la foto resta com'era.")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(MaxBoxPictureSide)};
    // QTemporaryFile removes its file when it goes out of scope, after readPhoto has read it.
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return {
            {},
            QStringLiteral("Attenzione: non è stato possibile scrivere l'immagine in un file temporaneo.")};
    // Closed so that every byte is on disk before readPhoto opens the file by name.
    file.close();
    PhotoRead read = readPhoto(file.fileName());
    if (read.status != PhotoReadStatus::Read)
        return {{}, notAPicture};
    return {std::move(read.photo), {}};
}

} // namespace brivanto::lookup
