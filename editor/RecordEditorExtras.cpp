// The record editor's panel of loans and purchase: where it stands, the switch that shows it in
// place of the fields on a narrow screen, and the notice of overdue loans when an archive opens.
#include "collection/LoanWords.h"
#include "editor/GameExtrasPanel.h"
#include "editor/RecordEditor.h"
#include "editor/StoreMessages.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "search/ListPanel.h"
#include "storage/GameArchive.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

namespace brivanto {
namespace {
// The editor's panel without the loans, and where the fields stand on it (RecordEditorLayout).
constexpr int PanelWidth = 1340;
constexpr QRect FieldPanel(436, 68, 896, 554);
constexpr int ExtrasWidth = 340;
constexpr int WidePanelWidth = PanelWidth + ExtrasWidth + 8;
// The window's margins round the centred panel.
constexpr int WindowMargins = 24;
const QString ShowExtras = QStringLiteral("Prestito e acquisto");
const QString ShowFields = QStringLiteral("Torna ai campi");
} // namespace

void RecordEditor::buildExtrasPanel(QWidget* panel)
{
    extras_ = new GameExtrasPanel(panel);
    extras_->setGeometry(FieldPanel);
    cmdPrestitoAcquisto_ = screenButton(QStringLiteral("cmdPrestitoAcquisto"), ShowExtras, panel);
    cmdPrestitoAcquisto_->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
    cmdPrestitoAcquisto_->setGeometry(FieldPanel.right() - 196, FieldPanel.top() + 3, 190, 26);
    cmdPrestitoAcquisto_->setAccessibleDescription(
        QStringLiteral("Mostra al posto dei campi il prestito e l'acquisto del gioco, e viceversa."));
    connect(cmdPrestitoAcquisto_, &QPushButton::clicked, this, &RecordEditor::switchFieldsAndExtras);
    connect(extras_, &GameExtrasPanel::attentionNeeded, this, [this] {
        if (!extrasBeside_ && !extras_->isVisible())
            switchFieldsAndExtras();
    });
    setTabOrder(chkInVendita_, cmdPrestitoAcquisto_);
    setTabOrder(cmdPrestitoAcquisto_, extras_->firstControl());
    placeExtrasPanel();
}

void RecordEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (extras_) // built after the panel it stands on
        placeExtrasPanel();
}

void RecordEditor::placeExtrasPanel()
{
    const bool beside = width() >= WidePanelWidth + WindowMargins;
    if (extrasPlaced_ && beside == extrasBeside_)
        return;
    extrasPlaced_ = true;
    extrasBeside_ = beside;
    panCartoline_->setFixedWidth(beside ? WidePanelWidth : PanelWidth);
    panInfo_->setFixedWidth(panCartoline_->width() - 16);
    lastToolbarGroup_->move(panCartoline_->width() - 8 - lastToolbarGroup_->width(), lastToolbarGroup_->y());
    extras_->setGeometry(beside ? QRect(PanelWidth, FieldPanel.top(), ExtrasWidth, FieldPanel.height()) : FieldPanel);
    extras_->setVisible(beside);
    panCampi_->setVisible(true);
    cmdPrestitoAcquisto_->setText(ShowExtras);
    cmdPrestitoAcquisto_->setVisible(!beside);
    cmdPrestitoAcquisto_->raise();
}

void RecordEditor::switchFieldsAndExtras()
{
    if (extrasBeside_)
        return;
    const bool showExtras = !extras_->isVisible();
    extras_->setVisible(showExtras);
    panCampi_->setVisible(!showExtras);
    cmdPrestitoAcquisto_->setText(showExtras ? ShowFields : ShowExtras);
    cmdPrestitoAcquisto_->raise();
    // The focus goes with what is on view, never into a hidden field.
    if (showExtras)
        extras_->firstControl()->setFocus(Qt::OtherFocusReason);
    else
        edits_.front()->setFocus(Qt::OtherFocusReason);
}

void RecordEditor::refreshGameExtras()
{
    extras_->refresh();
}

void RecordEditor::sayOverdueLoansOnce()
{
    if (!overdueToSay_ || archiveFile().isEmpty())
        return;
    overdueToSay_ = false;
    // An unreadable store has its own word on the panel; here it is simply silent.
    QList<LentGame> lent;
    try {
        lent = gameArchive().gamesLent();
    } catch (const ArchiveError&) {
        return;
    }
    const QString notice = overdueLoansNotice(lent, platform::Clocks::current().now().date());
    if (!notice.isEmpty())
        platform::information(this, notice);
}

} // namespace brivanto
