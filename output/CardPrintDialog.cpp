/*
 * The card print screen. It gives the base its texts and finishes by passing the prepared card to
 * report::print, with this dialog as parent. showCardPrint creates the screen, runs it modally and
 * deletes it once it closes.
 */
#include "output/CardPrintDialog.h"

#include "collection/RecordOnScreen.h"
#include "report/ReportOutput.h"

namespace brivanto {

CardPrintDialog::CardPrintDialog(RecordOnScreen& editor)
    : CardDialogBase(editor, {QStringLiteral("TfrmStampaCartolina"), QStringLiteral(" Stampa documento"),
                              QStringLiteral(":/print/stampa_spiegazione.svg"), QStringLiteral("Stampa"),
                              QStringLiteral("Attenzione: la stampa non \u00E8 andata a buon fine.\n\r\n\r"
                                             "Si consiglia di ridurre le dimensioni della foto.")})
{}

// Cancelling the print dialogue is not a failure: the screen just closes.
void CardPrintDialog::runLastStep(report::Report& card)
{
    report::print(card, this);
}

void showCardPrint(RecordOnScreen& editor)
{
    // exec blocks until the screen closes, so the delete that follows cannot run while it is in
    // use.
    auto* screen = new CardPrintDialog(editor);
    screen->exec();
    delete screen;
}

} // namespace brivanto
