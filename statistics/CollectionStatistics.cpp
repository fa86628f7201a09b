/*
 * Gathers the figures of the statistics charts from the game records. add is called once per
 * record: it updates the overall totals, the per-game flags, positions and values, and the short
 * list of most valuable games, and for each field chart records which spelling of the field the
 * game has, classifying a spelling only the first time it is met. Instances built over successive
 * stretches of the archive merge through absorb, which renumbers the later one's spellings into
 * this one's table. finish follows the last add or absorb: it sets photo flags, median and counts,
 * turns spellings into ordered chart groups and, when countStore set up a tally, builds the store
 * statistics. positions, belongs and describe then answer which games lie in a chosen bar or
 * subset.
 */
#include "statistics/CollectionStatistics.h"

#include "platform/Windows1252.h"
#include "statistics/FieldReadings.h"
#include "statistics/GroupKey.h"
#include "statistics/SpellingTable.h"
#include "statistics/StoreStatistics.h"
#include "storage/PhotoNames.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

namespace brivanto::statistics {

namespace {

// The cache lines of a record that the statistics read: one a field, from the genre to the
// for-sale mark (a line holds 64 bytes; the fields lie further apart), and both ends of the market
// value, which may straddle two lines.
constexpr std::size_t lastByteOf(GameField field)
{
    // The byte at offset holds the length and the text follows, so offset + capacity is the
    // field's last byte: a field at offset 100 with capacity 10 has its text at 101 to 110.
    return Fields[field].offset + Fields[field].capacity;
}
constexpr std::array<std::size_t, 17> PrefetchedOffsets{
    Fields[GameField::name].offset,         Fields[GameField::genre].offset,
    Fields[GameField::publisher].offset,    Fields[GameField::year].offset,
    lastByteOf(GameField::marketValue),     Fields[GameField::language].offset,
    Fields[GameField::rarity].offset,       Fields[GameField::countryOfOrigin].offset,
    Fields[GameField::complexity].offset,   Fields[GameField::defects].offset,
    Fields[GameField::players].offset,      Fields[GameField::recommendedAge].offset,
    Fields[GameField::playingTime].offset,  Fields[GameField::condition].offset,
    Fields[GameField::storagePlace].offset, Fields[GameField::forSale].offset,
    Fields[GameField::marketValue].offset,
};

// What a spelling of a field counts as, besides a group of its own.
constexpr std::uint32_t NotGivenCode = 0xFFFFFFFF;
// Both codes lie at the top of the range, away from the group numbers, decades, bands, ages and
// player masks that other codes carry.
constexpr std::uint32_t NotRecognisedCode = 0xFFFFFFFE;

// The flags of a game covered.
constexpr std::uint8_t ForSaleFlag = 1;
// One byte per game in flags_; each bit can be tested on its own by subsetHolds.
constexpr std::uint8_t WithoutValueFlag = 2;
constexpr std::uint8_t UnreadableValueFlag = 4;
constexpr std::uint8_t DefectsFlag = 8;
constexpr std::uint8_t WithoutPhotoFlag = 16;

// A view into the record's bytes; it owns nothing and is valid only while the record is.
struct Text
{
    const std::uint8_t* bytes;
    std::size_t size;
};

// A field as fieldToText reads it: a damaged length byte taken as the capacity, the bytes
// 0x00..0x20 trimmed at both ends.
Text trimmedField(const std::uint8_t* record, GameField field)
{
    const FieldInfo& info = Fields[field];
    const std::uint8_t* begin = record + info.offset + 1;
    // A length byte of 7 over " Ciao  " gives "Ciao", size 4; a length above the capacity reads
    // only capacity bytes.
    const std::uint8_t* end = begin + std::min<std::size_t>(record[info.offset], info.capacity);
    while (begin < end && *begin <= 0x20)
        ++begin;
    while (end > begin && end[-1] <= 0x20)
        --end;
    return {begin, std::size_t(end - begin)};
}

QString decoded(std::string_view bytes)
{
    return platform::fromWindows1252(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The bands of the length of a game, by their longest length in minutes.
struct TimeBand
{
    int upToMinutes;
    const char16_t* label;
};
// The last bound is the largest int, so timeBand's loop always stops inside the array.
constexpr std::array<TimeBand, 6> TimeBands{{
    {15, u"fino a 15 minuti"},
    {30, u"da 16 a 30 minuti"},
    {60, u"da 31 a 60 minuti"},
    {90, u"da 61 a 90 minuti"},
    {120, u"da 91 minuti a 2 ore"},
    {std::numeric_limits<int>::max(), u"oltre 2 ore"},
}};

std::uint32_t timeBand(int minutes)
{
    // Walks up until the band's bound is reached: 45 minutes passes 15 and 30 and stops at 60,
    // band 2.
    std::uint32_t band = 0;
    while (minutes > TimeBands[band].upToMinutes)
        ++band;
    return band;
}

QString playersLabel(int group)
{
    // Group n stands for n + 1 players, so group 2 reads "3 giocatori"; the last group also takes
    // every larger number.
    if (group == 0)
        return QStringLiteral("1 giocatore");
    if (group == PlayerGroups - 1)
        return QStringLiteral("%1 o pi\u00F9 giocatori").arg(PlayerGroups);
    return QStringLiteral("%1 giocatori").arg(group + 1);
}

// The order of the value groups of a text field: more games first, then more value, then the key.
struct TextGroup
{
    std::string key;
    Totals totals;
    // The spelling that will name the group and its number of games, filled by finishTextChart.
    std::uint32_t bestSpelling = SpellingTable::None;
    std::int64_t bestCount = 0;
};

} // namespace

// code and spellingTotals are indexed by spelling number; ofGame is indexed by game in the order
// added, parallel to positions_ and flags_.
struct CollectionStatistics::FieldChart
{
    explicit FieldChart(const ChartInfo& chartInfo) : info(chartInfo) {}

    ChartInfo info;
    SpellingTable spellings;
    std::vector<Totals> spellingTotals; // per spelling
    std::vector<std::uint32_t> code;    // per spelling: its group of a text field, or what it reads as
    std::vector<std::uint32_t> ofGame;  // per game covered: its spelling

    // A text field: each group key once, with the number of its group.
    std::unordered_map<std::string, std::uint32_t> keys;
    std::vector<TextGroup> textGroups;

    // Once finished: the groups in the chart's order, and where each code went.
    std::vector<ChartGroup> groups;
    std::unordered_map<std::uint32_t, int> groupOfCode;
};

// One FieldChart per chart that groups a field, in Charts order; groups and positions index
// charts_ by ChartId, which lines up only while those charts lead the Charts list.
CollectionStatistics::CollectionStatistics(int currentYear) : currentYear_(currentYear)
{
    for (const ChartInfo& info : Charts) {
        if (groupsAField(info.grouping))
            charts_.push_back(std::make_unique<FieldChart>(info));
    }
}

CollectionStatistics::~CollectionStatistics() = default;

std::uint32_t CollectionStatistics::classify(const FieldChart& chart, const std::uint8_t* text,
                                             std::size_t size) const
{
    // The key, not the raw text, is classified; an empty key counts as not given.
    const std::string key = groupKey(text, size);
    if (key.empty())
        return NotGivenCode;
    switch (chart.info.grouping) {
    case Grouping::Text: {
        // Only looks keys up, never adds them, so here a key not met during the adds is not
        // recognised.
        const auto found = chart.keys.find(key);
        return found == chart.keys.end() ? NotRecognisedCode : found->second;
    }
    case Grouping::Decade:
        if (const std::optional<int> year = readYear(key, currentYear_))
            return std::uint32_t(*year / 10 * 10);
        return NotRecognisedCode;
    case Grouping::Players:
        // The players come as a bit mask, one bit per group; a mask of 0 is not recognised.
        if (const std::uint8_t players = readPlayers(key))
            return players;
        return NotRecognisedCode;
    case Grouping::PlayingTime:
        if (const std::optional<int> minutes = readPlayingMinutes(key))
            return timeBand(*minutes);
        return NotRecognisedCode;
    case Grouping::Age:
        if (const std::optional<int> age = readAge(key))
            return std::uint32_t(*age);
        return NotRecognisedCode;
    case Grouping::MostValuable:
    // Charts with these groupings are not field charts, so they fall through to not recognised.
    case Grouping::ValueOverTime:
    case Grouping::AcquisitionYear:
        break;
    }
    return NotRecognisedCode;
}

void CollectionStatistics::reserve(int records)
{
    // A negative count reserves nothing.
    const auto games = std::size_t(std::max(records, 0));
    positions_.reserve(games);
    flags_.reserve(games);
    values_.reserve(games);
    for (const auto& chart : charts_)
        chart->ofGame.reserve(games);
    if (tally_)
        tally_->reserve(games);
}

void CollectionStatistics::add(const GameRecord& record, int position)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    // A whole archive is read into a buffer of records back to back, which the system copies there
    // without keeping it in the processor's cache: the fields of the record two places on are
    // asked for now, so that they are there when their turn comes. Asking for memory that is not
    // there (past the buffer's end) is harmless: a prefetch never faults.
    const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(bytes) + 2 * RecordSize;
    for (const std::size_t offset : PrefetchedOffsets)
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + offset));
    const GameSummary game = addFigures(record, position);
    if (tally_)
        tally_->keep(record, position, game.cents, game.given, game.forSale);
    // This game's share, added to the totals of its spelling in every field chart.
    Totals totals;
    totals.games = 1;
    totals.forSale = game.forSale ? 1 : 0;
    totals.withoutValue = game.given ? 0 : 1;
    totals.value = game.cents;
    totals.valueForSale = game.forSale ? game.cents : 0;
    for (const auto& chart : charts_) {
        const Text text = trimmedField(bytes, chart->info.field);
        const std::uint32_t spelling = spellingOf(*chart, text.bytes, text.size);
        chart->spellingTotals[spelling].add(totals);
        // Pushed for every chart on every add, so ofGame stays parallel to positions_, which
        // addFigures pushed.
        chart->ofGame.push_back(spelling);
    }
}

