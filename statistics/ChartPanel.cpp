/*
 * Builds the statistics chart panel: a list of charts, two radio buttons for the measure, and a
 * bar chart and a sortable table side by side in a splitter. Picking a chart or a measure goes
 * through showChart or setMeasure to refreshChart, which rebuilds shown_ from the statistics and
 * hands that one ShownChart to both the bar model and the table model. The bar chart's current bar
 * and the table's current row mirror each other through chartBarChanged and tableRowChanged, with
 * syncing_ stopping each update from bouncing back, and the sort proxy mapping rows both ways.
 * Nothing is drawn until setStatistics gives a non-null pointer.
 */
#include "statistics/ChartPanel.h"

#include "statistics/BarChartView.h"
#include "statistics/ScreenLabel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace brivanto::statistics {

// The signals are connected only after every widget and model exists, because the slots reach
// grfBarre_, tblTabella_, sorter_ and the models.
ChartPanel::ChartPanel(QWidget* parent) : QWidget(parent)
{
    auto* middle = new QHBoxLayout(this);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(12);

    auto* choices = new QVBoxLayout;
    auto* chartsLabel = screenLabel(QStringLiteral("lblGrafici"), QStringLiteral("&Grafici:"),
                                    QFont(QStringLiteral("Verdana"), 10, QFont::Bold), this);
    choices->addWidget(chartsLabel);
    lstGrafici_ = new QListWidget(this);
    lstGrafici_->setObjectName(QStringLiteral("lstGrafici"));
    lstGrafici_->setFont(QFont(QStringLiteral("Verdana"), 10));
    lstGrafici_->setFixedWidth(220);
    // One list row per entry of Charts, in the same order, so a list row number equals the ChartId
    // value; the lambda at the end of the constructor and showChart rely on this.
    for (const ChartInfo& info : Charts)
        lstGrafici_->addItem(QString::fromUtf16(info.title));
    chartsLabel->setBuddy(lstGrafici_);
    lstGrafici_->setAccessibleName(QStringLiteral("Grafici"));
    lstGrafici_->setAccessibleDescription(QStringLiteral("Il grafico da mostrare: le frecce lo cambiano."));
    choices->addWidget(lstGrafici_, 1);

    auto* measureBox = new QGroupBox(QStringLiteral("Le barre misurano"), this);
    measureBox->setObjectName(QStringLiteral("grpMisura"));
    measureBox->setFont(QFont(QStringLiteral("Verdana"), 9));
    auto* measureLayout = new QVBoxLayout(measureBox);
    optGiochi_ = new QRadioButton(QStringLiteral("il &numero di giochi"), measureBox);
    optGiochi_->setObjectName(QStringLiteral("optGiochi"));
    optValore_ = new QRadioButton(QStringLiteral("il &valore di mercato"), measureBox);
    optValore_->setObjectName(QStringLiteral("optValore"));
    measureLayout->addWidget(optGiochi_);
    measureLayout->addWidget(optValore_);
    // The button group keeps exactly one of the two measures checked.
    measures_ = new QButtonGroup(this);
    measures_->addButton(optGiochi_);
    measures_->addButton(optValore_);
    // This matches the initial measure_ of Games; toggled is not connected yet, so setMeasure does
    // not run here.
    optGiochi_->setChecked(true);
    choices->addWidget(measureBox);
    middle->addLayout(choices);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splGrafico"));
    splitter->setChildrenCollapsible(false);
    auto* chartPanel = new QWidget(splitter);
    auto* chartLayout = new QVBoxLayout(chartPanel);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    lblGrafico_ = screenLabel(QStringLiteral("lblGrafico"), {},
                              QFont(QStringLiteral("Verdana"), 11, QFont::Bold), chartPanel);
    lblGrafico_->setStyleSheet(QStringLiteral("color: #1F4E8C;"));
    chartLayout->addWidget(lblGrafico_);
    grfBarre_ = new BarChartView(chartPanel);
    grfBarre_->setObjectName(QStringLiteral("grfBarre"));
    grfBarre_->setFont(QFont(QStringLiteral("Verdana"), 9));
    grfBarre_->setMinimumWidth(400);
    // The bar model belongs to the panel; refreshChart later points it at shown_.
    bars_ = new BarModel(this);
    grfBarre_->setBars(bars_);
    lblGrafico_->setBuddy(grfBarre_);
    chartLayout->addWidget(grfBarre_, 1);
    auto* legend =
        screenLabel(QStringLiteral("lblLegenda"),
                    QStringLiteral("<span style=\"color:#1F4E8C\">\u25A0</span> non in vendita &nbsp;&nbsp; "
                                   "<span style=\"color:#E8A33D\">\u25A0</span> in vendita &nbsp;&nbsp; "
                                   "Invio o doppio clic: i giochi della barra"),
                    QFont(QStringLiteral("Verdana"), 9), chartPanel);
    // Rich text is needed so the coloured squares show instead of the span tags.
    legend->setTextFormat(Qt::RichText);
    legend->setWordWrap(true);
    legend->setAccessibleName(
        QStringLiteral("Legenda: la parte chiara di ogni barra sono i giochi in vendita"));
    chartLayout->addWidget(legend);
    lblNota_ =
        screenLabel(QStringLiteral("lblNota"),
                    QStringLiteral("Un gioco per pi\u00F9 numeri di giocatori conta in ciascuno: le quote "
                                   "non fanno 100 %."),
                    QFont(QStringLiteral("Verdana"), 9, -1, true), chartPanel);
    // Hidden until refreshChart gives the current chart a non-empty note.
    lblNota_->hide();
    chartLayout->addWidget(lblNota_);

    tblTabella_ = new QTableView(splitter);
    tblTabella_->setObjectName(QStringLiteral("tblTabella"));
    tblTabella_->setFont(QFont(QStringLiteral("Verdana"), 9));
    table_ = new TableModel(this);
    // The view shows the sorter, not table_, so a view row must go through mapToSource or
    // mapFromSource to become a chart row.
    sorter_ = new TableSorter(this);
    sorter_->setSourceModel(table_);
    tblTabella_->setModel(sorter_);
    tblTabella_->setSortingEnabled(true);
    tblTabella_->sortByColumn(-1, Qt::AscendingOrder); // the chart's own order until a heading is clicked
    // Tab leaves the table instead of walking its cells, so the panel's Tab order stays the one
    // tabStops gives.
    tblTabella_->setTabKeyNavigation(false);
    tblTabella_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblTabella_->setSelectionMode(QAbstractItemView::SingleSelection);
    tblTabella_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblTabella_->verticalHeader()->hide();
    tblTabella_->verticalHeader()->setDefaultSectionSize(26);
    // The first column takes the spare width; the other TableColumns - 1 columns fit their
    // contents.
    tblTabella_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < TableColumns; ++column)
        tblTabella_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    tblTabella_->setMinimumWidth(500);
    tblTabella_->setAccessibleDescription(
        QStringLiteral("Le cifre del grafico; un clic su un'intestazione ordina la "
                       "tabella, Invio su una riga elenca i suoi giochi."));
    splitter->addWidget(chartPanel);
    splitter->addWidget(tblTabella_);
    // Extra width on resize goes to the chart, not the table.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    middle->addWidget(splitter, 1);

    connect(lstGrafici_, &QListWidget::currentRowChanged, this, [this](int row) {
        // currentRowChanged reports -1 when the list has no current row, and that value must not
        // become a ChartId.
        if (row >= 0 && row < ChartCount)
            showChart(ChartId(row));
    });
    connect(optGiochi_, &QRadioButton::toggled, this, [this](bool checked) {
        // toggled fires both for the button turning off and the one turning on; only the checked
        // one acts, so setMeasure runs once per change.
        if (checked)
            setMeasure(Measure::Games);
    });
    connect(optValore_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            setMeasure(Measure::Value);
    });
    // Enter and a double-click list the games of the chosen bar or row, as they open the chosen
    // line of a result list; with nothing chosen they do nothing.
    connect(grfBarre_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (grfBarre_->selectionModel()->isSelected(index))
            Q_EMIT barActivated(index.row());
    });
    // The view row is mapped to the chart row: once the table is sorted, view row 0 may be chart
    // row 3, and barActivated must carry 3.
    connect(tblTabella_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (tblTabella_->selectionModel()->isRowSelected(index.row(), {}))
            Q_EMIT barActivated(sorter_->mapToSource(index).row());
    });
    // Moving the bar moves the table row and the reverse, through the two handlers below.
    connect(grfBarre_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ChartPanel::chartBarChanged);
    connect(tblTabella_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ChartPanel::tableRowChanged);
}

