/*
 * A fixed-size dialog with three attachment slots, each holding a read-only file name and an
 * editable description, loaded from the record on screen when it opens. Browse copies a chosen
 * file into the attachments folder through attachFile and puts the resulting name in the slot;
 * Open hands the file's path to the desktop; the eraser clears the name. Apply and close writes
 * all six trimmed texts back to the editor, but only when the hidden caller tag holds the editor's
 * tag, which showAttachments sets before running the dialog modally. Cancel and Escape close
 * without touching the editor.
 */
#include "editor/AttachmentsDialog.h"

#include "collection/AttachmentFile.h"
#include "collection/RecordOnScreen.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "ui/DesktopOpen.h"
#include "ui/Screen.h"
#include "storage/FieldText.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace brivanto {

using platform::PictureBox;
using platform::PictureButton;

namespace {
// Layout in pixels: slot i starts at 142 + 110 i (142, 252, 362), so the last band ends at 462,
// above the buttons at 534 - 12 - 36 = 486.
constexpr int ClientWidth = 634;
constexpr int ClientHeight = 534;
constexpr int Margin = 12;
constexpr int SlotTop = 142;
constexpr int SlotPitch = 110;
constexpr int SlotHeight = 100;
// The tag showAttachments puts on the dialog and applyChanges requires before writing anything
// back.
const QString Editor = QStringLiteral("cartoline");

const QString OverwriteQuestion = QStringLiteral(
    "Attenzione: nella cartella dei documenti allegati \u00E8 presente un file con lo stesso nome.\r\n\r\n"
    "Si vuole sovrascrivere il file esistente?");
const QString CopyFailed = QStringLiteral(
    "Attenzione: non \u00E8 stato possibile copiare il file nella cartella dei documenti allegati.\r\n\r\n"
    "Accertarsi che il file sia leggibile e di possedere i privilegi di scrittura nella cartella di "
    "installazione del programma.");
const QString NotAnAttachment =
    QStringLiteral("Attenzione: il nome del file allegato non \u00E8 valido.\r\n\r\n"
                   "\u00C8 possibile aprire soltanto i file della cartella dei documenti allegati.");

QString slotName(const char* prefix, int index)
{
    // Index 0 gives "txtFile01"; the "0" is literal, so this only pads one-digit numbers.
    return QLatin1String(prefix) + QStringLiteral("0%1").arg(index + 1);
}
} // namespace

AttachmentsDialog::AttachmentsDialog(RecordOnScreen& editor) : QDialog(editor.owner()), editor_(editor)
{
    prepareScreen(this, QStringLiteral("TfrmAllegaCartella"), QStringLiteral(" Allega file"));
    makeFixedDialogWindow(this, ClientWidth, ClientHeight);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xFF, 0xF8, 0xEC)));

    auto* istruzioni = new PictureBox(QStringLiteral("imgIstruzioni"),
                                      QStringLiteral(":/editor/istruzioni_allega.svg"), this);
    // Centred horizontally at the top margin.
    istruzioni->move((ClientWidth - istruzioni->width()) / 2, Margin);
    istruzioni->setAccessibleName(QStringLiteral("Istruzioni"));
    istruzioni->setAccessibleDescription(QStringLiteral(
        "Selezionare i file da allegare alla scheda corrente servendosi del pulsante Sfoglia. Quindi fare "
        "clic su Applica e chiudi e poi sul pulsante Salva per salvare le modifiche. Per aprire un file "
        "\u00E8 sufficiente premere il pulsante Apri."));
    // buildSlot fills slots_[i], so the loops below and applyChanges rely on every slot being
    // built here.
    for (int i = 0; i < 3; ++i)
        buildSlot(i);

    auto* btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(ClientWidth - Margin - 150, ClientHeight - Margin - 36, 150, 36);
    auto* btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(btnApplica->x() - 10 - 110, btnApplica->y(), 110, 36);
    connect(btnApplica, &QPushButton::clicked, this, &AttachmentsDialog::applyChanges);
    connect(btnAnnulla, &QPushButton::clicked, this, &AttachmentsDialog::cancel);

    // Hidden label that carries the caller's tag; applyChanges reads it back.
    callerTag_ = new QLabel(this);
    callerTag_->setObjectName(QStringLiteral("lblMemory"));
    callerTag_->hide();

    // Tab order runs per slot through file name, Browse, Open and description, then Apply and
    // Cancel; picture buttons go after all of them.
    QWidget* previous = nullptr;
    for (const Slot& slot : slots_) {
        for (QWidget* control : {static_cast<QWidget*>(slot.txtFile), static_cast<QWidget*>(slot.btnSfoglia),
                                 static_cast<QWidget*>(slot.btnApri), static_cast<QWidget*>(slot.txtDesc)}) {
            if (previous)
                setTabOrder(previous, control);
            previous = control;
        }
    }
    setTabOrder(previous, btnApplica);
    setTabOrder(btnApplica, btnAnnulla);
    platform::placePictureButtonsLast(this);

    // Filled after buildSlot wired textChanged, so each slot's Open button is enabled as soon as a
    // loaded name is non-empty.
    const AttachmentLabels labels = editor_.attachments();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].txtFile->setText(trimmed(labels.files[i]));
        slots_[i].txtDesc->setText(trimmed(labels.descriptions[i]));
    }
    // Escape acts as Cancel.
    platform::applyScreenKeys(this, {.escape = [this] { cancel(); }});
}