std::uint32_t CollectionStatistics::spellingOf(FieldChart& chart, const std::uint8_t* text, std::size_t size)
{
    bool added = false;
    const std::uint32_t spelling = chart.spellings.findOrAdd(text, size, added);
    // A spelling already met keeps its code; only a new one is classified.
    if (!added)
        return spelling;
    std::uint32_t code = NotGivenCode;
    if (chart.info.grouping == Grouping::Text) {
        std::string key = groupKey(text, size);
        if (!key.empty()) {
            // Spellings whose keys match share one group; a new key takes the next group number,
            // textGroups.size(), with a TextGroup pushed to match.
            const auto [found, isNew] =
                chart.keys.try_emplace(std::move(key), std::uint32_t(chart.textGroups.size()));
            if (isNew)
                chart.textGroups.push_back({found->first, {}, SpellingTable::None, 0});
            code = found->second;
        }
    } else {
        code = classify(chart, text, size);
    }
    // Pushed only for a new spelling, so code and spellingTotals grow with the table and stay
    // indexed by spelling number.
    chart.code.push_back(code);
    chart.spellingTotals.emplace_back();
    return spelling;
}

// later must cover the records after this one's: its positions, flags and values are appended, and
// its games lose ties in the most valuable list.
void CollectionStatistics::absorb(CollectionStatistics&& later)
{
    // Only the overall totals are merged here; the other figures are worked out in finish.
    figures_.all.add(later.figures_.all);
    // The tally is merged only when both sides have one.
    if (tally_ && later.tally_)
        tally_->absorb(std::move(*later.tally_));
    positions_.insert(positions_.end(), later.positions_.begin(), later.positions_.end());
    flags_.insert(flags_.end(), later.flags_.begin(), later.flags_.end());
    values_.insert(values_.end(), later.values_.begin(), later.values_.end());
    // Among equal values the earlier game stays first: this one's games come before.
    valuable_.insert(valuable_.end(), later.valuable_.begin(), later.valuable_.end());
    // Both lists are sorted by value, so appending and a stable sort keep the earlier game first
    // among equal values before cutting to MostValuableCount.
    std::stable_sort(valuable_.begin(), valuable_.end(),
                     [](const Valuable& a, const Valuable& b) { return a.cents > b.cents; });
    if (valuable_.size() > std::size_t(MostValuableCount))
        valuable_.resize(std::size_t(MostValuableCount));
    // Each spelling of the later half once into this half's table, in the order it was met there.
    for (std::size_t c = 0; c < charts_.size(); ++c) {
        FieldChart& chart = *charts_[c];
        FieldChart& other = *later.charts_[c];
        std::vector<std::uint32_t> renumbered(other.spellings.size());
        for (std::uint32_t s = 0; s < other.spellings.size(); ++s) {
            const std::string_view text = other.spellings.at(s);
            // spellingOf classifies only spellings new to this table, and the later totals join
            // the spelling's totals here.
            renumbered[s] =
                spellingOf(chart, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            chart.spellingTotals[renumbered[s]].add(other.spellingTotals[s]);
        }
        chart.ofGame.reserve(chart.ofGame.size() + other.ofGame.size());
        // Each game of the later half is relabelled with this table's number for its spelling.
        for (const std::uint32_t spelling : other.ofGame)
            chart.ofGame.push_back(renumbered[spelling]);
    }
}

CollectionStatistics::GameSummary CollectionStatistics::addFigures(const GameRecord& record, int position)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    const Text valueText = trimmedField(bytes, GameField::marketValue);
    const MarketValue value = readMarketValue(valueText.bytes, valueText.size);
    const Text mark = trimmedField(bytes, GameField::forSale);
    GameSummary game;
    // As the for-sale list has it: every game not marked "No".
    game.forSale = !(mark.size == 2 && mark.bytes[0] == 'N' && mark.bytes[1] == 'o');
    game.given = value.kind == MarketValueKind::Given;
    game.cents = value.cents;

    figures_.all.games += 1;
    figures_.all.forSale += game.forSale ? 1 : 0;
    figures_.all.withoutValue += game.given ? 0 : 1;
    figures_.all.value += game.cents;
    figures_.all.valueForSale += game.forSale ? game.cents : 0;

    std::uint8_t flags = 0;
    if (game.forSale)
        flags |= ForSaleFlag;
    // Any value not given counts as without value; an unreadable one also gets its own flag.
    if (!game.given)
        flags |= WithoutValueFlag;
    if (value.kind == MarketValueKind::Unreadable)
        flags |= UnreadableValueFlag;
    if (trimmedField(bytes, GameField::defects).size > 0)
        flags |= DefectsFlag;
    positions_.push_back(position);
    flags_.push_back(flags);
    // Only given values enter values_, the list the median is taken from.
    if (game.given)
        values_.push_back(game.cents);

    // The most valuable: the highest value first, the earlier game first among equal values.
    if (game.given &&
        (valuable_.size() < std::size_t(MostValuableCount) || game.cents > valuable_.back().cents)) {
        // upper_bound with a descending comparison places the game after all of equal value,
        // keeping the earlier first; the name is decoded only for games that get in.
        const auto at =
            std::upper_bound(valuable_.begin(), valuable_.end(), game.cents,
                             [](std::uint64_t cents, const Valuable& v) { return cents > v.cents; });
        const Text name = trimmedField(bytes, GameField::name);
        valuable_.insert(at, {game.cents, position,
                              decoded({reinterpret_cast<const char*>(name.bytes), name.size}), game.forSale});
        if (valuable_.size() > std::size_t(MostValuableCount))
            valuable_.pop_back();
    }
    return game;
}

