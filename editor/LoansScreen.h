#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace brivanto {

class DetachedGamesModel;
class LentGamesModel;
class RecordOnScreen;

// "Prestiti": every game lent now, the overdue ones first and marked, sortable by column; Enter or
// a double-click opens the game on the editor (asking first about changes not saved there). Below,
// the rows of the store that no longer match their record, which the user reattaches to the record
// on the editor or drops.
class LoansScreen final : public QDialog
{
    Q_OBJECT
public:
    LoansScreen(RecordOnScreen& editor, QWidget* parent);

    // Reads the store again; false when it cannot be read (the screen says so).
    bool readStore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* addTable(const QString& objectName, const QString& label, QLabel** caption);
    void openChosenGame();
    void reattachChosenRows();
    void dropChosenRows();
    int chosenRow(QTableView* table) const;
    void showButtonsState();

    RecordOnScreen& editor_;
    LentGamesModel* lent_;
    DetachedGamesModel* detached_;
    QLabel* lblPrestiti_ = nullptr;
    QLabel* lblStaccati_ = nullptr;
    QLabel* lblAvviso_ = nullptr;
    QTableView* tblPrestiti_ = nullptr;
    QTableView* tblStaccati_ = nullptr;
    QPushButton* cmdApri_ = nullptr;
    QPushButton* cmdRicollega_ = nullptr;
    QPushButton* cmdElimina_ = nullptr;
    bool changeable_ = false;
};

// Opens a fresh loans screen over the editor, modally, and discards it when it closes.
void showLoans(RecordOnScreen& editor);

} // namespace brivanto
