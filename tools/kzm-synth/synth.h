// Sound synthesis for the demo content: effects, music parts on a beat
// grid, and the writer of the default sound banks and demo tracks. Every
// sound is 16-bit at 44,100 Hz; the same descriptions give the same bytes
// (integer sample counters, a seeded generator, no clock).
#ifndef KZM_SYNTH_H
#define KZM_SYNTH_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace synth {

constexpr uint32_t kRate = 44100;
// Peak levels in dBFS.
constexpr double kMusicPeakDb = -1.0;
constexpr double kEffectPeakDb = -3.0;
// Sounds longer than this are stored as Ogg Vorbis, shorter ones as PCM.
constexpr double kPcmMaxSeconds = 2.0;
constexpr double kPreviewSeconds = 15.0;
constexpr int kPreviewFirstBar = 5;  // counted from 1

// ---- descriptions (property XML read through the platform core, booted)

struct DescNode {
  std::string name;
  std::map<std::string, std::string> attrs;
  std::vector<DescNode> children;
};

// The document's top node, which must be named rootName.
bool LoadDescription(const std::string &path, const std::string &rootName, DescNode *root,
                     std::string *error);

// ---- effects

enum EffectKind {
  kBlipUp, kBlipDown, kDecide, kCancel, kCoin, kSweepUp, kSweepDown, kNoiseBurst, kWhoosh,
  kTick, kChordStab, kBuzzer, kEffectKinds
};

// "blip_up" .. "buzzer"; -1 for an unknown name.
int EffectByName(const std::string &name);
const char *EffectName(int kind);
// Mono samples, not yet levelled.
std::vector<float> RenderEffect(int kind, int semitones, uint32_t seed);

// ---- music

enum PartKind { kKick, kSnare, kHat, kBass, kLead, kPad, kPartKinds };
constexpr uint32_t kAllParts = (1u << kPartKinds) - 1;

// One character a sixteenth, repeated over the piece. Drums: 'x' a hit,
// 'o' an accent (an open hat), '.' a rest. Pitched parts: a base-36 digit
// is the semitones above the part's root, '-' holds the note before, '.'
// rests; every interval of the part sounds on the note.
struct Part {
  PartKind kind = kKick;
  std::string steps;
  int octave = 0;  // added to the piece's key, in octaves
  std::vector<int> intervals{0};
  float gain = 1.0f;
  float pan = 0.0f;  // -1 left .. 1 right
};

struct Style {
  std::string name;
  std::vector<Part> parts;
};

// The beat grid: notes start on sixteenth ticks after a lead-in of whole
// beats, so a chart can hold the lead-in as leading measures; tick t starts
// at sample round(44,100 x (4 x leadInBeats + t) x 15 / tempo).
struct Grid {
  double tempo = 120.0;
  int beatsPerBar = 4;
  int bars = 8;
  int leadInBeats = 0;
};

uint64_t GridOnset(const Grid &grid, uint64_t tick);
double BarSeconds(const Grid &grid);
double LeadInSeconds(const Grid &grid);

struct Piece {
  const Style *style = nullptr;
  Grid grid;
  int key = 57;  // MIDI note of the root
  uint32_t seed = 1;
};

// Stereo interleaved, frames long, not yet levelled. A looped piece wraps
// the notes' tails round to its start; otherwise they end at the last frame.
// parts: a mask of (1 << PartKind).
std::vector<float> RenderPiece(const Piece &piece, uint32_t frames, bool loop, uint32_t parts);

// ---- levels and shaping

// Removes the DC (a 20 Hz high-pass, run twice round a loop so its seam
// stays clean) and scales to the peak in dBFS.
void Level(std::vector<float> *samples, int channels, bool loop, double peakDb);
std::vector<int16_t> ToS16(const std::vector<float> &samples);
// Linear fades at both ends, in frames.
void Fade(std::vector<float> *samples, int channels, uint32_t inFrames, uint32_t outFrames);

// Whether the part starts a note on the sixteenth tick (its steps repeat),
// and how many sixteenths a note held there lasts, up to lastTick.
bool PartNoteAt(const Part &part, uint64_t tick);
int PartHeldTicks(const Part &part, uint64_t tick, uint64_t lastTick);

// ---- content: the descriptions in content/sound/

struct SlotDesc {
  int index = 0;
  std::string name;
  // exactly one of: an effect, a note, a tone, a piece
  int effect = -1;
  int semitones = 0;
  int note = -1;           // MIDI note of a plain sine (the scale)
  std::string side;        // "left", "right" or "" (both)
  double toneHz = 0.0;
  bool invertRight = false;
  std::string style;       // a piece: style, tempo, key, bars
  Grid grid;
  int key = 57;
  bool loop = false;
  double seconds = 0.0;    // a piece's or tone's length (0: its bars)
  uint32_t parts = kAllParts;
};

struct BankDesc {
  int bank = 0;  // -1 for a bank loaded by its file name
  std::string file;  // that name under "/data/sound", else empty
  std::vector<SlotDesc> slots;
};

struct TrackDesc {
  int id = 0;
  std::string ascii;
  std::string style;
  Grid grid;  // bars: the most bars played; the length decides how many fit
  int key = 57;
  bool effectTrack = false;
};

// A source music of generated music: one wave cut into phrases, which lie
// in it one after another from its second bar.
struct AutomaPhrase {
  std::string name, next, previous, type, bass, overlay;
  int bars = 4;
  int firstBar = 0;  // in the wave, from 0
  uint32_t attributes = 0;
};

struct AutomaSource {
  int id = 0;
  std::string name, path, style;
  double tempo = 180.0;
  int key = 57;
  uint32_t limited = 0;
  std::vector<AutomaPhrase> phrases;
};

// The wave of a source: one bar before its phrases, one bar after.
constexpr int kAutomaLeadBars = 1, kAutomaTailBars = 1;
constexpr int kAutomaWave = 0;
Grid AutomaGrid(const AutomaSource &source);
// "DATA/sound/automa/waves/<path>/<path>_0"
std::string AutomaWaveBase(const std::string &dataDir, const AutomaSource &source);

struct Content {
  std::map<std::string, Style> styles;
  std::vector<BankDesc> banks;
  std::vector<TrackDesc> tracks;
  std::vector<AutomaSource> automa;
};

// Reads styles.xml, banks.xml, tracks.xml and automa.xml of dir.
bool LoadContent(const std::string &dir, Content *content, std::string *error);

// The bars a track of the given length plays: all that end a second before
// its end, at most its description's bars.
int TrackBars(const TrackDesc &track, double seconds);
// The track's piece at that length.
Piece TrackPiece(const Content &content, const TrackDesc &track, double seconds);
// "0101_demo_a"
std::string TrackStem(const TrackDesc &track);

// The demo track, its preview and effect track as levelled stereo.
std::vector<float> RenderTrack(const Content &content, const TrackDesc &track, double seconds,
                               uint32_t parts);
std::vector<float> Preview(const TrackDesc &track, const std::vector<float> &music);
std::vector<float> EffectTrack(const TrackDesc &track, const std::vector<float> &music);

// Writes every default bank under dataDir/sound (".def" beside each) and the
// demo tracks under dataDir/music.
bool WriteContent(const Content &content, const std::string &dataDir, double seconds,
                  std::string *error);
// Encodes levelled stereo as Ogg Vorbis into the file.
bool WriteVorbis(const std::string &path, const std::vector<float> &samples, double peakDb,
                 std::string *error);
// Small fuzzing seeds from the same sounds: a bank and a Vorbis file.
bool WriteSeeds(const Content &content, const std::string &dir, std::string *error);

}  // namespace synth

#endif
