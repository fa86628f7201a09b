#pragma once

#include <QDialog>

class QLabel;
class QTableView;

namespace brivanto {

class ExportGridModel;
class ExportGridDelegate;
class RecordOnScreen;

// The spreadsheet export: every record of the editor's archive in a grid, some of whose columns
// the user may change before writing the worksheet Zendaro.xls into the program folder.
class ExportScreen : public QDialog
{
    Q_OBJECT
public:
    explicit ExportScreen(RecordOnScreen& editor);

    const ExportGridModel& grid() const { return *model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildTopBand();
    void buildGrid();
    void fillGrid();
    void exportSpreadsheet();
    void exportCsv();
    void openHelp();
    void closeScreen();

    RecordOnScreen& editor_;
    ExportGridModel* model_ = nullptr;
    ExportGridDelegate* delegate_ = nullptr;
    QTableView* grdRecords_ = nullptr;
    QLabel* panInfo_ = nullptr;
};

// Opens a fresh export screen over the editor, modally, and discards it when it closes.
void showExport(RecordOnScreen& editor);

} // namespace brivanto
