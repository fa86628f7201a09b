#pragma once

#include "collection/EditorFields.h"
#include "editor/EditorCommands.h"
#include "collection/RecordOnScreen.h"
#include "platform/MessageBoxes.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brivanto {

class GameArchive;
class GameExtrasPanel;
class HintLine;
class PhotoSlot;

// The record editor: one game record of the open archive at a time, in 21 edits, the for-sale
// box, six hidden attachment labels and two photo slots. The controls are the record: there is no
// other copy of it. Other screens reach it only through RecordOnScreen, never through its child
// controls, so the layout can change freely.
class RecordEditor : public QWidget, public RecordOnScreen
{
    Q_OBJECT
public:
    explicit RecordEditor(QWidget* parent = nullptr);

    // The archive this screen works on, handed over by the open-archive screen.
    void setArchive(const QString& file, const QString& name);
    // Empties the screen for a new record.
    void clearScreen();

    // The editor's own commands (the feature screens are opened by EditorCommands).
    // Asks to save changes first, then empties the screen for a new record.
    void newRecord();
    // Saves the screen with every check; a failure has been said to the user.
    void save();
    // Deletes the record on screen from the archive, after a confirmation.
    void deleteShownRecord();
    void showFirstRecord();
    void showPreviousRecord();
    void showNextRecord();
    void showLastRecord();
    // Reads the loans and the purchase of the record on screen again (after the loans screen).
    void refreshGameExtras();

    // RecordOnScreen
    QWidget* owner() override { return this; }
    QString archiveFile() const override;
    QString archiveName() const override;
    GameArchive gameArchive() const override;
    QString position() const override;
    QStringList fieldTexts() const override;
    bool forSale() const override;
    AttachmentLabels attachments() const override;
    void setAttachments(const AttachmentLabels& labels) override;
    void showRecord(const GameRecord& record, int position) override;
    bool offerToSaveChanges() override;
    QImage photo(PhotoSlotId slot) const override;
    void putPhoto(PhotoSlotId slot, const QImage& picture) override;
    void putLoadedPhoto(PhotoSlotId slot, const Photo& photo) override;
    bool hasPhoto(PhotoSlotId slot) const override;
    void setFieldText(GameField field, const QString& text) override;

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QWidget* panel);
    void buildFieldPanel(QWidget* panel);
    void buildStatusStrip(QWidget* panel);
    void buildExtrasPanel(QWidget* panel);
    // Beside the fields where the window is wide enough, else in their place behind a switch.
    void placeExtrasPanel();
    void switchFieldsAndExtras();
    // Once for each opening of an archive, the editor says which loans are overdue.
    void sayOverdueLoansOnce();
    bool filterMarketValueKey(QKeyEvent* event);

    // Leaving the market value puts it in the stored form ("12,5" becomes "12,50").
    void normaliseMarketValueField();

    enum class Browse
    {
        First,
        Previous,
        Next,
        Last
    };
    // One press of a browse button: at most one record read and shown, with its photos.
    void browse(Browse direction);
    // The position a browse would show, 0 for none (with the notice of an empty archive).
    int browseTarget(Browse direction);
    platform::Answer askToSaveChanges();
    void loadRecordPhotos();
    QString photoPath(PhotoSlotId slot) const;
    PhotoSlot* slot(PhotoSlotId id) const { return id == PhotoSlotId::A ? slotA_ : slotB_; }
    GameRecord recordFromScreen();
    // Saves the screen with every check of the save button; false when a check or a write failed.
    bool saveRecord();
    // After a save refused because another workstation changed or moved the record at
    // `position`: saves the screen as a new record, reloads the record, or stays, as the user
    // chooses. True only when the screen was saved.
    bool resolveStaleSave(int position);
    // Shows the record at `position`, or the last one when the archive is now shorter, or an empty
    // screen when it holds none. Throws ArchiveError.
    void showRecordAtOrBefore(int position);

    // What the screen held when it was last shown, cleared or saved: the question before leaving a
    // record compares the screen with it.
    struct ScreenValues
    {
        QStringList fields;
        bool forSale = false;
        AttachmentLabels attachments;
        bool operator==(const ScreenValues&) const = default;
    };
    ScreenValues screenValues() const;
    void rememberScreenAsUnchanged();
    bool hasUnsavedChanges() const;

    std::array<QLineEdit*, EditorFieldCount> edits_{};
    QLineEdit* txtValore_ = nullptr;
    QCheckBox* chkInVendita_ = nullptr;
    QLabel* lblFile_ = nullptr;
    QLabel* lblNome_ = nullptr;
    QLabel* lblPosizione_ = nullptr;
    QLabel* panInfo_ = nullptr;
    std::array<QLabel*, 3> lblFiles_{};
    std::array<QLabel*, 3> lblDescs_{};
    std::array<QWidget*, EditorCommandCount> toolButtons_{};
    PhotoSlot* slotA_ = nullptr;
    PhotoSlot* slotB_ = nullptr;
    HintLine* hints_ = nullptr;
    QWidget* panCartoline_ = nullptr;
    QWidget* panCampi_ = nullptr;
    QWidget* lastToolbarGroup_ = nullptr;
    GameExtrasPanel* extras_ = nullptr;
    QPushButton* cmdPrestitoAcquisto_ = nullptr;
    bool extrasBeside_ = false;
    bool extrasPlaced_ = false;
    bool overdueToSay_ = false;
    // The record buffer: browsing reads into it and saving fills it from the screen.
    GameRecord buffer_{};
    // The record at the shown position as it was read or last saved: a save or a deletion goes
    // ahead only while the archive still holds exactly these bytes there.
    GameRecord loaded_{};
    ScreenValues unchanged_;
};

} // namespace brivanto
