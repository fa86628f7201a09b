/*
 * Runs the search-and-choose dialog as a small state machine over step_. search sends a name
 * search, while pick, a typed id or the queued start go through readGame. arrived then handles
 * each answer by step: from Searching back to Idle with the list filled, or from ReadingGame to
 * ReadingPicture and then acceptance with result_ set. failed and cancelWait return to Idle and
 * keep the dialog open, setBusy keeps the buttons in step with whether a request is out, and
 * makeClient rebuilds the client whenever the token changes.
 */
#include "lookup/LookupSearchDialog.h"

#include "help/Help.h"
#include "lookup/BoardGameGeekClient.h"
#include "lookup/DialogButton.h"
#include "lookup/LookupSettings.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenKeys.h"
#include "storage/FieldText.h"
#include "ui/Screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

namespace brivanto::lookup {
namespace {

QString hitLine(const SearchHit& hit)
{
    // "Carcassonne (2000) — gioco"; the year and its brackets are left out when the site gives no
    // year.
    QString line = hit.name;
    if (!hit.year.isEmpty())
        line += QStringLiteral(" (") + hit.year + u')';
    return line + (hit.expansion ? QStringLiteral(" \u2014 espansione") : QStringLiteral(" \u2014 gioco"));
}

// None, and any value not listed, gives an empty string. Callers pass only problems other than
// None.
QString problemMessage(AnswerProblem problem)
{
    switch (problem) {
    case AnswerProblem::NotXml:
        return QStringLiteral(
            "Attenzione: la risposta non viene da BoardGameGeek (è una pagina web, forse di "
            "un proxy o di una rete che chiede l'accesso). La scheda non è cambiata.");
    case AnswerProblem::Malformed:
        return QStringLiteral(
            "Attenzione: la risposta di BoardGameGeek è incompleta o danneggiata. Riprovare "
            "più tardi; la scheda non è cambiata.");
    case AnswerProblem::NoSuchGame:
        return QStringLiteral("Attenzione: BoardGameGeek non conosce un gioco con questo codice.");
    case AnswerProblem::None:
        break;
    }
    return {};
}

} // namespace

LookupSearchDialog::LookupSearchDialog(const LookupQuery& query, QWidget* parent) : QDialog(parent)
{
    prepareScreen(this, QStringLiteral("LookupSearchDialog"), QStringLiteral(" Cerca su BoardGameGeek"));
    setModal(true);
    resize(640, 460);
    auto* layout = new QVBoxLayout(this);

    auto* fields = new QGridLayout;
    auto* searchLabel = new QLabel(QStringLiteral("&Nome o codice del gioco:"), this);
    // The box starts with the id when the query has one, so a retyped search begins from what the
    // editor sent.
    txtCerca_ = new QLineEdit(query.gameId.isEmpty() ? query.name : query.gameId, this);
    txtCerca_->setObjectName(QStringLiteral("txtCerca"));
    searchLabel->setBuddy(txtCerca_);
    cmdCerca_ = dialogButton(QStringLiteral("Cerca"), "cmdCerca",
                             QStringLiteral("Cerca il gioco su BoardGameGeek."), this);
    fields->addWidget(searchLabel, 0, 0);
    fields->addWidget(txtCerca_, 0, 1);
    fields->addWidget(cmdCerca_, 0, 2);
    auto* tokenLabel = new QLabel(QStringLiteral("&Token di BoardGameGeek:"), this);
    txtToken_ = new QLineEdit(savedToken(), this);
    txtToken_->setObjectName(QStringLiteral("txtToken"));
    // Password echo keeps the token hidden on screen, and the saved token is loaded into the box.
    txtToken_->setEchoMode(QLineEdit::Password);
    txtToken_->setAccessibleDescription(
        QStringLiteral("Il token dell'applicazione registrata su BoardGameGeek; resta nella cartella "
                       "personale dell'utente."));
    tokenLabel->setBuddy(txtToken_);
    auto* cmdToken =
        dialogButton(QStringLiteral("Salva token"), "cmdSalvaToken",
                     QStringLiteral("Salva il token nella cartella personale dell'utente."), this);
    fields->addWidget(tokenLabel, 1, 0);
    fields->addWidget(txtToken_, 1, 1);
    fields->addWidget(cmdToken, 1, 2);
    layout->addLayout(fields);

    auto* listLabel = new QLabel(QStringLiteral("&Risultati:"), this);
    model_ = new QStringListModel(this);
    lstRisultati_ = new QListView(this);
    lstRisultati_->setObjectName(QStringLiteral("lstRisultati"));
    lstRisultati_->setModel(model_);
    lstRisultati_->setUniformItemSizes(true);
    lstRisultati_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRisultati_->setAccessibleName(QStringLiteral("Risultati"));
    lstRisultati_->setAccessibleDescription(QStringLiteral("Invio o doppio clic sceglie il gioco."));
    listLabel->setBuddy(lstRisultati_);
    layout->addWidget(listLabel);
    layout->addWidget(lstRisultati_, 1);

    lblStato_ = new QLabel(this);
    lblStato_->setObjectName(QStringLiteral("lblStato"));
    lblStato_->setWordWrap(true);
    lblStato_->setAccessibleName(QStringLiteral("Stato della ricerca"));
    layout->addWidget(lblStato_);

    auto* buttons = new QHBoxLayout;
    cmdScegli_ = dialogButton(QStringLiteral("Scegli"), "cmdScegli",
                              QStringLiteral("Legge il gioco selezionato e ne mostra l'anteprima."), this);
    cmdInterrompi_ = dialogButton(QStringLiteral("Interrompi"), "cmdInterrompi",
                                  QStringLiteral("Interrompe la richiesta in corso."), this);
    auto* cmdGuida =
        dialogButton(QStringLiteral("Guida"), "cmdGuida", QStringLiteral("Scorciatoia: F1"), this);
    cmdChiudi_ = dialogButton(QStringLiteral("Chiudi"), "cmdChiudi",
                              QStringLiteral("Chiude senza cambiare la scheda."), this);
    buttons->addWidget(cmdGuida);
    buttons->addStretch();
    buttons->addWidget(cmdScegli_);
    buttons->addWidget(cmdInterrompi_);
    buttons->addWidget(cmdChiudi_);
    layout->addLayout(buttons);

    // The tab order follows the visible layout: the search row, then the token row, the list, and
    // the buttons from left to right.
    setTabOrder(txtCerca_, cmdCerca_);
    setTabOrder(cmdCerca_, txtToken_);
    setTabOrder(txtToken_, cmdToken);
    setTabOrder(cmdToken, lstRisultati_);
    setTabOrder(lstRisultati_, cmdGuida);
    setTabOrder(cmdGuida, cmdScegli_);
    setTabOrder(cmdScegli_, cmdInterrompi_);
    setTabOrder(cmdInterrompi_, cmdChiudi_);

    connect(cmdCerca_, &QPushButton::clicked, this, &LookupSearchDialog::search);
    connect(txtCerca_, &QLineEdit::returnPressed, this, &LookupSearchDialog::search);
    connect(cmdToken, &QPushButton::clicked, this, &LookupSearchDialog::saveTypedToken);
    connect(txtToken_, &QLineEdit::returnPressed, this, &LookupSearchDialog::saveTypedToken);
    connect(cmdScegli_, &QPushButton::clicked, this, &LookupSearchDialog::pick);
    connect(lstRisultati_, &QListView::activated, this, &LookupSearchDialog::pick);
    connect(cmdInterrompi_, &QPushButton::clicked, this, &LookupSearchDialog::cancelWait);
    connect(cmdChiudi_, &QPushButton::clicked, this, &QDialog::reject);
    const auto showHelp = [this] { help::showHelp(this, help::HelpTopic::LookupSearch); };
    connect(cmdGuida, &QPushButton::clicked, this, showHelp);
    platform::applyScreenKeys(this, {[this] { reject(); }, showHelp});

    // The client must exist before any fetch, including the queued start below.
    makeClient();
    setBusy(false);
    txtCerca_->setFocus();
    // The lookup starts at once: from the editor's key to the list with no second key to press.
    if (!query.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this, id = query.gameId] {
                // The call is queued, so it runs only once exec has started the event loop.
                // Without an id, search re-reads the text box, which holds the name at this point.
                if (id.isEmpty())
                    search();
                else
                    readGame(id);
            },
            Qt::QueuedConnection);
}

