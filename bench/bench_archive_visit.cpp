// Visiting every record of a large archive through ArchiveFile, against one plain sequential
// read of the same file in large blocks. Both read the same, page-cached file in the same run.
// Then the visit as the searches, lists and exports make it (in two halves where that pays), from
// the page cache and from the disk (the cache dropped before each reading), against the plain read
// in the same state.
#include "storage/ArchiveFile.h"
#include "storage/ArchiveHalves.h"
#include "storage/FieldText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/ColdCache.h"
#include "bench/SequentialRead.h"

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace brivanto;

namespace {

constexpr int RecordTotal = 100000;

const QString& archivePath()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brivanto-bench-XXXXXX"));
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("Grande.gdt"));
        GameRecord record;
        ArchiveFile archive;
        archive.open(file);
        for (int i = 0; i < RecordTotal; ++i) {
            for (const FieldInfo& info : Fields)
                textToField(QStringLiteral("Gioco %1 campo").arg(i), fieldAt(record, info), info.capacity);
            archive.seek(i);
            archive.write(record);
        }
        archive.close();
        return file;
    }();
    return path;
}

void ArchiveFileVisit(benchmark::State& state)
{
    const QString path = archivePath();
    GameRecord record;
    for (auto _ : state) {
        ArchiveFile archive;
        archive.open(path, ArchiveFile::Access::Read);
        int visited = 0;
        while (!archive.atEnd()) {
            archive.read(record);
            benchmark::DoNotOptimize(record);
            ++visited;
        }
        archive.close();
        if (visited != RecordTotal)
            state.SkipWithError("wrong record count");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(RecordTotal) * std::int64_t(RecordSize));
}

void PlainSequentialRead(benchmark::State& state)
{
    plainSequentialRead(state, archivePath(), std::int64_t(RecordTotal) * std::int64_t(RecordSize));
    state.SetBytesProcessed(state.iterations() * std::int64_t(RecordTotal) * std::int64_t(RecordSize));
}

// Every record looked at once, through the openings that every visit of an archive uses.
int visitAsTheListsDo(const QString& path)
{
    const auto counts = ArchiveHalves(path).readBoth([](ArchiveFile& archive, int from, int to) {
        for (int index = from; index < to; ++index)
            benchmark::DoNotOptimize(archive.readInPlace());
        return to - from;
    });
    return counts[0] + counts[1];
}

void HalvesVisit(benchmark::State& state)
{
    for (auto _ : state) {
        if (visitAsTheListsDo(archivePath()) != RecordTotal)
            state.SkipWithError("wrong record count");
    }
}

void ColdPlainSequentialRead(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(archivePath());
    fromColdCache(state, [&] {
        if (readWholeFile(path) != std::int64_t(RecordTotal) * std::int64_t(RecordSize))
            state.SkipWithError("short read");
    });
}

void ColdHalvesVisit(benchmark::State& state)
{
    fromColdCache(state, [&] {
        if (visitAsTheListsDo(archivePath()) != RecordTotal)
            state.SkipWithError("wrong record count");
    });
}

} // namespace

BENCHMARK(PlainSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ArchiveFileVisit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HalvesVisit)->Unit(benchmark::kMillisecond)->UseRealTime();
// A few readings a repetition: each one reads the whole archive from the disk.
BENCHMARK(ColdPlainSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ColdHalvesVisit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    archivePath(); // made before any timing starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
