// A wave information file of 40 sources, 12 phrases each, read into its
// table of definitions, beside pugixml parsing the same XML text and
// filling the same records (beat chords included): milliseconds per file,
// and the ratio at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "chart-generator.h"
#include "kzm-log.h"
#include "kzm-property.h"

namespace {

// Builds one XML text in memory and times two ways of turning it into a WaveInfoTable: the
// property reader with ReadWaveInfoDocument, and pugixml with the hand-written PugiTable. prepare
// fills g_xml before the benchmarks start, and both sides only read it afterwards. Each timed body
// builds a fresh table, checks its size and drops it. timed leaves each side's mean in g_ms, from
// which main prints the ratio once the runs are over.
constexpr int kSources = 40;
constexpr int kPhrases = 12;
constexpr uint32_t kDocumentBytes = 4u << 20;

std::string g_xml;
// Work area handed to property_mem_read. It is allocated once and used again by each iteration;
// 64-bit elements give it 8-byte alignment, and 4 MiB / 8 makes 524288 of them.
std::vector<uint64_t> g_memory(kDocumentBytes / 8);
// Slot 0 belongs to the property reader, slot 1 to pugixml. Zero means that side has not run.
double g_ms[2] = {0, 0};

// Phrase k starts at 1 + 4k and lasts 4, so the phrases of a source follow each other without
// gaps: 1, 5, 9 and so on up to 45. The links chain neighbours by name, and "-" marks the missing
// neighbour of the first and last phrase.
std::string PhraseXml(int source, int k) {
  auto name = [&](int i) { return "p" + std::to_string(source) + "_" + std::to_string(i); };
  return "<phrase><meta><name>" + name(k) + "</name><wave>" + std::to_string(k) +
         "</wave><start __type=\"float\">" + std::to_string(1 + 4 * k) +
         "</start><length __type=\"float\">4</length><preMargin __type=\"float\">-0.5</preMargin>"
         "<postMargin __type=\"float\">1</postMargin></meta><link><previous>" +
         (k ? name(k - 1) : "-") + "</previous><next>" + (k + 1 < kPhrases ? name(k + 1) : "-") +
         "</next></link><chord><bass>1 4 5 1</bass><overlay>6m 4 5 1</overlay>"
         "<transpose __type=\"s32\">0</transpose></chord><part><type>Verse</type>"
         "<index __type=\"s32\">1</index></part><attributes><value __type=\"u32\">" +
         std::to_string(k == 0 ? 0x0481 : 0x0120) + "</value></attributes></phrase>";
}

void prepare() {
  bench_boot_mini(16u << 20, nullptr);
  g_xml = "<wave_info><phrases>";
  for (int s = 0; s < kSources; ++s) {
    g_xml += "<src" + std::to_string(s) + ">";
    for (int k = 0; k < kPhrases; ++k) g_xml += PhraseXml(s, k);
    g_xml += "</src" + std::to_string(s) + ">";
  }
  // The name of each music entry repeats the element name of a phrase source (src0 to src39),
  // which is the key the two halves are joined on. Ids run from 100 to 139 without repeats, so a
  // full table has exactly kSources rows.
  g_xml += "</phrases><mdb>";
  for (int s = 0; s < kSources; ++s)
    g_xml += "<music><meta><music_id __type=\"s32\">" + std::to_string(100 + s) +
             "</music_id><bpm __type=\"float\">150</bpm><path>src" + std::to_string(s) +
             "</path><key>C</key><limited __type=\"u32\">0</limited></meta><name>src" +
             std::to_string(s) + "</name></music>";
  g_xml += "</mdb></wave_info>";
}

// The fallback serves only a missing element. One that is present without a number in it gives
// pugixml's own default of 0.
float FloatOf(pugi::xml_node n, const char *path, float fallback = 0) {
  pugi::xml_node v = n.first_element_by_path(path);
  return v ? v.text().as_float() : fallback;
}

// Returns a copy, so the text stays valid after the document is gone. An element that is present
// but empty gives an empty string, not the fallback.
std::string TextOf(pugi::xml_node n, const char *path, const char *fallback) {
  pugi::xml_node v = n.first_element_by_path(path);
  return v ? std::string(v.text().as_string()) : std::string(fallback);
}

// A missing link and a written "-" both come out as an empty string.
std::string LinkOf(pugi::xml_node n, const char *path) {
  std::string link = TextOf(n, path, "-");
  return link == "-" ? std::string() : link;
}

// Works in two passes, because the music rows refer to definitions by name: first every phrase
// source goes into a map under its element name, then each music row looks its own up.
WaveInfoTable PugiTable() {
  pugi::xml_document doc;
  doc.load_buffer(g_xml.data(), g_xml.size());
  pugi::xml_node root = doc.child("wave_info");
  std::map<std::string, MusicDefinition> definitions;
  for (pugi::xml_node d : root.child("phrases").children()) {
    MusicDefinition m;
    m.name = d.name();
    for (pugi::xml_node p : d.children("phrase")) {
      PhraseDefinition ph;
      ph.name = TextOf(p, "meta/name", "");
      ph.wave = (int32_t)std::strtol(TextOf(p, "meta/wave", "0").c_str(), nullptr, 10);
      // Turns a position counted from 1 into one counted from 0, in units four times smaller: 13
      // becomes (13 - 1) * 4 = 48. The length is only scaled, 4 to 16.
      ph.start = (FloatOf(p, "meta/start") - 1) * 4;
      ph.length = FloatOf(p, "meta/length") * 4;
      ph.preMargin = FloatOf(p, "meta/preMargin");
      ph.postMargin = FloatOf(p, "meta/postMargin");
      ph.previous = LinkOf(p, "link/previous");
      ph.next = LinkOf(p, "link/next");
      ph.transpose = (int32_t)FloatOf(p, "chord/transpose");
      ph.partType = TextOf(p, "part/type", "-");
      ph.partIndex = (int32_t)FloatOf(p, "part/index");
      ph.attributes = (uint16_t)p.first_element_by_path("attributes/value").text().as_uint();
      // The cast cuts off the fraction, so the small addition keeps a length that lies a rounding
      // error below a whole number from losing a beat. Here it passes 16.
      ph.beatChords = BuildBeatChords(TextOf(p, "chord/bass", "-"), TextOf(p, "chord/overlay", "?"),
                                      (int)(ph.length + 0.000001f));
      // std::move is only a cast, so the name is still whole when it is read as the key; the
      // phrase is emptied by the assignment that follows.
      m.phrases[ph.name] = std::move(ph);
    }
    definitions[m.name] = std::move(m);
  }
  WaveInfoTable table;
  for (pugi::xml_node music : root.child("mdb").children("music")) {
    WaveInfo info;
    info.musicId = (int32_t)FloatOf(music, "meta/music_id");
    info.tempo = FloatOf(music, "meta/bpm");
    info.path = TextOf(music, "meta/path", "");
    info.key = TextOf(music, "meta/key", "");
    info.name = TextOf(music, "name", "");
    info.availabilityClass = GetWaveAvailabilityClass(music.first_element_by_path("meta/limited").text().as_uint());
    auto found = definitions.find(info.name);
    // Copied, not moved, so the map entry stays intact for another row of the same name. A row
    // without a match keeps its default definition.
    if (found != definitions.end()) info.definition = found->second;
    table[info.musicId] = std::move(info);
  }
  return table;
}

// The library may call a benchmark several times with growing iteration counts. Each call
// overwrites *ms, so the value of the last one is what main sees.
template <typename Once>
void timed(benchmark::State &state, double *ms, Once once) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) once();
  std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  *ms = elapsed.count() / (double)state.iterations();
  state.SetItemsProcessed((int64_t)state.iterations());
  state.counters["ms_per_file"] = *ms;
}

