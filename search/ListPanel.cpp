/*
 * Provides the result-list panel shared by the search screen and the for-sale summary, the
 * program's screen button, and the double-click path from a list to the editor. The panel places
 * find box, "Trova", ResultList, hint line, "Stampa" and "Chiudi" at fixed spots, pushed down by
 * `top`; "Statistiche" is added only on request. An event filter turns Enter in the find box into
 * a move to "Trova". openListedRecord reads the archive through findAnsweringRecords before it
 * touches the editor, then closes the calling dialog with accept or reject according to the
 * outcome.
 */
#include "search/ListPanel.h"

#include "collection/RecordOnScreen.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "search/ArchiveScan.h"
#include "search/ResultList.h"
#include "ui/WaitCursor.h"
#include "storage/ArchiveFile.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace brivanto {
namespace {
// Left margin and list width. Left + ListWidth = 831 is the right edge that the buttons align to.
constexpr int Left = 30;
constexpr int ListWidth = 801;
// The panel's height, which is also the dialog's client height.
constexpr int Bottom = 560;
} // namespace

void openListedRecord(QDialog* screen, RecordOnScreen& editor, const ResultList& list, bool writeEditor)
{
    const QString line = list.selectedLine();
    // A null line means nothing is selected, and the screen then closes as rejected.
    if (line.isNull()) {
        screen->reject();
        return;
    }
    // A record typed or changed on the editor is not dropped without a question; cancelling it
    // stays on the list.
    if (writeEditor && !editor.offerToSaveChanges())
        return;
    // The editor is written only once the whole archive has been read: a failure leaves it
    // showing what it showed before.
    AnsweringRecords answering;
    try {
        WaitCursor wait;
        // The wait cursor lives inside the try, so it is restored before any notice appears.
        answering = findAnsweringRecords(editor.archiveFile(), line);
    } catch (const ArchiveError&) {
        platform::plainNotice(screen, archiveAccessErrorText());
        screen->reject();
        return;
    }
    // Another workstation deleted or changed the listed game since the list was read: the list
    // stays, and the editor keeps what it shows.
    if (writeEditor && !answering.last) {
        // No reject here: the dialog and its list stay open.
        platform::plainNotice(screen, listedRecordGoneText());
        return;
    }
    // Without writeEditor a missing record is not checked, and the screen is accepted all the
    // same.
    if (writeEditor)
        showAnsweringRecords(editor, answering);
    // Accept tells the code running the dialog that the record was opened.
    screen->accept();
}

QPushButton* screenButton(const QString& objectName, const QString& text, QWidget* parent)
{
    // The parent owns the button.
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: #1A7A89; color: #FFFFFF; border: 1px solid #0F5E6B;"
                       " border-radius: 8px; padding: 4px 14px; }"
                       "QPushButton:hover { background: #2A8C9B; }"
                       "QPushButton:pressed { background: #0F5E6B; }"
                       "QPushButton:focus { border: 2px solid #E8A33D; }"));
    return button;
}

