/*
 * Lists the archive files found in the program folder and lets the user open or delete one of
 * them. The list is read again from the folder on each show the program asks for and after each
 * delete attempt. Selecting a line shows who holds that archive's lock file, if anyone. Opening
 * only sets the hidden return tag to the editor value and closes the screen. closeEvent then reads
 * that tag and the selection, and emits either archiveChosen with the path and archive name, or
 * closedToLauncher. The tag must therefore be set before close; any other close returns to the
 * launcher.
 */
#include "shell/OpenArchiveScreen.h"

#include "help/Help.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "ui/Screen.h"
#include "collection/AttachmentFile.h"
#include "storage/ArchiveFolder.h"
#include "storage/ArchiveLockFile.h"
#include "storage/FieldText.h"
#include "storage/GameArchive.h"
#include "storage/ProgramFolder.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

namespace brivanto {

using platform::PictureBox;
using platform::PictureButton;

namespace {
constexpr int PanelWidth = 760;
constexpr int PanelHeight = 680;
// The two values of the hidden return tag. closeEvent passes the chosen archive on only when it
// reads ReturnToEditor; with any other value it returns to the launcher.
const QString ReturnToLauncher = QStringLiteral("avvio");
const QString ReturnToEditor = QStringLiteral("cartoline");
} // namespace

OpenArchiveScreen::OpenArchiveScreen(QWidget* parent) : QWidget(parent)
{
    prepareScreen(this, QStringLiteral("TfrmApriCatalogo"),
                  QStringLiteral(" Brivanto - Apertura archivio giochi da tavolo"));
    QWidget* panel = addCentredPanel(this, PanelWidth, PanelHeight);

    auto* guida =
        new PictureButton(QStringLiteral("imgGuida"), QStringLiteral(":/launcher/guida.svg"), panel);
    guida->move(PanelWidth - guida->width() - 8, 8);
    auto* istruzioni = new PictureBox(QStringLiteral("icoIstruzioni"),
                                      QStringLiteral(":/archives/istruzioni_apri.svg"), panel);
    istruzioni->move((PanelWidth - istruzioni->width()) / 2, 40);
    istruzioni->setAccessibleName(QStringLiteral("Apertura di un archivio esistente"));
    istruzioni->setAccessibleDescription(QStringLiteral(
        "1. Selezionare un archivio nell'elenco e premere Apri archivio. 2. Fare clic sul cestino per "
        "eliminare l'archivio selezionato. 3. Premere Annulla per uscire senza aprire alcun archivio."));
    auto* mano = new PictureBox(QStringLiteral("icoMano"), QStringLiteral(":/archives/mano.svg"), panel);
    mano->move(40, 230);
    auto* icona04 =
        new PictureBox(QStringLiteral("icoIcona04"), QStringLiteral(":/archives/icona04.svg"), panel);
    icona04->move(PanelWidth - icona04->width() - 20, 480);
    auto* elimina =
        new PictureButton(QStringLiteral("btnElimina"), QStringLiteral(":/archives/cestino.svg"), panel);
    elimina->move(PanelWidth - elimina->width() - 40, 230);

    lstFiles_ = new QListWidget(panel);
    lstFiles_->setObjectName(QStringLiteral("lstFiles"));
    lstFiles_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list starts at x 120 and is 240 pixels narrower than the panel, so it is 520 wide and
    // 300 high.
    lstFiles_->setGeometry(120, 210, PanelWidth - 240, 300);
    // The list follows the desktop's convention: the line the arrows, Home, End or a typed
    // letter move to is the selected one, and Enter or a double-click opens it.
    connect(lstFiles_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1, as left by listArchives, selects nothing. Any real row is also selected, so the
        // line the keyboard moves to and the selected line stay the same.
        if (row >= 0)
            lstFiles_->item(row)->setSelected(true);
    });
    // Every selection change, including one that clears the selection, refreshes the lock-holder
    // line.
    connect(lstFiles_, &QListWidget::itemSelectionChanged, this, &OpenArchiveScreen::showHolder);
    connect(lstFiles_, &QListWidget::itemDoubleClicked, this, &OpenArchiveScreen::openChosenArchive);
    // Enter on the list is handled in eventFilter instead of by the list itself.
    lstFiles_->installEventFilter(this);

