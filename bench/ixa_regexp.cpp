// The player's RegExp matcher walking every match of the patterns its
// scripts use (literals, classes, backslash classes, the quantifiers, a
// group, an anchor) through a 4 KiB text, beside PCRE2 (compiled once,
// JIT off and on) and std::regex doing the same walk; and a global
// replacement beside pcre2_substitute and std::regex_replace.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <regex>
#include <string>
#include <vector>

#include "ixa-allocator.h"
#include "ixa-bench-boot.h"
#include "ixa-heap.h"
#include "ixa-regexp.h"
#include "ixa-str32.h"

namespace {

// Each means the same in all three engines and never matches empty text.
const char *const kPatterns[] = {"needle", "\\d+", "[a-z]+ing", "colou?r", "(ab)c",
                                 "x{3}",   "^The", "a+b"};

// Built once and shared by every benchmark here, so all engines read the same bytes. It opens with
// "The " and has no line breaks, which leaves "^The" a single place to match.
const std::string &subject() {
  static const std::string text = [] {
    const char *words[] = {"The ",  "singing ", "colour ", "color ", "abc ", "xxx ",  "42 ",
                           "aaab ", "walking ", "of ",     "2026 ",  "the ", "river "};
    std::string s;
    // The index sequence 0, 3, 24, 171 modulo 13 picks "The ", "color ", "the ", "colour ", a
    // fixed mix without a random generator; unsigned overflow merely wraps. The longest word has 8
    // characters, so the text ends up between 4,094 and 4,101 bytes once "needle" is added.
    for (unsigned i = 0; s.size() < 4096 - 8; i = i * 7 + 3) s += words[i % 13];
    // The only "needle" is at the very end, so a search for it has to cross the whole text.
    return s + "needle";
  }();
  return text;
}

// Has to run before any other player call, as the pattern copies below come after the allocator is
// up. The static keeps the setup to one run, and a failed one aborts.
void boot() {
  static bool booted = [] {
    static ixa_render_params params = {};
    ixa_bench_boot_heap(&params);
    return ixa_allocator_system_init() == 0;
  }();
  if (!booted) std::abort();
}

void BM_IxaRegExp(benchmark::State &state) {
  boot();
  ixa_regexp *r = ixa_regexp_new();
  r->source = ixa_str32_dup(kPatterns[state.range(0)]);
  const std::string &text = subject();
  int64_t found = 0;
  // The walk as split and match run it: one length, one step budget.
  for (auto _ : state) {
    // The pair carries the position from one search to the next, so it starts at zero for each
    // walk. The budget is also renewed per walk, and its searches draw on it together. Any nonzero
    // result ends the walk.
    int32_t pair[2] = {0, 0};
    int32_t budget = IXA_REGEXP_STEP_BUDGET;
    while (ixa_regexp_search_within(r, text.c_str(), (int32_t)text.size(), pair, 0, &budget) == 0)
      found++;
  }
  benchmark::DoNotOptimize(found);
  state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
  state.counters["matches"] = (double)found / (double)state.iterations();
  // Release works on the record's contents, so it has to come before the record itself is freed.
  ixa_regexp_release(r);
  ixa_free(r);
}

void pcre2_walk(benchmark::State &state, bool jit) {
  int error = 0;
  PCRE2_SIZE error_at = 0;
  const char *pattern = kPatterns[state.range(0)];
  pcre2_code *code = pcre2_compile((PCRE2_SPTR)pattern, PCRE2_ZERO_TERMINATED, 0, &error,
                                   &error_at, nullptr);
  // pcre2_match uses the JIT code by itself when there is some, so both variants share the loop
  // below.
  if (jit) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  // Sized from the pattern, so every group has room and a successful match returns a positive
  // count: 1 for "needle", 2 for "(ab)c".
  pcre2_match_data *match = pcre2_match_data_create_from_pattern(code, nullptr);
  const std::string &text = subject();
  int64_t found = 0;
  for (auto _ : state) {
    PCRE2_SIZE offset = 0;
    while (pcre2_match(code, (PCRE2_SPTR)text.data(), text.size(), offset, 0, match, nullptr) > 0) {
      found++;
      // Element 1 is the end of the whole match. "^The" ends at 3, and the next search from 3
      // fails, giving one match. An empty match would leave the offset in place and loop forever.
      offset = pcre2_get_ovector_pointer(match)[1];
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
  state.counters["matches"] = (double)found / (double)state.iterations();
  pcre2_match_data_free(match);
  pcre2_code_free(code);
}

void BM_Pcre2(benchmark::State &state) { pcre2_walk(state, false); }
void BM_Pcre2Jit(benchmark::State &state) { pcre2_walk(state, true); }

void BM_StdRegex(benchmark::State &state) {
  std::regex re(kPatterns[state.range(0)]);
  const std::string &text = subject();
  int64_t found = 0;
  for (auto _ : state) {
    // A default-constructed iterator marks the end. The iterator refers to the regex, which
    // therefore has to outlive it.
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) found++;
  }
  benchmark::DoNotOptimize(found);
  state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
  state.counters["matches"] = (double)found / (double)state.iterations();
}

constexpr int kPatternCount = sizeof kPatterns / sizeof kPatterns[0];
// DenseRange includes its upper bound, so the 8 patterns take arguments 0 to 7.
BENCHMARK(BM_IxaRegExp)->DenseRange(0, kPatternCount - 1);
BENCHMARK(BM_Pcre2)->DenseRange(0, kPatternCount - 1);
BENCHMARK(BM_Pcre2Jit)->DenseRange(0, kPatternCount - 1);
BENCHMARK(BM_StdRegex)->DenseRange(0, kPatternCount - 1);

// Every "a" of the text replaced by "x".
void BM_IxaRegExpReplace(benchmark::State &state) {
  boot();
  ixa_regexp *r = ixa_regexp_new();
  r->source = ixa_str32_dup("a");
  r->flags = IXA_REGEXP_GLOBAL;
  const std::string &text = subject();
  for (auto _ : state) {
    char *out = ixa_regexp_replace(r, text.c_str(), "x");
    benchmark::DoNotOptimize(out);
    // The result belongs to the caller. Freeing it is part of the timed work, as destroying the
    // returned string is for std::regex_replace.
    ixa_free(out);
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
  ixa_regexp_release(r);
  ixa_free(r);
}

void BM_Pcre2Substitute(benchmark::State &state) {
  int error = 0;
  PCRE2_SIZE error_at = 0;
  pcre2_code *code = pcre2_compile((PCRE2_SPTR) "a", PCRE2_ZERO_TERMINATED, 0, &error, &error_at, nullptr);
  const std::string &text = subject();
  std::vector<PCRE2_UCHAR> out(text.size() * 2);
  for (auto _ : state) {
    // In and out: the capacity before the call, the result's length after it. Without the reset, a
    // 4,096-byte text would leave 4,096 here, too little for the next result and its closing zero.
    PCRE2_SIZE length = out.size();
    pcre2_substitute(code, (PCRE2_SPTR)text.data(), text.size(), 0, PCRE2_SUBSTITUTE_GLOBAL, nullptr,
                     nullptr, (PCRE2_SPTR) "x", 1, out.data(), &length);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
  pcre2_code_free(code);
}

void BM_StdRegexReplace(benchmark::State &state) {
  std::regex re("a");
  const std::string &text = subject();
  for (auto _ : state) benchmark::DoNotOptimize(std::regex_replace(text, re, "x"));
  state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
}

BENCHMARK(BM_IxaRegExpReplace);
BENCHMARK(BM_Pcre2Substitute);
BENCHMARK(BM_StdRegexReplace);

}  // namespace

BENCHMARK_MAIN();