void AttachmentsDialog::buildSlot(int index)
{
    auto* band = new QFrame(this);
    band->setObjectName(slotName("panAllegato", index));
    band->setGeometry(Margin, SlotTop + index * SlotPitch, ClientWidth - 2 * Margin, SlotHeight);
    band->setStyleSheet(QStringLiteral("QFrame#%1 { background: #FFFFFF; border: 1px solid #1A7A89; "
                                       "border-radius: 8px; } QLabel { color: #22313A; }")
                            .arg(band->objectName()));
    const QFont labelFont(QStringLiteral("Verdana"), 9);
    const QFont boldFont(QStringLiteral("Verdana"), 10, QFont::Bold);
    const QString number = QStringLiteral("%1\u00B0").arg(index + 1);

    auto* nameLabel = new QLabel(QStringLiteral("Nome %1 file allegato:").arg(number), band);
    nameLabel->setObjectName(slotName("lblNome", index));
    nameLabel->setFont(labelFont);
    nameLabel->setGeometry(12, 14, 200, 28);

    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.txtFile = new QLineEdit(band);
    slot.txtFile->setObjectName(slotName("txtFile", index));
    // Read-only so a name changes only through Browse or the eraser, never by typing.
    slot.txtFile->setReadOnly(true);
    slot.txtFile->setFont(boldFont);
    slot.txtFile->setStyleSheet(QStringLiteral("QLineEdit { color: #6B7378; background: #F4F4F4; }"));
    slot.txtFile->setGeometry(186, 14, 222, 28);
    nameLabel->setBuddy(slot.txtFile);

    auto* erase =
        new PictureButton(slotName("imgCancella", index), QStringLiteral(":/editor/gomma.svg"), band);
    erase->move(414, 14 + (28 - erase->height()) / 2);
    erase->setAccessibleName(QStringLiteral("Togli il %1 file allegato").arg(number));

    slot.btnSfoglia = new QPushButton(QStringLiteral("Sfoglia..."), band);
    slot.btnSfoglia->setObjectName(slotName("btnSfoglia", index));
    slot.btnSfoglia->setGeometry(446, 13, 80, 30);
    slot.btnApri = new QPushButton(QStringLiteral("Apri"), band);
    slot.btnApri->setObjectName(slotName("btnApri", index));
    slot.btnApri->setGeometry(532, 13, 64, 30);
    // Starts disabled; the textChanged connection below enables it once the slot names a file.
    slot.btnApri->setEnabled(false);
    // The three slots' buttons show the same captions; a screen reader tells them apart.
    slot.btnSfoglia->setAccessibleName(QStringLiteral("Sfoglia per il %1 file allegato").arg(number));
    slot.btnApri->setAccessibleName(QStringLiteral("Apri il %1 file allegato").arg(number));

    auto* descLabel = new QLabel(QStringLiteral("Descrizione %1 file allegato:").arg(number), band);
    descLabel->setObjectName(slotName("lblDescrizione", index));
    descLabel->setFont(labelFont);
    descLabel->setGeometry(12, 56, 200, 28);
    slot.txtDesc = new QLineEdit(band);
    slot.txtDesc->setObjectName(slotName("txtDesc", index));
    slot.txtDesc->setFont(boldFont);
    slot.txtDesc->setGeometry(186, 56, 410, 28);
    descLabel->setBuddy(slot.txtDesc);

    QPushButton* apri = slot.btnApri;
    // Trimmed so a name of blanks alone keeps Open disabled.
    connect(slot.txtFile, &QLineEdit::textChanged, apri,
            [apri](const QString& text) { apri->setEnabled(!trimmed(text).isEmpty()); });
    connect(slot.btnSfoglia, &QPushButton::clicked, this, [this, index] { chooseFile(index); });
    connect(slot.btnApri, &QPushButton::clicked, this, [this, index] { openAttachment(index); });
    connect(erase, &PictureButton::clicked, this, [this, index] { removeAttachment(index); });
}

