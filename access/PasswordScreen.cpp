/*
 * Builds the access password screen and turns its controls into three signals: accepted for a
 * right password, changePasswordRequested from the change button, and endRequested from Esci or a
 * desktop close. The single masked field drives OK, which is enabled only while its trimmed text
 * is non-empty. Both OK and Enter run enterWithPassword, which asks checkPassword and reacts to
 * each of its three outcomes. Where each signal leads is decided by whoever connects to it;
 * showEmptied brings the screen back cleared.
 */
#include "access/PasswordScreen.h"

#include "ui/FocusHighlight.h"
#include "access/PasswordFile.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "ui/Screen.h"
#include "storage/FieldText.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivanto {
namespace {

const QString WrongPassword = QStringLiteral("Attenzione: password errata.");
const QString ReadFailure =
    QStringLiteral(u"Attenzione: si è verificato un errore durante la procedura di lettura della password. "
                   u"Si consiglia di reinstallare il software.");

QPushButton* makeButton(const QString& name, const QString& caption, const QRect& geometry, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

} // namespace

PasswordScreen::PasswordScreen(QWidget* parent) : QWidget(parent)
{
    prepareScreen(this, QStringLiteral("TfrmPassword"), QStringLiteral(" Brivanto - Immissione password"));
    makeFixedDialogWindow(this, 388, 405);

    auto* imgLogo =
        new platform::PictureBox(QStringLiteral("imgLogo"), QStringLiteral(":/access/logo.svg"), this);
    imgLogo->setGeometry(14, 12, 360, 150);

    auto* lblRigo05 = new QLabel(QStringLiteral("Immetti la password e premi OK."), this);
    lblRigo05->setObjectName(QStringLiteral("lblRigo05"));
    lblRigo05->setGeometry(14, 178, 360, 24);
    lblRigo05->setAlignment(Qt::AlignCenter);

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    txtPassword->setGeometry(44, 220, 300, 36);
    lblRigo05->setBuddy(txtPassword); // the prompt names the field
    effPassword = new FocusHighlight(QStringLiteral("effPassword"), txtPassword, this);

    cmdOK = makeButton(QStringLiteral("cmdOK"), QStringLiteral("OK"), QRect(44, 284, 145, 34), this);
    // OK starts disabled; txtPasswordChange enables it while the field holds non-blank text.
    cmdOK->setEnabled(false);
    auto* cmdEsci =
        makeButton(QStringLiteral("cmdEsci"), QStringLiteral("Esci"), QRect(199, 284, 145, 34), this);
    auto* btnCambiaPassword = makeButton(QStringLiteral("btnCambiaPassword"),
                                         QStringLiteral("Cambia password"), QRect(44, 330, 300, 34), this);

    // Tab runs field, OK, Esci, then Cambia password.
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);

    // The key-release filter and textChanged both lead to the same enabling check.
    txtPassword->installEventFilter(this);
    connect(txtPassword, &QLineEdit::textChanged, this, &PasswordScreen::txtPasswordChange);
    connect(txtPassword, &QLineEdit::returnPressed, this, &PasswordScreen::txtPasswordKeyPress);
    connect(cmdOK, &QPushButton::clicked, this, &PasswordScreen::enterWithPassword);
    connect(cmdEsci, &QPushButton::clicked, this, &PasswordScreen::endProgram);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &PasswordScreen::openPasswordChange);
    // Escape does not end the program: only "Esci" does.
    platform::applyScreenKeys(this);
}

void PasswordScreen::showEmptied()
{
    // Clearing first fires textChanged, so OK is already disabled when the screen appears.
    txtPassword->clear();
    show();
    activateWindow();
    // Called directly as well, because show() on a screen that is already visible sends no show
    // event. When the screen was hidden, the show event runs it too, which only repeats the
    // centring and the focus.
    prepareForShow();
}

void PasswordScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        prepareForShow();
}

void PasswordScreen::closeEvent(QCloseEvent* event)
{
    // The screen has no window buttons; a close from the desktop ends the run like "Esci".
    event->accept();
    Q_EMIT endRequested();
}

bool PasswordScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Handing the event on to the base filter leaves it unconsumed, so the key still reaches the
    // field.
    if (watched == txtPassword && event->type() == QEvent::KeyRelease)
        txtPasswordKeyUp();
    return QWidget::eventFilter(watched, event);
}

void PasswordScreen::prepareForShow()
{
    centreOnScreen(this);
    txtPassword->setFocus();
    effPassword->follow();
}

void PasswordScreen::txtPasswordChange()
{
    cmdOK->setEnabled(!trimmed(txtPassword->text()).isEmpty());
}

void PasswordScreen::txtPasswordKeyUp()
{
    txtPasswordChange();
}

void PasswordScreen::txtPasswordKeyPress()
{
    // Enter: only a non-blank text is checked, as with the OK button, which is disabled otherwise.
    if (!trimmed(txtPassword->text()).isEmpty())
        enterWithPassword();
}

void PasswordScreen::enterWithPassword()
{
    switch (checkPassword(txtPassword->text())) {
    case PasswordCheck::Right:
        // On success the typed text stays in the field, and nothing here hides the screen.
        Q_EMIT accepted();
        break;
    case PasswordCheck::Wrong:
        platform::plainNotice(this, WrongPassword);
        // Clearing disables OK again through textChanged.
        txtPassword->clear();
        txtPassword->setFocus();
        break;
    case PasswordCheck::Unreadable:
        // A file that cannot be read or decoded keeps the typed text, since retyping cannot change
        // the outcome.
        platform::plainNotice(this, ReadFailure);
        break;
    }
}

void PasswordScreen::endProgram()
{
    Q_EMIT endRequested();
}

void PasswordScreen::openPasswordChange()
{
    Q_EMIT changePasswordRequested();
}

} // namespace brivanto
