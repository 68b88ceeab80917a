// Any bytes as a target list and a chart: the first byte gives the list's
// length, the list is searched for a few ids, the rest is loaded as a
// chart file into note data and goes through both checks, normal and
// strict. The combination findings lie inside the chart in ascending
// ticks, and every finding formats as one CSV line.
#include <cstdio>
#include <string>
#include <vector>

#include "devtest-notes-check.h"
#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "play-note-data.h"

namespace {

std::string g_chart;  // host path of "/data/music/fuzz.qel"

// Charts longer than this (an hour of play) are loaded but not checked:
// the long-note check walks every tick.
constexpr uint32_t kMostCheckedTicks = 216000;

void boot_once() {
  static bool booted = [] {
    std::string root = fuzz_boot_data_root(16u << 20, "/tmp/fuzz-devtest-notes-check-XXXXXX", {"music"});
    g_chart = root + "/music/fuzz.qel";
    return !root.empty();
  }();
  check(booted);
}

void check_findings(const cNoteData &notes, const std::vector<NotesFinding> &found, bool ordered) {
  for (size_t i = 0; i < found.size(); ++i) {
    if (ordered) check(found[i].tick >= 0 && (uint32_t)found[i].tick < notes.endTick);
    check(!ordered || i == 0 || found[i - 1].tick < found[i].tick);
    std::string line = FormatNotesFinding(7, 1, notes, found[i]);
    check(line.rfind("007,1,", 0) == 0 && line.back() == '\n');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  if (size == 0) return 0;
  size_t listBytes = std::min<size_t>(data[0], size - 1);
  std::FILE *targets = std::tmpfile();
  check(targets != nullptr);
  std::fwrite(data + 1, 1, listBytes, targets);
  for (int32_t id : {0, 7, 101, 1259, -1}) {
    IsNotesCheckTarget(targets, id);
    check(std::ftell(targets) == 0);
  }
  std::fclose(targets);

  std::FILE *chart = std::fopen(g_chart.c_str(), "wb");
  check(chart != nullptr);
  std::fwrite(data + 1 + listBytes, 1, size - 1 - listBytes, chart);
  std::fclose(chart);
  cNoteData notes;
  if (!notes.Load("/data/music/fuzz.qel", false, false) || notes.endTick > kMostCheckedTicks) return 0;
  std::vector<NotesFinding> longs;
  CheckLongNotes(notes, &longs);
  check_findings(notes, longs, false);
  for (bool strict : {false, true}) {
    std::vector<NotesFinding> combinations;
    CheckCombinations(notes, strict, &combinations);
    check_findings(notes, combinations, true);
  }
  return 0;
}
