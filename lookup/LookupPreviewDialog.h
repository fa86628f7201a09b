#pragma once

#include "lookup/LookupFields.h"
#include "lookup/LookupSearchDialog.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;

namespace brivanto {
class RecordOnScreen;
}

namespace brivanto::lookup {

// What a lookup would change, field by field, before anything changes: the record's value, the
// site's value as the field would hold it (with what fitting it cost), and a check box for each,
// ticked where the record's field is empty. The box picture goes to photo 1, photo 2 or nowhere.
// "Applica" fills the ticked fields and the chosen photo on the editor's screen, which the user
// then saves as usual; "Annulla" and Escape change nothing.
class LookupPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    LookupPreviewDialog(RecordOnScreen& screen, const LookupResult& result, QWidget* parent);

private:
    struct Row
    {
        FieldProposal proposal;
        QCheckBox* tick;
        QLabel* siteValue;
        QLabel* note;
    };
    void addRow(const FieldProposal& proposal, int line);
    void choosePublisher(int index);
    void describe(Row& row);
    void apply();

    RecordOnScreen& screen_;
    LookupResult result_;
    QStringList recordTexts_;
    QList<Row> rows_;
    QGridLayout* grid_;
    QComboBox* cboEditore_ = nullptr;
    QButtonGroup* photoChoice_;
};

// The whole lookup from the editor: the search dialog on the record's ID code or name, then the
// preview of the chosen game. Nothing is written to the archive.
void lookUpOnBoardGameGeek(RecordOnScreen& screen);

} // namespace brivanto::lookup
