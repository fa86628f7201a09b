/*
 * Builds the "Prestito e acquisto" frame, a notice label above a LoanPanel and a PurchasePanel. It
 * keeps the game it shows as a copy of the archive, the game's position and its stored record.
 * showGame, refresh and savePurchase each run readStore, which fills extras_, writable_ and
 * condition_ from the archive, and then showStore, which turns that state into the notice, the
 * loans and what may be edited. Lending and taking back run a dialog, write to the store at once
 * and read it again. The purchase instead waits for the editor's save: typedPurchase checks it and
 * savePurchase writes it.
 */
#include "editor/GameExtrasPanel.h"

#include "collection/LoanWords.h"
#include "editor/LendDialog.h"
#include "editor/LoanPanel.h"
#include "editor/PurchasePanel.h"
#include "editor/ReturnDialog.h"
#include "editor/StoreMessages.h"
#include "platform/Clock.h"
#include "platform/Formats.h"
#include "platform/MessageBoxes.h"
#include "storage/FieldText.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivanto {
namespace {

QDate today()
{
    // Read through the platform's current clock rather than straight from the system date.
    return platform::Clocks::current().now().date();
}

QLabel* sectionTitle(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(objectName);
    title->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: #0F5E6B;"));
    return title;
}

const QString NotYetSaved = QStringLiteral(
    "La scheda non \u00E8 ancora in archivio: il gioco si potr\u00E0 prestare dopo averla salvata. "
    "L'acquisto si salva insieme alla scheda.");
const QString ReadOnly = QStringLiteral(
    "L'archivio \u00E8 in sola lettura: prestiti e acquisti si possono consultare, ma non modificare.");
const QString OthersHere = QStringLiteral(
    "In questa posizione dell'archivio ci sono anche dati di un altro gioco, staccati dalla sua scheda: "
    "si ritrovano nella schermata Prestiti (Ctrl+L).");

} // namespace