    lblCreati_ = new QLabel(QStringLiteral("Sono stati creati 0 archivi di giochi da tavolo."), panel);
    lblCreati_->setObjectName(QStringLiteral("lblCreati"));
    lblCreati_->setFont(QFont(QStringLiteral("Verdana"), 12));
    lblCreati_->setStyleSheet(QStringLiteral("color: #008000;"));
    lblCreati_->setGeometry(120, 516, PanelWidth - 240, 28);
    // Who is changing the selected archive now, from its lock file: another workstation, or a
    // program that ended without letting it go.
    lblInUso_ = new QLabel(panel);
    lblInUso_->setObjectName(QStringLiteral("lblInUso"));
    lblInUso_->setAccessibleName(QStringLiteral("Archivio in uso"));
    lblInUso_->setFont(QFont(QStringLiteral("Verdana"), 10));
    lblInUso_->setStyleSheet(QStringLiteral("color: #B00000;"));
    lblInUso_->setGeometry(120, 544, PanelWidth - 240, 24);

    auto* apri = new PictureButton(QStringLiteral("btnApri"), QStringLiteral(":/archives/apri.svg"), panel);
    apri->move(PanelWidth / 2 - apri->width() - 20, 570);
    auto* annulla =
        new PictureButton(QStringLiteral("btnAnnulla"), QStringLiteral(":/archives/annulla.svg"), panel);
    annulla->move(PanelWidth / 2 + 20, 570);

    // The return tag lives in a hidden label. It starts at the launcher value; only
    // openChosenArchive sets it to ReturnToEditor.
    callerTag_ = new QLabel(ReturnToLauncher, panel);
    callerTag_->setObjectName(QStringLiteral("lblMemory"));
    callerTag_->hide();
    // Never shown. It holds the full path of the archive being deleted, and only while
    // deleteChosenArchive runs.
    lblFile_ = new QLabel(panel);
    lblFile_->setObjectName(QStringLiteral("lblFile"));
    lblFile_->hide();

    guida->setAccessibleName(QStringLiteral("Guida"));
    elimina->setAccessibleName(QStringLiteral("Elimina l'archivio selezionato"));
    apri->setAccessibleName(QStringLiteral("Apri archivio"));
    annulla->setAccessibleName(QStringLiteral("Annulla"));
    lstFiles_->setAccessibleName(QStringLiteral("Archivi di giochi da tavolo"));
    platform::placePictureButtonsLast(this);

    connect(apri, &PictureButton::clicked, this, &OpenArchiveScreen::openChosenArchive);
    connect(elimina, &PictureButton::clicked, this, &OpenArchiveScreen::deleteChosenArchive);
    connect(annulla, &PictureButton::clicked, this, &OpenArchiveScreen::cancel);
    connect(guida, &PictureButton::clicked, this, &OpenArchiveScreen::openHelp);
    platform::applyScreenKeys(this,
                              {.escape = [this] { cancel(); }, .help = [this] { openHelp(); }});
}

bool OpenArchiveScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstFiles_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (platform::isPlainEnter(key)) {
            // A plain Enter is always swallowed, so the list never handles it. It opens the
            // archive only on a real press, not an auto-repeat, and only when a line is selected.
            if (!key->isAutoRepeat() && !lstFiles_->selectedItems().isEmpty())
                openChosenArchive();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OpenArchiveScreen::listArchives()
{
    // The list is rebuilt from scratch: old entries are dropped and the folder listing is read
    // again.
    lstFiles_->clear();
    const QFont entryFont(QStringLiteral("Courier New"), 14);
    const QStringList entries = listArchiveFiles(programFolder());
    for (const QString& entry : entries) {
        auto* item = new QListWidgetItem(entry, lstFiles_);
        item->setFont(entryFont);
        item->setForeground(Qt::black);
    }
    // Leaves no current or selected line. showEvent then picks the first line, but after a delete
    // the list stays unselected.
    lstFiles_->setCurrentRow(-1);
    lstFiles_->clearSelection();
    // The count is the number of entries just listed; for example, three files give "Sono stati
    // creati 3 archivi...", and an empty folder gives 0.
    lblCreati_->setText(
        QStringLiteral("Sono stati creati %1 archivi di giochi da tavolo.").arg(lstFiles_->count()));
}

void OpenArchiveScreen::showHolder()
{
    const QList<QListWidgetItem*> selected = lstFiles_->selectedItems();
    // With no selection there is no holder. Otherwise the lock holder is read for the folder plus
    // the entry exactly as listed. When there is no holder the line is empty, which also clears
    // the screen-reader description.
    const std::optional<LockHolder> holder =
        selected.isEmpty() ? std::nullopt : archiveHolder(programFolder() + selected.constFirst()->text());
    const QString line = holder ? holderLine(*holder) : QString();
    lblInUso_->setText(line);
    // A screen reader tells it with the list, where the user is.
    lstFiles_->setAccessibleDescription(line);
}

void OpenArchiveScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming back from the taskbar keeps the selection and the return screen.
    if (event->spontaneous())
        return;
    // Each requested show resets the return tag, so an earlier choice never carries over, and
    // reads the folder again.
    callerTag_->setText(ReturnToLauncher);
    listArchives();
    // The first archive is ready to be opened with Enter.
    if (lstFiles_->count() > 0)
        lstFiles_->setCurrentRow(0);
}

