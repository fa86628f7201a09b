/*
 * Shows a game's loans in the editor. The constructor builds the statement label, the lend and
 * return buttons and the history list, and it forwards the button clicks as lendRequested and
 * takeBackRequested without acting on them. showLoans fills the label and the list from the loans
 * it is given, and allowChanges decides which of the two buttons can be pressed. Neither method
 * reads the store itself.
 */
#include "editor/LoanPanel.h"

#include "collection/LoanWords.h"
#include "search/ListPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivanto {

LoanPanel::LoanPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panPrestito"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    lblPrestito_ = new QLabel(this);
    lblPrestito_->setObjectName(QStringLiteral("lblPrestito"));
    lblPrestito_->setWordWrap(true);
    lblPrestito_->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    lblPrestito_->setMinimumHeight(48);
    lblPrestito_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A screen reader reaches the statement with the panel's buttons.
    lblPrestito_->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(lblPrestito_);

    auto* buttons = new QHBoxLayout;
    cmdPresta_ = screenButton(QStringLiteral("cmdPresta"), QStringLiteral("Presta..."), this);
    cmdPresta_->setAccessibleDescription(QStringLiteral("Registra il prestito del gioco: a chi, da quando, "
                                                        "entro quando restituirlo."));
    cmdRestituito_ = screenButton(QStringLiteral("cmdRestituito"), QStringLiteral("Restituito..."), this);
    cmdRestituito_->setAccessibleDescription(QStringLiteral("Registra la restituzione del gioco in prestito."));
    buttons->addWidget(cmdPresta_);
    buttons->addWidget(cmdRestituito_);
    layout->addLayout(buttons);

    lblStorico_ = new QLabel(QStringLiteral("Prestiti precedenti:"), this);
    lblStorico_->setObjectName(QStringLiteral("lblStoricoPrestiti"));
    lblStorico_->setFont(QFont(QStringLiteral("Verdana"), 9));
    layout->addWidget(lblStorico_);
    lstStoricoPrestiti_ = new QListWidget(this);
    lstStoricoPrestiti_->setObjectName(QStringLiteral("lstStoricoPrestiti"));
    lstStoricoPrestiti_->setAccessibleName(QStringLiteral("Prestiti precedenti"));
    lstStoricoPrestiti_->setWordWrap(true);
    lblStorico_->setBuddy(lstStoricoPrestiti_);
    layout->addWidget(lstStoricoPrestiti_, 1);

    setTabOrder(lblPrestito_, cmdPresta_);
    setTabOrder(cmdPresta_, cmdRestituito_);
    setTabOrder(cmdRestituito_, lstStoricoPrestiti_);
    connect(cmdPresta_, &QPushButton::clicked, this, &LoanPanel::lendRequested);
    connect(cmdRestituito_, &QPushButton::clicked, this, &LoanPanel::takeBackRequested);
}

void LoanPanel::showLoans(const QList<Loan>& loans, QDate today)
{
    // Only the first loan can be the one out. When it is not out, or there are no loans, out stays
    // null and every loan goes to the history.
    const Loan* out = !loans.isEmpty() && loans.front().isOut() ? &loans.front() : nullptr;
    const QString statement = loanStatement(out, today);
    lblPrestito_->setText(statement);
    // The accessible name repeats the statement so a screen reader speaks it when the label takes
    // focus.
    lblPrestito_->setAccessibleName(statement);
    // The text is red only for a loan that is out and overdue today; otherwise it keeps the usual
    // dark colour.
    const bool late = out && out->overdueOn(today);
    lblPrestito_->setStyleSheet(late ? QStringLiteral("color: #B00020;") : QStringLiteral("color: #22313A;"));

    lstStoricoPrestiti_->clear();
    for (const Loan& loan : loans) {
        // The loan out is skipped by address: with three loans and the first one out, the list
        // gets two lines.
        if (&loan != out)
            lstStoricoPrestiti_->addItem(loanHistoryLine(loan));
    }
    // An empty history still gets one line, so the list never reads as blank.
    if (lstStoricoPrestiti_->count() == 0)
        lstStoricoPrestiti_->addItem(QStringLiteral("Nessun prestito precedente"));
}

void LoanPanel::allowChanges(bool lend, bool takeBack)
{
    cmdPresta_->setEnabled(lend);
    cmdRestituito_->setEnabled(takeBack);
}

} // namespace brivanto
