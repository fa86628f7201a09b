/*
 * Builds the fixed-size information dialog at absolute coordinates inside a 473 by 579 client
 * area. It shows a framed logo, a crimson title, two centred pictures whose words also go to
 * assistive technology, an e-mail link with its icon, and a close button. Clicking the link calls
 * writeToMaker, which hands a quoted mailto address to the desktop.
 */
#include "help/AboutWindow.h"

#include "help/LinkLabel.h"
#include "help/WindowParts.h"
#include "platform/PictureBox.h"
#include "ui/DesktopOpen.h"
#include "ui/Maker.h"
#include "ui/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace brivanto {

using platform::PictureBox;
using platform::PictureButton;

namespace {
constexpr int ClientWidth = 473;
constexpr int ClientHeight = 579;
constexpr int Margin = 26;
constexpr QRgb TitleColour = 0xDC143C; // crimson
} // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent)
{
    prepareScreen(this, QStringLiteral("TfrmInfo"), QStringLiteral(" Informazioni su Brivanto"));
    makeFixedDialogWindow(this, ClientWidth, ClientHeight);

    addFramedLogo(this, QStringLiteral(":/help/logo_info.svg"), 11, 10, 5);

    auto* lblTitolo = new QLabel(QStringLiteral("Informazioni sul prodotto"), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    QPalette crimson = lblTitolo->palette();
    crimson.setColor(QPalette::WindowText, QColor::fromRgb(TitleColour));
    lblTitolo->setPalette(crimson);
    lblTitolo->setGeometry(Margin, 112, ClientWidth - 2 * Margin, 24);

    auto* imgUtente = new PictureBox(QStringLiteral("imgUtente"), QStringLiteral(":/help/utente.svg"), this);
    // The picture is centred from its own width: a 100-pixel picture goes to x = (473 - 100) / 2 =
    // 186.
    imgUtente->move((ClientWidth - imgUtente->width()) / 2, 144);
    auto* imgWarning =
        new PictureBox(QStringLiteral("imgWarning"), QStringLiteral(":/help/warning.svg"), this);
    imgWarning->move((ClientWidth - imgWarning->width()) / 2, 286);
    // The two pictures carry words the user needs: they say them to assistive technology too.
    imgUtente->setAccessibleName(QStringLiteral("Brivanto \u2013 versione 1.0"));
    imgUtente->setAccessibleDescription(
        QStringLiteral("Cataloghi fotografici di giochi da tavolo. Uso personale e per collezionisti."));
    imgWarning->setAccessibleName(QStringLiteral(
        "Conservare una copia della cartella del programma: contiene tutti gli archivi e le foto."));

    auto* imgEmail = new PictureButton(QStringLiteral("imgEmail"), QStringLiteral(":/help/email.svg"), this);
    imgEmail->move(Margin, 420);
    auto* lnkWeb = new LinkLabel(QStringLiteral("lnkWeb"), makerEmail(), this);
    // The link sits 8 pixels to the right of the icon and is centred vertically on it, whatever
    // the two heights are.
    lnkWeb->move(imgEmail->x() + imgEmail->width() + 8,
                 imgEmail->y() + (imgEmail->height() - lnkWeb->height()) / 2);
    lnkWeb->addIcon(imgEmail);
    connect(lnkWeb, &LinkLabel::clicked, this, &AboutWindow::writeToMaker);

    QPushButton* btnChiudi = addCloseButton(this);
    btnChiudi->setFont(QFont(QStringLiteral("Verdana"), 12));
    // The button is right-aligned to the margin: x = 473 - 26 - 110 = 337.
    btnChiudi->setGeometry(ClientWidth - Margin - 110, 520, 110, 36);

    // Called last, after the fixed size is set, so the final size is the one that gets centred.
    centreOnScreen(this);
}

void AboutWindow::writeToMaker()
{
    // The address is wrapped in double quotes before it is passed to openWithDesktop.
    openWithDesktop(QStringLiteral("\"mailto:") + makerEmail() + QLatin1Char('"'));
}

} // namespace brivanto
