// The statistics screen's construction: the heading, the figures, the charts and the buttons, in
// reading order.
#include "statistics/StatisticsScreen.h"

#include "platform/ScreenKeys.h"
#include "platform/Timer.h"
#include "search/ListPanel.h"
#include "statistics/ChartPanel.h"
#include "statistics/ScreenLabel.h"
#include "statistics/StatisticsPage.h"
#include "ui/Screen.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace brivanto::statistics {
namespace {

// The dialog's style sheet. Its selectors go by object names set in this file and in ChartPanel
// ("TfrmStatistiche", "panCifre", "grfBarre") and by the dynamic property "figure", which
// buildFigures sets on captions ("caption") and on the figure buttons (true). Renaming an object
// or changing that property's value leaves the widget unstyled. The properties are set while the
// screen is being built, before it is shown.
const QString ScreenStyle = QStringLiteral(
    "QDialog#TfrmStatistiche { background: #FFF8EC; }"
    "QFrame#panCifre { background: #FFFFFF; border: 1px solid #B0BEC5; border-radius: 8px; }"
    "QLabel { color: #22313A; }"
    "QLabel[figure=\"caption\"] { color: #0F5E6B; }"
    "QPushButton[figure=\"true\"] { background: #FFFFFF; color: #22313A; border: 1px solid #87CEEB;"
    " border-radius: 8px; padding: 6px 10px; text-align: left; }"
    "QPushButton[figure=\"true\"]:hover { background: #F0F8FF; }"
    "QPushButton[figure=\"true\"]:focus { border: 2px solid #E8A33D; }"
    "QListWidget, QTableView { background: #FFFFFF; border: 1px solid #B0BEC5; }"
    "QListWidget:focus, QTableView:focus, QListView#grfBarre:focus { border: 2px solid #E8A33D; }"
    "QListWidget::item { padding: 4px; }"
    "QListWidget::item:selected { background: #1F4E8C; color: #FFFFFF; }"
    "QTableView::item:selected { background: #FFF4D6; color: #22313A; }"
    "QRadioButton:focus { color: #1F4E8C; }");

// The figures' names, by their place in figureLines().
constexpr std::array<const char*, 8> FigureNames{"Giochi",    "ValoreTotale", "ValoreMedio", "ValoreMediano",
                                                 "InVendita", "SenzaValore",  "SenzaFoto",   "ConDifetti"};

} // namespace

// The order of steps matters. The QVBoxLayout must exist before the build steps, since each one
// reaches it through layout() and a cast. buildButtons must come last: it sets the tab order from
// the figure buttons, the chart panel's tab stops and the "btnAggiorna" button, all made by the
// earlier steps.
StatisticsScreen::StatisticsScreen(RecordOnScreen& editor, StatisticsCoverage coverage, QWidget* parent)
    : QDialog(parent), editor_(editor), coverage_(std::move(coverage))
{
    prepareScreen(this, QStringLiteral("TfrmStatistiche"), QStringLiteral(" Statistiche"));
    // CustomizeWindowHint shows only the hints listed: a title, a maximize button and a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(true);
    setStyleSheet(ScreenStyle);
    setMinimumSize(980, 620);

    // Margins and spacing are in pixels; the build steps add their rows to this layout from top to
    // bottom.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    buildHeader();
    buildFigures();
    buildCharts();
    buildButtons();

    // The timer is only created and connected here, not started. Each timeout calls
    // checkArchiveChanged.
    watch_ = platform::Timers::current().create();
    connect(watch_.get(), &platform::RepeatingTimer::timeout, this, &StatisticsScreen::checkArchiveChanged);
    // Escape closes the screen the same way as "Chiudi", and F1 opens the same help as "Guida".
    platform::applyScreenKeys(this, {.escape = [this] { reject(); }, .help = [this] { openHelp(); }});
}

