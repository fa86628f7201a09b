/*
 * Builds a fixed 661 by 467 splash dialog. It holds the product picture, a web icon with a link
 * that shows the maker's site address and opens it when clicked, and a close button. After the
 * layout is done it centres itself on its parent's window, or on the screen when it has no parent.
 */
#include "help/SplashWindow.h"

#include "help/LinkLabel.h"
#include "help/WindowParts.h"
#include "platform/PictureBox.h"
#include "ui/DesktopOpen.h"
#include "ui/Maker.h"
#include "ui/Screen.h"

#include <QPushButton>

namespace brivanto {

using platform::PictureBox;
using platform::PictureButton;

namespace {
constexpr int ClientWidth = 661;
constexpr int ClientHeight = 467;
constexpr int Margin = 18;
} // namespace

SplashWindow::SplashWindow(QWidget* parent) : QDialog(parent)
{
    prepareScreen(this, QStringLiteral("TfrmSplash"), QStringLiteral(" Brivanto"));
    makeFixedDialogWindow(this, ClientWidth, ClientHeight);

    auto* imgLogo = new PictureBox(QStringLiteral("imgLogo"), QStringLiteral(":/help/splash.svg"), this);
    // With an 18 pixel margin on each side, 18 + 625 + 18 = 661, so the picture fills the client
    // width.
    imgLogo->setFixedSize(625, 380);
    imgLogo->move(Margin, 12);

    auto* imgWeb = new PictureButton(QStringLiteral("imgWeb"), QStringLiteral(":/help/web.svg"), this);
    imgWeb->move(Margin, 410);
    auto* lnkWeb = new LinkLabel(QStringLiteral("lnkWeb"), makerWebSite(), this);
    lnkWeb->move(imgWeb->x() + imgWeb->width() + 8, imgWeb->y() + (imgWeb->height() - lnkWeb->height()) / 2);
    lnkWeb->addIcon(imgWeb);
    connect(lnkWeb, &LinkLabel::clicked, this, &SplashWindow::openMakerSite);

    QPushButton* btnChiudi = addCloseButton(this);
    // Right-aligned: x = 661 - 18 - 110 = 533.
    btnChiudi->setGeometry(ClientWidth - Margin - 110, 412, 110, 36);

    centreOnOwner();
}

void SplashWindow::openMakerSite()
{
    openWithDesktop(makerWebSite());
}

void SplashWindow::centreOnOwner()
{
    if (!parentWidget()) {
        centreOnScreen(this);
        return;
    }
    // Uses window() so that a parent which is a child widget still centres the splash on its
    // top-level window.
    const QWidget* owner = parentWidget()->window();
    // Uses the frame rectangle, title bar included, so that moving its top-left corner places the
    // whole window centred.
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
}

} // namespace brivanto
