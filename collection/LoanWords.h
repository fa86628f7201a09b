#pragma once

#include "storage/GameExtras.h"

#include <QDate>
#include <QString>

namespace brivanto {

// How the program says a game's loans, in the editor's panel, on the loans screen and in the
// notice of overdue loans. Today comes from the caller (the platform clock), so that the day's
// boundary can be tested.

// "In prestito a Marco dal 03/12/2026, da restituire entro il 17/12/2026"; "Non in prestito" when
// no loan is out; an overdue loan says by how many days.
QString loanStatement(const Loan* out, QDate today);
// Whole days past the due date; 0 for a loan that is not overdue.
qint64 daysOverdue(const Loan& loan, QDate today);
// "in ritardo di 3 giorni", "in ritardo di 1 giorno"; empty when not overdue.
QString overdueWords(const Loan& loan, QDate today);
// One line of a game's loan history: "Marco, dal 03/12/2026 al 10/12/2026 (nota)".
QString loanHistoryLine(const Loan& loan);
// The name of a game as the store's anchor keeps it: "Catan (BG-0142)".
QString anchorName(const GameAnchor& anchor);
// What opening an archive says of its overdue loans: how many, the first few of them (the most
// overdue first), and where to see them all; empty when none is overdue.
QString overdueLoansNotice(const QList<LentGame>& lent, QDate today);
// The games lent now, the overdue ones first (the longest overdue first), then by due date (those
// without one last), then by lending date.
void sortOverdueFirst(QList<LentGame>& lent, QDate today);

} // namespace brivanto