void BM_WaveInfo_Kzm(benchmark::State &state) {
  timed(state, &g_ms[0], [] {
    property doc = property_mem_read(g_xml.data(), (uint32_t)g_xml.size(), 0x17, g_memory.data(),
                                     kDocumentBytes);
    // A failed read ends the process, so that it cannot pass for a very fast run.
    if (!doc) std::exit(1);
    WaveInfoTable table;
    ReadWaveInfoDocument(&table, doc);
    property_destroy(doc);
    if (table.size() != (size_t)kSources) std::exit(1);
    benchmark::DoNotOptimize(table);
  });
}
BENCHMARK(BM_WaveInfo_Kzm)->Unit(benchmark::kMillisecond);

void BM_WaveInfo_Pugixml(benchmark::State &state) {
  timed(state, &g_ms[1], [] {
    WaveInfoTable table = PugiTable();
    if (table.size() != (size_t)kSources) std::exit(1);
    benchmark::DoNotOptimize(table);
  });
}
BENCHMARK(BM_WaveInfo_Pugixml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Both slots are filled only if both benchmarks ran, which a filter on the command line can
  // prevent; the test also keeps the division from a zero. The ratio is pugixml over wave info: 3
  // ms against 2 ms prints 1.50, and above 1 the property reader is faster.
  if (g_ms[0] > 0 && g_ms[1] > 0)
    std::printf("ms per file: wave info %.3f, pugixml %.3f, ratio %.2f\n", g_ms[0], g_ms[1],
                g_ms[1] / g_ms[0]);
  bench_shutdown_mini();
  return 0;
}
