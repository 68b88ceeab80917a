// The matching status records: 10,000 records packed into their 36 bytes
// and read back field by field, beside FlatBuffers building a table of the
// same fields and reading it back. Records a second, and the ratio at the
// end.
#include <benchmark/benchmark.h>
#include <flatbuffers/flatbuffers.h>

#include <cstdio>
#include <vector>

#include "bench-rate.h"
#include "match-records.h"

namespace {

const int kRecords = 10000;
// Slot 0 is the own format's rate and slot 1 that of FlatBuffers. A slot stays 0 if its benchmark
// does not run, and main then prints no ratio.
double g_rate[2];

// The values depend only on the index, so both benchmarks work on identical records.
std::vector<MatchStatusRecord> MakeRecords() {
  std::vector<MatchStatusRecord> records(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    MatchStatusRecord &r = records[i];
    r.sequence = (uint32_t)i * 7u + 1u;
    // The first two ticks are negative, -5 and -2, so signed values pass through both formats too.
    r.playTick = i * 3 - 5;
    r.score = i * 997;
    r.normalGauge = (uint16_t)(i % 10001);
    // The remainder keeps the gauge within 0 to 10000; record 770 wraps from 10010 to 9.
    r.hardGauge = (uint16_t)((i * 13) % 10001);
    r.position = (uint8_t)(i & 3);
    r.choice = (uint8_t)(i % 5);
    // The cast keeps the low eight bits: record 9 gives 279, stored as 23.
    r.flags = (uint8_t)(i * 31);
  }
  return records;
}

// Records a second over the whole run, kept for the ratio.
template <typename Pass>
void RunPasses(benchmark::State &state, double *rate, Pass &&pass) {
  // The meter starts after the caller has built its records and stops right after the loop, so it
  // covers the passes alone. One pass counts as kRecords records.
  bench_rate_meter meter{rate, kRecords};
  for (auto _ : state) pass();
  meter.stop(state.iterations());
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_MatchRecordsOwn(benchmark::State &state) {
  std::vector<MatchStatusRecord> records = MakeRecords();
  RunPasses(state, &g_rate[0], [&] {
    for (const MatchStatusRecord &r : records) {
      uint8_t bytes[kMatchStatusBytes];
      PackMatchStatus(r, bytes);
      // Makes the compiler treat the packed bytes as used and possibly changed, so it must really
      // write them and read them back instead of passing the fields straight across.
      benchmark::DoNotOptimize(bytes);
      MatchStatusRecord back = ReadMatchStatus(bytes);
      benchmark::DoNotOptimize(back);
    }
  });
}
BENCHMARK(BM_MatchRecordsOwn)->UseRealTime()->MinTime(1.0);

// The table's fields in the order of the record; vtable offsets 4, 6, ...
enum : flatbuffers::voffset_t {
  // A FlatBuffers vtable opens with two 16-bit sizes, so the first field's entry is at 4 and each
  // further one is 2 on.
  kFSequence = 4,
  kFTick = 6,
  kFScore = 8,
  kFNormal = 10,
  kFHard = 12,
  kFPosition = 14,
  kFChoice = 16,
  kFFlags = 18
};

void BM_MatchRecordsFlatBuffers(benchmark::State &state) {
  std::vector<MatchStatusRecord> records = MakeRecords();
  flatbuffers::FlatBufferBuilder fbb(128);
  RunPasses(state, &g_rate[1], [&] {
    for (const MatchStatusRecord &r : records) {
      // Clear keeps the buffer already allocated, so one builder serves all records without
      // allocating for each.
      fbb.Clear();
      flatbuffers::uoffset_t start = fbb.StartTable();
      // A value equal to the default of 0 is not stored, and GetField returns its own default for
      // a missing field. The two defaults must therefore agree: record 0 has score 0, stores none
      // and still reads 0.
      fbb.AddElement<uint32_t>(kFSequence, r.sequence, 0);
      fbb.AddElement<int32_t>(kFTick, r.playTick, 0);
      fbb.AddElement<int32_t>(kFScore, r.score, 0);
      fbb.AddElement<uint16_t>(kFNormal, r.normalGauge, 0);
      fbb.AddElement<uint16_t>(kFHard, r.hardGauge, 0);
      fbb.AddElement<uint8_t>(kFPosition, r.position, 0);
      fbb.AddElement<uint8_t>(kFChoice, r.choice, 0);
      fbb.AddElement<uint8_t>(kFFlags, r.flags, 0);
      // Finish writes the root offset that GetRoot follows, so it has to come before the read.
      fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(start)));
      const flatbuffers::Table *t = flatbuffers::GetRoot<flatbuffers::Table>(fbb.GetBufferPointer());
      MatchStatusRecord back;
      back.sequence = t->GetField<uint32_t>(kFSequence, 0);
      back.playTick = t->GetField<int32_t>(kFTick, 0);
      back.score = t->GetField<int32_t>(kFScore, 0);
      back.normalGauge = t->GetField<uint16_t>(kFNormal, 0);
      back.hardGauge = t->GetField<uint16_t>(kFHard, 0);
      back.position = t->GetField<uint8_t>(kFPosition, 0);
      back.choice = t->GetField<uint8_t>(kFChoice, 0);
      back.flags = t->GetField<uint8_t>(kFFlags, 0);
      benchmark::DoNotOptimize(back);
    }
  });
}
BENCHMARK(BM_MatchRecordsFlatBuffers)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_rate[0] > 0 && g_rate[1] > 0) {
    std::printf("records packed and read a second: own %.0f, FlatBuffers %.0f, ratio %.2f\n", g_rate[0], g_rate[1],
                g_rate[0] / g_rate[1]);
  }
  return 0;
}