GameExtrasPanel::GameExtrasPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panPrestitoAcquisto"));
    setStyleSheet(QStringLiteral(
        "QFrame#panPrestitoAcquisto { background: #FFFFFF; border-radius: 8px; }"
        "QLineEdit { background: #F0F8FF; border: 1px solid #87CEEB; padding: 2px 4px; color: #000000; }"
        "QLineEdit:focus { background: #FFFF00; }"
        "QLineEdit[readOnly=\"true\"] { background: #F4F4F4; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(8);

    auto* title = new QLabel(QStringLiteral("Prestito e acquisto"), this);
    title->setObjectName(QStringLiteral("lblPrestitoAcquisto"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(32);
    title->setFont(QFont(QStringLiteral("Verdana"), 13, QFont::Bold));
    title->setStyleSheet(QStringLiteral("QLabel { background: #1F4E8C; color: #FFFF00; "
                                        "border-top-left-radius: 8px; border-top-right-radius: 8px; }"));
    layout->addWidget(title);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    body->setSpacing(8);
    lblAvviso_ = new QLabel(this);
    lblAvviso_->setObjectName(QStringLiteral("lblAvvisoPrestiti"));
    lblAvviso_->setWordWrap(true);
    lblAvviso_->setFont(QFont(QStringLiteral("Verdana"), 9));
    lblAvviso_->setStyleSheet(QStringLiteral("QLabel { background: #FFF4D6; color: #6B4A00; padding: 6px; "
                                             "border-radius: 6px; }"));
    lblAvviso_->hide();
    body->addWidget(lblAvviso_);
    body->addWidget(sectionTitle(QStringLiteral("Prestito"), QStringLiteral("lblSezionePrestito"), this));
    loans_ = new LoanPanel(this);
    body->addWidget(loans_, 1);
    body->addWidget(sectionTitle(QStringLiteral("Acquisto"), QStringLiteral("lblSezioneAcquisto"), this));
    purchase_ = new PurchasePanel(this);
    body->addWidget(purchase_);
    layout->addLayout(body, 1);

    // Tab goes from the loan history straight to the first purchase field.
    setTabOrder(loans_->history(), purchase_->firstField());
    connect(loans_, &LoanPanel::lendRequested, this, &GameExtrasPanel::lend);
    connect(loans_, &LoanPanel::takeBackRequested, this, &GameExtrasPanel::takeBack);
    // The panel starts with no archive, so it is empty and allows no change until showGame is
    // called.
    showNothing();
}

void GameExtrasPanel::showNothing()
{
    archive_.reset();
    position_ = 0;
    stored_ = {};
    condition_ = StoreCondition::Absent;
    extras_ = {};
    writable_ = false;
    // With no archive, showStore allows no change whatever writable_ holds. Passing true also
    // clears the purchase fields.
    showStore(true);
}

void GameExtrasPanel::showGame(const GameArchive& archive, int position, const GameRecord& stored)
{
    // The optional holds its own copy of the archive; lend, takeBack and refresh act on it until
    // the next showGame or savePurchase.
    archive_ = archive;
    position_ = position;
    stored_ = stored;
    readStore();
    showStore(true);
}

void GameExtrasPanel::refresh()
{
    // With no game shown there is nothing to read again.
    if (!archive_)
        return;
    readStore();
    // A purchase changed and not yet saved stays in its fields, while the notice and loans follow
    // the store.
    showStore(!purchase_->changed());
}

// What can be read is shown; a store that cannot be read at all shows nothing and says so.
void GameExtrasPanel::readStore()
{
    // Cleared first, so a failure midway shows no loans or purchase left from the game shown
    // before.
    extras_ = {};
    try {
        writable_ = archive_->writable();
        condition_ = archive_->storeCondition();
        // Position 0 is a record not yet saved, which owns nothing in the store; an absent or
        // unreadable store is not asked for extras.
        if (position_ > 0 && condition_ != StoreCondition::Absent && condition_ != StoreCondition::Unreadable)
            extras_ = archive_->extras(position_, stored_);
    } catch (const StoreError& refused) {
        // Only a refusal from a newer version is told apart; every other store or archive error
        // shows the store as unreadable.
        condition_ = refused.reason() == StoreError::Reason::NewerVersion ? StoreCondition::NewerVersion
                                                                          : StoreCondition::Unreadable;
    } catch (const ArchiveError&) {
        condition_ = StoreCondition::Unreadable;
    }
}

void GameExtrasPanel::showStore(bool purchaseToo)
{
    // Changes need an archive, a writable archive, and a store that is absent or ready; a store
    // that is newer or unreadable is only shown.
    const bool storeChangeable = condition_ == StoreCondition::Absent || condition_ == StoreCondition::Ready;
    const bool changeable = archive_ && writable_ && storeChangeable;
    QString notice;
    // One main notice is chosen, in this order: newer store, unreadable store, read-only archive,
    // record not yet saved. The note about another game's detached data is added on a line of its
    // own.
    if (condition_ == StoreCondition::NewerVersion)
        notice = newerStoreText();
    else if (condition_ == StoreCondition::Unreadable)
        notice = unreadableStoreText();
    else if (archive_ && !writable_)
        notice = ReadOnly;
    else if (archive_ && position_ == 0)
        notice = NotYetSaved;
    if (extras_.othersDetachedHere)
        notice += (notice.isEmpty() ? QString() : QStringLiteral("\n")) + OthersHere;
    lblAvviso_->setText(notice);
    lblAvviso_->setVisible(!notice.isEmpty());

    loans_->showLoans(extras_.loans, today());
    // Lending needs a saved record, and taking back also needs a loan still out. For example, a
    // writable archive, position 12 and no loan out give lend on and take back off.
    loans_->allowChanges(changeable && position_ > 0, changeable && position_ > 0 && extras_.loanOut());
    if (purchaseToo)
        purchase_->showPurchase(extras_.purchase);
    purchase_->setEditable(changeable);
}

QString GameExtrasPanel::gameName() const
{
    // Read from the stored record last given to the panel, trimmed to the name field's capacity.
    return trimmed(fieldToText(fieldAt(stored_, Fields[GameField::name]), Fields[GameField::name].capacity));
}

void GameExtrasPanel::lend()
{
    if (!archive_ || position_ == 0)
        return;
    // While a loan is out, this panel refuses to open a second one.
    if (const Loan* out = extras_.loanOut()) {
        platform::warning(window(), QStringLiteral("Attenzione: il gioco \u00E8 gi\u00E0 in prestito a %1 dal %2. "
                                                   "Per prestarlo di nuovo registrare prima la restituzione.")
                                        .arg(out->borrower, platform::shortDate(out->lentOn)));
        return;
    }
    LendDialog form(window(), gameName(), today());
    if (form.exec() != QDialog::Accepted)
        return;
    // refresh runs whether or not the write succeeded, so the panel shows what the store holds
    // afterwards.
    runOnStore(window(), [&] { archive_->lend(position_, stored_, form.loan()); });
    refresh();
}

void GameExtrasPanel::takeBack()
{
    const Loan* out = extras_.loanOut();
    if (!archive_ || position_ == 0 || !out)
        return;
    ReturnDialog form(window(), gameName(), *out, today());
    if (form.exec() != QDialog::Accepted)
        return;
    runOnStore(window(), [&] { archive_->takeBack(position_, stored_, form.returnedOn()); });
    refresh();
}

bool GameExtrasPanel::purchaseChanged() const
{
    return purchase_->changed();
}

std::optional<Purchase> GameExtrasPanel::typedPurchase(QWidget* over)
{
    // An untouched purchase goes back as last read from the store, without checks.
    if (!purchase_->changed())
        return extras_.purchase;
    // Checked twice: silently first, so that the panel is on view before a refusal is said.
    if (!purchase_->isValid(today()))
        Q_EMIT attentionNeeded();
    return purchase_->typedPurchase(over, today());
}

bool GameExtrasPanel::savePurchase(QWidget* over, const GameArchive& archive, int position,
                                   const GameRecord& saved, const Purchase& purchase)
{
    // The panel takes on the saved record first, so a new record's position 0 becomes its real
    // position before anything is written or read.
    archive_ = archive;
    position_ = position;
    stored_ = saved;
    // A new record's empty purchase makes no store.
    const bool toStore = purchase_->changed() && !(purchase.isEmpty() && extras_.purchase.isEmpty());
    // Nothing to write counts as stored. After a failed write, showStore(false) leaves the typed
    // purchase on screen, still marked as changed.
    const bool stored = !toStore || runOnStore(over, [&] { archive_->setPurchase(position, saved, purchase); });
    readStore();
    showStore(stored);
    return stored;
}

QWidget* GameExtrasPanel::firstControl() const
{
    // Found by object name among the LoanPanel's children; the result is null when no child has
    // that name.
    return loans_->findChild<QWidget*>(QStringLiteral("lblPrestito"));
}

QWidget* GameExtrasPanel::lastControl() const
{
    return purchase_->lastField();
}

} // namespace brivanto
