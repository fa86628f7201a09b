#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brivanto {

class RecordOnScreen;

// The three attached files of the record on the editor: each slot names a copy in the
// attachments folder and carries a description. Browsing copies a file there at once; the names
// and descriptions reach the editor only with "Applica e chiudi".
class AttachmentsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AttachmentsDialog(RecordOnScreen& editor);

    // Who opened the screen: the values go back to the editor only when it is "cartoline".
    void setCallerTag(const QString& tag);

private:
    struct Slot
    {
        QLineEdit* txtFile = nullptr;
        QPushButton* btnSfoglia = nullptr;
        QPushButton* btnApri = nullptr;
        QLineEdit* txtDesc = nullptr;
    };
    void buildSlot(int index);
    void chooseFile(int index);
    void openAttachment(int index);
    void removeAttachment(int index);
    void applyChanges();
    void cancel();

    RecordOnScreen& editor_;
    std::array<Slot, 3> slots_;
    QLabel* callerTag_ = nullptr;
};

// Opens a fresh attachments screen over the editor with the caller tag "cartoline", modally,
// and discards it when it closes.
void showAttachments(RecordOnScreen& editor);

} // namespace brivanto
