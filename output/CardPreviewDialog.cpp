/*
 * The card preview screen. It gives the base its class name, caption, explanation picture, command
 * caption and failure warning, and finishes by passing the prepared card to report::preview, with
 * this dialog as parent. showCardPreview creates the screen, runs it modally and deletes it.
 */
#include "output/CardPreviewDialog.h"

#include "collection/RecordOnScreen.h"
#include "report/ReportOutput.h"

namespace brivanto {

CardPreviewDialog::CardPreviewDialog(RecordOnScreen& editor)
    : CardDialogBase(editor,
                     {QStringLiteral("TfrmAnteprimaCartolina"), QStringLiteral(" Anteprima di stampa"),
                      QStringLiteral(":/print/anteprima_spiegazione.svg"), QStringLiteral("Mostra anteprima"),
                      QStringLiteral("Attenzione: la visualizzazione dell'anteprima di stampa non \u00E8 "
                                     "andata a buon fine.\n\r\n\rSi consiglia di ridurre le dimensioni "
                                     "della foto.")})
{}

void CardPreviewDialog::runLastStep(report::Report& card)
{
    report::preview(card, this);
}

void showCardPreview(RecordOnScreen& editor)
{
    // exec blocks, so deleting right after it is safe.
    auto* screen = new CardPreviewDialog(editor);
    screen->exec();
    delete screen;
}

} // namespace brivanto