void CollectionStatistics::finish(const PhotosPresent* photos)
{
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const int position = positions_[i];
        // Without a photo list every game is marked without photo; otherwise one with neither an A
        // nor a B photo is.
        if (!photos || (!photos->has('A', position) && !photos->has('B', position)))
            flags_[i] |= WithoutPhotoFlag;
    }
    figures_.withValue = std::int64_t(values_.size());
    figures_.average = averageCents(figures_.all.value, values_.size());
    if (!values_.empty()) {
        const std::size_t middle = values_.size() / 2;
        // nth_element puts the middle value in place with the smaller ones before it; for an even
        // count the lower middle is the largest of those. Values 100, 300, 200, 400 give upper
        // 300, lower 200, and a median halfway between them.
        std::nth_element(values_.begin(), values_.begin() + std::ptrdiff_t(middle), values_.end());
        const std::uint64_t upper = values_[middle];
        if (values_.size() % 2 == 1) {
            figures_.median = upper;
        } else {
            const std::uint64_t lower =
                *std::max_element(values_.begin(), values_.begin() + std::ptrdiff_t(middle));
            figures_.median = averageCents(WideCents(lower) + upper, 2);
        }
    }
    // The values are needed only for the median; assigning an empty vector releases their memory.
    values_ = {};
    for (const std::uint8_t flags : flags_) {
        figures_.unreadableValue += (flags & UnreadableValueFlag) ? 1 : 0;
        figures_.withDefects += (flags & DefectsFlag) ? 1 : 0;
        figures_.withoutPhoto += (flags & WithoutPhotoFlag) ? 1 : 0;
    }

    for (const auto& chart : charts_) {
        if (chart->info.grouping == Grouping::Text)
            finishTextChart(*chart);
        else
            finishOrdinalChart(*chart);
    }
    finishMostValuable();
    if (tally_) {
        // The tally is matched to the store rows and becomes the store statistics; the rows
        // pointer is dropped as it is no longer read.
        tally_->match(*storeRows_);
        store_ = std::make_unique<StoreStatistics>(storeRows_->reading(), *tally_, today_);
        tally_.reset();
        storeRows_ = nullptr; // the caller's, and no longer needed
    }
}

