// What the store adds to the figures, in words, as the screen and the printed page show it.
#include "statistics/StatisticsTable.h"
#include "statistics/StoreStatistics.h"
#include "statistics/ValueOverTime.h"

namespace brivanto::statistics {
namespace {

// "+21,5 %", "-8,1 %": the change against what was paid.
QString changeText(WideCents value, WideCents paid)
{
    // The sign comes only from this comparison and the difference is always taken nonnegative, so
    // sharePermille gets a size, never a negative number; lines() calls this only when value and
    // paid differ.
    const bool loss = value < paid;
    const WideCents change = loss ? paid - value : value - paid;
    return (loss ? QStringLiteral("-") : QStringLiteral("+")) + shareText(sharePermille(change, paid));
}

// Formats a count that was left out of the sums: for example, why "Senza prezzo pagato" with 3
// games gives that label, then " (contati a parte): ", then gamesText(3).
QString apart(std::int64_t games, const QString& why)
{
    return why + QStringLiteral(" (contati a parte): ") + gamesText(games);
}

} // namespace

QStringList StoreStatistics::lines() const
{
    // With no store rows there are no lines at all. Unreadable rows give one line saying so
    // instead of partial sums.
    if (reading_ == StoreRows::Reading::Absent)
        return {};
    if (reading_ == StoreRows::Reading::Unreadable)
        return {QStringLiteral("I prestiti, gli acquisti e i valori nel tempo non si possono leggere: "
                               "le cifre sono soltanto quelle delle schede.")};
    QStringList lines;
    lines << QStringLiteral("In prestito: ") + gamesText(lentGames_) + QStringLiteral(", valore ") +
                 moneyText(lentValue_);

    // Gain or loss is stated only when at least one game has both a paid price and a market value.
    // Equal totals get their own line, so changeText never sees a zero change.
    if (paid_.games > 0) {
        lines << QStringLiteral("Pagato: ") + moneyText(paid_.paid) + QStringLiteral(" per ") +
                     gamesText(paid_.games) + QStringLiteral("; valore oggi: ") + moneyText(paid_.value);
        if (paid_.value == paid_.paid)
            lines << QStringLiteral("N\u00E9 guadagno n\u00E9 perdita");
        else
            lines << (paid_.value > paid_.paid ? QStringLiteral("Guadagno: ") + moneyText(paid_.value - paid_.paid)
                                               : QStringLiteral("Perdita: ") + moneyText(paid_.paid - paid_.value)) +
                         QStringLiteral(" (") + changeText(paid_.value, paid_.paid) + QLatin1Char(')');
    } else {
        lines << QStringLiteral("Pagato: nessun gioco ha il prezzo pagato con un valore di mercato");
    }
    if (paid_.withoutPrice > 0)
        lines << apart(paid_.withoutPrice, QStringLiteral("Senza prezzo pagato"));
    if (paid_.paidWithoutValue > 0)
        lines << apart(paid_.paidWithoutValue, QStringLiteral("Con il prezzo pagato ma senza valore di mercato"));

    // The range names the first and last entries of months_; an empty series leaves the line out.
    if (!months_.empty())
        lines << QStringLiteral("Valore nel tempo: da ") + months_.front().label + QStringLiteral(" a ") +
                     months_.back().label + QStringLiteral(" (grafico \u00ABValore nel tempo\u00BB)");
    if (outOfTime_ > 0)
        lines << apart(outOfTime_, QStringLiteral("Senza data di acquisto n\u00E9 valori registrati"));
    if (acquiredLater_ > 0)
        lines << apart(acquiredLater_, QStringLiteral("Con la data di acquisto dopo questo mese"));
    return lines;
}

} // namespace brivanto::statistics
