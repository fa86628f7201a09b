/*
 * Lets the user type a name and creates an empty archive file with that name in the program
 * folder. The constructor places the pictures, the name field and two buttons on a fixed-size
 * centred panel, and routes the buttons and the Escape and help keys to the screen's slots. The
 * event filter on the name field drops refused characters from key presses and input-method
 * commits, and recolours the field when it gains or loses focus. createArchive checks the name,
 * creates the file and closes the screen. Every close, whether after a creation or a cancel, ends
 * in the closed signal.
 */
#include "shell/CreateArchiveScreen.h"

#include "help/Help.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "ui/Screen.h"
#include "storage/ArchiveFolder.h"
#include "storage/FieldText.h"
#include "storage/ProgramFolder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cerrno>

namespace brivanto {

using platform::PictureBox;
using platform::PictureButton;

namespace {
// The panel's fixed size in pixels. Each picture below is placed against it, either centred with
// (PanelWidth - width) / 2 or pinned a few pixels from an edge.
constexpr int PanelWidth = 760;
constexpr int PanelHeight = 560;
// The characters that typing cannot put into the name. Each one is looked up on its own with
// contains, so their order in this set does not matter.
constexpr QStringView Refused = u"\"*/:<>?\\\u00B0\u00C7\u00D1\u00E7\u00F1";
} // namespace

CreateArchiveScreen::CreateArchiveScreen(QWidget* parent) : QWidget(parent)
{
    prepareScreen(this, QStringLiteral("TfrmCreaCatalogo"),
                  QStringLiteral(" Brivanto - Creazione archivio giochi da tavolo"));
    QWidget* panel = addCentredPanel(this, PanelWidth, PanelHeight);

    auto* guida =
        new PictureButton(QStringLiteral("imgGuida"), QStringLiteral(":/launcher/guida.svg"), panel);
    // Pinned 8 pixels in from the panel's top-right corner: for a picture 40 pixels wide, x is 760
    // - 40 - 8 = 712.
    guida->move(PanelWidth - guida->width() - 8, 8);
    auto* istruzioni = new PictureBox(QStringLiteral("icoIstruzioni"),
                                      QStringLiteral(":/archives/istruzioni_crea.svg"), panel);
    istruzioni->move((PanelWidth - istruzioni->width()) / 2, 64);
    istruzioni->setAccessibleName(QStringLiteral("Creazione di un nuovo archivio"));
    istruzioni->setAccessibleDescription(QStringLiteral(
        "1. Digitare il nome del nuovo archivio e premere Applica e chiudi. 2. Il nuovo archivio "
        "comparir\u00E0 nell'elenco di Apri archivio esistente. 3. Premere Annulla per uscire senza creare "
        "nulla."));
    auto* icona02 =
        new PictureBox(QStringLiteral("icoIcona02"), QStringLiteral(":/archives/icona02.svg"), panel);
    icona02->move(20, 250);
    auto* icona04 =
        new PictureBox(QStringLiteral("icoIcona04"), QStringLiteral(":/archives/icona04.svg"), panel);
    icona04->move(PanelWidth - icona04->width() - 20, 250);
    auto* mano = new PictureBox(QStringLiteral("icoMano"), QStringLiteral(":/archives/mano.svg"), panel);
    mano->move((PanelWidth - mano->width()) / 2, 236);

    txtFile_ = new QLineEdit(panel);
    txtFile_->setObjectName(QStringLiteral("txtFile"));
    txtFile_->setFont(QFont(QStringLiteral("Verdana"), 16, QFont::Bold));
    txtFile_->setMaxLength(250);
    // The field is 280 pixels narrower than the panel and starts at x 140, so it is 480 wide and
    // leaves 140 pixels on each side.
    txtFile_->setGeometry(140, 310, PanelWidth - 280, 44);
    // The screen watches this field's key presses, input-method commits and focus changes in
    // eventFilter.
    txtFile_->installEventFilter(this);
    // The field starts in the unfocused colour; eventFilter switches the colour on every focus
    // change after that.
    setNameFieldColour(false);

    auto* applica =
        new PictureButton(QStringLiteral("btnApplica"), QStringLiteral(":/archives/applica.svg"), panel);
    applica->move(PanelWidth / 2 - applica->width() - 20, 400);
    auto* annulla =
        new PictureButton(QStringLiteral("btnAnnulla"), QStringLiteral(":/archives/annulla.svg"), panel);
    annulla->move(PanelWidth / 2 + 20, 400);

    // Never shown. createArchive clears it on each try and then writes into it the full path of
    // the archive it is about to create.
    lblFile_ = new QLabel(panel);
    lblFile_->setObjectName(QStringLiteral("lblFile"));
    lblFile_->hide();

    guida->setAccessibleName(QStringLiteral("Guida"));
    applica->setAccessibleName(QStringLiteral("Applica e chiudi"));
    annulla->setAccessibleName(QStringLiteral("Annulla"));
    txtFile_->setAccessibleName(QStringLiteral("Nome del nuovo archivio"));
    platform::placePictureButtonsLast(this);

    connect(applica, &PictureButton::clicked, this, &CreateArchiveScreen::createArchive);
    connect(annulla, &PictureButton::clicked, this, &CreateArchiveScreen::cancel);
    connect(guida, &PictureButton::clicked, this, &CreateArchiveScreen::openHelp);
    // Escape acts like Annulla, and the help key acts like Guida.
    platform::applyScreenKeys(this,
                              {.escape = [this] { cancel(); }, .help = [this] { openHelp(); }});
}

bool CreateArchiveScreen::isRefusedCharacter(QChar c)
{
    return Refused.contains(c);
}

void CreateArchiveScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming back from the taskbar keeps what the user typed.
    if (event->spontaneous())
        return;
    // Any show the program asks for, such as coming from the launcher, starts with an empty field
    // that already has the focus.
    txtFile_->clear();
    txtFile_->setFocus();
}