void OpenArchiveScreen::openChosenArchive()
{
    // Two separate checks, each with its own message: first an empty list, then a list with no
    // line selected.
    if (lstFiles_->count() == 0) {
        platform::warning(this, QStringLiteral("Attenzione: l'elenco non contiene nessun archivio."));
        return;
    }
    if (lstFiles_->selectedItems().isEmpty()) {
        platform::warning(this,
                          QStringLiteral("Attenzione: selezionare l'archivio di giochi da tavolo dall'elenco "
                                         "prima di premere il pulsante Apri archivio."));
        return;
    }
    // Only sets the tag and closes the screen. The chosen archive is reported in closeEvent, which
    // reads the tag and the selection.
    callerTag_->setText(ReturnToEditor);
    close();
}

void OpenArchiveScreen::deleteChosenArchive()
{
    if (lstFiles_->count() == 0) {
        platform::warning(
            this, QStringLiteral("Attenzione: l'elenco non contiene nessun archivio di giochi da tavolo."));
        return;
    }
    const QList<QListWidgetItem*> selected = lstFiles_->selectedItems();
    if (selected.isEmpty()) {
        platform::warning(this,
                          QStringLiteral("Attenzione: selezionare dall'elenco l'archivio da eliminare prima "
                                         "di premere il pulsante del cestino."));
        return;
    }
    // Nothing is deleted unless the user confirms.
    if (!platform::confirm(this,
                           QStringLiteral("Si sta per eliminare l'archivio di giochi da tavolo selezionato, "
                                          "con le foto e i documenti allegati delle sue schede: saranno "
                                          "spostati nel cestino, da cui si potranno ripristinare.\r\n\r\n"
                                          "Si conferma l'eliminazione dell'archivio?")))
        return;

    // The entry is a name from the folder listing, blanks and all: trimming it would name
    // another archive.
    lblFile_->setText(programFolder() + selected.constFirst()->text());
    try {
        // The attachment folder is passed along, so the photos and documents of the archive's
        // records go with it. A lock refusal shows its own text to the user; any other archive
        // failure shows the general message about the file being in use or write rights.
        GameArchive(lblFile_->text()).deleteArchive(attachmentFolder());
        platform::information(
            this, QStringLiteral("L'archivio di giochi da tavolo \u00E8 stato eliminato con successo."));
    } catch (const ArchiveLockError& refused) {
        platform::warning(this, refused.userText());
    } catch (const ArchiveError&) {
        platform::warning(this,
                          QStringLiteral("Attenzione: non \u00E8 stato possibile eliminare l'archivio di "
                                         "giochi da tavolo selezionato.\r\n\r\nAccertarsi che il file non "
                                         "sia in uso e di possedere i privilegi di scrittura nella cartella "
                                         "di installazione del programma."));
    }
    // Whatever the outcome, the tag goes back to the launcher value, the path is cleared and the
    // folder is read again. A deleted archive drops out of the list, and one that could not be
    // deleted stays.
    callerTag_->setText(ReturnToLauncher);
    lblFile_->clear();
    listArchives();
}

void OpenArchiveScreen::cancel()
{
    close();
}

void OpenArchiveScreen::openHelp()
{
    help::showHelp(this, help::HelpTopic::Archives);
}

void OpenArchiveScreen::closeEvent(QCloseEvent* event)
{
    event->accept();
    const QList<QListWidgetItem*> selected = lstFiles_->selectedItems();
    // The tag is trimmed before it is compared. Opening needs both the editor tag and a selected
    // line. A close from Annulla, Escape or the window's close button keeps the launcher tag and
    // goes back to the launcher.
    if (trimmed(callerTag_->text()) == ReturnToEditor && !selected.isEmpty()) {
        const QString entry = selected.constFirst()->text(); // as listed, blanks and all
        // The path joins the program folder and the entry without trimming it. archiveNameOfEntry
        // works out the archive's name from that same entry.
        Q_EMIT archiveChosen(programFolder() + entry, archiveNameOfEntry(entry));
    } else {
        Q_EMIT closedToLauncher();
    }
}

} // namespace brivanto
