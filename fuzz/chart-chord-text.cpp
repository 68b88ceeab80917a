// Any bytes as a root and a chord text (split at the first line feed)
// through the chord parser and the beat chords of phrases of 0 to 17
// beats: every beat gets a record and every mask stays in its bits.
#include <string>

#include "chart-generator.h"
#include "fuzz-support.h"
#include "fuzz-core-boot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(4u << 20);
  std::string bytes(reinterpret_cast<const char *>(data), size);
  size_t split = bytes.find('\n');
  std::string root = bytes.substr(0, split);
  std::string chord = split == std::string::npos ? std::string("?") : bytes.substr(split + 1);
  for (const std::string &text : {root, chord})
    for (const ChordToken &t : ParseChordText(text)) {
      check(t.degree >= 1 && t.degree <= 9);
      check((t.chordMask & ~0xFFFu) == 0);
      check(t.rootBit == 0 || (t.rootBit & (t.rootBit - 1)) == 0);
    }
  for (int beats = 0; beats <= 17; ++beats) {
    std::vector<BeatChord> chords = BuildBeatChords(root, chord, beats);
    check(chords.size() == (size_t)beats);
    for (const BeatChord &b : chords) check((b.rootLineMask | b.chordLineMask) <= 0xFFFu);
  }
  return 0;
}
