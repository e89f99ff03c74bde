// quelmire-convert's table mode in process, on one core: rows a second for a table of a million
// random effects through each command, against the floor of only reading the same table and
// writing it back unchanged, with the same reader and writes of the same size; and the reader
// alone beside libcsv's, where the build has libcsv (bench/cli-libcsv.sh installs it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "cli/byte_streams.h"
#include "cli/table_conversion.h"
#include "cli/table_reader.h"
#include "cli_floor.h"
#include "core/text_forms.h"

#ifdef QUELMIRE_HAVE_LIBCSV
#include <csv.h>
#endif

namespace {

constexpr std::int64_t kRows = 1'000'000;

// Counts what it is given and keeps nothing, so that the figure is the table's own cost.
class CountingSink final : public ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    count += bytes.size();
    return true;
  }
  std::size_t count = 0;
};

// A million effects with a name column passed through: Param up to 100,000 ticks and per-tick
// values up to 2^20 for Evaluate Damages; for Evaluate Parameters, Durations as Evaluate Damages
// writes them and damage per second up to 100,000.
std::array<std::string, 2> MakeTables() {
  std::mt19937_64 random(20240611);
  const auto below = [&](std::uint32_t bound) {
    return static_cast<std::uint32_t>(random() % bound);
  };
  std::array<std::string, 2> tables = {"name,param,min_value,max_value\n",
                                       "name,duration,dps_min,dps_max\n"};
  for (std::int64_t i = 0; i < kRows; ++i) {
    const std::string name = "effect " + std::to_string(i);
    tables[0] += name + "," + FormatUnsigned(below(100'000)) + "," +
                 FormatUnsigned(below(1U << 20)) + "," + FormatUnsigned(below(1U << 20)) + "\n";
    tables[1] += name + "," + FormatDuration(static_cast<float>(below(100'000) * 0.04)) + "," +
                 FormatUnsigned(below(100'000)) + "," + FormatUnsigned(below(100'000)) + "\n";
  }
  return tables;
}

const std::string& Table(std::size_t which) {
  static const std::array<std::string, 2> tables = MakeTables();
  return tables[which];
}

// The floor: every record read and written back field by field, in 64 KiB writes.
void BM_ReadAndWriteOnly(benchmark::State& state) {
  const std::string& table = Table(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    MemorySource in(table);
    CountingSink out;
    TableReader reader(in);
    if (!CopyRecords(reader, out)) {
      state.SkipWithError("the table could not be written");
      return;
    }
    benchmark::DoNotOptimize(out.count);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadAndWriteOnly)
    ->ArgName("damages0_parameters1")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_ConvertTable(benchmark::State& state) {
  const auto which = static_cast<std::size_t>(state.range(0));
  const std::string& table = Table(which);
  TableOptions options;
  options.command = &kCommands[which];
  options.fileName = "bench.csv";
  for (auto _ : state) {
    MemorySource in(table);
    CountingSink out;
    StringSink messages;
    if (ConvertTable(in, out, messages, options) != TableOutcome::Converted) {
      state.SkipWithError("the table did not convert");
      return;
    }
    benchmark::DoNotOptimize(out.count);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ConvertTable)
    ->ArgName("damages0_parameters1")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The reader alone beside the C library libcsv (where the build found it), on the same tables:
// each record's fields found and their bytes counted, nothing written.
void BM_ReadOnlyTableReader(benchmark::State& state) {
  const std::string& table = Table(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    MemorySource in(table);
    TableReader reader(in);
    std::size_t bytes = 0;
    while (reader.Next() == TableReader::Status::Record) {
      for (std::size_t i = 0; i < reader.FieldCount(); ++i) {
        bytes += reader.Raw(i).size();
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadOnlyTableReader)
    ->ArgName("damages0_parameters1")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

#ifdef QUELMIRE_HAVE_LIBCSV
struct LibcsvCounts {
  std::size_t bytes = 0;
  std::size_t records = 0;
};

void BM_ReadOnlyLibcsv(benchmark::State& state) {
  const std::string& table = Table(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT) != 0) {
      state.SkipWithError("csv_init failed");
      return;
    }
    LibcsvCounts counts;
    const auto field = [](void*, std::size_t size, void* data) {
      static_cast<LibcsvCounts*>(data)->bytes += size;
    };
    const auto record = [](int, void* data) { ++static_cast<LibcsvCounts*>(data)->records; };
    // In the same 64 KiB pieces as the reader's reads.
    for (std::size_t at = 0; at < table.size(); at += TableReader::kChunk) {
      const std::size_t size = std::min(TableReader::kChunk, table.size() - at);
      if (csv_parse(&parser, table.data() + at, size, field, record, &counts) != size) {
        state.SkipWithError("libcsv did not read the table");
        csv_free(&parser);
        return;
      }
    }
    csv_fini(&parser, field, record, &counts);
    csv_free(&parser);
    benchmark::DoNotOptimize(counts.bytes);
    if (counts.records != static_cast<std::size_t>(kRows) + 1) {
      state.SkipWithError("libcsv read another number of records");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadOnlyLibcsv)
    ->ArgName("damages0_parameters1")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
