// The story script table reading a generated 2 MiB story script file and
// every chat then split into its drama lines and their four fields, beside
// pugixml loading the same file, joining each chat's pieces and PCRE2 (JIT)
// splitting the lines with the line's pattern. Prints milliseconds per
// read and split and the ratio.
#define PCRE2_CODE_UNIT_WIDTH 8

#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <cstdio>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "scene-story-scripts.h"
#include "scene-story.h"

namespace {

// A lower bound: MakeScriptFile stops at the end of the first episode that reaches it, and
// g_file_bytes holds the real size.
constexpr size_t kFileBytes = 2u << 20;
constexpr int32_t kChatsPerEpisode = 12;
constexpr int32_t kPiecesPerChat = 3;
// With the two counts above, an episode holds 12 * 3 * 12 = 432 lines.
constexpr int32_t kLinesPerPiece = 12;
const char kScriptPath[] = "/story_scripts_bench.xml";
// A line: three tab-ended fields, then a quoted value that runs to the last
// quote and line feed before the next tab.
const char kLinePattern[] = "([^\\t]*)\\t([^\\t]*)\\t([^\\t]*)\\t\"([^\\t]*)\"\\n";

std::string g_root;
std::string g_host_path;
// Size of the generated file, set in main; both benchmarks report their throughput from it.
int64_t g_file_bytes = 0;

// What a split saw, for the check that both sides did the same work.
struct SplitCount {
  int64_t lines = 0, field_bytes = 0;
  bool operator==(const SplitCount &) const = default;
  SplitCount &operator+=(const SplitCount &other) {
    lines += other.lines;
    field_bytes += other.field_bytes;
    return *this;
  }
};
// Filled in main by the pugixml and PCRE2 reader before any benchmark runs; both benchmarks
// compare each iteration with it.
SplitCount g_expected;

// Lines as the drama scripts write them, each piece well below the table's
// 1023-byte cut, so that both readers keep every byte.
std::string MakeScriptFile() {
  static const char *const kTargets[] = {"drama", "drama_top", "drama_btm", "sound", "system", "mission_message"};
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<story>\n";
  // The size is tested only between episodes, so no episode is cut short. The line number runs on
  // through the whole file and picks the target, the character and the extra row.
  for (int32_t line = 0; xml.size() < kFileBytes;) {
    xml += "<episode>";
    for (int32_t chat = 0; chat < kChatsPerEpisode; ++chat) {
      xml += "<chat>";
      for (int32_t piece = 0; piece < kPiecesPerChat; ++piece) {
        xml += "<script>";
        for (int32_t n = 0; n < kLinesPerPiece; ++n, ++line) {
          // The inner quotes and, on every fifth line, the inner line feed mean that neither
          // character alone ends a value; only a quote followed directly by a line feed does.
          std::string value = "Line " + std::to_string(line) + " of the drama, \"quoted\" once.";
          if (line % 5 == 0) value += "\nA second row.";
          xml += std::string(kTargets[line % 6]) + "\tin\tchara" + std::to_string(line % 46) + "\t\"" + value + "\"\n";
        }
        xml += "</script>";
      }
      xml += "</chat>";
    }
    xml += "</episode>\n";
  }
  return xml + "</story>\n";
}

// line.end counts from the start of the text passed in, so cutting that many bytes leaves the view
// at the next line. The loop stops at the first text in which no line is found.
SplitCount SplitOurs(std::string_view text) {
  SplitCount count;
  DramaLine line;
  while (FindDramaLine(text, &line)) {
    ++count.lines;
    count.field_bytes += (int64_t)(line.target.size() + line.action.size() + line.argument.size() + line.value.size());
    text.remove_prefix(line.end);
  }
  return count;
}

void BM_StoryScriptTableReadAndSplit(benchmark::State &state) {
  for (auto _ : state) {
    StoryScriptTable *table = GetStoryScriptTable();
    // The table is reached through a shared accessor, so the chats of the previous iteration are
    // dropped before the file is read again.
    table->chats.clear();
    if (!LoadStoryScripts(kScriptPath)) {
      state.SkipWithError("the story script file did not read");
      return;
    }
    SplitCount count;
    // The split runs over the finished chats, after the whole file has been read, and both steps
    // are timed.
    for (const std::string &chat : table->chats) count += SplitOurs(chat);
    if (!(count == g_expected)) {
      state.SkipWithError("the split saw other lines than pugixml and PCRE2");
      return;
    }
  }
  state.SetBytesProcessed((int64_t)state.iterations() * g_file_bytes);
}

// Owns the compiled pattern and the match data that Split reuses for each line. Check ok() before
// relying on a count: a failed compile leaves both pointers null.
class Pcre2Lines {
 public:
  Pcre2Lines() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile((PCRE2_SPTR)kLinePattern, PCRE2_ZERO_TERMINATED, 0, &error, &offset, nullptr);
    if (code_ != nullptr) pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    // Sized from the pattern: one offset pair for the whole match and one for each of the four
    // groups.
    match_ = code_ != nullptr ? pcre2_match_data_create_from_pattern(code_, nullptr) : nullptr;
  }
  ~Pcre2Lines() {
    // Both free functions accept null, so a failed constructor needs no special case.
    pcre2_match_data_free(match_);
    pcre2_code_free(code_);
  }
  bool ok() const { return match_ != nullptr; }
  SplitCount Split(const std::string &text) {
    SplitCount count;
    PCRE2_SIZE at = 0;
    // Anchoring makes each match begin exactly where the last one ended, so text that is not a
    // line ends the loop instead of being skipped. Each match takes at least three tabs, so the
    // position always advances. No match and errors both return a negative number.
    while (pcre2_match(code_, (PCRE2_SPTR)text.data(), text.size(), at, PCRE2_ANCHORED, match_, nullptr) > 0) {
      const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(match_);
      ++count.lines;
      // Group n lies between ovector[2n] and ovector[2n + 1], so the value, group 4, uses entries
      // 8 and 9.
      for (int group = 1; group <= 4; ++group) count.field_bytes += (int64_t)(ovector[2 * group + 1] - ovector[2 * group]);
      // Offsets count from the start of the whole text, not from the last position, so the end is
      // assigned, not added.
      at = ovector[1];
    }
    return count;
  }

