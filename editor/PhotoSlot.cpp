/*
 * Builds one photo slot and keeps what it shows in step with its photo file. show is the one place
 * that sets the picture, photo_ and keptFile_. putPicture, putLoadedPhoto, loadPhotoFile,
 * showDefaultPicture and removePhoto all go through it, and bytesToSave compares a save path with
 * keptFile_ to decide whether to write. The hidden imgBianco_ holds the default picture, which a
 * cleared slot shows and which other code compares against. The user's changes set modified_, and
 * this file never clears it.
 */
#include "editor/PhotoSlot.h"

#include "media/PhotoCopy.h"
#include "media/ZoomWindow.h"
#include "platform/FileDialogs.h"
#include "platform/PhotoView.h"
#include "platform/PictureBox.h"

#include <QFrame>

namespace brivanto {

using platform::PhotoView;
using platform::PictureBox;
using platform::PictureButton;

namespace {
constexpr QSize PictureSize(366, 260);
constexpr int FrameMargin = 4;
// The button column starts right of the frame: 366 + 2 × 4 + 8 = 382.
constexpr int ColumnX = PictureSize.width() + 2 * FrameMargin + 8;

QString suffixed(const char* name, PhotoSlotId id)
{
    // Slot B adds 02 to each name, so btnCaricaFoto becomes btnCaricaFoto02; slot A keeps the bare
    // name.
    return QLatin1String(name) + (id == PhotoSlotId::B ? QStringLiteral("02") : QString());
}

QImage defaultPicture(PhotoSlotId id)
{
    const QString resource =
        id == PhotoSlotId::A ? QStringLiteral(":/photos/foto_a.svg") : QStringLiteral(":/photos/foto_b.svg");
    return platform::resourcePicture(resource, PictureSize).toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

PhotoSlot::PhotoSlot(PhotoSlotId id, QWidget* parent) : QWidget(parent), id_(id)
{
    setObjectName(id == PhotoSlotId::A ? QStringLiteral("panFoto") : QStringLiteral("panFoto02"));
    auto* frame = new QFrame(this);
    frame->setObjectName(suffixed("shpFoto", id));
    frame->setGeometry(0, 0, PictureSize.width() + 2 * FrameMargin, PictureSize.height() + 2 * FrameMargin);
    frame->setStyleSheet(QStringLiteral("QFrame { background: #FFFFFF; border-radius: 6px; }"));

    imgFoto_ =
        new PhotoView(id == PhotoSlotId::A ? QStringLiteral("imgFoto") : QStringLiteral("imgFoto02"), frame);
    imgFoto_->setGeometry(QRect(QPoint(FrameMargin, FrameMargin), PictureSize));
    // The slot, its photo and its buttons say which of the two photos they hold; the buttons'
    // hints describe them.
    const int photoNumber = id == PhotoSlotId::A ? 1 : 2;
    const QString photoName = QStringLiteral("Foto %1").arg(photoNumber);
    setAccessibleName(photoName);
    imgFoto_->setAccessibleName(photoName + QStringLiteral(" del gioco"));
    imgBianco_ = new PhotoView(
        id == PhotoSlotId::A ? QStringLiteral("imgBianco") : QStringLiteral("imgBianco02"), this);
    // The hidden view only keeps the default picture, to be copied and compared against.
    imgBianco_->setImage(defaultPicture(id));
    imgBianco_->hide();

    auto* number = new PictureBox(id == PhotoSlotId::A ? QStringLiteral("ico01") : QStringLiteral("ico02"),
                                  id == PhotoSlotId::A ? QStringLiteral(":/editor/numero_1.svg")
                                                       : QStringLiteral(":/editor/numero_2.svg"),
                                  this);
    number->move(ColumnX + 2, 0);

    struct Button
    {
        const char* name;
        const char* picture;
        const char16_t* accessibleName; // %1: the photo's number
        void (PhotoSlot::*handler)();
    };
    const Button buttons[] = {
        {"btnCaricaFoto", ":/editor/carica_foto.svg", u"Carica la foto %1", &PhotoSlot::loadPhotoFromFile},
        {"btnAcquisisciFoto", ":/editor/acquisisci_foto.svg", u"Acquisisci la foto %1",
         &PhotoSlot::captureRequested},
        {"btnSalvaFoto", ":/editor/salva_foto.svg", u"Salva la foto %1", &PhotoSlot::savePhotoAs},
        {"btnCancFoto", ":/editor/cancella_foto.svg", u"Cancella la foto %1", &PhotoSlot::removePhoto},
        {"btnZoomFoto", ":/editor/zoom_foto.svg", u"Ingrandisci la foto %1", &PhotoSlot::zoomPhoto},
    };
    // The buttons stack 46 pixels apart from y = 38: 38, 84, 130, 176, 222.
    int y = 38;
    for (const Button& button : buttons) {
        auto* control = new PictureButton(suffixed(button.name, id), QLatin1String(button.picture), this);
        control->setAccessibleName(QString::fromUtf16(button.accessibleName).arg(photoNumber));
        control->move(ColumnX, y);
        y += 46;
        connect(control, &PictureButton::clicked, this, button.handler);
    }
    // The slot is 382 + 32 = 414 wide and as tall as the frame, 260 + 2 × 4 = 268.
    setFixedSize(ColumnX + 32, frame->height());
    showDefaultPicture();
}

QString PhotoSlot::captureTag() const
{
    return id_ == PhotoSlotId::A ? QStringLiteral("foto01") : QStringLiteral("foto02");
}

void PhotoSlot::show(const Photo& photo, const QString& keptFile)
{
    photo_ = photo;
    keptFile_ = keptFile;
    // keptFile_ changes with every picture shown, so a later bytesToSave knows whether that file
    // already holds it.
    imgFoto_->setImage(photo_.image);
}

void PhotoSlot::putPicture(const QImage& picture)
{
    // An empty keptFile_ makes the next save write the new picture.
    show(Photo{picture, {}}, {});
    modified_ = true;
}

void PhotoSlot::showDefaultPicture()
{
    // A copy of the default picture, encoded anew when it is saved.
    show(Photo{imgBianco_->image().copy(), {}}, {});
}

void PhotoSlot::loadPhotoFile(const QString& path)
{
    // An empty path counts as a missing file and is never read.
    const PhotoRead read = path.isEmpty() ? PhotoRead{PhotoReadStatus::Missing, {}} : readPhoto(path);
    switch (read.status) {
    case PhotoReadStatus::Read:
        show(read.photo, path);
        break;
    case PhotoReadStatus::Missing:
        showDefaultPicture();
        break;
    case PhotoReadStatus::Unreadable:
        // The file may still hold a photo that another program can read: never save over it
        // with the default picture.
        show(Photo{imgBianco_->image().copy(), {}}, path);
        break;
    }
}

std::optional<QByteArray> PhotoSlot::bytesToSave(const QString& path) const
{
    // Returns nothing only for the non-empty path the slot read from or was saved to; any other
    // path, an empty one included, gets the JPEG bytes of photo_.
    if (!path.isEmpty() && path == keptFile_)
        return std::nullopt;
    return photoJpegBytes(photo_);
}

void PhotoSlot::loadPhotoFromFile()
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap.");
    request.filters = QStringList{QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)"),
                                  QStringLiteral("Immagine Bitmap (*.bmp)")};
    request.askBeforeReplacing = false;
    const QString chosen = platform::Dialogs::current().openFile(window(), request);
    if (chosen.isEmpty())
        return;
    const PhotoRead read = readPhoto(chosen);
    // A chosen file that cannot be read leaves the default picture, still counted as a change.
    if (read.status == PhotoReadStatus::Read)
        putLoadedPhoto(read.photo);
    else
        showDefaultPicture();
    modified_ = true;
}

void PhotoSlot::putLoadedPhoto(const Photo& photo)
{
    show(photo, {});
    modified_ = true;
}

bool PhotoSlot::showsDefaultPicture() const
{
    // True when the pixels equal the default and no file stands behind them; the copy made by
    // showDefaultPicture compares equal.
    return keptFile_.isEmpty() && photo_.image == imgBianco_->image();
}

void PhotoSlot::savePhotoAs()
{
    savePhotoCopy(window(), photo_);
}

void PhotoSlot::removePhoto()
{
    // Clearing a slot that shows its default picture and no photo file changes nothing.
    if (!keptFile_.isEmpty() || photo_.image != imgBianco_->image())
        modified_ = true;
    showDefaultPicture();
}

void PhotoSlot::zoomPhoto()
{
    showZoom(window(), photo_.image);
}

} // namespace brivanto