// The left column stacks the title, the coverage label and a line holding the reading label and
// the change warning. "Aggiorna" sits at the top right. lblCopertura_ and lblLettura_ are created
// empty.
void StatisticsScreen::buildHeader()
{
    auto* header = new QHBoxLayout;
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* title = screenLabel(QStringLiteral("lblTitolo"), QStringLiteral("Statistiche della collezione"),
                              QFont(QStringLiteral("Verdana"), 16, QFont::Bold), this);
    title->setStyleSheet(QStringLiteral("color: #1F4E8C;"));
    words->addWidget(title);
    lblCopertura_ =
        screenLabel(QStringLiteral("lblCopertura"), {}, QFont(QStringLiteral("Verdana"), 10), this);
    words->addWidget(lblCopertura_);
    auto* reading = new QHBoxLayout;
    lblLettura_ = screenLabel(QStringLiteral("lblLettura"), {}, QFont(QStringLiteral("Verdana"), 9), this);
    lblLettura_->setStyleSheet(QStringLiteral("color: #606A70;"));
    reading->addWidget(lblLettura_);
    lblCambiato_ =
        screenLabel(QStringLiteral("lblCambiato"),
                    QStringLiteral("L'archivio \u00E8 cambiato dopo la lettura: premere \"Aggiorna\" per "
                                   "leggerlo di nuovo."),
                    QFont(QStringLiteral("Verdana"), 9, QFont::Bold), this);
    lblCambiato_->setStyleSheet(QStringLiteral("color: #B25E00;"));
    // The warning stays hidden until checkArchiveChanged finds that the file changed since it was
    // read.
    lblCambiato_->hide();
    reading->addWidget(lblCambiato_);
    reading->addStretch();
    words->addLayout(reading);
    // Stretch 1 gives the words all the spare width, so the button keeps its own size.
    header->addLayout(words, 1);
    // The '&' makes Alt+R press the button. buildButtons later finds it again by this object name
    // to set the tab order.
    auto* aggiorna = screenButton(QStringLiteral("btnAggiorna"), QStringLiteral("Aggio&rna"), this);
    aggiorna->setAccessibleDescription(
        QStringLiteral("Legge di nuovo l'archivio e rif\u00E0 tutte le cifre."));
    connect(aggiorna, &QPushButton::clicked, this, &StatisticsScreen::readAgain);
    header->addWidget(aggiorna, 0, Qt::AlignTop);
    static_cast<QVBoxLayout*>(layout())->addLayout(header);
}

// Builds a grid on a white panel. Row 0 holds the captions and row 1 the values of the first four
// figures. Row 2 holds buttons for figures 4 to 7, and row 3 holds the store's extra line across
// all four columns.
void StatisticsScreen::buildFigures()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panCifre"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    const QFont captionFont(QStringLiteral("Verdana"), 9);
    const QFont valueFont(QStringLiteral("Verdana"), 12, QFont::Bold);
    // Four figures to read, then four that list their games.
    for (int i = 0; i < 4; ++i) {
        // Object names come from FigureNames. For example, i = 0 gives "lblCifraGiochi" and
        // "lblValoreGiochi".
        auto* caption = screenLabel(QStringLiteral("lblCifra") + QLatin1String(FigureNames[std::size_t(i)]),
                                    {}, captionFont, panel);
        caption->setProperty("figure", QStringLiteral("caption"));
        figureCaptions_[std::size_t(i)] = caption;
        figureValues_[std::size_t(i)] = screenLabel(
            QStringLiteral("lblValore") + QLatin1String(FigureNames[std::size_t(i)]), {}, valueFont, panel);
        grid->addWidget(caption, 0, i);
        grid->addWidget(figureValues_[std::size_t(i)], 1, i);
    }
    // The buttons take names 4 to 7, so i = 0 is named "btnInVendita". A click lists the games of
    // figureLines() entry i + 4.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(panel);
        button->setObjectName(QStringLiteral("btn") + QLatin1String(FigureNames[std::size_t(i + 4)]));
        button->setProperty("figure", true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(QFont(QStringLiteral("Verdana"), 10));
        button->setAccessibleDescription(QStringLiteral("Elenca questi giochi."));
        figureButtons_[std::size_t(i)] = button;
        grid->addWidget(button, 2, i);
        // i is captured by value, so each button keeps its own index. Before the first reading
        // statistics_ is null and a click does nothing. The lambda dereferences that entry's
        // games, so it relies on figures 4 to 7 always having a game list.
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (statistics_)
                listSubset(*figureLines(statistics_->figures())[std::size_t(i + 4)].games);
        });
    }
    // What the store beside the archive adds: loans, prices paid against value, the months.
    lblArchivioExtra_ = screenLabel(QStringLiteral("lblArchivioExtra"), {}, captionFont, panel);
    lblArchivioExtra_->setWordWrap(true);
    // Hidden until there is something to show. Word wrap lets a long line grow downward instead of
    // widening the screen.
    lblArchivioExtra_->hide();
    // Spans one row and all four figure columns.
    grid->addWidget(lblArchivioExtra_, 3, 0, 1, 4);
    static_cast<QVBoxLayout*>(layout())->addWidget(panel);
}

