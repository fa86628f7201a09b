/*
 * Turns a chart's groups into table rows. It picks the measure the chart uses, works out each
 * group's share of the whole, and, for text groupings measured by value, puts the groups in order.
 * The rows are then rendered four ways: cells for the screen, a description for screen readers,
 * CSV bytes for a file, and tab-separated text for the clipboard. The CSV and clipboard forms use
 * the plain helpers, which write unformatted numbers and a decimal comma so a spreadsheet reads
 * them as figures.
 */
#include "statistics/StatisticsTable.h"

#include <algorithm>

namespace brivanto::statistics {

Measure chartMeasure(ChartId chart, Measure chosen)
{
    // For example, chartMeasure(ValueOverTime, Games) gives Value, while any other chart gives
    // back the measure chosen.
    return chart == ChartId::MostValuable || chart == ChartId::ValueOverTime ? Measure::Value : chosen;
}

bool measureChosen(ChartId chart)
{
    // Asks with Games: only a chart that passes the choice through returns Games, so this is false
    // only for MostValuable and ValueOverTime.
    return chartMeasure(chart, Measure::Games) == Measure::Games;
}

QString chartNote(ChartId chart)
{
    switch (chart) {
    case ChartId::Players:
        return QStringLiteral("Un gioco per pi\u00F9 numeri di giocatori conta in ciascuno: le quote non fanno 100 %.");
    case ChartId::ValueOverTime:
        return QStringLiteral("Ogni gioco conta dal mese dell'acquisto (o del primo valore registrato), "
                              "al suo ultimo valore; la quota \u00E8 del valore di oggi.");
    default:
        return {};
    }
}

WideCents measureOf(const Totals& totals, Measure measure)
{
    // The game count is widened into WideCents so both measures share one type; the result is a
    // count for Games and cents for Value.
    return measure == Measure::Games ? WideCents(totals.games) : totals.value;
}

namespace {

WideCents wholeOf(const CollectionStatistics& statistics, Measure measure)
{
    // The whole is the totals of all games covered, which is the denominator of every row's share.
    return measureOf(statistics.figures().all, measure);
}

} // namespace

// Rows are built in the order of groups(chart). Each row keeps its group index, so a row still
// leads back to its group after the sorting below.
std::vector<TableRow> chartRows(const CollectionStatistics& statistics, ChartId chart, Measure chosen)
{
    const Measure measure = chartMeasure(chart, chosen);
    const std::vector<ChartGroup>& groups = statistics.groups(chart);
    const WideCents whole = wholeOf(statistics, measure);
    std::vector<TableRow> rows;
    rows.reserve(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const ChartGroup& group = groups[g];
        rows.push_back({int(g), group.label, group.kind, group.totals,
                        sharePermille(measureOf(group.totals, measure), whole)});
    }
    // Sorting happens only under Value. Under Games, text groups keep the order groups(chart)
    // gives them.
    if (chartInfo(chart).grouping == Grouping::Text && measure == Measure::Value) {
        // The groups of their own by value; "Altro" and "(non indicato)" keep their places at the end.
        const auto values = std::stable_partition(
            rows.begin(), rows.end(), [](const TableRow& row) { return row.kind == GroupKind::Value; });
        // Sorts by value, highest first; equal values put more games first. For example, A with
        // 500 cents and 2 games and B with 500 cents and 5 games come out as B, A. Rows equal in
        // both keep their order, because the sort is stable.
        std::stable_sort(rows.begin(), values, [](const TableRow& a, const TableRow& b) {
            if (a.totals.value != b.totals.value)
                return a.totals.value > b.totals.value;
            return a.totals.games > b.totals.games;
        });
    }
    return rows;
}

QString gamesText(std::int64_t games)
{
    // Only exactly 1 takes the singular, so 0 gives "0 giochi".
    return games == 1 ? QStringLiteral("1 gioco") : countText(games) + QStringLiteral(" giochi");
}

QString barFigure(const TableRow& row, Measure measure)
{
    return measure == Measure::Games ? gamesText(row.totals.games) : moneyText(row.totals.value);
}

// The share was worked out when the row was built; the measure here only picks the words after it.
// The count without value is added only when it is above zero.
QString rowDescription(const TableRow& row, Measure measure)
{
    QString text = row.label + QStringLiteral(": ") + gamesText(row.totals.games);
    text += QStringLiteral(", ") + countText(row.totals.forSale) + QStringLiteral(" in vendita");
    text += QStringLiteral(", ") + moneyText(row.totals.value);
    if (row.totals.withoutValue > 0)
        text += QStringLiteral(" (") + countText(row.totals.withoutValue) + QStringLiteral(" senza valore)");
    text += QStringLiteral(", ") + shareText(row.sharePermille) +
            (measure == Measure::Games ? QStringLiteral(" dei giochi") : QStringLiteral(" del valore"));
    return text;
}

QStringList tableHeadings(ChartId chart, Measure chosen)
{
    const Measure measure = chartMeasure(chart, chosen);
    return {QString::fromUtf16(chartInfo(chart).heading), QStringLiteral("Giochi"),
            QStringLiteral("In vendita"), QStringLiteral("Valore"),
            measure == Measure::Games ? QStringLiteral("Quota giochi") : QStringLiteral("Quota valore")};
}

QStringList tableCells(const TableRow& row)
{
    return {row.label, countText(row.totals.games), countText(row.totals.forSale),
            moneyText(row.totals.value), shareText(row.sharePermille)};
}

namespace {

// A share as a spreadsheet reads it: "25,0".
QString plainShare(std::int64_t permille)
{
    // Permille shown with one decimal: 250 gives "25,0" and 1000 gives "100,0".
    return QString::number(permille / 10) + QLatin1Char(',') + QString::number(permille % 10);
}

QStringList plainCells(const TableRow& row)
{
    return {row.label, QString::number(row.totals.games), QString::number(row.totals.forSale),
            plainMoneyText(row.totals.value), plainShare(row.sharePermille)};
}

QStringList plainHeadings(ChartId chart, Measure chosen)
{
    const Measure measure = chartMeasure(chart, chosen);
    return {QString::fromUtf16(chartInfo(chart).heading), QStringLiteral("Giochi"),
            QStringLiteral("In vendita"), QStringLiteral("Valore di mercato (\u20AC)"),
            measure == Measure::Games ? QStringLiteral("Quota dei giochi (%)")
                                      : QStringLiteral("Quota del valore (%)")};
}

QByteArray csvValue(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // A value is quoted when it begins or ends with a byte at or below 0x20, or holds ';', '"' or
    // a control byte. Bytes of multi-byte UTF-8 characters are 0x80 or above and never cause
    // quoting. An empty value stays an empty field. For example, Il "Gioco" becomes "Il
    // ""Gioco""".
    bool quote = !utf8.isEmpty() && (static_cast<unsigned char>(utf8.front()) <= 0x20 ||
                                     static_cast<unsigned char>(utf8.back()) <= 0x20);
    for (const char c : utf8)
        quote |= c == ';' || c == '"' || static_cast<unsigned char>(c) < 0x20;
    if (!quote)
        return utf8;
    QByteArray quoted = utf8;
    quoted.replace('"', QByteArrayLiteral("\"\""));
    return '"' + quoted + '"';
}

QByteArray csvRow(const QStringList& values)
{
    QByteArray row;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            row += ';';
        row += csvValue(values[i]);
    }
    // Every row ends with CRLF, including the last.
    return row + "\r\n";
}

// A tab or line break inside a label would break the pasted table: it becomes a blank.
QString tabValue(QString text)
{
    // Tabs, carriage returns and line feeds are all below 0x20, so each value stays in one cell.
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    return text;
}

QString tabRow(const QStringList& values)
{
    QStringList cleaned;
    for (const QString& value : values)
        cleaned.append(tabValue(value));
    return cleaned.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
}

} // namespace

QByteArray tableCsv(ChartId chart, Measure measure, const std::vector<TableRow>& rows)
{
    // The byte-order mark goes before the heading row, and only here: the clipboard text is a
    // QString and carries none.
    QByteArray csv("\xEF\xBB\xBF");
    csv += csvRow(plainHeadings(chart, measure));
    for (const TableRow& row : rows)
        csv += csvRow(plainCells(row));
    return csv;
}

QString tableTabText(ChartId chart, Measure measure, const std::vector<TableRow>& rows)
{
    QString text = tabRow(plainHeadings(chart, measure));
    for (const TableRow& row : rows)
        text += tabRow(plainCells(row));
    return text;
}

} // namespace brivanto::statistics
