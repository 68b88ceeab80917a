// Any bytes as the cabinet's input script against the first demo chart,
// played through the headless play's loop over a silent track until a
// second after the script's last line, at most 600 frames (10 s): the
// tallies never count more objects than the chart has, and the score,
// gauges and hi-speed stay in their ranges. A script the input layer
// refuses is refused here too. The silence is loaded without the chart's
// effect voices, which would be silence too: the play goes by the clock.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "chartgen.h"
#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "play-frame.h"
#include "play-note-data.h"
#include "play-work.h"
#include "playtest.h"
#include "pwio-host.h"

namespace {

constexpr int64_t kFrames = 600;
// Past the script's last line the inputs stay as it left them; a second
// more lets the judgements of its last presses and releases land.
constexpr int64_t kFramesAfterScript = 60;
constexpr uint32_t kRate = 44100;
constexpr uint32_t kSilentSeconds = 12;

std::string g_root;  // host path of "/data"

void put(FILE *f, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc((int)((value >> (8 * i)) & 0xff), f);
}

// Stereo 16-bit silence at 44,100 Hz: the play clock only needs the voice.
bool write_silence(const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  uint32_t data = kRate * kSilentSeconds * 4;
  std::fputs("RIFF", f);
  put(f, 36 + data, 4);
  std::fputs("WAVEfmt ", f);
  put(f, 16, 4);
  put(f, 1, 2);
  put(f, 2, 2);
  put(f, kRate, 4);
  put(f, kRate * 4, 4);
  put(f, 4, 2);
  put(f, 16, 2);
  std::fputs("data", f);
  put(f, data, 4);
  std::vector<char> zeros(data);
  bool ok = std::fwrite(zeros.data(), 1, zeros.size(), f) == zeros.size();
  return std::fclose(f) == 0 && ok;
}

// The first demo track's chart at its middle difficulty, 30 s long.
bool write_demo_chart(const std::string &path) {
  synth::Content content;
  chartgen::ChartBlock block;
  std::string error;
  if (!synth::LoadContent(KZM_CONTENT_SOUND, &content, &error) ||
      !chartgen::LoadChartBlock(KZM_CHART_BLOCK, content, &block, &error) || block.charts.empty())
    return false;
  auto track = std::find_if(content.tracks.begin(), content.tracks.end(),
                            [&](const synth::TrackDesc &t) { return t.id == block.charts[0].track; });
  chartgen::Chart chart;
  if (track == content.tracks.end() ||
      !chartgen::BuildChart(content, *track, block.charts[0], 1, 30, &chart, &error))
    return false;
  std::string text = chartgen::ChartText(chart, "fuzz");
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

void play_script(playtest::Session *session) {
  int64_t after = 0;
  for (int64_t frame = 0; frame < kFrames && after < kFramesAfterScript; ++frame) {
    if (session->Step()) return;
    if (pwio_host_script_lines_left() == 0) ++after;
  }
}

void boot_once() {
  static bool booted = [] {
    g_root = fuzz_boot_data_root(64u << 20, "/tmp/fuzz-play-input-script-XXXXXX", {"music"});
    return !g_root.empty() && write_silence(g_root + "/music/silence.wav") &&
           write_demo_chart(g_root + "/music/demo.qel");
  }();
  check(booted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  std::string script = g_root + "/input.txt";
  FILE *f = std::fopen(script.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(data, 1, size, f) == size);
  check(std::fclose(f) == 0);

  playtest::Options options;
  options.chart = "/data/music/demo.qel";
  options.sound = "/data/music/silence.wav";
  options.input = script;
  options.effects = false;
  playtest::Session session;
  std::string error;
  if (!session.Open(options, &error)) {
    // Bytes with no line that reads as an input are refused, as the
    // cabinet's input layer refuses them; nothing else may stop the play.
    check(error.find("has no line that parses") != std::string::npos);
    return 0;
  }
  int32_t objects = session.NoteData()->objectCount;
  play_script(&session);
  const cGameSceneWork *work = GetGameSceneWork();
  check(work->criticalCount + work->nearCount + work->errorCount <= objects);
  check(work->maxChain <= objects);
  check(work->score >= 0 && work->score <= kScoreMax);
  check(work->GetGauge(kGaugeNormal) >= 0 && work->GetGauge(kGaugeNormal) <= kGaugeMax);
  check(work->GetGauge(kGaugeHard) >= 0 && work->GetGauge(kGaugeHard) <= kGaugeMax);
  check(work->hiSpeed >= kHiSpeedMin && work->hiSpeed <= kHiSpeedMax);
  session.Close();
  return 0;
}
