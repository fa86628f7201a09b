/*
 * Runs the modal loans screen over the record editor. readStore fills the two table models from
 * the editor's archive and sets the notice, the counts and the buttons. It runs again after each
 * reattach or drop, so the tables follow the store. Opening a lent game checks the row against the
 * record now at its position before handing it to the editor and closing. Reattach and drop act on
 * the selected detached row and ask first. changeable_, set by readStore, decides whether the
 * detached rows may be changed.
 */
#include "editor/LoansScreen.h"

#include "collection/LoanWords.h"
#include "collection/RecordOnScreen.h"
#include "editor/DetachedGamesModel.h"
#include "editor/LentGamesModel.h"
#include "editor/StoreMessages.h"
#include "help/Help.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenKeys.h"
#include "search/ArchiveScan.h"
#include "search/ListPanel.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldText.h"
#include "ui/Screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace brivanto {
namespace {
constexpr int ClientWidth = 940;
constexpr int ClientHeight = 640;

// The record at `position` as the archive holds it now; nothing when the archive is shorter.
// Throws ArchiveError.
std::optional<GameRecord> recordAt(const GameArchive& archive, int position)
{
    // Opens the archive afresh on each call and reads one record. Positions start at 1, so
    // position 1 is seek(0); with 5 records, position 0 or 6 gives nothing.
    ArchiveFile file;
    archive.openForReading(file);
    if (position < 1 || position > file.recordCount())
        return std::nullopt;
    file.seek(position - 1);
    GameRecord record{};
    file.read(record);
    file.close();
    return record;
}

QString recordName(const GameRecord& record)
{
    return anchorName(GameAnchor::of(record));
}

int positionValue(const QString& text)
{
    // Any text that is not a whole number above zero gives 0: "12" gives 12, while "-3", "abc" and
    // an empty text give 0.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? value : 0;
}
} // namespace

LoansScreen::LoansScreen(RecordOnScreen& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), lent_(new LentGamesModel(this)), detached_(new DetachedGamesModel(this))
{
    prepareScreen(this, QStringLiteral("TfrmPrestiti"), QStringLiteral(" Prestiti"));
    makeFixedDialogWindow(this, ClientWidth, ClientHeight);
    setModal(true);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xFF, 0xF8, 0xEC)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);

    lblAvviso_ = new QLabel(this);
    lblAvviso_->setObjectName(QStringLiteral("lblAvvisoPrestiti"));
    lblAvviso_->setWordWrap(true);
    lblAvviso_->setStyleSheet(QStringLiteral("QLabel { background: #FFF4D6; color: #6B4A00; padding: 6px; "
                                             "border-radius: 6px; }"));
    lblAvviso_->hide();
    layout->addWidget(lblAvviso_);

    tblPrestiti_ = addTable(QStringLiteral("tblPrestiti"), QStringLiteral("Giochi in prestito"), &lblPrestiti_);
    tblPrestiti_->setModel(lent_);
    // A header click calls the model's sort; the indicator stays hidden, so no arrow shows the
    // order.
    tblPrestiti_->setSortingEnabled(true);
    tblPrestiti_->horizontalHeader()->setSortIndicatorShown(false);
    tblPrestiti_->setAccessibleDescription(QStringLiteral(
        "Invio o doppio clic aprono la scheda del gioco selezionato. Un clic sull'intestazione di una colonna "
        "ordina l'elenco."));
    layout->addWidget(lblPrestiti_);
    layout->addWidget(tblPrestiti_, 3);
    auto* openRow = new QHBoxLayout;
    openRow->addStretch();
    cmdApri_ = screenButton(QStringLiteral("cmdApriGioco"), QStringLiteral("Apri la scheda"), this);
    openRow->addWidget(cmdApri_);
    layout->addLayout(openRow);

    tblStaccati_ =
        addTable(QStringLiteral("tblStaccati"), QStringLiteral("Dati staccati dalla loro scheda"), &lblStaccati_);
    tblStaccati_->setModel(detached_);
    tblStaccati_->setAccessibleDescription(QStringLiteral(
        "Prestiti e acquisti di giochi la cui scheda \u00E8 stata spostata o cambiata da un'altra copia del "
        "programma."));
    layout->addWidget(lblStaccati_);
    layout->addWidget(tblStaccati_, 2);

    auto* buttons = new QHBoxLayout;
    cmdRicollega_ = screenButton(QStringLiteral("cmdRicollega"), QStringLiteral("Ricollega alla scheda visualizzata"),
                                 this);
    cmdElimina_ = screenButton(QStringLiteral("cmdEliminaStaccati"), QStringLiteral("Elimina"), this);
    cmdElimina_->setAccessibleName(QStringLiteral("Elimina i dati staccati"));
    auto* guida = screenButton(QStringLiteral("cmdGuidaPrestiti"), QStringLiteral("Guida"), this);
    auto* chiudi = screenButton(QStringLiteral("cmdChiudi"), QStringLiteral("Chiudi"), this);
    buttons->addWidget(cmdRicollega_);
    buttons->addWidget(cmdElimina_);
    buttons->addStretch();
    buttons->addWidget(guida);
    buttons->addWidget(chiudi);
    layout->addLayout(buttons);

    setTabOrder(tblPrestiti_, cmdApri_);
    setTabOrder(cmdApri_, tblStaccati_);
    setTabOrder(tblStaccati_, cmdRicollega_);
    setTabOrder(cmdRicollega_, cmdElimina_);
    setTabOrder(cmdElimina_, guida);
    setTabOrder(guida, chiudi);

    const auto help = [this] { help::showHelp(this, help::HelpTopic::Loans); };
    connect(tblPrestiti_, &QTableView::doubleClicked, this, &LoansScreen::openChosenGame);
    connect(cmdApri_, &QPushButton::clicked, this, &LoansScreen::openChosenGame);
    connect(cmdRicollega_, &QPushButton::clicked, this, &LoansScreen::reattachChosenRows);
    connect(cmdElimina_, &QPushButton::clicked, this, &LoansScreen::dropChosenRows);
    connect(guida, &QPushButton::clicked, this, help);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
    platform::applyScreenKeys(this, {.escape = [this] { reject(); }, .help = help});
    // Runs only once every label, table and button exists, since it writes to all of them.
    readStore();
    tblPrestiti_->setFocus(Qt::OtherFocusReason);
}

