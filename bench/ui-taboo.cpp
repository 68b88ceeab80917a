// The name word filter over 100,000 generated names against ICU doing the
// same job on UTF-16: the name converted from code page 932, the strip
// symbols removed, a Katakana-Hiragana, Fullwidth-Halfwidth and Lower
// transliterator, then the same six searches. Both must give every name
// the same verdict. Prints nanoseconds per name and the ratio.
#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "ui-taboo.h"

namespace {

constexpr int kNames = 100000;
constexpr int kWordsPerList = 40;

// Characters by class, in code page 932.
std::string Sjis(uint16_t code) {
  std::string out;
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
  return out;
}

// A character a folded word may hold: ASCII small letter, digit or hiragana.
std::string FoldedCharacter(std::mt19937 &random) {
  switch (random() % 3) {
    case 0: return std::string(1, static_cast<char>('a' + random() % 26));
    case 1: return std::string(1, static_cast<char>('0' + random() % 10));
    // 0x829F to 0x82F1 is the unbroken run of 83 hiragana. Their trail bytes never equal a comma
    // or newline, so a word cannot split the generated file.
    default: return Sjis(static_cast<uint16_t>(0x829F + random() % 83));
  }
}

// One folded character written in a random spelling that folds back to it.
std::string Respell(const std::string &c, std::mt19937 &random) {
  if (c.size() == 2) {  // hiragana: as it is or as katakana
    uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(c[0]) << 8 | static_cast<uint8_t>(c[1]));
    if (random() % 2 == 0) return c;
    int offset = code - 0x829F;
    // Katakana start at 0x8340 but skip 0x837F, which is no valid trail byte. Offset 62 gives
    // 0x837E and offset 63 gives 0x8380.
    return Sjis(static_cast<uint16_t>(offset < 63 ? 0x8340 + offset : 0x8380 + offset - 63));
  }
  char a = c[0];
  if (a >= '0' && a <= '9') return random() % 2 ? c : Sjis(static_cast<uint16_t>(0x824F + a - '0'));
  // Small letter, capital, fullwidth capital from 0x8260 or fullwidth small letter from 0x8281;
  // 'c' may become 0x8262 or 0x8283.
  switch (random() % 4) {
    case 0: return c;
    case 1: return std::string(1, static_cast<char>(a - 'a' + 'A'));
    case 2: return Sjis(static_cast<uint16_t>(0x8260 + a - 'a'));
    default: return Sjis(static_cast<uint16_t>(0x8281 + a - 'a'));
  }
}

struct Word {
  std::vector<std::string> characters;
  std::string Joined() const {
    std::string out;
    for (const std::string &c : characters) out += c;
    return out;
  }
};

struct Fixture {
  std::vector<Word> lists[TabooList::kWordListCount];
  std::vector<std::string> names;
  TabooList taboo;
  // ICU's side.
  std::vector<icu::UnicodeString> icuWords[TabooList::kWordListCount];
  std::vector<icu::UnicodeString> icuStrip;
  std::unique_ptr<icu::Transliterator> fold;
  UConverter *converter = nullptr;
  // Written by BM_TabooList, one per name, and empty until it has run, so that benchmark is
  // registered first; BM_IcuTransliterator compares against it.
  std::vector<bool> verdicts;
};

Fixture *g_fixture = nullptr;

std::string TabooFileOf(const Fixture &f) {
  std::string body = "1,0,0,0,0,0\n";
  for (int list = 0; list < TabooList::kWordListCount; list++) {
    body += "l" + std::to_string(list);
    // Words stand in every second field after the row's name, with x as filler between: ab and cd
    // in list 0 give l0,ab,x,cd.
    for (size_t i = 0; i < f.lists[list].size(); i++)
      body += (i == 0 ? "," : ",x,") + f.lists[list][i].Joined();
    body += "\n";
  }
  // The checksum covers the body alone and goes into the header as four raw bytes, highest first:
  // 0x12345678 is written as 12 34 56 78. A change to the body after this point would no longer
  // match it.
  uint32_t crc = static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef *>(body.data()), static_cast<uInt>(body.size())));
  std::string header = "TAB";
  for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(crc >> shift & 0xFF);
  return header + "\n" + body;
}

icu::UnicodeString ToUnicode(UConverter *converter, const std::string &text) {
  UErrorCode status = U_ZERO_ERROR;
  UChar buffer[256];
  int32_t length = ucnv_toUChars(converter, buffer, 256, text.data(), static_cast<int32_t>(text.size()),
                                 &status);
  // A failed conversion, including one that needs more than 256 units, gives an empty string.
  // Names stay far below that, with at most 17 characters.
  return U_SUCCESS(status) ? icu::UnicodeString(buffer, length) : icu::UnicodeString();
}

std::string MakeName(const Fixture &f, std::mt19937 &random) {
  std::string name;
  int length = 4 + static_cast<int>(random() % 7);
  // About one name in five gets a listed word at a random place. That does not make it taboo by
  // itself: at least three other characters remain, so a word from a whole-name list does not
  // equal the name.
  int plant = random() % 5 == 0 ? static_cast<int>(random() % length) : -1;
  for (int i = 0; i < length; i++) {
    if (i == plant) {
      const std::vector<Word> &list = f.lists[random() % TabooList::kWordListCount];
      for (const std::string &c : list[random() % list.size()].characters) {
        name += Respell(c, random);
        if (random() % 6 == 0) name += Sjis(0x819A);  // a black star between letters
      }
      continue;
    }
    name += Respell(FoldedCharacter(random), random);
  }
  return name;
}