void AttachmentsDialog::setCallerTag(const QString& tag)
{
    callerTag_->setText(tag);
}

void AttachmentsDialog::chooseFile(int index)
{
    platform::FileDialogRequest dlgFile;
    dlgFile.title = QStringLiteral("Selezionare il file da allegare:");
    dlgFile.filters = {QStringLiteral("Tutti i file (*.*)")};
    // An empty path means the user closed the file dialog without choosing.
    const QString source = platform::Dialogs::current().openFile(this, dlgFile);
    if (source.isEmpty())
        return;
    // attachFile receives the overwrite question as a callback and returns the name under which
    // the file now sits in the attachments folder.
    const std::optional<QString> name =
        attachFile(source, [this] { return platform::confirm(this, OverwriteQuestion); });
    if (!name) {
        // The slot keeps naming what it named: the record never points at a copy that was not made.
        platform::warning(this, CopyFailed);
        return;
    }
    slots_[static_cast<std::size_t>(index)].txtFile->setText(*name);
}

void AttachmentsDialog::openAttachment(int index)
{
    // The name is resolved in the attachments folder; an empty path is refused with a warning
    // before anything is opened.
    const QString name = trimmed(slots_[static_cast<std::size_t>(index)].txtFile->text());
    const QString path = attachmentPath(name);
    if (path.isEmpty()) {
        platform::warning(this, NotAnAttachment);
        return;
    }
    // Quoted so a path with blanks reaches the desktop as one argument.
    openWithDesktop(QLatin1Char('"') + path + QLatin1Char('"'), this);
}

void AttachmentsDialog::removeAttachment(int index)
{
    // Only the name goes; the description stays, and textChanged disables Open. The record itself
    // changes only at Apply.
    slots_[static_cast<std::size_t>(index)].txtFile->clear();
}

void AttachmentsDialog::applyChanges()
{
    // Without the editor's tag the click does nothing and the dialog stays open.
    if (trimmed(callerTag_->text()) != Editor)
        return;
    AttachmentLabels labels;
    // Every slot is written, so a cleared name reaches the editor as an empty file.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        labels.files[i] = trimmed(slots_[i].txtFile->text());
        labels.descriptions[i] = trimmed(slots_[i].txtDesc->text());
    }
    editor_.setAttachments(labels);
    // The editor now holds the new labels; they reach the archive only when the user saves the
    // record.
    close();
}

void AttachmentsDialog::cancel()
{
    // Closes without calling setAttachments, so every change made in the dialog is dropped.
    close();
}

void showAttachments(RecordOnScreen& editor)
{
    // The dialog's parent is the editor's owner window, so it is deleted explicitly after exec
    // rather than left until that window goes; the QPointer turns null if the dialog is deleted
    // while running, making the delete do nothing.
    QPointer<AttachmentsDialog> screen = new AttachmentsDialog(editor);
    // Set before exec so that Apply and close accepts the changes.
    screen->setCallerTag(Editor);
    screen->exec();
    delete screen.data();
}

} // namespace brivanto
