/*
 * Handles the record editor's keys, focus, show and close events, and the RecordOnScreen accessors
 * that read and write its controls. An event filter on every field edit turns a plain Enter into a
 * move to the next field, and it routes the market value's keys and focus loss to that field's own
 * filter and normalisation. showRecord and clearScreen fill every control and then snapshot the
 * screen as unchanged; showRecord also keeps the record as read in loaded_ for the later save and
 * deletion checks. A program-driven show empties the screen and queues the overdue-loans notice,
 * and a close asks about unsaved changes only while the window is visible.
 */
#include "editor/RecordEditor.h"

#include "collection/MarketValue.h"
#include "editor/GameExtrasPanel.h"
#include "editor/PhotoSlot.h"
#include "platform/ScreenKeys.h"
#include "storage/FieldText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace brivanto {
bool RecordEditor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // The market value is tested first, so its Enter, Tab and typed keys go through
        // filterMarketValueKey only.
        if (watched == txtValore_)
            return filterMarketValueKey(static_cast<QKeyEvent*>(event));
        if (platform::isPlainEnter(static_cast<QKeyEvent*>(event))) {
            const auto found = std::find(edits_.begin(), edits_.end(), watched);
            if (found != edits_.end()) {
                // Returning true consumes the Enter after moving the focus to the field that
                // nextEditorField picks for this edit's index. Objects that are not field edits
                // fall through to the base filter.
                edits_[nextEditorField(static_cast<int>(found - edits_.begin()))]->setFocus(
                    Qt::TabFocusReason);
                return true;
            }
        }
        break;
    case QEvent::FocusOut:
        // Leaving the market value normalises it; a message box or a context menu opening over
        // the field is not leaving it.
        if (watched == txtValore_) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                normaliseMarketValueField();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Only digits and the comma can be typed; of the editing keys only Backspace, Delete, Left and
// Right work, Enter moves on to the next field and Tab, Shift+Tab move through the Tab order.
bool RecordEditor::filterMarketValueKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        edits_[nextEditorField(editorIndex(GameField::marketValue))]->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    // Tab and Shift+Tab leave the field as they leave every other one.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const QString text = event->text();
    // A key is let through only when it types one allowed character and the text, less the
    // selection it would replace, has under 12 characters. With 12 characters and 2 selected the
    // count is 10, so the key is accepted; with 12 and none selected it is refused. Keys with no
    // text, such as Home or Up, are swallowed.
    const bool typable = text.size() == 1 && isMarketValueText(text) &&
                         txtValore_->text().size() - txtValore_->selectedText().size() < 12;
    return !typable;
}

void RecordEditor::normaliseMarketValueField()
{
    txtValore_->setText(normaliseMarketValue(txtValore_->text()));
}

void RecordEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is not a new showing: what the user typed stays.
    if (!event->spontaneous()) {
        // Each program-driven show drops what was on screen. The zero-delay timer runs the notice
        // after this event has returned.
        clearScreen();
        // Said over the editor once it is on view.
        QTimer::singleShot(0, this, &RecordEditor::sayOverdueLoansOnce);
    }
}

void RecordEditor::closeEvent(QCloseEvent* event)
{
    // Hidden by the program (the launcher's flow) the editor has nothing to ask.
    if (isVisible() && !offerToSaveChanges()) {
        // offerToSaveChanges returned false, so the window stays open and closed is not emitted.
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT closed();
}

void RecordEditor::setArchive(const QString& file, const QString& name)
{
    lblFile_->setText(file);
    lblNome_->setText(name);
    overdueToSay_ = true;
}

QString RecordEditor::archiveFile() const
{
    // An empty result means no archive is open; clearScreen and the overdue notice both test it.
    return trimmed(lblFile_->text());
}

QString RecordEditor::archiveName() const
{
    return trimmed(lblNome_->text());
}

QString RecordEditor::position() const
{
    return trimmed(lblPosizione_->text());
}

QStringList RecordEditor::fieldTexts() const
{
    QStringList texts;
    for (const QLineEdit* edit : edits_)
        texts.append(edit->text());
    return texts;
}

bool RecordEditor::forSale() const
{
    return chkInVendita_->isChecked();
}

AttachmentLabels RecordEditor::attachments() const
{
    AttachmentLabels labels;
    for (int i = 0; i < 3; ++i) {
        labels.files[i] = lblFiles_[i]->text();
        labels.descriptions[i] = lblDescs_[i]->text();
    }
    return labels;
}

void RecordEditor::setAttachments(const AttachmentLabels& labels)
{
    for (int i = 0; i < 3; ++i) {
        lblFiles_[i]->setText(labels.files[i]);
        lblDescs_[i]->setText(labels.descriptions[i]);
    }
}

QImage RecordEditor::photo(PhotoSlotId id) const
{
    // QImage::copy gives a detached image, so changes made by the caller and by the slot do not
    // reach each other.
    return slot(id)->photo().image.copy();
}

void RecordEditor::putPhoto(PhotoSlotId id, const QImage& picture)
{
    slot(id)->putPicture(picture.copy());
}

void RecordEditor::putLoadedPhoto(PhotoSlotId id, const Photo& photo)
{
    slot(id)->putLoadedPhoto(photo);
}

bool RecordEditor::hasPhoto(PhotoSlotId id) const
{
    return !slot(id)->showsDefaultPicture();
}

void RecordEditor::setFieldText(GameField field, const QString& text)
{
    if (hasEditorField(field))
        edits_[static_cast<std::size_t>(editorIndex(field))]->setText(text);
}

void RecordEditor::clearScreen()
{
    for (QLineEdit* edit : edits_)
        edit->clear();
    // Set after the edits are cleared, so a new record starts with "0,00" rather than an empty
    // value.
    txtValore_->setText(QStringLiteral("0,00"));
    chkInVendita_->setChecked(false);
    setAttachments({});
    slotA_->showDefaultPicture();
    slotB_->showDefaultPicture();
    lblPosizione_->clear();
    // Without an archive the extras panel shows nothing; with one, it is shown for position 0 and
    // an empty record.
    if (archiveFile().isEmpty())
        extras_->showNothing();
    else
        extras_->showGame(gameArchive(), 0, {});
    edits_.front()->setFocus(Qt::OtherFocusReason);
    // The snapshot is taken last, after every control is set, so an empty screen never counts as
    // changed.
    rememberScreenAsUnchanged();
}

void RecordEditor::showRecord(const GameRecord& record, int position)
{
    for (int i = 0; i < EditorFieldCount; ++i)
        edits_[i]->setText(fieldToText(fieldAt(record, Fields[i]), Fields[i].capacity));
    // When readForSale yields no value, the box keeps its previous state.
    if (const std::optional<bool> mark = readForSale(record))
        chkInVendita_->setChecked(*mark);
    setAttachments(
        {{fieldToText(record.attachment1), fieldToText(record.attachment2), fieldToText(record.attachment3)},
         {fieldToText(record.attachmentDescription1), fieldToText(record.attachmentDescription2),
          fieldToText(record.attachmentDescription3)}});
    lblPosizione_->setText(QString::number(position));
    loaded_ = record;
    extras_->showGame(gameArchive(), position, record);
    loadRecordPhotos();
    rememberScreenAsUnchanged();
}

void RecordEditor::newRecord()
{
    if (offerToSaveChanges())
        clearScreen();
}

} // namespace brivanto