ListPanel::ListPanel(int top, TabOrder order, QWidget* screen) : QWidget(screen)
{
    setObjectName(QStringLiteral("panContainer"));
    // Covers the whole 862-wide client area down to Bottom.
    setGeometry(0, 0, 862, Bottom);

    auto* istruzioni = new platform::PictureBox(QStringLiteral("imgIstruzioniTrova"),
                                                QStringLiteral(":/search/istruzioni_trova.svg"), this);
    // Every control below is offset by `top`, which leaves room for a banner.
    istruzioni->move(Left, top + 12);
    istruzioni->setAccessibleName(QStringLiteral("Come trovare una voce"));
    istruzioni->setAccessibleDescription(QStringLiteral(
        "Digitare nella casella una o pi\u00F9 parole consecutive della voce cercata e premere Trova. "
        "Premere di nuovo Trova per passare alla voce successiva che contiene le stesse parole."));

    txtTrova_ = new QLineEdit(this);
    txtTrova_->setObjectName(QStringLiteral("txtTrova"));
    txtTrova_->setFont(QFont(QStringLiteral("Verdana"), 11));
    txtTrova_->setGeometry(Left, top + 76, 680, 30);
    // Lets eventFilter see keys typed in the find box.
    txtTrova_->installEventFilter(this);
    txtTrova_->setAccessibleName(QStringLiteral("Parole della voce da trovare"));
    btnTrova_ = screenButton(QStringLiteral("btnTrova"), QStringLiteral("Trova"), this);
    // Right-aligned: x = 30 + 801 - 110 = 721, so the button ends at 831.
    btnTrova_->setGeometry(Left + ListWidth - 110, top + 76, 110, 30);

    lstRecords_ = new ResultList(this);
    // The height shrinks as top grows, so the list always ends at y 456, just above the hint at
    // 462. For example, top 0 gives y 116 to 456, and top 62 gives y 178 to 456.
    lstRecords_->setGeometry(Left, top + 116, ListWidth, 340 - top);
    lstRecords_->setAccessibleName(QStringLiteral("Giochi da tavolo trovati"));

    auto* doppioClic =
        new QLabel(QStringLiteral("Fare doppio clic sulla voce in elenco per richiamare la scheda"), this);
    doppioClic->setObjectName(QStringLiteral("lblDoppioClic"));
    doppioClic->setFont(QFont(QStringLiteral("Verdana"), 9, -1, true));
    doppioClic->setGeometry(Left, 462, ListWidth, 20);

    btnChiudi_ = screenButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), this);
    // Chiudi sits at x 721 and Stampa at 611, both on the row at y 512.
    btnChiudi_->setGeometry(Left + ListWidth - 110, 512, 110, 34);
    btnStampa_ = screenButton(QStringLiteral("btnStampa"), QStringLiteral("Stampa"), this);
    btnStampa_->setGeometry(Left + ListWidth - 230, 512, 110, 34);

    // Builds the chain that TabOrder names; "Chiudi" is linked last for either order.
    if (order == TabOrder::FindButtonSecond) {
        setTabOrder(txtTrova_, btnTrova_);
        setTabOrder(btnTrova_, lstRecords_);
        setTabOrder(lstRecords_, btnStampa_);
    } else {
        setTabOrder(txtTrova_, lstRecords_);
        setTabOrder(lstRecords_, btnStampa_);
        setTabOrder(btnStampa_, btnTrova_);
    }
    // Chiudi follows Stampa in one order and Trova in the other.
    setTabOrder(order == TabOrder::FindButtonSecond ? btnStampa_ : btnTrova_, btnChiudi_);

    connect(btnTrova_, &QPushButton::clicked, this, &ListPanel::findInList);
}

QPushButton* ListPanel::addStatisticsButton()
{
    // A repeated call returns the same button and adds no second shortcut.
    if (btnStatistiche_)
        return btnStatistiche_;
    btnStatistiche_ = screenButton(QStringLiteral("btnStatistiche"), QStringLiteral("Statistiche"), this);
    // x = 30 + 801 - 360 = 471. With width 120 it ends at 591, 20 px left of Stampa.
    btnStatistiche_->setGeometry(Left + ListWidth - 360, 512, 120, 34);
    btnStatistiche_->setAccessibleDescription(QStringLiteral(
        "Statistiche dei soli giochi dell'elenco: valore, generi, giochi in vendita. Scorciatoia: Ctrl+T"));
    btnStatistiche_->show();
    // Inserts the button between the list and Stampa; the rest of the chain stays as it was.
    setTabOrder(lstRecords_, btnStatistiche_);
    setTabOrder(btnStatistiche_, btnStampa_);
    auto* key = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_T), this);
    // Active anywhere in the window, not only while the panel has focus.
    key->setContext(Qt::WindowShortcut);
    key->setAutoRepeat(false);
    connect(key, &QShortcut::activated, this, [this] {
        // The key clicks only what the mouse could click. While an ancestor is hidden, isVisible
        // is false, so Ctrl+T does nothing then.
        if (btnStatistiche_->isVisible() && btnStatistiche_->isEnabled())
            btnStatistiche_->click();
    });
    return btnStatistiche_;
}

void ListPanel::startAfresh()
{
    // Also forgets the list's last key.
    txtTrova_->clear();
    lstRecords_->forgetLastKey();
}

void ListPanel::findInList()
{
    // When find returns false, a notice is shown over the window rather than over the panel.
    if (!lstRecords_->find(txtTrova_->text()))
        platform::plainNotice(window(),
                              QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
}

bool ListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the find box moves to "Trova", so that a second Enter presses it.
    if (watched == txtTrova_ && event->type() == QEvent::KeyPress) {
        if (platform::isPlainEnter(static_cast<QKeyEvent*>(event))) {
            btnTrova_->setFocus(Qt::TabFocusReason);
            // Returning true consumes the key, so the find box never sees this Enter.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brivanto