void CollectionStatistics::matchStore()
{
    if (tally_)
        tally_->match(*storeRows_);
}

void CollectionStatistics::countStore(const StoreRows& rows, QDate today)
{
    // The rows are kept by pointer until finish, so they must live that long.
    storeRows_ = &rows;
    today_ = today;
    tally_ = std::make_unique<StoreTally>();
    // positions_.capacity() is what reserve set, so this call belongs after reserve.
    tally_->reserve(positions_.capacity()); // the room reserve() made for the records
}

void CollectionStatistics::finishTextChart(FieldChart& chart)
{
    Totals notGiven;
    for (std::uint32_t s = 0; s < chart.code.size(); ++s) {
        const Totals& totals = chart.spellingTotals[s];
        // Spellings with an empty key are kept apart and shown last as not given.
        if (chart.code[s] == NotGivenCode) {
            notGiven.add(totals);
            continue;
        }
        TextGroup& group = chart.textGroups[chart.code[s]];
        group.totals.add(totals);
        // The spelling most used names the group; the first met among equals.
        if (totals.games > group.bestCount) {
            group.bestCount = totals.games;
            group.bestSpelling = s;
        }
    }

    std::vector<std::uint32_t> order(chart.textGroups.size());
    for (std::uint32_t g = 0; g < order.size(); ++g)
        order[g] = g;
    // Groups ordered by games, then value, both descending, then key, so the order is the same
    // from run to run.
    std::sort(order.begin(), order.end(), [&chart](std::uint32_t a, std::uint32_t b) {
        const TextGroup& left = chart.textGroups[a];
        const TextGroup& right = chart.textGroups[b];
        if (left.totals.games != right.totals.games)
            return left.totals.games > right.totals.games;
        if (left.totals.value != right.totals.value)
            return left.totals.value > right.totals.value;
        return left.key < right.key;
    });
    // Merging a single group into "Altro" would only hide its name.
    const std::size_t shown =
        order.size() > std::size_t(ShownTextGroups) + 1 ? std::size_t(ShownTextGroups) : order.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const TextGroup& group = chart.textGroups[order[i]];
        // groupOfCode maps a group's code to its chart group; the codes merged into "Altro" all
        // map to its index.
        chart.groupOfCode[order[i]] = int(chart.groups.size());
        chart.groups.push_back(
            {decoded(chart.spellings.at(group.bestSpelling)), GroupKind::Value, group.totals});
    }
    if (shown < order.size()) {
        ChartGroup other{OtherLabel, GroupKind::Other, {}};
        for (std::size_t i = shown; i < order.size(); ++i) {
            chart.groupOfCode[order[i]] = int(chart.groups.size());
            other.totals.add(chart.textGroups[order[i]].totals);
        }
        chart.groups.push_back(other);
    }
    if (notGiven.games > 0) {
        chart.groupOfCode[NotGivenCode] = int(chart.groups.size());
        chart.groups.push_back({NotGivenLabel, GroupKind::NotGiven, notGiven});
    }
    // The text groups are no longer needed once the chart groups are built.
    chart.textGroups = {};
}

