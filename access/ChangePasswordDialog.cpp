/*
 * Builds the change-password screen and runs its one check-and-store action. Three masked fields
 * feed an OK button that is enabled only while all three hold non-blank text. OK verifies the
 * current password through checkPassword, compares the new password with its confirmation, asks
 * newPasswordProblem what the file could not keep, and then stores it with writeStoredPassword.
 * Each refusal shows a notice and returns with the relevant fields cleared and focused, so the
 * user retypes and presses OK again. Each program-requested showing clears all three fields, and
 * every way out (a stored change, Chiudi, Escape or a desktop close) emits closed.
 */
#include "access/ChangePasswordDialog.h"

#include "ui/FocusHighlight.h"
#include "access/PasswordFile.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "ui/Screen.h"
#include "storage/FieldText.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivanto {
namespace {

// The notices the screen shows. The three refusals of a new value ask for both values again, which
// refuseNewPassword does by clearing both new fields.
const QString WrongOldPassword = QStringLiteral("Attenzione: vecchia password errata.");
const QString NotConfirmed =
    QStringLiteral(u"Attenzione: la nuova password non è stata confermata correttamente. "
                   u"E' necessario reinserire entrambi i valori.");
// 255 is the same limit as MaxPasswordLength, which newPasswordProblem applies.
const QString TooLong = QStringLiteral(u"Attenzione: la nuova password non può superare i 255 caratteri. "
                                       u"E' necessario reinserire entrambi i valori.");
const QString UnsupportedCharacter = QStringLiteral(
    u"Attenzione: la nuova password contiene caratteri non ammessi, come il simbolo dell'euro. "
    u"Sono ammessi soltanto le lettere, anche accentate, le cifre e i simboli dell'alfabeto "
    u"latino occidentale. E' necessario reinserire entrambi i valori.");
const QString ChangeFailure =
    QStringLiteral(u"Attenzione: si è verificato un errore durante la procedura di modifica della password. "
                   u"Si consiglia di reinstallare il software.");
const QString Changed = QStringLiteral("Modifica della password completata con successo.");

// Built on first use and shared by all three fields, since a function-local static is initialised
// only once.
const QFont& fieldFont()
{
    static const QFont font(QStringLiteral("Verdana"), 14, QFont::Bold);
    return font;
}

QLabel* makeLabel(const QString& name, const QString& text, int y, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(56, y, 300, 20);
    return label;
}

// Every field masks its text and has the same font, x and width; only the vertical position
// differs, 70 pixels apart (160, 230, 300).
QLineEdit* makeField(const QString& name, int y, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setFont(fieldFont());
    field->setGeometry(56, y, 300, 36);
    return field;
}

QPushButton* makeButton(const QString& name, const QString& caption, int x, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(x, 360, 145, 34);
    return button;
}

} // namespace

ChangePasswordDialog::ChangePasswordDialog(QWidget* parent) : QWidget(parent)
{
    prepareScreen(this, QStringLiteral("TfrmCambiaPassword"), QStringLiteral(" Cambia password"));
    makeFixedDialogWindow(this, 411, 418);

    auto* imgLogo =
        new platform::PictureBox(QStringLiteral("imgLogo"), QStringLiteral(":/access/logo.svg"), this);
    imgLogo->setGeometry(26, 10, 360, 120);

    // Each prompt names its field.
    QLabel* prompt = makeLabel(QStringLiteral("lblRigo05"), QStringLiteral("Vecchia password:"), 138, this);
    txtPasswordOld = makeField(QStringLiteral("txtPasswordOld"), 160, this);
    prompt->setBuddy(txtPasswordOld);
    prompt = makeLabel(QStringLiteral("lblRigo06"), QStringLiteral("Nuova password:"), 208, this);
    txtPasswordNew = makeField(QStringLiteral("txtPasswordNew"), 230, this);
    prompt->setBuddy(txtPasswordNew);
    prompt = makeLabel(QStringLiteral("lblRigo07"), QStringLiteral("Conferma nuova password:"), 278, this);
    txtConferma = makeField(QStringLiteral("txtConferma"), 300, this);
    prompt->setBuddy(txtConferma);
    // The highlights are made after the fields they follow, and prepareForShow calls follow() on
    // each once the focus is placed.
    effPasswordOld = new FocusHighlight(QStringLiteral("effPasswordOld"), txtPasswordOld, this);
    effPasswordNew = new FocusHighlight(QStringLiteral("effPasswordNew"), txtPasswordNew, this);
    effConferma = new FocusHighlight(QStringLiteral("effConferma"), txtConferma, this);

    auto* cmdEsci = makeButton(QStringLiteral("cmdEsci"), QStringLiteral("Chiudi"), 56, this);
    cmdOK = makeButton(QStringLiteral("cmdOK"), QStringLiteral("OK"), 211, this);
    // OK starts disabled; txtPasswordChange enables it once all three fields hold non-blank text.
    cmdOK->setEnabled(false);

    // Tab runs old, new, confirmation, Chiudi, then OK, whereas Enter only cycles among the three
    // fields.
    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdEsci);
    setTabOrder(cmdEsci, cmdOK);

    // Both a text change and a key release in any field rerun the same enabling check, through
    // textChanged and through the event filter.
    for (QLineEdit* field : {txtPasswordOld, txtPasswordNew, txtConferma}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &ChangePasswordDialog::txtPasswordChange);
    }
    connect(txtPasswordOld, &QLineEdit::returnPressed, this, &ChangePasswordDialog::txtPasswordOldKeyPress);
    connect(txtPasswordNew, &QLineEdit::returnPressed, this, &ChangePasswordDialog::txtPasswordNewKeyPress);
    connect(txtConferma, &QLineEdit::returnPressed, this, &ChangePasswordDialog::txtConfermaKeyPress);
    connect(cmdOK, &QPushButton::clicked, this, &ChangePasswordDialog::changePassword);
    connect(cmdEsci, &QPushButton::clicked, this, &ChangePasswordDialog::cancel);
    // Escape is bound to cancel, so it leaves like Chiudi: closed is emitted, then the screen
    // hides.
    platform::applyScreenKeys(this, {.escape = [this] { cancel(); }});
}

void ChangePasswordDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show the program asks for resets the screen; spontaneous show events delivered by the
    // window system leave the fields as typed.
    if (!event->spontaneous())
        prepareForShow();
}

void ChangePasswordDialog::closeEvent(QCloseEvent* event)
{
    // No window buttons; a close from the desktop counts as "Chiudi".
    event->accept();
    Q_EMIT closed();
}

bool ChangePasswordDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Handing the event on to the base filter leaves it unconsumed, so the key still reaches the
    // field.
    if (event->type() == QEvent::KeyRelease &&
        (watched == txtPasswordOld || watched == txtPasswordNew || watched == txtConferma))
        txtPasswordChange();
    return QWidget::eventFilter(watched, event);
}

void ChangePasswordDialog::prepareForShow()
{
    // Every showing starts afresh: three empty fields, OK disabled, the current password first.
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    // Each clear that changes a field fires textChanged, so OK ends up disabled again through
    // txtPasswordChange.
    txtConferma->clear();
    centreOnScreen(this);
    txtPasswordOld->setFocus();
    for (FocusHighlight* highlight : {effPasswordOld, effPasswordNew, effConferma})
        highlight->follow();
}

void ChangePasswordDialog::txtPasswordChange()
{
    // Blank-only text counts as empty: "   " in any field keeps OK disabled, matching the trimming
    // the comparisons apply later.
    cmdOK->setEnabled(!trimmed(txtPasswordOld->text()).isEmpty() &&
                      !trimmed(txtPasswordNew->text()).isEmpty() && !trimmed(txtConferma->text()).isEmpty());
}

// Enter walks the three fields round; it never presses OK on this screen.
void ChangePasswordDialog::txtPasswordOldKeyPress()
{
    txtPasswordNew->setFocus();
}

void ChangePasswordDialog::txtPasswordNewKeyPress()
{
    txtConferma->setFocus();
}

void ChangePasswordDialog::txtConfermaKeyPress()
{
    txtPasswordOld->setFocus();
}

void ChangePasswordDialog::changePassword()
{
    // The current password first, the confirmation second, then what the file can keep.
    switch (checkPassword(txtPasswordOld->text())) {
    // A stored password that cannot be read or decoded stops the change without touching the
    // fields, since nothing typed can fix it.
    case PasswordCheck::Unreadable:
        platform::plainNotice(this, ChangeFailure);
        return;
    // Only the old-password field is cleared; the new password and its confirmation stay typed for
    // the next try.
    case PasswordCheck::Wrong:
        platform::plainNotice(this, WrongOldPassword);
        txtPasswordOld->clear();
        txtPasswordOld->setFocus();
        return;
    case PasswordCheck::Right:
        break;
    }
    // Compared after trimming but before case folding, so "abc" against "ABC" is refused here even
    // though both would be stored as "ABC".
    if (trimmed(txtPasswordNew->text()) != trimmed(txtConferma->text())) {
        refuseNewPassword(NotConfirmed);
        return;
    }
    // Limits are checked on the normalised text, so surrounding blanks do not count. For example,
    // 255 letters plus two spaces pass, while 256 letters give TooLong; a character above U+00FF,
    // such as the euro sign, gives UnsupportedCharacter.
    switch (newPasswordProblem(txtPasswordNew->text())) {
    case NewPasswordProblem::TooLong:
        refuseNewPassword(TooLong);
        return;
    case NewPasswordProblem::UnsupportedCharacter:
        refuseNewPassword(UnsupportedCharacter);
        return;
    case NewPasswordProblem::None:
        break;
    }
    // A failed write leaves the previous password in force and the screen open with its fields as
    // typed.
    if (!writeStoredPassword(txtPasswordNew->text())) {
        platform::plainNotice(this, ChangeFailure);
        return;
    }
    // Only a stored change reaches here and closes the screen; every refusal above returns with it
    // still open.
    platform::plainNotice(this, Changed);
    closeScreen();
}

void ChangePasswordDialog::cancel()
{
    closeScreen();
}

void ChangePasswordDialog::closeScreen()
{
    // The password screen is brought back before this one goes, so that a window is always shown.
    Q_EMIT closed();
    hide();
}

// Shared by the three refusals of the new value: it clears both new fields, which disables OK
// through textChanged, and puts the focus back on the new password.
void ChangePasswordDialog::refuseNewPassword(const QString& message)
{
    platform::plainNotice(this, message);
    txtPasswordNew->clear();
    txtConferma->clear();
    txtPasswordNew->setFocus();
}

} // namespace brivanto
