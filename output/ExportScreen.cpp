/*
 * Builds a fixed-size dialog with a white band of four picture buttons across the top, a table
 * view over ExportGridModel and an info line under it, where HintLine shows the hint of whichever
 * watched widget is pointed at. Each non-spontaneous show centres the dialog and refills the grid
 * from the editor's archive file, discarding any earlier edits. Export commits any open cell
 * editor, asks for confirmation, writes the worksheet with writeExportFile and offers to open it.
 * CSV export reads the archive file directly, so grid edits never reach it.
 */
#include "output/ExportScreen.h"

#include "collection/RecordOnScreen.h"
#include "exchange/CsvCommands.h"
#include "help/Help.h"
#include "output/ExportGrid.h"
#include "output/ExportWriter.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "ui/DesktopOpen.h"
#include "ui/HintLine.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>

namespace brivanto {

using platform::PictureBox;
using platform::PictureButton;

namespace {
constexpr int ClientWidth = 862;
constexpr int ClientHeight = 560;
constexpr int BandHeight = 76;
// The grid's rectangle also places the info line: QRect::bottom() is 88 + 409 - 1 = 496, so the
// line starts at y 508 and ends at 540, inside the 560-pixel client area.
constexpr QRect GridArea(20, 88, 821, 409);
constexpr int RowHeight = 21;

// Asked through platform::confirm before writing; a refusal writes nothing.
const QString FirstQuestion = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di schede "
    "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString SecondQuestion = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString ExportFailed = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                            "Accertarsi che il file di Excel non sia gi\u00E0 aperto.");

// The object name, the resource picture and the hint shown in the info line. buildTopBand connects
// the buttons by their index here, so changing this order changes what each button does.
struct TopButton
{
    const char* name;
    const char* picture;
    const char16_t* hint;
};
constexpr std::array<TopButton, 4> TopButtons{{
    {"cmdEsporta", ":/output/esporta.svg", u"Esporta l'archivio in formato Microsoft Excel."},
    {"cmdEsportaCsv", ":/output/esporta_csv.svg",
     u"Esporta l'archivio in un file CSV, che leggono i fogli di calcolo e gli altri programmi."},
    {"cmdGuida", ":/output/guida.svg", u"Visualizza la pagina della guida sensibile al contesto."},
    {"cmdEsci", ":/output/esci.svg", u"Esci da questo ambiente di lavoro."},
}};
} // namespace

// Knows the cell editor that is open, so that pressing Export takes in what is being typed: the
// picture buttons take no focus, so the editor would otherwise stay open with its text.
class ExportGridDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Remembers every editor as it is created; the QPointer turns null when the editor is
    // destroyed, so a closed editor is never committed.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        open_ = QStyledItemDelegate::createEditor(parent, option, index);
        return open_;
    }
    void commitOpenEditor()
    {
        if (open_)
            Q_EMIT commitData(open_);
    }

private:
    // Mutable because createEditor is a const override.
    mutable QPointer<QWidget> open_;
};

// The dialog's parent is the editor's owner window, so it opens over it.
ExportScreen::ExportScreen(RecordOnScreen& editor) : QDialog(editor.owner()), editor_(editor)
{
    prepareScreen(this, QStringLiteral("TfrmExpCartoline"),
                  QStringLiteral(" Esporta archivio giochi da tavolo in Excel"));
    makeFixedDialogWindow(this, ClientWidth, ClientHeight);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xFF, 0xF8, 0xEC)));

    panInfo_ = new QLabel(QStringLiteral("Esportazione archivio in Microsoft Excel."), this);
    panInfo_->setObjectName(QStringLiteral("panInfo"));
    panInfo_->setFont(QFont(QStringLiteral("Tahoma"), 11));
    panInfo_->setGeometry(GridArea.x(), GridArea.bottom() + 12, GridArea.width(), 32);
    panInfo_->setIndent(10);
    panInfo_->setStyleSheet(
        QStringLiteral("QLabel { background: #0F5E6B; color: #FFFFFF; border-radius: 6px; }"));

    // The band and the grid must exist before the hints: the hint code looks up panTitolo and the
    // buttons by name and uses grdRecords_ directly.
    buildTopBand();
    buildGrid();

    auto* hints = new HintLine(this, panInfo_);
    hints->watch(this, {});
    hints->watch(panInfo_, {});
    hints->watch(grdRecords_, {});
    hints->watch(grdRecords_->viewport(), {});
    // findChild finds nothing unless buildTopBand has already created this frame.
    hints->watch(findChild<QWidget*>(QStringLiteral("panTitolo")), {});
    for (const TopButton& button : TopButtons)
        hints->watch(findChild<QWidget*>(QLatin1String(button.name)), QString::fromUtf16(button.hint));
    grdRecords_->setAccessibleName(QStringLiteral("Schede dell'archivio da esportare"));
    platform::placePictureButtonsLast(this);
    // Escape closes the screen and the help key opens the export help, the same actions as the
    // Esci and Guida buttons.
    platform::applyScreenKeys(this,
                              {.escape = [this] { closeScreen(); }, .help = [this] { openHelp(); }});
}

