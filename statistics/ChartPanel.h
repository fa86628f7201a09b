#pragma once

#include "statistics/CollectionStatistics.h"
#include "statistics/StatisticsModels.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QLabel;
class QListWidget;
class QRadioButton;
class QTableView;

namespace brivanto::statistics {

class BarChartView;

// The charts of the statistics screen: the list of charts, what the bars measure, the chart and its
// table. The three are kept in step: the chart chosen in the list is the one drawn and tabulated,
// and the bar with the focus is the table's current row and back, however the table is sorted.
class ChartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPanel(QWidget* parent);

    // The figures the charts are drawn from; none until the archive has been read. The chart on
    // show is drawn again, keeping the group of the bar that had the focus where there still is one.
    void setStatistics(const CollectionStatistics* statistics);

    const ShownChart& shownChart() const { return shown_; }
    // The measure chosen; the chart on show may use another (the most valuable: always value).
    Measure measure() const { return measure_; }
    void showChart(ChartId chart);
    void setMeasure(Measure measure);
    // The bar that has the focus, by its row in the chart; -1 when none has.
    int currentBar() const;
    void setCurrentBar(int row);

    // The controls in reading order, for the screen's Tab order: the list of charts, the two
    // measures, the chart, the table.
    std::array<QWidget*, 5> tabStops() const;
    // Where the focus goes when the screen opens.
    QWidget* chart() const;
    // While the archive is read, the controls wait for the figures; the labels stay as they are.
    void setControlsEnabled(bool enabled);

Q_SIGNALS:
    // Enter or a double-click on the chosen bar or table row: the games of that bar (its row in the
    // chart) are wanted.
    void barActivated(int row);

private:
    void refreshChart(int keepGroup);
    int groupOfCurrentBar() const;
    void chartBarChanged();
    void tableRowChanged();

    const CollectionStatistics* statistics_ = nullptr;
    Measure measure_ = Measure::Games;
    ShownChart shown_;
    bool syncing_ = false;

    QListWidget* lstGrafici_ = nullptr;
    QRadioButton* optGiochi_ = nullptr;
    QRadioButton* optValore_ = nullptr;
    QButtonGroup* measures_ = nullptr;
    QLabel* lblGrafico_ = nullptr;
    QLabel* lblNota_ = nullptr;
    BarChartView* grfBarre_ = nullptr;
    BarModel* bars_ = nullptr;
    QTableView* tblTabella_ = nullptr;
    TableModel* table_ = nullptr;
    TableSorter* sorter_ = nullptr;
};

} // namespace brivanto::statistics
