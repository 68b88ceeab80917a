// The developer overlay of a generated track: song time and beat, the
// source phrase being heard and the state of every source music.
#include <cmath>
#include <cstdio>
#include <map>

#include "system/system-impl.h"
#include "ui-default-font-set.h"

namespace VavodovevoZizeruzu {

namespace {

const char kBlockStyle[] = "[ds:3][dsc:000][sz:32][ol:6][olc:0]";
const float kWhite[4] = {1, 1, 1, 1};
const float kNoAdd[4] = {0, 0, 0, 0};
// The state value is the index. Each label opens a colour tag that GamenBlock closes with [/c]
// after the music's line.
const char *const kStateLabels[] = {"MAIN [c:fff:6f6]", "SUB   [c:fff:66f]", "FILL [c:fff:f66]",
                                    "STOP [c:666:999]"};

struct BeatText {
  int measure, beat, thousandths;
};

// Counts four beats to a measure and shows measure and beat from one. Beat 9.25 gives measure
// trunc(3.3125) = 3, beat 9 % 4 + 1 = 2 and 250 thousandths, shown as 3.2.250.
BeatText ShowBeat(double p) {
  return {(int)std::trunc(p / 4 + 1), (int)((int64_t)std::trunc(p) % 4) + 1,
          (int)((int64_t)std::trunc(p * 1000) % 1000)};
}

// Drops the fraction of a millisecond, then splits the rest: 125250 ms becomes 2:05.250.
std::string ShowTime(double ms) {
  int64_t t = (int64_t)ms;
  char text[48];
  std::snprintf(text, sizeof text, "%d:%02d.%03d", (int)(t / 60000), (int)(t / 1000 % 60), (int)(t % 1000));
  return text;
}

std::string SourceLine(const char *label, const SectionEntry &entry, double beat, const char *gap) {
  // Turns the song beat into a beat of the source music. With an entry at song beat 64 that starts
  // at source beat 16, song beat 70.5 is source beat 22.5, shown as 6.3.500.
  BeatText at = ShowBeat(beat - entry.position + entry.sourceStart);
  char text[160];
  std::snprintf(text, sizeof text, "  %s: %16s %s[[tr.%d : %d.%d.%03d]\n", label, entry.musicName.c_str(), gap,
                entry.wave, at.measure, at.beat, at.thousandths);
  return text;
}

void Draw(float y, const std::string &text) {
  DrawFontSetText(GetDefaultFontSet(), 10, y, 0, text.c_str(), nullptr, 1, 1, kWhite, kNoAdd, 0,
                  kAnchorStart, kAnchorStart);
}

std::string SongBlock(const AutoDj::TrackGenerator &g, double songTimeMs, double beat) {
  double total = 0;
  // The song ends where the furthest phrase ends, which need not be the last one in the list, as
  // phrases may overlap.
  for (const PhraseEntry &p : g.GetPhraseList()) total = std::max(total, (double)p.position + p.length);
  BeatText now = ShowBeat(beat), end = ShowBeat(total);
  char text[320];
  std::snprintf(text, sizeof text, "%sSong:\n  Time: %s / %s\n  Beat: %d.%d.%03d / %d.%d.%03d\n", kBlockStyle,
                ShowTime(songTimeMs).c_str(), ShowTime(total / kGeneratedTempo * 60000).c_str(), now.measure,
                now.beat, now.thousandths, end.measure, end.beat, end.thousandths);
  return text;
}

std::string FumenBlock(const AutoDj::TrackGenerator &g, double beat) {
  const SectionEntry *music = nullptr, *fill = nullptr;
  for (const SectionEntry &entry : g.GetSectionList()) {
    // Stopping at the first entry still ahead relies on the list being sorted by position.
    if (entry.position > beat) break;
    // A new main section also drops the fill, or the fill of an earlier music would stay on
    // display. Kind 1 keeps the music beneath it, and other kinds clear both.
    if (entry.kind == 0) music = &entry, fill = nullptr;
    else if (entry.kind == 1) fill = &entry;
    else music = fill = nullptr;
  }
  SectionEntry none;
  std::string text = std::string(kBlockStyle) + "Fumen:\n";
  text += SourceLine("CurrentMusic", music ? *music : none, music ? beat : 0, "");
  text += fill ? SourceLine("CurrentFill ", *fill, beat, " ") : "  CurrentFill : ---";
  return text;
}

std::string GamenBlock(const AutoDj::TrackGenerator &g, double beat) {
  std::map<std::string, int32_t> states;
  // Starts each music as STOP, so one whose first state change is still ahead is listed too.
  for (const TrackStateEntry &entry : g.GetTrackList()) states.emplace(entry.musicName, 3);
  for (const TrackStateEntry &entry : g.GetTrackList()) {
    if (entry.beat > beat) break;
    states[entry.musicName] = entry.state;
  }
  std::string text = std::string(kBlockStyle) + "Gamen:\n  [c:CCC]";
  for (const auto &[name, state] : states) {
    text += kStateLabels[state >= 0 && state < 4 ? state : 3] + name;
    const PhraseEntry *heard = nullptr;
    // Both ends count as inside and the loop runs on, so on a shared boundary beat the phrase
    // later in the list is shown.
    for (const PhraseEntry &p : g.GetPhraseList())
      if (p.musicName == name && p.position <= beat && beat <= p.position + p.length) heard = &p;
    if (heard) {
      BeatText at = ShowBeat(beat - heard->position + heard->sourceStart);
      char part[64];
      std::snprintf(part, sizeof part, "  [[tr.%d : %d.%d.%03d]", heard->wave, at.measure, at.beat, at.thousandths);
      text += part;
    }
    text += "[/c]\n  ";
  }
  return text;
}

}  // namespace

void DrawAutomationDebugInfo(const AutoDj::TrackGenerator &generator, double songTimeMs) {
  // 60000 / tempo is the length of a beat in milliseconds; at a tempo of 120 that is 500, so 2000
  // ms would be beat 4.
  double beat = songTimeMs / (60000.0 / kGeneratedTempo);
  Draw(280, SongBlock(generator, songTimeMs, beat));
  Draw(380, FumenBlock(generator, beat));
  Draw(480, GamenBlock(generator, beat));
}

}  // namespace VavodovevoZizeruzu