bool IcuIsTaboo(const Fixture &f, const std::string &name) {
  icu::UnicodeString text = ToUnicode(f.converter, name);
  // Stripping comes before folding because the strip texts are not folded here, and the width step
  // could turn a fullwidth symbol into one that no longer matches.
  for (const icu::UnicodeString &strip : f.icuStrip) text.findAndReplace(strip, icu::UnicodeString());
  f.fold->transliterate(text);
  // Lists 0 and 2 match the whole name, 1 and 3 anywhere, 4 at the start and 5 at the end. The
  // first hit ends the search, so the order affects only the time.
  for (const icu::UnicodeString &w : f.icuWords[0]) if (text == w) return true;
  for (const icu::UnicodeString &w : f.icuWords[2]) if (text == w) return true;
  for (const icu::UnicodeString &w : f.icuWords[1]) if (text.indexOf(w) >= 0) return true;
  for (const icu::UnicodeString &w : f.icuWords[3]) if (text.indexOf(w) >= 0) return true;
  for (const icu::UnicodeString &w : f.icuWords[4]) if (text.startsWith(w)) return true;
  for (const icu::UnicodeString &w : f.icuWords[5]) if (text.endsWith(w)) return true;
  return false;
}

Fixture *MakeFixture() {
  auto *f = new Fixture();
  // The fixed seed and plain remainders, instead of library distributions, give the same lists and
  // names in every run.
  std::mt19937 random(134);
  for (auto &list : f->lists)
    for (int i = 0; i < kWordsPerList; i++) {
      Word word;
      int length = 2 + static_cast<int>(random() % 3);
      for (int c = 0; c < length; c++) word.characters.push_back(FoldedCharacter(random));
      list.push_back(word);
    }
  std::string file = TabooFileOf(*f);
  TabooLoadResult result;
  if (!f->taboo.Load(file.data(), static_cast<int32_t>(file.size()), ",", "\n", &result)) {
    std::fprintf(stderr, "ui-taboo: the generated list did not load (%s)\n", DescribeTabooCheck(result.check));
    std::exit(1);
  }
  // Must come before the strip list is copied for ICU below, or ICU would not remove the built-in
  // texts and the verdicts could differ.
  f->taboo.AddBuiltInStripTexts();
  for (int i = 0; i < kNames; i++) f->names.push_back(MakeName(*f, random));

  UErrorCode status = U_ZERO_ERROR;
  f->converter = ucnv_open("windows-31j", &status);
  // Katakana must become hiragana before the width step, which would otherwise make it halfwidth.
  // ICU calls do nothing when status already holds a failure, so one check serves both calls.
  f->fold.reset(icu::Transliterator::createInstance("Katakana-Hiragana; Fullwidth-Halfwidth; Lower",
                                                    UTRANS_FORWARD, status));
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "ui-taboo: ICU: %s\n", u_errorName(status));
    std::exit(1);
  }
  // Taken from the loaded filter rather than from f->lists, so both sides search the words as the
  // filter holds them.
  for (int list = 0; list < TabooList::kWordListCount; list++)
    for (const std::string &word : f->taboo.GetList(list)) f->icuWords[list].push_back(ToUnicode(f->converter, word));
  for (const std::string &strip : f->taboo.GetList(TabooList::kStripList))
    f->icuStrip.push_back(ToUnicode(f->converter, strip));
  return f;
}

void BM_TabooList(benchmark::State &state) {
  const Fixture &f = *g_fixture;
  std::vector<bool> verdicts(f.names.size());
  for (auto _ : state)
    for (size_t i = 0; i < f.names.size(); i++) verdicts[i] = f.taboo.IsTaboo(f.names[i].c_str());
  g_fixture->verdicts = verdicts;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.names.size()));
}
BENCHMARK(BM_TabooList)->Unit(benchmark::kMillisecond);

void BM_IcuTransliterator(benchmark::State &state) {
  const Fixture &f = *g_fixture;
  int64_t differing = 0, taboo = 0;
  for (auto _ : state) {
    // Reset each pass, so the counters tell of one pass over the names however many iterations
    // run. With no saved verdicts, differing stays 0.
    differing = taboo = 0;
    for (size_t i = 0; i < f.names.size(); i++) {
      bool verdict = IcuIsTaboo(f, f.names[i]);
      taboo += verdict;
      if (!f.verdicts.empty() && verdict != f.verdicts[i]) differing++;
    }
  }
  state.counters["taboo"] = static_cast<double>(taboo);
  state.counters["differing"] = static_cast<double>(differing);
  if (differing != 0) state.SkipWithError("ICU and the filter disagree");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.names.size()));
}
BENCHMARK(BM_IcuTransliterator)->Unit(benchmark::kMillisecond);

void PrintRatio(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_TabooList");
  double icu = bench_ratio_reporter::time_of(times, "BM_IcuTransliterator");
  // Times are in milliseconds per pass, so 1e6 turns them into nanoseconds: 50 ms over 100000
  // names is 500 ns each.
  std::printf("ui-taboo: %d names: filter %.0f ns per name, ICU %.0f ns per name, ratio %.2f%s\n", kNames,
              ours * 1e6 / kNames, icu * 1e6 / kNames, icu > 0 ? ours / icu : 0,
              icu > 0 ? ", equal verdicts" : " (ICU did not finish or disagreed)");
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(64u << 20, nullptr);
  g_fixture = MakeFixture();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_ratio_reporter reporter(PrintRatio);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Fixture has no destructor for the raw converter handle, so it is closed while the pointer can
  // still be read.
  ucnv_close(g_fixture->converter);
  delete g_fixture;
  kzm_shutdown();
  return 0;
}