void CollectionStatistics::finishOrdinalChart(FieldChart& chart)
{
    // An ordered map, so decades, bands and ages come out in ascending order.
    std::map<std::uint32_t, Totals> byCode;
    Totals notRecognised;
    Totals notGiven;
    for (std::uint32_t s = 0; s < chart.code.size(); ++s) {
        const std::uint32_t code = chart.code[s];
        const Totals& totals = chart.spellingTotals[s];
        if (code == NotGivenCode)
            notGiven.add(totals);
        else if (code == NotRecognisedCode)
            notRecognised.add(totals);
        else if (chart.info.grouping == Grouping::Players) {
            for (int n = 0; n < PlayerGroups; ++n) {
                // A spelling counts in every group whose bit it has: mask 0b0110 adds to groups 1
                // and 2, "2 giocatori" and "3 giocatori".
                if (code & (1u << n))
                    byCode[std::uint32_t(n)].add(totals);
            }
        } else
            byCode[code].add(totals);
    }
    // The fixed scales show every step, games or not.
    if (chart.info.grouping == Grouping::Players) {
        for (int n = 0; n < PlayerGroups; ++n)
            byCode.try_emplace(std::uint32_t(n));
    } else if (chart.info.grouping == Grouping::PlayingTime) {
        for (std::uint32_t band = 0; band < TimeBands.size(); ++band)
            byCode.try_emplace(band);
    }
    for (const auto& [code, totals] : byCode) {
        QString label;
        switch (chart.info.grouping) {
        case Grouping::Decade:
            label = QStringLiteral("%1\u2013%2").arg(code).arg(code + 9);
            break;
        case Grouping::Players:
            label = playersLabel(int(code));
            break;
        case Grouping::PlayingTime:
            label = QString::fromUtf16(TimeBands[code].label);
            break;
        case Grouping::Age:
            label = QStringLiteral("da %1 anni").arg(code);
            break;
        case Grouping::Text:
        case Grouping::MostValuable:
        case Grouping::ValueOverTime:
        case Grouping::AcquisitionYear:
            break;
        }
        // Every fixed step gets a group index even with no games; not recognised and not given,
        // when present, come after.
        chart.groupOfCode[code] = int(chart.groups.size());
        chart.groups.push_back({label, GroupKind::Value, totals});
    }
    if (notRecognised.games > 0) {
        chart.groupOfCode[NotRecognisedCode] = int(chart.groups.size());
        chart.groups.push_back({NotRecognisedLabel, GroupKind::NotRecognised, notRecognised});
    }
    if (notGiven.games > 0) {
        chart.groupOfCode[NotGivenCode] = int(chart.groups.size());
        chart.groups.push_back({NotGivenLabel, GroupKind::NotGiven, notGiven});
    }
}