LookupSearchDialog::~LookupSearchDialog() = default;

// The old client is deleted, and its pending request with it, before the new one reads the current
// address and saved token. Deleting a null pointer on the first call does nothing.
void LookupSearchDialog::makeClient()
{
    delete client_;
    client_ = new BoardGameGeekClient(apiBaseAddress(), savedToken(), LookupCache(), this);
    connect(client_, &BoardGameGeekClient::arrived, this, &LookupSearchDialog::arrived);
    connect(client_, &BoardGameGeekClient::failed, this, &LookupSearchDialog::failed);
    connect(client_, &BoardGameGeekClient::waiting, this, &LookupSearchDialog::showWaiting);
}

// Any request in flight is cancelled first because the client is about to be replaced. If saving
// fails, the warning appears and the old client stays.
void LookupSearchDialog::saveTypedToken()
{
    if (step_ != Step::Idle)
        cancelWait();
    if (!saveToken(txtToken_->text())) {
        platform::warning(this,
                          QStringLiteral("Attenzione: non è stato possibile salvare il token nella cartella "
                                         "personale dell'utente."));
        return;
    }
    // The box is refilled from the file, so it shows the trimmed token that was actually stored.
    txtToken_->setText(savedToken());
    makeClient();
    lblStato_->setText(QStringLiteral("Token salvato."));
}