std::array<QWidget*, 5> ChartPanel::tabStops() const
{
    // The order is the screen's Tab order and must match the declared array size of 5.
    return {lstGrafici_, optGiochi_, optValore_, grfBarre_, tblTabella_};
}

QWidget* ChartPanel::chart() const
{
    return grfBarre_;
}

void ChartPanel::setControlsEnabled(bool enabled)
{
    // Disabling a direct child also disables everything inside it, so the measure box and the
    // splitter take the radio buttons, chart and table with them; only labels that are direct
    // children of the panel are skipped.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLabel*>(control))
            control->setEnabled(enabled);
    }
}

// Only the pointer is kept, so the statistics must outlive their use here; with nullptr
// refreshChart returns at once and the rows shown before remain.
void ChartPanel::setStatistics(const CollectionStatistics* statistics)
{
    statistics_ = statistics;
    refreshChart(groupOfCurrentBar());
}

int ChartPanel::groupOfCurrentBar() const
{
    // Gives -1 when no bar is current or when the current row lies past shown_.rows.
    const int bar = currentBar();
    return bar >= 0 && std::size_t(bar) < shown_.rows.size() ? shown_.rows[std::size_t(bar)].group : -1;
}

void ChartPanel::showChart(ChartId chart)
{
    // shown_.chart is set before the list is moved, so the currentRowChanged call that
    // setCurrentRow sets off re-enters here seeing no change.
    const bool changed = shown_.chart != chart;
    shown_.chart = chart;
    if (lstGrafici_->currentRow() != int(chart))
        lstGrafici_->setCurrentRow(int(chart));
    // The most valuable and the value over time are always measured by value.
    optGiochi_->setEnabled(measureChosen(chart));
    optValore_->setEnabled(measureChosen(chart));
    // The chart is rebuilt only when it changed or nothing has been built yet; -1 lets the first
    // bar take the focus.
    if (changed || shown_.rows.empty())
        refreshChart(-1);
}

