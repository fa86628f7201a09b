/*
 * Builds the Italian sentences the program shows about loans: a game's current loan, one line of
 * its history, a game's name with its code, and a notice of overdue loans. The caller passes
 * today's date to each function that needs it, and dates are written with the platform's short
 * date format. The overdue count comes from daysOverdue, overdueWords turns it into words, and the
 * statement and the notice both reuse those words; the notice sorts its loans with
 * sortOverdueFirst before listing them.
 */
#include "collection/LoanWords.h"

#include "platform/Formats.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace brivanto {

using platform::shortDate;

qint64 daysOverdue(const Loan& loan, QDate today)
{
    // A loan that is not overdue on `today` gives 0 without reading `dueBy`; otherwise, due on the
    // 10th and checked on the 13th gives 3.
    return loan.overdueOn(today) ? loan.dueBy.daysTo(today) : 0;
}

QString overdueWords(const Loan& loan, QDate today)
{
    const qint64 days = daysOverdue(loan, today);
    if (days == 0)
        return {};
    // Only 1 takes the singular "giorno"; every other count uses the plural form.
    return days == 1 ? QStringLiteral("in ritardo di 1 giorno") : QStringLiteral("in ritardo di %1 giorni").arg(days);
}

QString loanStatement(const Loan* out, QDate today)
{
    // A null pointer means no loan is out.
    if (!out)
        return QStringLiteral("Non in prestito");
    QString statement = QStringLiteral("In prestito a %1 dal %2").arg(out->borrower, shortDate(out->lentOn));
    if (out->dueBy.isValid())
        statement += QStringLiteral(", da restituire entro il %1").arg(shortDate(out->dueBy));
    // The late suffix follows a colon only when overdueWords is non-empty, so a loan that is on
    // time ends at its due date.
    if (const QString late = overdueWords(*out, today); !late.isEmpty())
        statement += QStringLiteral(": ") + late;
    return statement;
}

QString loanHistoryLine(const Loan& loan)
{
    QString line = QStringLiteral("%1, dal %2").arg(loan.borrower, shortDate(loan.lentOn));
    // A loan still out has no return date to show.
    if (loan.isOut())
        line += QStringLiteral(" (ancora in prestito)");
    else
        line += QStringLiteral(" al %1").arg(shortDate(loan.returnedOn));
    if (!loan.note.isEmpty())
        line += QStringLiteral(" \u2014 ") + loan.note;
    return line;
}

QString anchorName(const GameAnchor& anchor)
{
    return anchor.idCode.isEmpty() ? anchor.name : QStringLiteral("%1 (%2)").arg(anchor.name, anchor.idCode);
}

void sortOverdueFirst(QList<LentGame>& lent, QDate today)
{
    const auto key = [today](const LentGame& game) {
        const Loan& loan = game.loan;
        // Days overdue, negated so that the longest comes first; a missing due date sorts last.
        return std::make_tuple(-daysOverdue(loan, today), loan.dueBy.isValid() ? loan.dueBy.toJulianDay() : std::numeric_limits<qint64>::max(),
                               loan.lentOn.toJulianDay(), game.position);
    };
    std::stable_sort(lent.begin(), lent.end(),
                     [&key](const LentGame& a, const LentGame& b) { return key(a) < key(b); });
}

QString overdueLoansNotice(const QList<LentGame>& lent, QDate today)
{
    constexpr qsizetype FirstFew = 5;
    QList<LentGame> overdue;
    for (const LentGame& game : lent) {
        if (game.loan.overdueOn(today))
            overdue.append(game);
    }
    if (overdue.isEmpty())
        return {};
    sortOverdueFirst(overdue, today);
    QString notice = overdue.size() == 1
                         ? QStringLiteral("Attenzione: un gioco in prestito non è stato restituito entro la "
                                          "data prevista:\r\n")
                         : QStringLiteral("Attenzione: %1 giochi in prestito non sono stati restituiti entro la "
                                          "data prevista:\r\n")
                               .arg(overdue.size());
    // At most FirstFew loans are listed; with 8 overdue, 5 are listed and "e altri 3" follows.
    for (qsizetype i = 0; i < std::min(overdue.size(), FirstFew); ++i) {
        const LentGame& game = overdue[i];
        notice += QStringLiteral("\r\n- %1, prestato a %2, da restituire entro il %3 (%4)")
                      .arg(anchorName(game.anchor), game.loan.borrower, shortDate(game.loan.dueBy),
                           overdueWords(game.loan, today));
    }
    if (overdue.size() > FirstFew)
        notice += QStringLiteral("\r\n- e altri %1").arg(overdue.size() - FirstFew);
    notice += QStringLiteral("\r\n\r\nL'elenco completo è nella schermata Prestiti (Ctrl+L).");
    return notice;
}

} // namespace brivanto
