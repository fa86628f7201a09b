/*
 * Builds and runs the modal capture dialog. The camera's frameReady signal feeds the live view on
 * the left. "Cattura" copies that image into the picture on the right, which can be saved to disk
 * or imported into the editor's photo slot named by a hidden caller-tag label. The camera is
 * switched off on import, cancel, Escape, reject, a hide made by the program, and destruction.
 * showCapture creates the dialog, sets the tag, runs it modally and deletes it.
 */
#include "media/CaptureScreen.h"

#include "collection/RecordOnScreen.h"
#include "media/PhotoCopy.h"
#include "platform/Camera.h"
#include "platform/PhotoView.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "ui/Screen.h"
#include "storage/FieldText.h"

#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

namespace brivanto {

using platform::PhotoView;

namespace {
constexpr QSize PictureSize(366, 274);
constexpr int FrameMargin = 4;
// The frame is the picture plus a 4 px margin on each side: 374 x 282.
constexpr QSize FrameSize = PictureSize + QSize(2 * FrameMargin, 2 * FrameMargin);
constexpr int LeftX = 24;
constexpr int RightX = 409;
constexpr int FrameY = 16;
constexpr int ButtonHeight = 34;
// The buttons sit under the frames: the first row at 16 + 282 + 12 = 310, the second at 310 + 34 +
// 10 = 354.
constexpr int FirstRowY = FrameY + 282 + 12;
constexpr int SecondRowY = FirstRowY + ButtonHeight + 10;
// Two half-width buttons fill one frame width: 182 + 10 + 182 = 374. So the right-hand button of a
// pair starts at RightX + 374 - 182.
constexpr int HalfWidth = (374 - 10) / 2;
constexpr int NoticeHeight = 26;

// Said when switching on finds no camera support at all, unlike a missing camera, which only
// leaves the illustration in place.
const QString NoSupportNotice = QStringLiteral("Il supporto per la webcam non \u00E8 installato.");

QImage illustration(const char* resource)
{
    // The illustration is rendered at exactly PictureSize and converted to RGB32, with no alpha
    // channel.
    return platform::resourcePicture(QLatin1String(resource), PictureSize)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

PhotoView* framedPicture(const char* frameName, const char* pictureName, int x, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(frameName));
    frame->setGeometry(QRect(QPoint(x, FrameY), FrameSize));
    // The selector names the frame's object, so the border and rounding apply to the frame and not
    // to the picture inside it.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: #FFFFFF; border: 1px solid #1A7A89; "
                                        "border-radius: 6px; }")
                             .arg(frame->objectName()));
    auto* picture = new PhotoView(QLatin1String(pictureName), frame);
    // The picture's geometry is relative to the frame, inset by the margin.
    picture->setGeometry(QRect(QPoint(FrameMargin, FrameMargin), PictureSize));
    return picture;
}
} // namespace

