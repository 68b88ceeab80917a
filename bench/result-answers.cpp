// The event save's answer as the total result reads it: 64 rankings and
// every goods node through ReadTotalResultAnswer, beside pugixml reading
// the same nodes of the same answer as XML text. Both documents are
// parsed beforehand, so only the reads are timed: microseconds per
// answer, and the ratio at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "heap/heap-boot.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "result-answers.h"

namespace {

const int kRankings = 64;
const uint32_t kAnswerFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND |
                              PROP_FLAG_MODE_EXTEND;

std::string g_answer;
// Two MiB of backing memory for g_answer_doc. It is global because the document and g_answer_top
// are used until property_destroy at the end of main.
std::vector<uint64_t> g_answer_memory(1u << 18);
property g_answer_doc = nullptr;
property_node g_answer_top = nullptr;
pugi::xml_document g_answer_pugi;
// Slot 0 belongs to ReadTotalResultAnswer and slot 1 to pugixml. A benchmark that is filtered out
// leaves its slot at zero, and main then prints no ratio.
double g_answer_us[2] = {0, 0};
// Read cursor into g_answer. Nothing rewinds it, so the text can be streamed through
// read_answer_text once.
size_t g_answer_position = 0;

// Read callback for property_read: hands out the next piece of g_answer, at most size bytes, and
// returns 0 once the text is used up.
int32_t read_answer_text(uint32_t, void *buffer, uint32_t size, void *) {
  size_t n = std::min<size_t>(size, g_answer.size() - g_answer_position);
  std::memcpy(buffer, g_answer.data() + g_answer_position, n);
  g_answer_position += n;
  return (int32_t)n;
}

// Builds one typed node, so Field("rank", "s32", 5) gives <rank __type="s32">5</rank>. The name
// and type go in unescaped and must already be valid XML.
std::string Field(const char *name, const char *type, long long value) {
  return std::string("<") + name + " __type=\"" + type + "\">" + std::to_string(value) + "</" + name + ">";
}

void boot_answer_heap() {
  // Static, because the heap keeps working in these 8 MiB after this function has returned.
  static std::vector<uint64_t> memory(1 << 20);
  static const kzm_heap_config config = kzm_heap_plain_config(1, 0);
  if (kzm_heap_boot(&config, memory.data(), memory.size() * 8) != 0) std::exit(1);
}

// Builds the answer text, parses it into both documents and exits on any failure, so the timed
// loops can use their nodes unchecked.
void prepare_answer() {
  boot_answer_heap();
  g_answer = "<response><quarn_factory><info>" + Field("current_point", "s32", 1200) +
             Field("current_ticket", "s32", 3) + Field("add_point", "s32", 40) + Field("add_ticket", "s32", 1) +
             "</info></quarn_factory><ticket_get>" + Field("current_ticket", "s32", 5) +
             Field("add_ticket", "s32", 2) + "</ticket_get>";
  // The first entry has id 1, value 7 and rank 1, the last id 64, value 63000007 and rank 64.
  for (int i = 0; i < kRankings; ++i)
    g_answer += "<something>" + Field("ranking_id", "s32", i + 1) + Field("value", "s64", 1000000LL * i + 7) +
                Field("rank", "s32", i % 200 + 1) + "</something>";
  g_answer += "</response>";
  g_answer_doc = property_create(kAnswerFlags, g_answer_memory.data(), (uint32_t)(g_answer_memory.size() * 8));
  if (g_answer_doc && property_read(g_answer_doc, nullptr, read_answer_text, 0) >= 0)
    g_answer_top = property_search(g_answer_doc, nullptr, "response");
  if (!g_answer_top || !g_answer_pugi.load_buffer(g_answer.data(), g_answer.size())) {
    std::fprintf(stderr, "answer not read\n");
    std::exit(1);
  }
  // An untimed read proves that the nodes are found under the expected names. It also shows that
  // the ranking list is not empty, which the back() call in the benchmark relies on.
  ReadTotalResultAnswer(g_answer_top);
  if (GetRankingEntryList().size() != (size_t)kRankings || GetQuarnFactoryValues().add_point != 40) {
    std::fprintf(stderr, "unexpected answer values\n");
    std::exit(1);
  }
}

// Times the whole loop and divides by the iterations: 1000 passes in 5000 us give 5.0. The library
// may call a benchmark several times with growing iteration counts; each call overwrites the slot,
// so the last one stands.
template <typename Once>
void timed_answers(benchmark::State &state, double *us_per_answer, Once once) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) once();
  std::chrono::duration<double, std::micro> us = std::chrono::steady_clock::now() - start;
  *us_per_answer = us.count() / (double)state.iterations();
  state.counters["us_per_answer"] = *us_per_answer;
}

void BM_ReadTotalResultAnswer(benchmark::State &state) {
  timed_answers(state, &g_answer_us[0], [] {
    ReadTotalResultAnswer(g_answer_top);
    benchmark::DoNotOptimize(GetRankingEntryList().back().value);
  });
}
BENCHMARK(BM_ReadTotalResultAnswer)->Unit(benchmark::kMicrosecond);

struct PugiRanking {
  int rankingId;
  long long value;
  int rank;
};

void BM_PugixmlAnswer(benchmark::State &state) {
  // Kept outside the timed lambda: clear() leaves the capacity in place, so the vector grows
  // during the first pass and later passes do not allocate for it.
  std::vector<PugiRanking> rankings;
  timed_answers(state, &g_answer_us[1], [&] {
    pugi::xml_node top = g_answer_pugi.child("response");
    pugi::xml_node info = top.child("quarn_factory").child("info");
    pugi::xml_node tickets = top.child("ticket_get");
    int sum = info.child("current_point").text().as_int() + info.child("current_ticket").text().as_int() +
              info.child("add_point").text().as_int() + info.child("add_ticket").text().as_int() +
              tickets.child("current_ticket").text().as_int() + tickets.child("add_ticket").text().as_int();
    rankings.clear();
    // The value is an s64 in the answer, hence as_llong; the id and rank fit an int.
    for (pugi::xml_node n : top.children("something"))
      rankings.push_back({n.child("ranking_id").text().as_int(), n.child("value").text().as_llong(),
                          n.child("rank").text().as_int()});
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(rankings.back().value);
  });
}
BENCHMARK(BM_PugixmlAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  log_boot_early(nullptr, nullptr, LOG_LEVEL_FATAL);
  prepare_answer();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Pugixml's time is divided by ours, so a ratio above 1 means ReadTotalResultAnswer is faster.
  if (g_answer_us[0] > 0 && g_answer_us[1] > 0)
    std::printf("us per answer: ReadTotalResultAnswer %.2f, pugixml %.2f, ratio %.2f\n", g_answer_us[0],
                g_answer_us[1], g_answer_us[1] / g_answer_us[0]);
  property_destroy(g_answer_doc);
  return 0;
}
