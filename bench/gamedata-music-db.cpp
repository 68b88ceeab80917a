// The music database's load: Initialize of the music object on the
// generated file of 1536 musics (the data tool's), beside pugixml parsing
// the same file and filling the same records by the same rules (optional
// values, 1-based editions and levels, unlock-rule conversion, tags, the
// repair pass and the id index). Prints milliseconds per load, the peak
// memory of each (the document with the records) and the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench-rate.h"
#include "bench-boot.h"
#include "gamedata-music-db.h"
#include "kzm-vfs.h"
#include "music-demo.h"

namespace {

// Compares the load time and peak memory of two readers of one generated XML file. main boots the
// engine, writes the file under a temporary root, runs both benchmarks and prints the ratios. The
// benchmarks hand their results to main through the globals below, so the summary must come after
// the run. The pugixml side rebuilds its record list and id index on every pass, and both sides
// check the record count before a pass is accepted.
constexpr size_t kHeapSize = 96u << 20;
constexpr int kMusics = 1536;

std::string g_root, g_file;
size_t g_text_size;
// In both arrays slot 0 belongs to Initialize and slot 1 to pugixml. Times are in milliseconds,
// peaks in bytes.
double g_ms[2];
size_t g_peak[2];

// --- pugixml's side -----------------------------------------------------

size_t g_pugi_now, g_pugi_peak;

// Puts a header of two size_t before the block and keeps the size in the first, so counted_free
// can subtract it again. Two words, 16 bytes on a 64-bit build, keep the returned pointer aligned
// as malloc's was. Only the requested bytes are counted: 100 asked for adds 100, though 116 are
// allocated.
void *counted_alloc(size_t size) {
  size_t *block = static_cast<size_t *>(std::malloc(size + sizeof(size_t) * 2));
  if (!block) return nullptr;
  block[0] = size;
  g_pugi_now += size;
  if (g_pugi_now > g_pugi_peak) g_pugi_peak = g_pugi_now;
  return block + 2;
}

void counted_free(void *p) {
  if (!p) return;
  size_t *block = static_cast<size_t *>(p) - 2;
  g_pugi_now -= block[0];
  std::free(block);
}

// A missing element reads as an empty string, so the field is then cleared rather than kept. Text
// longer than size - 1 bytes is cut to leave room for the terminator.
void copy_text(pugi::xml_node parent, const char *name, char *out, size_t size) {
  const char *text = parent.child(name).text().get();
  size_t length = strnlen(text, size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

// An absent element returns false and leaves *out alone, which lets callers set a default first.
// An element that is present but empty still counts as found and stores 0.
template <typename T>
bool read_number(pugi::xml_node parent, const char *name, T *out) {
  pugi::xml_node node = parent.child(name);
  if (!node) return false;
  *out = (T)node.text().as_llong();
  return true;
}

// The file counts from 1 and the record from 0: 1 becomes 0 and 5 becomes 4. An absent element and
// a stored 0 both give -1.
int32_t zero_based(pugi::xml_node parent, const char *name) {
  uint8_t value = 0;
  return read_number(parent, name, &value) ? (int32_t)value - 1 : -1;
}

// Maps the file's codes to the record's: 0 and 2 give 1, 3 stays 3, 4 gives 2, and 1 or anything
// else gives 0.
int32_t convert_limited(int32_t value) {
  return value == 0 || value == 2 ? 1 : value == 3 ? 3 : value == 4 ? 2 : 0;
}

void parse_with_pugixml(pugi::xml_node music, MusicInfoData *r) {
  // The caller reuses one record for every music, and optional reads leave fields untouched, so
  // without this reset values and tags of the previous music would carry over.
  InitMusicInfoData(r);
  if (pugi::xml_attribute id = music.attribute("id")) r->music_id = (int32_t)id.as_uint();
  pugi::xml_node info = music.child("info");
  copy_text(info, "label", r->label, sizeof r->label);
  copy_text(info, "title_name", r->title_name, sizeof r->title_name);
  copy_text(info, "title_yomigana", r->title_yomigana, sizeof r->title_yomigana);
  copy_text(info, "artist_name", r->artist_name, sizeof r->artist_name);
  copy_text(info, "artist_yomigana", r->artist_yomigana, sizeof r->artist_yomigana);
  copy_text(info, "ascii", r->ascii, sizeof r->ascii);
  read_number(info, "bpm_max", &r->bpm_max);
  read_number(info, "bpm_min", &r->bpm_min);
  read_number(info, "distribution_date", &r->distribution_date);
  read_number(info, "volume", &r->volume);
  read_number(info, "bg_no", &r->bg_no);
  read_number(info, "genre", &r->genre);
  read_number(info, "is_fixed", &r->is_fixed);
  r->version = zero_based(info, "version");
  r->inf_ver = zero_based(info, "inf_ver");
  read_number(info, "demo_pri", &r->demo_pri);
  size_t escaped = 0;
  // Doubles each opening bracket, so "A[B" becomes "A[[B". The bound keeps room for two characters
  // and the terminator before each step, so a pair is never split at the end of the buffer.
  for (const char *p = r->title_name; *p && escaped + 2 < sizeof r->title_escaped; ++p) {
    if (*p == '[') r->title_escaped[escaped++] = '[';
    r->title_escaped[escaped++] = *p;
  }
  r->title_escaped[escaped] = '\0';
  static const char *const kNames[5] = {"novice", "advanced", "exhaust", "infinite", "maximum"};
  pugi::xml_node difficulty = music.child("difficulty");
  for (int d = 0; d < 5; ++d) {
    pugi::xml_node node = difficulty.child(kNames[d]);
    // A difficulty that is not in the file keeps what InitMusicInfoData set, including its price
    // and jacket fields.
    if (!node) continue;
    r->level[d] = zero_based(node, "difnum");
    copy_text(node, "illustrator", r->illustrator[d], sizeof r->illustrator[d]);
    copy_text(node, "effected_by", r->effected_by[d], sizeof r->effected_by[d]);
    // The default goes through the conversion as well, so a missing "limited" ends as 0.
    int32_t limited = 1;
    read_number(node, "limited", &limited);
    r->limited[d] = convert_limited(limited);
    // Set before the read, since read_number writes nothing when the element is absent.
    r->price[d] = -1;
    read_number(node, "price", &r->price[d]);
    r->jacket_print[d] = -2;
    read_number(node, "jacket_print", &r->jacket_print[d]);
    read_number(node, "jacket_mask", &r->jacket_mask[d]);
  }
  for (pugi::xml_node tag = music.child("tag"); tag && r->tag_count < 8; tag = tag.next_sibling("tag"))
    r->tag[r->tag_count++] = (int32_t)tag.attribute("id").as_uint();
  // Runs last because it works on the finished record.
  ValidateMusicInfoData(r);
}

void BM_MusicDbInitialize(benchmark::State &state) {
  CMusicInfoGameData db;
  bench_ms_clock clock{&g_ms[0]};
  for (auto _ : state) {
    db.Initialize();
    if (db.GetMusicCount() != kMusics) return state.SkipWithError("music file not loaded");
  }
  // Stopped before the memory query below, so that the extra read of the file is not timed.
  clock.stop(state.iterations());
  // The loader holds the document (sized by the same query) and the list;
  // while it reads, the document and the file's text, read whole.
  int32_t fd = kzm_fs_open("/data/others/music_db.xml", 1, 0644);  // read only
  uint32_t nodes = 0, values = 0, names = 0;
  int32_t document = property_read_query_memsize_long(
      [](uint32_t context, void *buffer, uint32_t size, void *) -> int32_t {
        return kzm_fs_read((int32_t)context, buffer, size);
      },
      (uint32_t)fd, &nodes, &values, &names);
  kzm_fs_close(fd);
  g_peak[0] = (size_t)(document > 0 ? document : 0) +
              std::max(g_text_size, kMusics * sizeof(MusicInfoData));
}
BENCHMARK(BM_MusicDbInitialize)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PugixmlMusicDb(benchmark::State &state) {
  // The hooks are global to pugixml and must be in place before the document allocates anything.
  pugi::set_memory_management_functions(counted_alloc, counted_free);
  std::vector<MusicInfoData> list;
  std::map<int32_t, size_t> index;
  bench_ms_clock clock{&g_ms[1]};
  for (auto _ : state) {
    // The previous pass's document is already destroyed here, so the peak is that of a single
    // load.
    g_pugi_now = g_pugi_peak = 0;
    list.clear();
    index.clear();
    pugi::xml_document doc;
    if (!doc.load_file(g_file.c_str())) return state.SkipWithError("pugixml failed");
    MusicInfoData record;
    for (pugi::xml_node music = doc.child("mdb").child("music"); music;
         music = music.next_sibling("music")) {
      parse_with_pugixml(music, &record);
      list.push_back(record);
      // Stores a position, not a pointer, so growth of the list does not invalidate it. A repeated
      // id would point to its last record.
      index[record.music_id] = list.size() - 1;
    }
    if (list.size() != (size_t)kMusics) return state.SkipWithError("wrong count");
  }
  clock.stop(state.iterations());
  // Adds the records themselves; the index and the vector's spare capacity are not counted.
  g_peak[1] = g_pugi_peak + kMusics * sizeof(MusicInfoData);
}
BENCHMARK(BM_PugixmlMusicDb)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  g_root = bench_boot_in_temp_root("gamedata-music-db", kHeapSize);
  std::filesystem::create_directories(g_root + "/data/others");
  g_file = g_root + "/data/others/music_db.xml";
  const std::string text = music_db_generated(kMusics);
  g_text_size = text.size();
  // The temporary stream closes at the end of this statement, so the file is complete before any
  // benchmark opens it. The directory has to exist by then, as a stream does not create one.
  std::ofstream(g_file, std::ios::binary) << text;
  benchmark::RunSpecifiedBenchmarks();
  bench_shutdown_temp_root(g_root);
  benchmark::Shutdown();
  // A side left out by a benchmark filter keeps a time of 0, and then no ratio is printed or
  // divided by zero.
  if (g_ms[0] > 0 && g_ms[1] > 0)
    std::printf(
        "music database load: Initialize %.2f ms, pugixml %.2f ms, ratio %.2f; peak memory "
        "%.1f MiB and %.1f MiB, ratio %.2f\n",
        g_ms[0], g_ms[1], g_ms[0] / g_ms[1], g_peak[0] / 1048576.0, g_peak[1] / 1048576.0,
        (double)g_peak[0] / (double)g_peak[1]);
  return 0;
}
