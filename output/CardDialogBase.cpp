/*
 * The shared base of the card dialogs. It builds a fixed-size window with an explanation picture
 * and two buttons, and makes the card report and a substitute picture once, at construction. On
 * each show made by the program, it centres the window and takes the editor's photo A, or the
 * substitute when that photo is null. The command fills the card, prepares it and passes it to the
 * subclass's runLastStep. Any std::exception becomes the failure warning, and the dialog is
 * accepted either way.
 */
#include "output/CardDialogBase.h"

#include "collection/RecordOnScreen.h"
#include "output/CardPrint.h"
#include "output/ReportTemplates.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "ui/Screen.h"

#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace brivanto {
namespace {

constexpr int ClientWidth = 364;
constexpr int ClientHeight = 287;
constexpr QSize SubstituteSize(297, 184);

// The blue euro sign that stands in for a photo that could not be copied.
QImage blueEuro()
{
    // The picture is filled with white before the resource is drawn, so its transparent parts come
    // out white.
    QImage picture(SubstituteSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0,
                       platform::resourcePicture(QStringLiteral(":/print/euro_blu.svg"), SubstituteSize));
    return picture;
}

QPushButton* screenButton(const QString& name, const QString& caption, const QRect& where, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(where);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

CardDialogBase::CardDialogBase(RecordOnScreen& editor, const Texts& texts)
    : QDialog(editor.owner()), editor_(editor), failure_(texts.failure), repDocumento_(makeCardReport()),
      imgTemp_(blueEuro())
{
    prepareScreen(this, texts.className, texts.caption);
    makeFixedDialogWindow(this, ClientWidth, ClientHeight);
    setModal(true);
    // The logo starts as the substitute, so logoPicture is never null before the first show.
    imgLogo_ = imgTemp_;

    auto* explanation = new platform::PictureBox(QStringLiteral("imgSpiegazione"), texts.explanation, this);
    explanation->setGeometry(12, 10, 340, 220);
    // The explanation picture is named by the caption without its leading blank.
    explanation->setAccessibleName(texts.caption.trimmed()); // the heading the picture shows

    auto* cancelButton =
        screenButton(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), QRect(118, 241, 110, 34), this);
    auto* run = screenButton(QStringLiteral("btnStampa"), texts.command, QRect(240, 241, 112, 34), this);
    setTabOrder(cancelButton, run);
    connect(cancelButton, &QPushButton::clicked, this, &CardDialogBase::cancel);
    connect(run, &QPushButton::clicked, this, &CardDialogBase::printCard);
    platform::applyScreenKeys(this, {.escape = [this] { cancel(); }});
}

void CardDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    // The photo is taken again on every show, so it is the one the editor holds at that moment.
    imgLogo_ = editor_.photo(PhotoSlotId::A);
    if (imgLogo_.isNull())
        imgLogo_ = imgTemp_;
}

void CardDialogBase::printCard()
{
    try {
        // Fill, prepare and the last step run in this order. A failure in any of them skips the
        // rest and gives one warning.
        fillCard(repDocumento_, editor_, imgLogo_);
        repDocumento_.prepare();
        runLastStep(repDocumento_);
    } catch (const std::exception&) {
        // A report error, or a photo too big for the memory left.
        platform::warning(this, failure_);
    }
    // The screen closes after a failure too; the warning has already been shown.
    accept();
}

void CardDialogBase::cancel()
{
    reject();
}

} // namespace brivanto