void CollectionStatistics::finishMostValuable()
{
    for (const Valuable& game : valuable_) {
        Totals totals;
        totals.games = 1;
        totals.forSale = game.forSale ? 1 : 0;
        totals.value = game.cents;
        totals.valueForSale = game.forSale ? game.cents : 0;
        // Each label also carries the record's number, telling apart games of equal name.
        const QString name = game.name.isEmpty() ? QStringLiteral("(senza nome)") : game.name;
        mostValuable_.push_back(
            {name + QStringLiteral(" (scheda n. %1)").arg(game.position), GroupKind::Value, totals});
    }
}

const std::vector<ChartGroup>& CollectionStatistics::groups(ChartId chart) const
{
    // The most valuable list comes from the records; other charts without a field come from the
    // store, or an empty list before it exists.
    if (chart == ChartId::MostValuable)
        return mostValuable_;
    if (!groupsAField(chartInfo(chart).grouping)) {
        static const std::vector<ChartGroup> none;
        return store_ ? store_->groups(chart) : none;
    }
    return charts_[std::size_t(chart)]->groups;
}

namespace {

bool subsetHolds(Subset subset, std::uint8_t flags)
{
    switch (subset) {
    case Subset::ForSale:
        return flags & ForSaleFlag;
    case Subset::WithoutValue:
        return flags & WithoutValueFlag;
    case Subset::WithoutPhoto:
        return flags & WithoutPhotoFlag;
    case Subset::WithDefects:
        return flags & DefectsFlag;
    }
    return false;
}

} // namespace

int CollectionStatistics::groupOf(const FieldChart& chart, std::uint32_t code) const
{
    const auto found = chart.groupOfCode.find(code);
    // Gives -1 for a code that was never given a chart group.
    return found == chart.groupOfCode.end() ? -1 : found->second;
}