void LookupSearchDialog::setBusy(bool busy)
{
    cmdInterrompi_->setEnabled(busy);
    cmdCerca_->setEnabled(!busy);
    // "Scegli" needs both an idle dialog and at least one result to choose from.
    cmdScegli_->setEnabled(!busy && !hits_.isEmpty());
    // Once the key that started the wait is done with: a list and a field pass Enter on to the
    // dialog, which would press the button that has the focus by then.
    if (busy)
        QTimer::singleShot(0, cmdInterrompi_, [this] {
            // The zero timer waits until the key event that started the request has finished.
            // Focus moves only if the wait is still on by then, so a stray Enter cannot press the
            // default button.
            if (cmdInterrompi_->isEnabled())
                cmdInterrompi_->setFocus();
        });
}

void LookupSearchDialog::search()
{
    // An empty ID code sends the typed text through the same rules as the record's name, so it can
    // be a name, an id or a site address.
    const LookupQuery query = queryFromRecord(QString(), txtCerca_->text());
    if (query.isEmpty()) {
        platform::warning(this,
                          QStringLiteral("Attenzione: scrivere il nome del gioco da cercare, il suo codice "
                                         "BoardGameGeek o l'indirizzo della sua pagina."));
        return;
    }
    // An id skips the search list entirely and reads that game.
    if (!query.gameId.isEmpty())
        return readGame(query.gameId);
    step_ = Step::Searching;
    lblStato_->setText(QStringLiteral("Ricerca di \"%1\" su BoardGameGeek…").arg(query.name));
    setBusy(true);
    client_->fetch(client_->searchAddress(query.name), BoardGameGeekClient::Kind::Xml);
}

void LookupSearchDialog::pick()
{
    const int row = lstRisultati_->currentIndex().row();
    // Clicks and activations are ignored while a request runs, and also when no valid row is
    // selected.
    if (step_ != Step::Idle || row < 0 || row >= hits_.size())
        return;
    readGame(hits_[row].id);
}

void LookupSearchDialog::readGame(const QString& id)
{
    // readGame is reached from search, pick and the queued start. Each path ends in arrived or
    // failed.
    step_ = Step::ReadingGame;
    lblStato_->setText(QStringLiteral("Lettura del gioco %1 da BoardGameGeek…").arg(id));
    setBusy(true);
    client_->fetch(client_->gameAddress(id), BoardGameGeekClient::Kind::Xml);
}

void LookupSearchDialog::cancelWait()
{
    // Focus goes back to the list when it has hits and to the search box otherwise, so the user
    // can go on without the mouse.
    client_->cancel();
    step_ = Step::Idle;
    lblStato_->setText(QStringLiteral("Richiesta interrotta."));
    setBusy(false);
    (hits_.isEmpty() ? static_cast<QWidget*>(txtCerca_) : lstRisultati_)->setFocus();
}