CaptureScreen::CaptureScreen(RecordOnScreen& editor)
    : QDialog(editor.owner()), editor_(editor), camCamera_(platform::Cameras::current().defaultCamera())
{
    prepareScreen(this, QStringLiteral("TfrmWebCam"), QStringLiteral(" Cattura foto con webcam"));
    makeFixedDialogWindow(this, 807, 405);
    setModal(true);

    imgCamera_ = framedPicture("panCamera", "imgCamera", LeftX, this);
    imgTarget_ = framedPicture("panTarget", "imgTarget", RightX, this);
    imgCamera_->setAccessibleName(QStringLiteral("Immagine della webcam"));
    imgTarget_->setAccessibleName(QStringLiteral("Foto acquisita"));
    // A hidden holder of the webcam illustration; its image also fills the live view until the
    // first frame arrives.
    imgBianco_ = new PhotoView(QStringLiteral("imgBianco"), this);
    imgBianco_->setImage(illustration(":/media/webcam.svg"));
    imgBianco_->hide();
    imgCamera_->setImage(imgBianco_->image());
    imgTarget_->setImage(illustration(":/media/fotocamera.svg"));
    callerTag_ = new QLabel(this);
    callerTag_->setObjectName(QStringLiteral("lblMemory"));
    callerTag_->hide();
    // One line along the bottom of the live view, over the illustration.
    lblSupporto_ = new QLabel(NoSupportNotice, imgCamera_->parentWidget());
    lblSupporto_->setObjectName(QStringLiteral("lblSupportoWebcam"));
    lblSupporto_->setGeometry(FrameMargin, FrameMargin + PictureSize.height() - NoticeHeight,
                              PictureSize.width(), NoticeHeight);
    lblSupporto_->setAlignment(Qt::AlignCenter);
    lblSupporto_->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
    lblSupporto_->setStyleSheet(QStringLiteral("QLabel { background: #FFF4DC; color: #7A4A00; }"));
    lblSupporto_->hide();

    struct Button
    {
        const char* name;
        const char16_t* text;
        QRect geometry;
        // A pointer to a member of this class, connected to the button's clicked signal in the
        // loop below.
        void (CaptureScreen::*handler)();
    };
    // In tab order.
    const Button buttons[] = {
        {"btnAccendi",
         u"Accendi webcam",
         {LeftX, FirstRowY, FrameSize.width(), ButtonHeight},
         &CaptureScreen::startCamera},
        {"btnCattura",
         u"Cattura foto",
         {RightX, FirstRowY, HalfWidth, ButtonHeight},
         &CaptureScreen::captureFrame},
        {"btnSalvaFotogramma",
         u"Salva foto su disco",
         {RightX + FrameSize.width() - HalfWidth, FirstRowY, HalfWidth, ButtonHeight},
         &CaptureScreen::saveFrameAs},
        {"btnSpegni",
         u"Spegni webcam",
         {LeftX, SecondRowY, FrameSize.width(), ButtonHeight},
         &CaptureScreen::stopCamera},
        {"btnImportaFoto",
         u"Importa foto in scheda",
         {RightX, SecondRowY, HalfWidth, ButtonHeight},
         &CaptureScreen::useFrameAsPhoto},
        {"btnClose",
         u"Annulla",
         {RightX + FrameSize.width() - HalfWidth, SecondRowY, HalfWidth, ButtonHeight},
         &CaptureScreen::closeScreen},
    };
    // Tab order is chained in array order, each button after the one before it.
    QWidget* previous = nullptr;
    for (const Button& button : buttons) {
        auto* control = new QPushButton(QString::fromUtf16(button.text), this);
        control->setObjectName(QLatin1String(button.name));
        control->setFont(QFont(QStringLiteral("Verdana"), 10));
        control->setCursor(Qt::PointingHandCursor);
        control->setGeometry(button.geometry);
        connect(control, &QPushButton::clicked, this, button.handler);
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }

    connect(camCamera_.get(), &platform::Camera::frameReady, this, &CaptureScreen::cameraFrame);
    // Escape goes through closeScreen, so the camera is switched off as with "Annulla".
    platform::applyScreenKeys(this, {.escape = [this] { closeScreen(); }});
}

CaptureScreen::~CaptureScreen()
{
    // The camera is switched off before the unique_ptr releases it.
    camCamera_->setActive(false);
}

void CaptureScreen::setCallerTag(const QString& tag)
{
    // The tag lives only in the hidden label's text; callerTag reads it back.
    callerTag_->setText(tag);
}

QString CaptureScreen::callerTag() const
{
    return callerTag_->text();
}

void CaptureScreen::startCamera()
{
    camCamera_->setActive(true);
    // The notice is shown only when switching on finds no camera support, and is hidden again on a
    // later switch-on that finds it.
    lblSupporto_->setVisible(!camCamera_->isInstalled());
}

void CaptureScreen::stopCamera()
{
    camCamera_->setActive(false);
}

// The frame arrives whole on this thread; the live view keeps it at its own size.
void CaptureScreen::cameraFrame(const QImage& frame)
{
    imgCamera_->setImage(frame);
}

void CaptureScreen::captureFrame()
{
    // copy() gives the target its own pixels, so later live frames do not change the captured
    // picture.
    imgTarget_->setImage(imgCamera_->image().copy());
}

void CaptureScreen::saveFrameAs()
{
    savePhotoCopy(this, Photo{imgTarget_->image(), {}});
}

// The camera goes off first. The tag is trimmed, so "foto01 " still selects slot A. A tag other
// than "foto01" or "foto02" imports nothing, but the dialog is still accepted.
void CaptureScreen::useFrameAsPhoto()
{
    camCamera_->setActive(false);
    const QString tag = trimmed(callerTag());
    if (tag == QLatin1String("foto01"))
        editor_.putPhoto(PhotoSlotId::A, imgTarget_->image());
    else if (tag == QLatin1String("foto02"))
        editor_.putPhoto(PhotoSlotId::B, imgTarget_->image());
    accept();
}

void CaptureScreen::closeScreen()
{
    camCamera_->setActive(false);
    // This calls QDialog::reject directly, because the overridden reject calls closeScreen and
    // would loop back here.
    QDialog::reject();
}

void CaptureScreen::reject()
{
    closeScreen();
}

void CaptureScreen::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising, and leaves the camera
    // running. Only a hide made by the program switches it off.
    if (!event->spontaneous())
        camCamera_->setActive(false);
}

void showCapture(RecordOnScreen& editor, const QString& tag)
{
    // exec blocks until the dialog closes, so deleting right after it is safe; the editor's owner
    // is only the parent window.
    auto* capture = new CaptureScreen(editor);
    capture->setCallerTag(tag);
    capture->exec();
    delete capture;
}

} // namespace brivanto
