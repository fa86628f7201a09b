/*
 * Builds a slideshow on top of PhotoWindow. A repeating timer clicks a hidden forward button every
 * IntervalMs. Each click opens the archive, reads the record at the position held in a hidden
 * label, stores the position the archive reports after that read, and shows the photo A stored
 * under that position. The label's text is the only cursor kept between ticks. Reaching the record
 * count resets it to "0", so the next tick starts the pass again.
 */
#include "media/Slideshow.h"

#include "collection/PhotoFile.h"
#include "collection/RecordOnScreen.h"
#include "platform/MessageBoxes.h"
#include "platform/PhotoView.h"
#include "platform/PictureBox.h"
#include "platform/Timer.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldText.h"
#include "storage/GameArchive.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

namespace brivanto {

using platform::PhotoView;

Slideshow::Slideshow(RecordOnScreen& editor)
    : PhotoWindow(editor.owner(), QStringLiteral("TfrmSlideshow_Euro_01"),
                  QStringLiteral(" Slide Show Giochi da Tavolo")),
      editor_(editor), timer_(platform::Timers::current().create())
{
    imgBianco_ = new PhotoView(QStringLiteral("imgBianco"), this);
    imgBianco_->setImage(
        platform::resourcePicture(QStringLiteral(":/media/avvio_slideshow.svg"), QSize(677, 184))
            .toImage()
            .convertToFormat(QImage::Format_RGB32));
    imgBianco_->hide();
    lblPosizione_ = new QLabel(this);
    lblPosizione_->setObjectName(QStringLiteral("lblPosizione"));
    lblPosizione_->hide();
    cmdAvanti_ = new QPushButton(this);
    cmdAvanti_->setObjectName(QStringLiteral("cmdAvanti"));
    cmdAvanti_->hide();
    connect(cmdAvanti_, &QPushButton::clicked, this, &Slideshow::showNextGame);
    // A tick clicks the hidden button, so ticks and clicks go through the same showNextGame path.
    connect(timer_.get(), &platform::RepeatingTimer::timeout, cmdAvanti_, &QPushButton::click);
}

Slideshow::~Slideshow() = default;

void Slideshow::started()
{
    imgFoto()->setImage(imgBianco_->image());
    // Started from the first show made by the program, with the banner on screen until the first
    // tick.
    timer_->start(IntervalMs);
}

void Slideshow::hideEvent(QHideEvent* event)
{
    PhotoWindow::hideEvent(event);
    // Only a hide made by the program stops the timer; minimising keeps the slideshow running.
    if (!event->spontaneous())
        timer_->stop();
}

void Slideshow::showNextGame()
{
    // A tick that arrives while the error box is open returns without opening a second box.
    if (errorShown_)
        return;
    QString shown;
    try {
        ArchiveFile archive;
        GameArchive::openForReading(archive, editor_.archiveFile());
        // The first tick finds the label empty and starts from position 0.
        if (trimmed(lblPosizione_->text()).isEmpty())
            lblPosizione_->setText(QStringLiteral("0"));
        const int shownSoFar = trimmed(lblPosizione_->text()).toInt();
        const int count = archive.recordCount();
        // An empty archive stops the timer, tells the user, and closes the window instead of
        // cycling.
        if (count == 0) {
            lblPosizione_->clear();
            archive.close();
            timer_->stop();
            platform::information(this, QStringLiteral("L'archivio non contiene nessuna scheda."));
            accept();
            return;
        }
        if (shownSoFar < count) {
            GameRecord record;
            // Whatever position the archive reports after the read becomes both the next tick's
            // seek target and the key of the photo file shown.
            archive.seek(shownSoFar);
            archive.read(record);
            shown = QString::number(archive.position());
            lblPosizione_->setText(shown);
            archive.close();
        } else {
            // The end of the pass; an archive that became shorter ends it as well. The last photo
            // stays for one more interval.
            lblPosizione_->setText(QStringLiteral("0"));
            archive.close();
        }
    } catch (const ArchiveError&) {
        // The flag is set only while the box is open. After it closes, the next tick tries the
        // archive again.
        errorShown_ = true;
        platform::error(this, archiveAccessErrorText());
        errorShown_ = false;
        return;
    }
    if (!shown.isEmpty())
        showPhotoOf(shown);
}

void Slideshow::showPhotoOf(const QString& position)
{
    ensurePhotoFolder();
    // The photo file is named from the archive's name, the position text and slot A. A photo that
    // cannot be read shows the banner instead.
    const PhotoRead read = readPhoto(photoFilePath(editor_.archiveName(), position, PhotoSlotId::A));
    imgFoto()->setImage(read.status == PhotoReadStatus::Read ? read.photo.image : imgBianco_->image());
}

void showSlideshow(RecordOnScreen& editor)
{
    // runMaximised deletes the slideshow when it closes.
    runMaximised(editor.owner(), new Slideshow(editor));
}

} // namespace brivanto