QTableView* LoansScreen::addTable(const QString& objectName, const QString& label, QLabel** caption)
{
    auto* table = new QTableView(this);
    table->setObjectName(objectName);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of moving between cells, which keeps the screen's own Tab
    // order.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultSectionSize(150);
    // Both tables get the filter, but eventFilter acts only on Enter in tblPrestiti_.
    table->installEventFilter(this);
    *caption = new QLabel(label, this);
    (*caption)->setObjectName(QStringLiteral("lbl") + objectName.mid(3));
    (*caption)->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    (*caption)->setStyleSheet(QStringLiteral("color: #0F5E6B;"));
    (*caption)->setBuddy(table);
    // The caption replaces the first three letters of the table's name with lbl (tblPrestiti gives
    // lblPrestiti) and is the table's buddy; the table carries the same text as its accessible
    // name.
    table->setAccessibleName(label);
    return table;
}

bool LoansScreen::readStore()
{
    const QDate today = platform::Clocks::current().now().date();
    const GameArchive archive = editor_.gameArchive();
    QString notice;
    bool read = true;
    // Cleared first, so an unreadable store or a thrown ArchiveError leaves reattach and drop
    // disabled.
    changeable_ = false;
    try {
        const StoreCondition condition = archive.storeCondition();
        // An unreadable store empties both tables rather than keeping rows from an earlier read.
        if (condition == StoreCondition::Unreadable) {
            notice = unreadableStoreText();
            lent_->setGames({}, today);
            detached_->setGames({});
            read = false;
        } else {
            lent_->setGames(archive.gamesLent(), today);
            detached_->setGames(archive.detachedGames());
            // Rows may be changed only when the store is not of a newer version and the archive
            // can be written. A newer store is still listed, with its notice.
            changeable_ = condition != StoreCondition::NewerVersion && archive.writable();
            if (condition == StoreCondition::NewerVersion)
                notice = newerStoreText();
        }
    } catch (const ArchiveError&) {
        notice = unreadableStoreText();
        lent_->setGames({}, today);
        detached_->setGames({});
        read = false;
    }
    lblAvviso_->setText(notice);
    lblAvviso_->setVisible(!notice.isEmpty());
    const int overdue = lent_->overdueCount();
    // With 7 games lent and 2 of them overdue, this reads "Giochi in prestito: 7, di cui 2 in
    // ritardo"; with none overdue, the second part is left out.
    lblPrestiti_->setText(QStringLiteral("Giochi in prestito: %1").arg(lent_->rowCount()) +
                          (overdue > 0 ? QStringLiteral(", di cui %1 in ritardo").arg(overdue) : QString()));
    lblStaccati_->setText(QStringLiteral("Dati staccati dalla loro scheda: %1").arg(detached_->rowCount()));
    tblPrestiti_->resizeColumnsToContents();
    tblStaccati_->resizeColumnsToContents();
    // Selecting the first row gives Enter and the buttons a row to act on.
    if (lent_->rowCount() > 0)
        tblPrestiti_->selectRow(0);
    if (detached_->rowCount() > 0)
        tblStaccati_->selectRow(0);
    showButtonsState();
    return read;
}