void ChartPanel::setMeasure(Measure measure)
{
    if (measure_ == measure)
        return;
    // measure_ is set before the button is checked: checking it emits toggled, which calls
    // setMeasure again and returns at the equality test.
    measure_ = measure;
    (measure == Measure::Games ? optGiochi_ : optValore_)->setChecked(true);
    // A change of measure keeps the group whose bar had the focus.
    refreshChart(groupOfCurrentBar());
}

void ChartPanel::refreshChart(int keepGroup)
{
    if (!statistics_)
        return;
    // The chart may force its own measure, so shown_.measure can differ from measure_.
    const Measure measure = chartMeasure(shown_.chart, measure_);
    shown_.measure = measure;
    shown_.rows = chartRows(*statistics_, shown_.chart, measure);
    shown_.longest = 0;
    // longest is the largest measure among the rows, computed once for the models.
    for (const TableRow& row : shown_.rows)
        shown_.longest = std::max(shown_.longest, measureOf(row.totals, measure));
    // Both models keep a pointer to shown_, so shown_ must stay a member of the panel and not be
    // moved.
    bars_->setChart(&shown_);
    table_->setChart(&shown_);

    const ChartInfo& info = chartInfo(shown_.chart);
    const QString caption = QString::fromUtf16(info.title) +
                            (measure == Measure::Games ? QStringLiteral(", per numero di giochi")
                                                       : QStringLiteral(", per valore di mercato"));
    lblGrafico_->setText(caption);
    grfBarre_->setAccessibleName(QStringLiteral("Grafico: ") + caption);
    tblTabella_->setAccessibleName(QStringLiteral("Tabella: ") + QString::fromUtf16(info.title));
    lblNota_->setText(chartNote(shown_.chart));
    lblNota_->setAccessibleName(lblNota_->text());
    lblNota_->setVisible(!lblNota_->text().isEmpty());

    // The bar whose group is keepGroup keeps the focus, the last one if several match; with no
    // match, bar 0 does. For example, keepGroup 4 over groups 2, 4, 7 makes bar 1 current.
    int bar = 0;
    for (std::size_t r = 0; r < shown_.rows.size(); ++r) {
        if (shown_.rows[r].group == keepGroup)
            bar = int(r);
    }
    // An empty chart gets no current bar, as index 0 would not exist.
    if (!shown_.rows.empty())
        setCurrentBar(bar);
    // Repaints even when the current bar did not change, since the bars themselves may have.
    grfBarre_->viewport()->update();
}

int ChartPanel::currentBar() const
{
    return grfBarre_->currentIndex().isValid() ? grfBarre_->currentIndex().row() : -1;
}

void ChartPanel::setCurrentBar(int row)
{
    const QModelIndex index = bars_->index(row);
    // ClearAndSelect makes the current bar also the only selected one, which the activated handler
    // tests; the currentChanged this emits makes the table follow.
    grfBarre_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    grfBarre_->scrollTo(index);
}

void ChartPanel::chartBarChanged()
{
    // Set while this handler moves the table, so the table's currentChanged does not move the bar
    // again.
    if (syncing_)
        return;
    syncing_ = true;
    const int row = currentBar();
    if (row >= 0) {
        // The chart row is mapped to where the sorter shows it, and Rows selects the whole row so
        // the table's activated handler finds it selected.
        const QModelIndex shown = sorter_->mapFromSource(table_->index(row, 0));
        tblTabella_->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
        tblTabella_->scrollTo(shown);
    }
    syncing_ = false;
}

void ChartPanel::tableRowChanged()
{
    // The mirror of chartBarChanged: a view row moves the bar of its chart row.
    if (syncing_)
        return;
    syncing_ = true;
    const QModelIndex current = tblTabella_->currentIndex();
    if (current.isValid())
        setCurrentBar(sorter_->mapToSource(current).row());
    syncing_ = false;
}

} // namespace brivanto::statistics
