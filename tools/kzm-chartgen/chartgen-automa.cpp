// The generated music's sources: their wave information, under the name of
// every version, and the charts of each source's wave, one per difficulty,
// on the wave's grid. Each chart is read back through the chart parser and the
// wave information through its reader before the tool succeeds.
#include <cstdio>
#include <filesystem>

#include "chart-generator.h"
#include "chartgen.h"
#include "kzm-vfs.h"
#include "sndpack.h"

namespace chartgen {
namespace {

namespace fs = std::filesystem;

// Versions run from 1 to this count. The writing loop and the read-back loop both use it, so every
// file name that is written is also checked.
constexpr uint32_t kWaveInfoVersions = 8;
// A length the charts' grid always fits in: every bar of the wave is charted.
constexpr double kLongEnough = 600.0;
// Note density, laser, slam and FX use of the phrase charts per difficulty.
const Use kAutomaUse[kDifficulties] = {{0.12, 0.25, 0.1, 0.2}, {0.22, 0.4, 0.25, 0.35},
                                       {0.35, 0.55, 0.4, 0.5}};

// An empty previous or next name is written as a dash, so neither link element is ever left empty.
std::string Link(const std::string &name) { return name.empty() ? "-" : name; }

// Only the last phrase rings on, into the wave's closing bar: after the
// others their next phrase begins.
void AppendPhrase(std::string *x, const synth::AutomaPhrase &p, int index, bool last) {
  // Holds fixed text and four integers only, which stays well under 320 characters. Names and
  // other strings of open length are appended to x directly, because snprintf would cut them off.
  // firstBar counts from 0 and the start from 1, so a phrase with firstBar 8 starts at 9.
  char numbers[320];
  std::snprintf(numbers, sizeof numbers,
                "<wave>%d</wave><start __type=\"float\">%d</start><length __type=\"float\">%d"
                "</length><preMargin __type=\"float\">0</preMargin><postMargin __type=\"float\">%d"
                "</postMargin>",
                synth::kAutomaWave, 1 + p.firstBar, p.bars, last ? 4 * synth::kAutomaTailBars : 0);
  *x += "<phrase><meta><name>" + p.name + "</name>" + numbers + "</meta><link><previous>" +
        Link(p.previous) + "</previous><next>" + Link(p.next) + "</next></link><chord><bass>" +
        p.bass + "</bass><overlay>" + p.overlay +
        "</overlay><transpose __type=\"s32\">0</transpose></chord><part><type>" + p.type +
        "</type><index __type=\"s32\">" + std::to_string(index) +
        "</index></part><attributes><value __type=\"u32\">" + std::to_string(p.attributes) +
        "</value></attributes></phrase>";
}

bool WriteFile(const std::string &path, const std::string &text, std::string *error) {
  // With an error_code, create_directories doesn't throw. A folder that couldn't be made shows up
  // as the failed write below, whose message carries the path.
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (!sndpack::WriteHostFile(path, std::vector<uint8_t>(text.begin(), text.end())))
    return *error = path + ": cannot write", false;
  return true;
}

// Presents the source as a TrackDesc so that BuildChart can treat it like an ordinary track. Each
// difficulty is built, turned into text, parsed and compared before it is written, so a chart that
// fails the comparison never reaches the disk. Files of earlier difficulties stay when a later one
// fails.
bool WriteSourceCharts(const synth::Content &content, const synth::AutomaSource &source,
                       const std::string &dataDir, std::string *error) {
  synth::TrackDesc track;
  track.id = source.id;
  track.ascii = source.path;
  track.style = source.style;
  track.grid = synth::AutomaGrid(source);
  track.key = source.key;
  ChartDesc desc;
  desc.track = source.id;
  // The id as seed makes every run give the same charts. BuildChart mixes the difficulty in, so
  // the three still draw different numbers.
  desc.seed = (uint32_t)source.id;
  for (int d = 0; d < kDifficulties; ++d) desc.use[d] = kAutomaUse[d];
  for (int d = 0; d < kDifficulties; ++d) {
    Chart chart;
    if (!BuildChart(content, track, desc, d, kLongEnough, &chart, error)) return false;
    std::string path = synth::AutomaWaveBase(dataDir, source) + "_" + kDifficultySuffixes[d] + ".qel";
    std::string text = ChartText(chart, source.name + " " + kDifficultySuffixes[d]);
    ChartData data;
    std::string why;
    // The text is checked in memory, ahead of the write. If parsing itself fails, SameObjects
    // isn't called and why stays empty; otherwise why names the first difference.
    if (!ParseQelData(&data, text.data(), text.size(), 0) || !SameObjects(chart, data, &why))
      return *error = path + ": does not read back " + why, false;
    if (!WriteFile(path, text, error)) return false;
  }
  return true;
}

// LoadWaveInfo is given a version but no path, so root has to be mounted at /data first. All wave
// information files must be on disk by then.
bool ReadBack(const synth::Content &content, const std::string &root, std::string *error) {
  if (kzm_fs_mount("/data", root.c_str(), "fs", nullptr) <= 0)
    return *error = root + ": cannot mount at /data", false;
  bool ok = true;
  // ok ends the loop at the first bad version instead of returning, so the unmount below is
  // reached on failure too.
  for (uint32_t v = 1; v <= kWaveInfoVersions && ok; ++v) {
    WaveInfoTable table;
    ok = LoadWaveInfo(&table, v) && table.size() == content.automa.size();
    // Compares the number of phrases per source, not their contents. Once ok is false, no further
    // source is looked up.
    for (const synth::AutomaSource &s : content.automa)
      ok = ok && GetWaveInfo(table, s.id).definition.phrases.size() == s.phrases.size();
    if (!ok) *error = std::string("wave information ") + GetWaveInfoVersionName(v) + " does not read back";
  }
  kzm_fs_umount("/data");
  return ok;
}

}  // namespace

// Makes two passes over the sources: first the phrases, in an element named after the source, then
// the mdb entries with id, tempo, path and key. The source name appears in both and ties them
// together.
std::string AutomaWaveInfoText(const synth::Content &content) {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wave_info><phrases>";
  for (const synth::AutomaSource &s : content.automa) {
    x += "<" + s.name + ">";
    // The part index counts from 1. With three phrases they get 1, 2 and 3, and only the third is
    // passed as last, which gives it the closing margin.
    for (size_t i = 0; i < s.phrases.size(); ++i)
      AppendPhrase(&x, s.phrases[i], (int)i + 1, i + 1 == s.phrases.size());
    x += "</" + s.name + ">";
  }
  x += "</phrases><mdb>";
  for (const synth::AutomaSource &s : content.automa) {
    // Numbers only, for the same reason as in AppendPhrase. The tempo keeps one decimal, so 127.96
    // is written as 128.0.
    char meta[160];
    std::snprintf(meta, sizeof meta,
                  "<music_id __type=\"s32\">%d</music_id><bpm __type=\"float\">%.1f</bpm>", s.id,
                  s.tempo);
    x += std::string("<music><meta>") + meta + "<path>" + s.path + "</path><key>" +
         std::to_string(s.key) + "</key><limited __type=\"u32\">" + std::to_string(s.limited) +
         "</limited></meta><name>" + s.name + "</name></music>";
  }
  x += "</mdb></wave_info>\n";
  return x;
}

bool WriteAutomaSources(const synth::Content &content, const std::string &dataDir,
                        std::string *error) {
  // Refused before anything is written.
  if (content.automa.empty()) return *error = "no source musics in automa.xml", false;
  std::error_code ec;
  std::string root = fs::absolute(dataDir, ec).string();
  for (const synth::AutomaSource &source : content.automa)
    if (!WriteSourceCharts(content, source, root, error)) return false;
  // Built once, since every version's file holds the same text and only the name differs.
  const std::string text = AutomaWaveInfoText(content);
  for (uint32_t v = 1; v <= kWaveInfoVersions; ++v)
    if (!WriteFile(root + "/sound/automa/waves/wave_info_" + GetWaveInfoVersionName(v) + ".xml",
                   text, error))
      return false;
  return ReadBack(content, root, error);
}

}  // namespace chartgen
