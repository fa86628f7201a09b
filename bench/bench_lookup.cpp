// Reading a 5 MB answer of the site (one game with thousands of marketplace listings and
// versions) into the preview's values, against the XML reader going through the same bytes
// without acting on them.
#include "lookup/BoardGameGeekAnswers.h"
#include "lookup/LookupFields.h"
#include "lookup/MarketPrice.h"

#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

using namespace brivanto::lookup;

namespace {

// Builds the test answer once: a single game item with a long description, 3,000 versions and
// enough marketplace listings to pass 5,000,000 bytes. Both benchmarks read the same bytes.
const QByteArray& largeAnswer()
{
    // The lambda runs on the first call only, so building the answer stays outside every timed
    // loop.
    static const QByteArray answer = [] {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<items termsofuse=\"x\">"
                         "<item type=\"boardgame\" id=\"822\"><image>https://example.invalid/p.jpg</image>"
                         "<name type=\"primary\" sortindex=\"1\" value=\"Carcassonne\" />"
                         "<description>";
        // Forty copies of the paragraph make a long description. Its entities are escaped twice,
        // so after XML decoding the text still holds entity references for the reader to handle.
        for (int i = 0; i < 40; ++i)
            xml += "A tile-placement game of southern France &amp;mdash; roads, cities &amp;amp; cloisters."
                   "&amp;#10;&amp;#10;";
        // The publisher literal is split right after its hex escape because a following "c" is a
        // hex digit and would otherwise be taken into the escape.
        xml += "</description><yearpublished value=\"2000\" /><minplayers value=\"2\" /><maxplayers "
               "value=\"5\" />"
               "<playingtime value=\"45\" /><minage value=\"7\" />"
               "<link type=\"boardgamecategory\" id=\"1\" value=\"City Building\" />"
               "<link type=\"boardgamedesigner\" id=\"2\" value=\"Klaus-J\xC3\xBCrgen Wrede\" />"
               "<link type=\"boardgamepublisher\" id=\"3\" value=\"Hans im Gl\xC3\xBC"
               "ck\" /><versions>";
        for (int v = 0; v < 3000; ++v)
            xml += "<item type=\"boardgameversion\" id=\"" + QByteArray::number(v) +
                   "\"><name type=\"primary\" sortindex=\"1\" value=\"Edition " + QByteArray::number(v) +
                   "\" /><link type=\"boardgamepublisher\" id=\"9\" value=\"Some Publisher\" />"
                   "<yearpublished value=\"2005\" /><width value=\"11.5\" /><length value=\"11.5\" /></item>";
        xml += "</versions><statistics page=\"1\"><ratings><averageweight value=\"1.9018\" "
               "/></ratings></statistics>"
               "<marketplacelistings>";
        // The size is checked before each listing is added, so the last listing carries the buffer
        // a little past 5,000,000 bytes.
        while (xml.size() < 5 * 1000 * 1000) {
            // n runs from 0 to 96, so the prices run from 20.50 to 116.50. Every n divisible by 3
            // gives USD and every other n gives EUR, which mixes currencies for the price
            // computation.
            const int n = static_cast<int>(xml.size() % 97);
            xml +=
                QByteArray(
                    "<listing><listdate value=\"Mon, 03 Nov 2025 10:00:00 +0000\" /><price currency=\"") +
                (n % 3 ? "EUR" : "USD") + "\" value=\"" + QByteArray::number(20 + n) +
                ".50\" /><condition value=\"likenew\" /><notes value=\"Complete, sleeved, played twice\" />"
                "<link href=\"https://boardgamegeek.com/market/product/1\" title=\"marketplace\" "
                "/></listing>";
        }
        xml += "</marketplacelistings></item></items>";
        return xml;
    }();
    return answer;
}

void ReadAnswerIntoPreview(benchmark::State& state)
{
    const QByteArray& xml = largeAnswer();
    for (auto _ : state) {
        const GameAnswer answer = readGameAnswer(xml);
        const QList<FieldProposal> fields = proposeFields(answer.game);
        // Using the field count keeps the parse and the proposal from being optimised away.
        benchmark::DoNotOptimize(fields.size());
        // A parse problem, or a market price that cannot be known from the listings, marks the run
        // as failed instead of timing a shortcut.
        if (answer.problem != AnswerProblem::None || !marketPrice(answer.game.listings).known())
            state.SkipWithError("the answer did not read");
    }
    state.counters["answer_bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(ReadAnswerIntoPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every token is read and counted, and nothing is built from it.
void PlainXmlStreamRead(benchmark::State& state)
{
    const QByteArray& xml = largeAnswer();
    for (auto _ : state) {
        QXmlStreamReader reader(xml);
        qint64 tokens = 0;
        // atEnd also turns true on a parse error, so a malformed answer would end this loop early
        // rather than hang it.
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(PlainXmlStreamRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