std::vector<int> CollectionStatistics::positions(const Selection& selection) const
{
    std::vector<int> found;
    // A subset is answered from the flags alone, in the order the games were added.
    if (!selection.isGroup) {
        for (std::size_t i = 0; i < positions_.size(); ++i) {
            if (subsetHolds(selection.subset, flags_[i]))
                found.push_back(positions_[i]);
        }
        return found;
    }
    if (!groupsAField(chartInfo(selection.chart).grouping) && selection.chart != ChartId::MostValuable)
        return store_ ? store_->positions(selection.chart, selection.group, positions_) : found;
    if (selection.chart == ChartId::MostValuable) {
        // For the most valuable chart the group is the rank in the list, and names exactly one
        // game.
        if (selection.group >= 0 && std::size_t(selection.group) < valuable_.size())
            found.push_back(valuable_[std::size_t(selection.group)].position);
        return found;
    }
    const FieldChart& chart = *charts_[std::size_t(selection.chart)];
    // Whether each spelling belongs, worked out once.
    std::vector<char> belongs(chart.code.size());
    for (std::size_t s = 0; s < chart.code.size(); ++s) {
        const std::uint32_t code = chart.code[s];
        if (chart.info.grouping == Grouping::Players && code != NotGivenCode && code != NotRecognisedCode)
            belongs[s] = selection.group < PlayerGroups && (code & (1u << selection.group)) != 0;
        else
            belongs[s] = groupOf(chart, code) == selection.group;
    }
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        if (belongs[chart.ofGame[i]])
            found.push_back(positions_[i]);
    }
    return found;
}

// Checks one record against a selection by reading its fields again, without the flags or ofGame.
bool CollectionStatistics::belongs(const GameRecord& record, const Selection& selection) const
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    if (!selection.isGroup) {
        const Text valueText = trimmedField(bytes, GameField::marketValue);
        const Text mark = trimmedField(bytes, GameField::forSale);
        switch (selection.subset) {
        case Subset::ForSale:
            return !(mark.size == 2 && mark.bytes[0] == 'N' && mark.bytes[1] == 'o');
        case Subset::WithoutValue:
            return readMarketValue(valueText.bytes, valueText.size).kind != MarketValueKind::Given;
        case Subset::WithDefects:
            return trimmedField(bytes, GameField::defects).size > 0;
        case Subset::WithoutPhoto:
            // The photos are not looked at here: every record passes.
            return true;
        }
        return false;
    }
    // The store's rows are not read again: a game listed from its charts is taken as read.
    if (!groupsAField(chartInfo(selection.chart).grouping) && selection.chart != ChartId::MostValuable)
        return true;
    if (selection.chart == ChartId::MostValuable) {
        if (selection.group < 0 || std::size_t(selection.group) >= valuable_.size())
            return false;
        const Text valueText = trimmedField(bytes, GameField::marketValue);
        // Only the value is compared, so any record of the same value as the ranked game passes.
        return readMarketValue(valueText.bytes, valueText.size).cents ==
               valuable_[std::size_t(selection.group)].cents;
    }
    const FieldChart& chart = *charts_[std::size_t(selection.chart)];
    const Text text = trimmedField(bytes, chart.info.field);
    // find does not add to the table; a spelling never met is classified afresh, and for a text
    // field a new spelling with a known key joins its group.
    const std::uint32_t spelling = chart.spellings.find(text.bytes, text.size);
    const std::uint32_t code =
        spelling != SpellingTable::None ? chart.code[spelling] : classify(chart, text.bytes, text.size);
    if (chart.info.grouping == Grouping::Players && code != NotGivenCode && code != NotRecognisedCode)
        return selection.group < PlayerGroups && (code & (1u << selection.group)) != 0;
    // A spelling of a text field never met before is in no group.
    if (chart.info.grouping == Grouping::Text && spelling == SpellingTable::None && code == NotRecognisedCode)
        return false;
    return groupOf(chart, code) == selection.group;
}

QString CollectionStatistics::describe(const Selection& selection) const
{
    if (!selection.isGroup) {
        switch (selection.subset) {
        case Subset::ForSale:
            return QStringLiteral("In vendita");
        case Subset::WithoutValue:
            return QStringLiteral("Senza valore di mercato");
        case Subset::WithoutPhoto:
            return QStringLiteral("Senza foto");
        case Subset::WithDefects:
            return QStringLiteral("Con difetti annotati");
        }
        return {};
    }
    const std::vector<ChartGroup>& shown = groups(selection.chart);
    // A group out of range gives an empty label, so the text ends with the colon.
    const QString label = selection.group >= 0 && std::size_t(selection.group) < shown.size()
                              ? shown[std::size_t(selection.group)].label
                              : QString();
    return QString::fromUtf16(chartInfo(selection.chart).title) + QStringLiteral(": ") + label;
}

} // namespace brivanto::statistics