void LookupSearchDialog::showWaiting(const QString& message)
{
    lblStato_->setText(message);
}

void LookupSearchDialog::failed(const QString& message)
{
    // A failed picture does not lose the game already read: the dialog accepts with an empty photo
    // and the message as the box problem, which the preview shows in place of the picture.
    if (step_ == Step::ReadingPicture) {
        // The game is read: the preview opens without the picture, and says why.
        result_ = LookupResult{game_, {{}, message}};
        step_ = Step::Idle;
        accept();
        return;
    }
    // Any other failure returns to Idle, shows the message both in the status line and in a box,
    // and leaves the dialog open for another try.
    step_ = Step::Idle;
    lblStato_->setText(message);
    setBusy(false);
    platform::warning(this, message);
    (hits_.isEmpty() ? static_cast<QWidget*>(txtCerca_) : lstRisultati_)->setFocus();
}

void LookupSearchDialog::arrived(const QUrl& address, const QByteArray& answer, bool fromCache)
{
    // Only fresh answers that parsed cleanly go to remember. A picture is remembered only when it
    // decoded into a photo. In Idle, a late answer after cancelWait is dropped.
    switch (step_) {
    case Step::Searching: {
        const SearchAnswer read = readSearchAnswer(answer);
        if (read.problem != AnswerProblem::None)
            return failed(problemMessage(read.problem));
        if (!fromCache)
            client_->remember(address, answer);
        step_ = Step::Idle;
        showResults(read);
        return;
    }
    case Step::ReadingGame: {
        const GameAnswer read = readGameAnswer(answer);
        if (read.problem != AnswerProblem::None)
            return failed(problemMessage(read.problem));
        if (!fromCache)
            client_->remember(address, answer);
        game_ = read.game;
        // With no image address there is nothing more to fetch, so the dialog accepts at once with
        // the game and the reason for the missing picture.
        if (game_.imageUrl.isEmpty()) {
            result_ =
                LookupResult{game_, {{}, QStringLiteral("BoardGameGeek non ha un'immagine della scatola.")}};
            step_ = Step::Idle;
            accept();
            return;
        }
        step_ = Step::ReadingPicture;
        lblStato_->setText(QStringLiteral("Lettura dell'immagine della scatola…"));
        // The request stays busy through the picture fetch, so "Interrompi" can still stop it.
        client_->fetch(QUrl(game_.imageUrl), BoardGameGeekClient::Kind::Picture);
        return;
    }
    case Step::ReadingPicture: {
        BoxPicture box = readBoxPicture(answer);
        if (!box.photo.isNull() && !fromCache)
            client_->remember(address, answer);
        result_ = LookupResult{game_, std::move(box)};
        step_ = Step::Idle;
        accept();
        return;
    }
    case Step::Idle:
        return;
    }
}

void LookupSearchDialog::showResults(const SearchAnswer& answer)
{
    // New hits replace the old ones entirely. When the list is empty, the typed text is selected
    // so the user can overwrite it straight away.
    hits_ = answer.hits;
    QStringList lines;
    for (const SearchHit& hit : hits_)
        lines << hitLine(hit);
    model_->setStringList(lines);
    if (hits_.isEmpty()) {
        lblStato_->setText(QStringLiteral("Nessun gioco trovato su BoardGameGeek con questo nome."));
        setBusy(false);
        txtCerca_->setFocus();
        txtCerca_->selectAll();
        return;
    }
    // When the site reports more games than it listed, the status names both counts: a total of
    // 250 with 100 hits reads "250 giochi trovati; sono elencati i primi 100".
    lblStato_->setText(
        answer.total > hits_.size()
            ? QStringLiteral("%1 giochi trovati; sono elencati i primi %2: per restringere la "
                             "ricerca scrivere un nome più completo.")
                  .arg(answer.total)
                  .arg(hits_.size())
            : QStringLiteral("%1 giochi trovati: Invio sceglie quello selezionato.").arg(hits_.size()));
    setBusy(false);
    // The first hit is selected and the list takes focus, so Enter chooses it through activated.
    lstRisultati_->setCurrentIndex(model_->index(0));
    lstRisultati_->setFocus();
}

} // namespace brivanto::lookup