void ExportScreen::buildTopBand()
{
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("panTitolo"));
    band->setGeometry(0, 0, ClientWidth, BandHeight);
    band->setStyleSheet(
        QStringLiteral("QFrame#panTitolo { background: #FFFFFF; border-bottom: 3px solid #E8A33D; }"));

    auto* title = new PictureBox(QStringLiteral("imgTitolo"), QStringLiteral(":/output/titolo.svg"), band);
    title->move(GridArea.x(), (BandHeight - title->height()) / 2);
    // Buttons are laid out right to left from 842, which is 862 - 20, with 10 pixels between them;
    // walking the array backwards puts cmdEsci at the far right and cmdEsporta leftmost.
    int x = ClientWidth - GridArea.x();
    std::array<PictureButton*, TopButtons.size()> buttons{};
    for (std::size_t i = TopButtons.size(); i-- > 0;) {
        buttons[i] =
            new PictureButton(QLatin1String(TopButtons[i].name), QLatin1String(TopButtons[i].picture), band);
        x -= buttons[i]->width();
        buttons[i]->move(x, (BandHeight - buttons[i]->height()) / 2);
        x -= 10;
    }
    auto* hand = new PictureBox(QStringLiteral("imgMano"), QStringLiteral(":/output/mano.svg"), band);
    // After the loop x is already 10 pixels left of the leftmost button, so the hand ends 16
    // pixels before it.
    hand->move(x - 6 - hand->width(), (BandHeight - hand->height()) / 2);

    // Indices 0 to 3 follow the order of TopButtons.
    connect(buttons[0], &PictureButton::clicked, this, &ExportScreen::exportSpreadsheet);
    connect(buttons[1], &PictureButton::clicked, this, &ExportScreen::exportCsv);
    connect(buttons[2], &PictureButton::clicked, this, &ExportScreen::openHelp);
    connect(buttons[3], &PictureButton::clicked, this, &ExportScreen::closeScreen);
}

void ExportScreen::buildGrid()
{
    // The model, delegate and view are children of the dialog and go with it.
    model_ = new ExportGridModel(this);
    delegate_ = new ExportGridDelegate(this);
    grdRecords_ = new QTableView(this);
    grdRecords_->setObjectName(QStringLiteral("grdRecords"));
    grdRecords_->setGeometry(GridArea);
    grdRecords_->setModel(model_);
    grdRecords_->setItemDelegate(delegate_);
    grdRecords_->setAlternatingRowColors(true);
    grdRecords_->setWordWrap(false);
    grdRecords_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The arrows move between cells. Tab leaves the grid: a grid's own Tab wraps from its last
    // cell to its first (Ctrl+Tab too), and the screen's buttons could not be reached.
    grdRecords_->setTabKeyNavigation(false);
    // Typing any key on a cell starts editing it, besides double-click and the platform's edit
    // key.
    grdRecords_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    grdRecords_->setStyleSheet(QStringLiteral("QTableView { background: #FFFFFF; alternate-background-color: "
                                              "#EEF6F7; gridline-color: #C9D6DA; }"));
    // Every row has the same height and every column a fixed width: the view then lays out
    // 100,000 rows without measuring any of them.
    QHeaderView* rows = grdRecords_->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(RowHeight);
    rows->setDefaultSectionSize(RowHeight);
    QHeaderView* columns = grdRecords_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    // ExportColumnCount includes column 0, the position, whose width comes from the table like the
    // others.
    for (int c = 0; c < ExportColumnCount; ++c)
        columns->resizeSection(c, ExportColumns[c].gridWidth);
}

void ExportScreen::showEvent(QShowEvent* event)
{
    // The base class runs first, so the dialog is shown before the refill below.
    QDialog::showEvent(event);
    // Restoring a minimised window is not a new showing: the grid keeps what the user typed.
    if (event->spontaneous())
        return;
    // Centring and refilling happen on every real showing, so a reopened screen starts from the
    // archive again and loses what was typed before.
    centreOnScreen(this);
    fillGrid();
}

void ExportScreen::fillGrid()
{
    // The wait cursor covers the whole load, which for a large archive is the longest step.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_->fillFromArchive(editor_.archiveFile());
    QApplication::restoreOverrideCursor();
}

void ExportScreen::exportSpreadsheet()
{
    // Committing before the question puts the text still in an open editor into the model, so the
    // worksheet includes it.
    delegate_->commitOpenEditor();
    if (!platform::confirm(this, FirstQuestion))
        return;
    const QString path = exportFilePath();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The worksheet is built from the model, typed changes included.
    const bool written = writeExportFile(path, *model_);
    QApplication::restoreOverrideCursor();
    if (!written) {
        platform::plainNotice(this, ExportFailed);
        return;
    }
    // The path is quoted so a folder name with spaces reaches the desktop opener as one argument.
    if (platform::confirm(this, SecondQuestion))
        openWithDesktop(QLatin1Char('"') + path + QLatin1Char('"'), this);
}

// The CSV file holds every record as stored: the changes typed into the grid are for the
// worksheet only.
void ExportScreen::exportCsv()
{
    // The editor supplies both the file that is read and the archive's name.
    exportCsvChosenByUser(this, editor_.archiveFile(), editor_.archiveName());
}

void ExportScreen::openHelp()
{
    help::showHelp(this, help::HelpTopic::Export);
}

void ExportScreen::closeScreen()
{
    close();
}

void showExport(RecordOnScreen& editor)
{
    // The QPointer turns null if the dialog is destroyed while exec runs, making the delete below
    // do nothing.
    QPointer<ExportScreen> screen = new ExportScreen(editor);
    screen->exec();
    delete screen.data();
}

} // namespace brivanto
