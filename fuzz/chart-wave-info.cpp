// Any bytes as a wave information document through its reader, then a plan
// with seed 7 over the definitions read and the chart writer over that
// plan, each source with a small chart of its own. A plan that is found
// writes a chart that reads back as version 11.
#include <memory>
#include <vector>

#include "chart-generator.h"
#include "chart-qel.h"
#include "fuzz-support.h"
#include "fuzz-core-boot.h"

namespace {

const char kSourceChart[] =
    "#FORMAT VERSION\n11\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n#BPM INFO\n001,01,00\t150.0\t4\n"
    "#END\n#TRACK1\n001,01,00\t0\t1\t0\t0\t0\t0\n003,01,00\t127\t2\t0\t0\t0\t0\n#END\n"
    "#TRACK3\n001,01,00\t0\t0\n002,01,00\t96\t0\n#END\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(8u << 20);
  constexpr uint32_t kBytes = 1u << 20;
  static std::unique_ptr<uint64_t[]> memory(new uint64_t[kBytes / 8]);
  property doc = property_mem_read(data, (uint32_t)size, 0x17, memory.get(), kBytes);
  if (!doc) return 0;
  WaveInfoTable table;
  ReadWaveInfoDocument(&table, doc);
  property_destroy(doc);
  std::vector<MusicDefinition> musics;
  std::map<std::string, std::vector<std::string>> texts;
  for (const auto &entry : table) {
    check(GetWaveInfo(table, entry.first).musicId == entry.first);
    musics.push_back(entry.second.definition);
    texts[entry.second.definition.name].assign(2, kSourceChart);
  }
  auto generator = AutoDj::CreateTrackGenerator(1, "{\"seed\": 7}");
  check(generator && generator->GetMusicId() == 7);
  bool planned = generator->Generate(musics);
  check(!generator->GetSectionList().empty());
  if (!planned) return 0;
  auto writer = QelDj::CreateQelDj(1);
  writer->WriteChartText(texts, generator->GetSectionList(), generator->GetTrackList(), 180.0f, 1);
  std::string chart = writer->GetChartText();
  ChartData read;
  check(ParseQelData(&read, chart.data(), chart.size(), 0) && read.formatVersion == 11);
  return 0;
}