void StatisticsScreen::buildCharts()
{
    // Stretch 1 gives the charts any height the window gains when it is resized or maximized.
    charts_ = new ChartPanel(this);
    // Enter and a double-click on the chosen bar or row list its games.
    connect(charts_, &ChartPanel::barActivated, this, &StatisticsScreen::listBar);
    static_cast<QVBoxLayout*>(layout())->addWidget(charts_, 1);
}

void StatisticsScreen::buildButtons()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // Creates a button with its object name, label and accessible description, connects its click
    // to a member function, and appends it to the row. Only handlers that take no arguments fit
    // here.
    const auto add = [&](const char* name, const QString& text, const QString& does,
                         void (StatisticsScreen::*handler)()) {
        QPushButton* button = screenButton(QLatin1String(name), text, this);
        button->setAccessibleDescription(does);
        connect(button, &QPushButton::clicked, this, handler);
        row->addWidget(button);
        return button;
    };
    // Built by hand because its click has to pass currentBar() to listBar. It does the same as
    // Enter on a bar.
    auto* elenca = screenButton(QStringLiteral("btnElenca"), QStringLiteral("&Elenca giochi"), this);
    elenca->setAccessibleDescription(
        QStringLiteral("Elenca i giochi della barra scelta, come Invio sulla barra."));
    connect(elenca, &QPushButton::clicked, this, [this] { listBar(currentBar()); });
    row->addWidget(elenca);
    add("btnCopia", QStringLiteral("&Copia tabella"),
        QStringLiteral("Copia la tabella, da incollare in un foglio di calcolo."),
        &StatisticsScreen::copyTable);
    add("btnSalvaCsv", QStringLiteral("&Salva CSV"), QStringLiteral("Salva la tabella in un file CSV."),
        &StatisticsScreen::saveTableAsCsv);
    add("btnAnteprima", QStringLiteral("&Anteprima"),
        QStringLiteral("Mostra la pagina A4 delle cifre e del grafico come verr\u00E0 stampata."),
        &StatisticsScreen::previewPage);
    add("btnStampa", QStringLiteral("S&tampa"),
        QStringLiteral("Stampa su un foglio A4 le cifre e il grafico."), &StatisticsScreen::printPage);
    // The stretch pushes "Guida" and "Chiudi" to the right edge.
    row->addStretch();
    add("btnGuida", QStringLiteral("Guida"), QStringLiteral("Apre la guida delle statistiche (F1)."),
        &StatisticsScreen::openHelp);
    auto* chiudi = screenButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), this);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(chiudi);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    // Five widgets from the chart panel, in its own order. buildCharts must already have run.
    const std::array<QWidget*, 5> charts = charts_->tabStops();
    // Reading order: the screen's own first, then the figures, the charts and the buttons.
    QWidget* order[] = {findChild<QWidget*>(QStringLiteral("btnAggiorna")),
                        figureButtons_[0],
                        figureButtons_[1],
                        figureButtons_[2],
                        figureButtons_[3],
                        charts[0],
                        charts[1],
                        charts[2],
                        charts[3],
                        charts[4],
                        elenca,
                        findChild<QWidget*>(QStringLiteral("btnCopia")),
                        findChild<QWidget*>(QStringLiteral("btnSalvaCsv")),
                        findChild<QWidget*>(QStringLiteral("btnAnteprima")),
                        findChild<QWidget*>(QStringLiteral("btnStampa")),
                        findChild<QWidget*>(QStringLiteral("btnGuida")),
                        chiudi};
    // Each call puts order[i] right after order[i - 1], so the 17 widgets take 16 calls. The
    // buttons are found by object name, so renaming one here without renaming it in the list
    // breaks the chain.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

} // namespace brivanto::statistics
