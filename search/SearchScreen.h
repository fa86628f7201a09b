#pragma once

#include "report/Report.h"
#include "search/LentGames.h"
#include "search/ListLines.h"
#include "search/ListStatistics.h"
#include "search/RecordMatch.h"
#include "search/SearchFilters.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace brivanto {

class ListPanel;
class RecordOnScreen;

// The search screen: up to ten partial-match filters, then the sorted list lines of the records
// that match them all, a find in the list, and a double-click that puts a listed record on the
// record editor.
class SearchScreen : public QDialog
{
    Q_OBJECT
public:
    // `statistics`: how the list's "Statistiche" opens the statistics of its games; none, no button.
    // `lentGames`: the games lent now, for the filter "in prestito"; none, no filter.
    SearchScreen(RecordOnScreen& editor, QWidget* parent, OpenListStatistics statistics = {},
                 ReadLentGames lentGames = {});

    // `lblMemory`: only a screen opened by the record editor ("cartoline") writes into it.
    void setCallerTag(const QString& tag);
    // The listed lines, in list order.
    const ListLines& listedLines() const;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilterPanel();
    void btnCercaMouseDown();
    void search();
    void cancel();
    void closeScreen();
    void printList();
    void openChosenGame();
    void openStatistics();

    // The test of the filter "in prestito": every record when it is not ticked; nothing when the
    // store cannot be read (said to the user).
    std::optional<std::function<bool(const GameRecord&, int position)>> lentTest();

    RecordOnScreen& editor_;
    OpenListStatistics statistics_;
    ReadLentGames lentGames_;
    // The games lent when the list was made, as the statistics of its games test them.
    QList<GameAnchor> listedLent_;
    bool lentOnly_ = false;
    QCheckBox* chkInPrestito_ = nullptr;
    // The filters of the search that made the list: the statistics cover the games they match.
    RecordFilter lastFilter_{{}};
    QWidget* panAvvio_ = nullptr;
    ListPanel* panContainer_ = nullptr;
    // The summary template that "Stampa" fills with the listed lines.
    report::Report frxReport_;
    std::array<QLineEdit*, SearchFilterBoxes.size()> filters_{};
    QLabel* lblAttendere_ = nullptr;
    QLabel* lblConta_ = nullptr;
    QLabel* callerTag_ = nullptr;
    QLabel* lblTrovate_ = nullptr;
};

// Opens a fresh search screen over the editor, modally, with the given caller tag, and discards
// it when it closes.
void showSearch(RecordOnScreen& editor, const QString& callerTag, OpenListStatistics statistics = {},
                ReadLentGames lentGames = {});

} // namespace brivanto
