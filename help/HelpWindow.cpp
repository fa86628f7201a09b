/*
 * Builds a fixed-size help dialog with a logo, a crimson title, a read-only wrapping text box, a
 * PDF icon with a link that opens the user guide, and a close button. setTitle and setText fill
 * the label and the box. setText also keeps the text it was given, so text() returns it unchanged
 * whatever the box does with it. Every child is placed by absolute pixel positions inside a 670 by
 * 572 client area.
 */
#include "help/HelpWindow.h"

#include "help/LinkLabel.h"
#include "help/WindowParts.h"
#include "platform/PictureBox.h"
#include "ui/DesktopOpen.h"
#include "ui/Screen.h"
#include "storage/ProgramFolder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brivanto {

using platform::PictureButton;

namespace {
constexpr int ClientWidth = 670;
constexpr int ClientHeight = 572;
constexpr int Margin = 15;
constexpr QRgb TitleColour = 0xDC143C; // crimson
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent)
{
    prepareScreen(this, QStringLiteral("TfrmGuida"), QStringLiteral(" Guida all'utilizzo del software"));
    makeFixedDialogWindow(this, ClientWidth, ClientHeight);

    addFramedLogo(this, QStringLiteral(":/help/logo_guida.svg"), Margin - 5, 10, 4);

    lblTitolo_ = new QLabel(QStringLiteral("Argomento della guida."), this);
    lblTitolo_->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo_->setTextFormat(Qt::PlainText);
    lblTitolo_->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    QPalette crimson = lblTitolo_->palette();
    crimson.setColor(QPalette::WindowText, QColor::fromRgb(TitleColour));
    lblTitolo_->setPalette(crimson);
    // The width is 670 - 2 * 15 = 640, the same as the text box below, so both share the left and
    // right margins.
    lblTitolo_->setGeometry(Margin, 110, ClientWidth - 2 * Margin, 30);

    txtGuida_ = new QPlainTextEdit(this);
    txtGuida_->setObjectName(QStringLiteral("txtGuida"));
    txtGuida_->setReadOnly(true);
    txtGuida_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida_->setWordWrapMode(QTextOption::WordWrap);
    txtGuida_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtGuida_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtGuida_->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    // The box runs from y 146 to 490, which leaves room for the link row that starts at 506.
    txtGuida_->setGeometry(Margin, 146, ClientWidth - 2 * Margin, 344);
    txtGuida_->setAccessibleName(QStringLiteral("Testo della guida"));

    auto* imgPDF = new PictureButton(QStringLiteral("imgPDF"), QStringLiteral(":/help/pdf.svg"), this);
    imgPDF->move(Margin, 506);
    auto* lnkWeb =
        new LinkLabel(QStringLiteral("lnkWeb"), QStringLiteral("Visualizza guida in formato PDF"), this);
    // Places the link 8 pixels right of the icon and centres it vertically against the icon's
    // height.
    lnkWeb->move(imgPDF->x() + imgPDF->width() + 8, imgPDF->y() + (imgPDF->height() - lnkWeb->height()) / 2);
    lnkWeb->addIcon(imgPDF);
    connect(lnkWeb, &LinkLabel::clicked, this, &HelpWindow::openGuide);

    QPushButton* btnChiudi = addCloseButton(this);
    // Aligns the button to the right margin: x = 670 - 15 - 110 = 545.
    btnChiudi->setGeometry(ClientWidth - Margin - 110, 508, 110, 36);

    // Runs last, once the fixed size is set, so the centring uses the final size.
    centreOnScreen(this);
}

void HelpWindow::setTitle(const QString& title)
{
    lblTitolo_->setText(title);
}

void HelpWindow::setText(const QString& text)
{
    // Keeps the caller's string so that text() gives back exactly what was passed in.
    text_ = text;
    // The text box reads "\r\n" as one line break, so each separator shows as one empty line.
    txtGuida_->setPlainText(text);
}

void HelpWindow::openGuide()
{
    // The path is quoted so that spaces in the program folder survive. Because the folder and
    // "Guida.pdf" are joined directly, the folder must end in a separator.
    openWithDesktop(QLatin1Char('"') + programFolder() + QStringLiteral("Guida.pdf") + QLatin1Char('"'),
                    this);
}

} // namespace brivanto