void LoansScreen::showButtonsState()
{
    // Opening needs only a lent row; reattach and drop need both a changeable store and a detached
    // row.
    cmdApri_->setEnabled(lent_->rowCount() > 0);
    cmdRicollega_->setEnabled(changeable_ && detached_->rowCount() > 0);
    cmdElimina_->setEnabled(changeable_ && detached_->rowCount() > 0);
}

bool LoansScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Plain Enter in the lent table opens the game; returning true keeps the table from handling
    // the key itself.
    if (watched == tblPrestiti_ && event->type() == QEvent::KeyPress &&
        platform::isPlainEnter(static_cast<QKeyEvent*>(event))) {
        openChosenGame();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int LoansScreen::chosenRow(QTableView* table) const
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    // Single selection allows at most one row; -1 means nothing is selected.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void LoansScreen::openChosenGame()
{
    const int row = chosenRow(tblPrestiti_);
    if (row < 0)
        return;
    // A copy of the row, taken before the editor is asked about unsaved changes.
    const LentGame game = lent_->game(row);
    if (!editor_.offerToSaveChanges())
        return;
    try {
        const std::optional<GameRecord> record = recordAt(editor_.gameArchive(), game.position);
        // The record must still be at the listed position and match the row's anchor, so a record
        // moved or changed since the list was read is refused instead of shown.
        if (!record || !game.anchor.matches(*record)) {
            platform::warning(this, listedRecordGoneText());
            return;
        }
        editor_.showRecord(*record, game.position);
    } catch (const ArchiveError&) {
        platform::error(this, archiveAccessErrorText());
        return;
    }
    // The screen closes only after the editor shows the record; every failure above leaves it
    // open.
    accept();
}

void LoansScreen::reattachChosenRows()
{
    const int row = chosenRow(tblStaccati_);
    if (row < 0)
        return;
    const DetachedGame rows = detached_->game(row);
    // The editor's position is read as text; anything but a positive number gives 0, and the user
    // is asked to show a record first.
    const int position = positionValue(editor_.position());
    if (position == 0) {
        platform::information(this, QStringLiteral("Visualizzare nell'editor la scheda del gioco a cui "
                                                   "ricollegare i dati, poi ripetere l'operazione."));
        return;
    }
    std::optional<GameRecord> record;
    try {
        // The record is read again, both to name it in the question and to hand it to reattach as
        // it is now.
        record = recordAt(editor_.gameArchive(), position);
    } catch (const ArchiveError&) {
        platform::error(this, archiveAccessErrorText());
        return;
    }
    if (!record) {
        platform::warning(this, listedRecordGoneText());
        return;
    }
    const QString question =
        QStringLiteral("Ricollegare i dati di \"%1\" (%2) alla scheda n. %3 \"%4\" visualizzata nell'editor?"
                       "\r\n\r\nSe la scheda ha gi\u00E0 dati propri, saranno staccati al loro posto e "
                       "resteranno in questo elenco.")
            .arg(anchorName(rows.anchor), detachedContents(rows))
            .arg(position)
            .arg(recordName(*record));
    if (!platform::confirm(this, question))
        return;
    // After runOnStore, the lists are read again whatever the store change did, so the tables and
    // buttons follow the store.
    runOnStore(this, [&] { editor_.gameArchive().reattach(rows.id, position, *record); });
    readStore();
}

void LoansScreen::dropChosenRows()
{
    const int row = chosenRow(tblStaccati_);
    if (row < 0)
        return;
    const DetachedGame rows = detached_->game(row);
    const QString question = QStringLiteral("Eliminare definitivamente i dati staccati di \"%1\" (%2)?\r\n\r\n"
                                            "I dati eliminati non si possono pi\u00F9 recuperare.")
                                 .arg(anchorName(rows.anchor), detachedContents(rows));
    // Uses confirmDefaultNo where reattach uses confirm, since the dropped data cannot be
    // recovered.
    if (!platform::confirmDefaultNo(this, question))
        return;
    runOnStore(this, [&] { editor_.gameArchive().dropDetached(rows.id); });
    readStore();
}

void showLoans(RecordOnScreen& editor)
{
    // A new screen each time, parented to the editor's owner and deleted once exec returns.
    auto* screen = new LoansScreen(editor, editor.owner());
    screen->exec();
    delete screen;
}

} // namespace brivanto