bool CreateArchiveScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFile_) {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Only a key press that types exactly one character is tested. A refused character is
            // swallowed by returning true, so the field never receives it. Keys with no text, such
            // as the arrows, pass through.
            if (text.size() == 1 && isRefusedCharacter(text.front()))
                return true;
        } else if (event->type() == QEvent::InputMethod) {
            // Characters composed with a dead key or an input method are typed too.
            const auto* input = static_cast<QInputMethodEvent*>(event);
            // The commit is copied and stripped of refused characters. If that made it shorter, a
            // new event with the same preedit text, attributes and replacement range but the
            // stripped commit goes to the field, and the original is swallowed. For example, a
            // three-character commit with one refused character reaches the field as two
            // characters.
            QString commit = input->commitString();
            commit.removeIf(&CreateArchiveScreen::isRefusedCharacter);
            if (commit.size() != input->commitString().size()) {
                QInputMethodEvent allowed(input->preeditString(), input->attributes());
                allowed.setCommitString(commit, input->replacementStart(), input->replacementLength());
                QCoreApplication::sendEvent(txtFile_, &allowed);
                return true;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            setNameFieldColour(event->type() == QEvent::FocusIn);
        }
    }
    // Every event not swallowed above, including every event for other watched objects, goes on to
    // the base filter.
    return QWidget::eventFilter(watched, event);
}

void CreateArchiveScreen::setNameFieldColour(bool focused)
{
    txtFile_->setStyleSheet(
        focused ? QStringLiteral("QLineEdit { background: #FFFF00; border: 2px solid #87CEEB; }")
                : QStringLiteral("QLineEdit { background: #F0F8FF; border: 2px solid #87CEEB; }"));
}

void CreateArchiveScreen::createArchive()
{
    lblFile_->clear();
    // The name is trimmed before any check, so a name made only of blanks counts as empty and gets
    // the warning.
    const QString name = trimmed(txtFile_->text());
    if (name.isEmpty()) {
        platform::warning(this, QStringLiteral("Attenzione: per creare l'archivio di giochi da tavolo "
                                               "\u00E8 necessario indicarne il nome."));
        txtFile_->setFocus();
        return;
    }
    // The full path is the program folder, then the name, then the archive extension. It is stored
    // in the hidden label before the checks that can still stop the creation.
    const QString path = programFolder() + name + ArchiveExtension;
    lblFile_->setText(path);

    // The list shows "<name>.gdt" in any letter case: a name it already shows is in use.
    if (archiveNameInUse(programFolder(), name)) {
        platform::warning(
            this,
            QStringLiteral("Attenzione: il nome dell'archivio di giochi da tavolo indicato \u00E8 gi\u00E0 "
                           "stato utilizzato in precedenza.\r\n\r\nInserire un nome diverso oppure, se si "
                           "desidera aprire un archivio di giochi da tavolo gi\u00E0 creato, premere il "
                           "pulsante Apri archivio esistente."));
        return;
    }
    // The name must stay one file of the program folder: a separator would put the archive
    // somewhere the list never looks.
    const int failure = name.contains(QLatin1Char('/')) ? EINVAL : createEmptyArchive(path);
    // failure holds an errno value. It is EINVAL when the name contains a slash; otherwise it is
    // what createEmptyArchive returns, where zero means the file was created. Any other value is
    // reported as the path plus the words from describeCreateFailure.
    if (failure != 0) {
        platform::reportUnhandledFailure(this, QStringLiteral("Impossibile creare il file \"%1\".\r\n\r\n%2")
                                                   .arg(path, describeCreateFailure(failure)));
        return;
    }

    platform::information(this,
                          QStringLiteral("Il file relativo al nuovo archivio di giochi da tavolo \u00E8 "
                                         "stato creato con successo.\r\n\r\nE' ora possibile "
                                         "visualizzarlo nell'elenco degli archivi esistenti."));
    // After a success the screen closes through closeEvent, which emits closed, the same way
    // Annulla does.
    close();
}

void CreateArchiveScreen::cancel()
{
    close();
}

void CreateArchiveScreen::openHelp()
{
    help::showHelp(this, help::HelpTopic::Archives);
}

void CreateArchiveScreen::closeEvent(QCloseEvent* event)
{
    // Every close is accepted, whether it comes from Annulla, Escape, a successful creation or the
    // window's own close button. Each one tells the owner through closed.
    event->accept();
    Q_EMIT closed();
}

} // namespace brivanto