 private:
  pcre2_code *code_ = nullptr;
  pcre2_match_data *match_ = nullptr;
};

// Loads the file anew on each call. If that fails, ok is false and the count may be incomplete, so
// callers test both.
SplitCount ReadAndSplitWithPugixml(Pcre2Lines *lines, bool *ok) {
  SplitCount count;
  pugi::xml_document document;
  *ok = (bool)document.load_file(g_host_path.c_str());
  for (pugi::xml_node episode : document.child("story").children("episode"))
    for (pugi::xml_node chat : episode.children("chat")) {
      std::string text;
      // The pieces are joined before splitting, so a line is matched against the chat's whole text
      // and not piece by piece.
      for (pugi::xml_node script : chat.children("script")) text += script.text().get();
      count += lines->Split(text);
    }
  return count;
}

void BM_PugixmlPcre2ReadAndSplit(benchmark::State &state) {
  // Compiled once, outside the loop, so the pattern's compile time is not measured.
  Pcre2Lines lines;
  if (!lines.ok()) {
    state.SkipWithError("the line pattern did not compile");
    return;
  }
  for (auto _ : state) {
    bool ok = false;
    // The left side of the || runs first and sets ok before the right side reads it.
    if (!(ReadAndSplitWithPugixml(&lines, &ok) == g_expected) || !ok) {
      state.SkipWithError("pugixml and PCRE2 saw other lines");
      return;
    }
  }
  state.SetBytesProcessed((int64_t)state.iterations() * g_file_bytes);
}

BENCHMARK(BM_StoryScriptTableReadAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlPcre2ReadAndSplit)->Unit(benchmark::kMillisecond);

void PrintRatio(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_StoryScriptTableReadAndSplit");
  double rival = bench_ratio_reporter::time_of(times, "BM_PugixmlPcre2ReadAndSplit");
  // Both sides read the same bytes, so the throughput ratio is the inverse of the time ratio: 4 ms
  // against 8 ms prints 2.00, and above 1 the table is faster.
  std::printf("story-scripts: 2 MiB, %lld lines: read and split %.2f ms, pugixml + PCRE2 %.2f ms, "
              "throughput ratio %.2f\n",
              static_cast<long long>(g_expected.lines), ours, rival, ours > 0 ? rival / ours : 0);
}

}  // namespace

int main(int argc, char **argv) {
  g_root = bench_boot_in_temp_root("story-scripts", 128u << 20);
  g_host_path = g_root + kScriptPath;
  const std::string file = MakeScriptFile();
  g_file_bytes = (int64_t)file.size();
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before pugixml opens it below.
  std::ofstream(g_host_path, std::ios::binary) << file;
  Pcre2Lines lines;
  bool ok = false;
  g_expected = ReadAndSplitWithPugixml(&lines, &ok);
  // A pattern that did not compile ends up here too: matching with null pointers returns an error,
  // which leaves zero lines.
  if (!ok || g_expected.lines == 0) {
    std::fprintf(stderr, "story-scripts: the generated file does not read\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_ratio_reporter reporter(PrintRatio);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The script file lies under this root and is read in every iteration, so the folder goes only
  // after the last run.
  bench_shutdown_temp_root(g_root);
  return 0;
}
