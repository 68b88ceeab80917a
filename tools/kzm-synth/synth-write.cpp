// Writes the default banks through the packer (each slot's sound staged as
// a WAVE or Vorbis file beside a bank description) and the demo tracks as
// Vorbis files.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "sndpack.h"
#include "synth-dsp.h"
#include "synth-jobs.h"
#include "synth.h"
#include "tlsound-ctrl.h"
#include "tlsound-pcm.h"

namespace synth {

namespace {

namespace fs = std::filesystem;

// Renders all banks and tracks as jobs, then packs the banks. WriteContent makes a StagedBank with
// a temporary folder for each bank and queues a job for each slot and track; slot jobs leave a
// sound file and a loop end in their own elements of the bank. When RunJobs has returned,
// pack_bank describes those files in XML and hands them to the packer, one bank after another.
// WriteSeeds takes the same path for one small bank, without threads.
constexpr double kToneRampSeconds = 0.01;
constexpr double kPieceTailSeconds = 0.5;
constexpr double kPieceFadeSeconds = 0.1;

struct Sound {
  std::vector<float> samples;
  int channels = 1;
  uint32_t loopEnd = 0;  // 0: no loop
  uint32_t Frames() const { return (uint32_t)(samples.size() / channels); }
};

// Writes at a cursor into a buffer sized beforehand.
struct Writer {
  uint8_t *at;
  // Low byte first whatever the host's order: 0x1234 in two bytes is written as 34 12.
  void Put(uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) *at++ = (uint8_t)(v >> (8 * i));
  }
  void Tag(const char *tag) {
    std::memcpy(at, tag, 4);
    at += 4;
  }
};

constexpr uint32_t kWaveHeaderBytes = 44;

std::vector<uint8_t> wave_file(const std::vector<int16_t> &samples, int channels) {
  uint32_t data = (uint32_t)samples.size() * 2;
  std::vector<uint8_t> out(kWaveHeaderBytes + data);
  Writer w{out.data()};
  w.Tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 100 samples make 200 data bytes, a
  // 244-byte file and a size of 236.
  w.Put(kWaveHeaderBytes - 8 + data, 4);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.Put(16, 4);
  // Format 1 is plain PCM; the 16 before it is the size of this chunk.
  w.Put(1, 2);
  w.Put((uint32_t)channels, 2);
  w.Put(kRate, 4);
  // Bytes per second, followed by bytes per frame; both follow from two bytes a sample.
  w.Put(kRate * channels * 2, 4);
  w.Put((uint32_t)channels * 2, 2);
  w.Put(16, 2);
  w.Tag("data");
  w.Put(data, 4);
  for (int16_t s : samples) w.Put((uint16_t)s, 2);
  return out;
}

// A steady tone in stereo, even when one side is silent, so that left, right and inverted tones
// share one layout.
Sound sine_sound(const SlotDesc &slot) {
  Sound sound;
  sound.channels = 2;
  // A note number of 0 or more takes precedence over toneHz.
  double hz = slot.note >= 0 ? NoteHz(slot.note) : slot.toneHz;
  uint32_t frames = FramesOf(slot.seconds);
  sound.samples.assign((size_t)frames * 2, 0.0f);
  Oscillator osc;
  for (uint32_t i = 0; i < frames; ++i) {
    float x = osc.Next(hz);
    sound.samples[2 * i] = slot.side == "right" ? 0.0f : x;
    // Inverting flips the sign of the right channel alone, so its peak matches the left.
    sound.samples[2 * i + 1] = slot.side == "left" ? 0.0f : slot.invertRight ? -x : x;
  }
  Fade(&sound.samples, 2, FramesOf(kToneRampSeconds), FramesOf(kToneRampSeconds));
  // The level is set by scaling alone: a high-pass would let the two
  // channels of an inverted tone drift apart at its ends.
  float peak = 0.0f;
  for (float x : sound.samples) peak = std::max(peak, std::fabs(x));
  for (float &x : sound.samples) x *= (float)(std::pow(10.0, kEffectPeakDb / 20.0) / peak);
  return sound;
}

Sound piece_sound(const Content &content, const SlotDesc &slot, uint32_t seed) {
  Piece piece;
  piece.style = &content.styles.at(slot.style);
  piece.grid = slot.grid;
  piece.key = slot.key;
  piece.seed = seed;
  double barFrames = BarSeconds(slot.grid) * kRate;
  // A loop lasts exactly its bars, so the wrap falls on the beat: eight bars of four beats at
  // tempo 120 give 16 s. Otherwise the slot's own length counts, or failing that the end of the
  // last bar plus half a second for releases.
  uint32_t frames = slot.loop ? (uint32_t)std::llround(barFrames * slot.grid.bars)
                    : slot.seconds > 0
                        ? FramesOf(slot.seconds)
                        : (uint32_t)GridOnset(slot.grid, (uint64_t)slot.grid.bars * slot.grid.beatsPerBar * 4) +
                              FramesOf(kPieceTailSeconds);
  Sound sound;
  sound.channels = 2;
  sound.samples = RenderPiece(piece, frames, slot.loop, slot.parts);
  // A loop is not faded, as its end has to run straight into its start.
  if (!slot.loop) Fade(&sound.samples, 2, 0, FramesOf(kPieceFadeSeconds));
  Level(&sound.samples, 2, slot.loop, kMusicPeakDb);
  sound.loopEnd = slot.loop ? frames : 0;
  return sound;
}

// A style makes the slot music, whatever its other fields say; without one, a negative effect
// means a tone. Effects stay mono.
Sound slot_sound(const Content &content, const SlotDesc &slot, uint32_t seed) {
  if (!slot.style.empty()) return piece_sound(content, slot, seed);
  if (slot.effect < 0) return sine_sound(slot);
  Sound sound;
  sound.samples = RenderEffect(slot.effect, slot.semitones, seed);
  Level(&sound.samples, 1, false, kEffectPeakDb);
  return sound;
}

bool write_bytes(const std::string &path, const std::vector<uint8_t> &bytes, std::string *error) {
  std::error_code ec;
  // The error code is not looked at here: a folder that could not be made shows up as a failed
  // write below.
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (!sndpack::WriteHostFile(path, bytes)) return *error = path + ": cannot write", false;
  return true;
}

bool encode(const std::vector<float> &samples, int channels, std::vector<uint8_t> *ogg,
            std::string *error) {
  std::vector<int16_t> pcm = ToS16(samples);
  return sndpack::EncodeVorbis(pcm.data(), pcm.size() / channels, channels, kRate, ogg, error);
}

// Decodes the coded file again to find the peak a player would meet, in dB below full scale.
double decoded_peak_db(const std::vector<uint8_t> &ogg) {
  auto pcm = TLSoundLib2017::DecodeAudioFromMemory(ogg.data(), ogg.size());
  if (!pcm) return 0.0;
  // Starts at 1 rather than 0 so that silence gives about -90 dB and not the logarithm of zero.
  int peak = 1;
  for (uint32_t i = 0; i < pcm->dataSize / 2; ++i) peak = std::max(peak, std::abs((int)pcm->Samples16()[i]));
  return 20.0 * std::log10(peak / 32767.0);
}

// The coding moves the peak, most of all for noise: when it lands more than
// a quarter dB from the level set, the samples are scaled by the difference
// and coded once more.
bool write_vorbis(const std::string &path, std::vector<float> samples, int channels, double peakDb,
                  std::string *error) {
  constexpr double kPeakToleranceDb = 0.25;
  std::vector<uint8_t> ogg;
  if (!encode(samples, channels, &ogg, error)) return false;
  double off = decoded_peak_db(ogg) - peakDb;
  if (std::fabs(off) > kPeakToleranceDb) {
    // If -3 dB was wanted and the decoded peak is -2 dB, off is 1 and the samples are scaled by
    // 0.891. The second coding is not measured again.
    float scale = (float)std::pow(10.0, -off / 20.0);
    for (float &x : samples) x *= scale;
    if (!encode(samples, channels, &ogg, error)) return false;
  }
  return write_bytes(path, ogg, error);
}

// The slot's sound as a staged file: PCM up to two seconds, Vorbis past.
bool stage_sound(const Sound &sound, const std::string &stem, std::string *file, std::string *error) {
  if (sound.Frames() > FramesOf(kPcmMaxSeconds)) {
    *file = stem + ".ogg";
    return write_vorbis(*file, sound.samples, sound.channels, kMusicPeakDb, error);
  }
  *file = stem + ".wav";
  return write_bytes(*file, wave_file(ToS16(sound.samples), sound.channels), error);
}

// A temporary folder, removed with the object.
struct Stage {
  // Empty when the folder could not be made; users test this before staging anything. The
  // destructor removes the folder, so a copy of the object would take it away from the other.
  std::string dir;
  Stage() {
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kzm-synth-XXXXXX";
    // mkdtemp replaces the X's in pattern itself, which is why the name is read back from there.
    if (mkdtemp(pattern.data())) dir = pattern;
  }
  ~Stage() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

// A bank's slots staged as files, then packed.
struct StagedBank {
  // Borrowed: the description must outlive the bank.
  const BankDesc *desc;
  std::string path;
  Stage stage;
  // One element for each slot of desc, as is loopEnds. Both are sized before the jobs run, so each
  // job writes its own elements without a lock and nothing is moved meanwhile.
  std::vector<std::string> files;
  std::vector<uint32_t> loopEnds;
};

// The job keeps a reference to content and the bank's pointer, so both must stay in place until it
// has run.
Job stage_slot(const Content &content, StagedBank *bank, size_t n) {
  return [&content, bank, n](std::string *error) {
    const SlotDesc &slot = bank->desc->slots[n];
    // Each slot gets its own repeatable noise: bank 2, slot 5 gives 8198. Indexes below 4096
    // cannot run into the next bank, and the 1 keeps bank 0, slot 0 off zero.
    uint32_t seed = (uint32_t)(bank->desc->bank * 4096 + slot.index + 1);
    Sound sound = slot_sound(content, slot, seed);
    bank->loopEnds[n] = sound.loopEnd;
    return stage_sound(sound, bank->stage.dir + "/" + std::to_string(slot.index), &bank->files[n], error);
  };
}

// The packer reads one description at a time: banks are packed in turn.
bool pack_bank(const StagedBank &bank, std::string *error) {
  std::string xml = "<soundbank>\n";
  for (size_t n = 0; n < bank.desc->slots.size(); ++n) {
    const SlotDesc &slot = bank.desc->slots[n];
    xml += "  <slot index=\"" + std::to_string(slot.index) + "\" name=\"" + slot.name + "\" source=\"" +
           bank.files[n] + "\" volumes=\"1 1 1\" pan=\"0\" loop_start=\"0\" loop_end=\"" +
           std::to_string(bank.loopEnds[n]) + "\"/>\n";
  }
  xml += "</soundbank>\n";
  std::string description = bank.stage.dir + "/bank.xml";
  std::error_code ec;
  // write_bytes makes the folder of the description alone, so the bank's own folder is made here.
  fs::create_directories(fs::path(bank.path).parent_path(), ec);
  return write_bytes(description, std::vector<uint8_t>(xml.begin(), xml.end()), error) &&
         sndpack::PackBank(description, bank.path, error);
}

// "/data/sound/x.q7w" under dataDir.
std::string bank_file(const std::string &dataDir, int bank) {
  const char *path = TLSoundLib2017::DefaultBankPath(bank);
  // With dataDir "out", "/data/sound/x.q7w" becomes "out/sound/x.q7w". A bank without a default
  // path gives an empty string, which WriteContent reports as an error.
  return path ? dataDir + (path + std::strlen("/data")) : std::string();
}

bool write_track(const Content &content, const TrackDesc &track, const std::string &dataDir,
                 double seconds, std::string *error) {
  // Checked before the costly rendering, which would yield nothing but silence.
  if (TrackBars(track, seconds) == 0)
    return *error = "track " + std::to_string(track.id) + ": no bar fits in " + std::to_string((int)seconds) + " s",
           false;
  std::string stem = TrackStem(track);
  std::string base = dataDir + "/music/" + stem + "/" + stem;
  std::vector<float> music = RenderTrack(content, track, seconds, kAllParts);
  std::vector<float> preview = Preview(track, music);
  // The excerpt and its fades may leave the preview quieter than the whole track. Its own peak is
  // the target, so write_vorbis corrects for the coding without raising the level.
  double previewPeak = 0.0;
  for (float x : preview) previewPeak = std::max(previewPeak, (double)std::fabs(x));
  if (!write_vorbis(base + ".t8v", music, 2, kMusicPeakDb, error) ||
      !write_vorbis(base + "_pre.t8v", preview, 2, 20.0 * std::log10(previewPeak), error))
    return false;
  // A track without an effect version is done at this point and counts as a success.
  return !track.effectTrack ||
         write_vorbis(base + "_fx.t8v", EffectTrack(track, music), 2, kMusicPeakDb, error);
}

}  // namespace

bool WriteVorbis(const std::string &path, const std::vector<float> &samples, double peakDb,
                 std::string *error) {
  return write_vorbis(path, samples, 2, peakDb, error);
}

bool WriteContent(const Content &content, const std::string &dataDir, double seconds,
                  std::string *error) {
  std::vector<Job> jobs = AutomaJobs(content, dataDir);
  // The tracks first: they are the longest jobs.
  for (const TrackDesc &track : content.tracks)
    jobs.push_back([&content, &track, &dataDir, seconds](std::string *e) {
      // track refers to an element of content.tracks, which stays put until RunJobs returns.
      return write_track(content, track, dataDir, seconds, e);
    });
  // The jobs hold plain pointers to these banks; through unique_ptr each keeps its address while
  // the vector grows. The staging folders go when this vector does, after packing.
  std::vector<std::unique_ptr<StagedBank>> banks;
  for (const BankDesc &desc : content.banks) {
    auto bank = std::make_unique<StagedBank>();
    bank->desc = &desc;
    bank->path = desc.file.empty() ? bank_file(dataDir, desc.bank) : dataDir + "/sound/" + desc.file;
    if (bank->path.empty()) return *error = "bank " + std::to_string(desc.bank) + " is not loaded at boot", false;
    if (bank->stage.dir.empty()) return *error = "cannot make a staging folder", false;
    bank->files.resize(desc.slots.size());
    bank->loopEnds.resize(desc.slots.size());
    for (size_t n = 0; n < desc.slots.size(); ++n) jobs.push_back(stage_slot(content, bank.get(), n));
    banks.push_back(std::move(bank));
  }
  // Packing has to wait until all staged files exist; if a job fails, no bank is packed.
  if (!RunJobs(jobs, error)) return false;
  for (const auto &bank : banks)
    if (!pack_bank(*bank, error)) return *error = bank->path + ": " + *error, false;
  return true;
}

// Writes a small sample of the output: a one-second music file, and a bank of up to two effects
// with that same music as its last slot.
bool WriteSeeds(const Content &content, const std::string &dir, std::string *error) {
  constexpr double kSeedSeconds = 1.0;
  constexpr size_t kSeedEffects = 2;
  if (content.tracks.empty() || content.banks.empty()) return *error = "no tracks or banks", false;
  const TrackDesc &track = content.tracks.front();
  // Long enough for a few bars. TrackBars sets aside a second for the tail, so at tempo 120 with
  // four beats to a bar three of the four are played.
  std::vector<float> music = RenderTrack(content, track, LeadInSeconds(track.grid) + 4 * BarSeconds(track.grid), kAllParts);
  // A second from the first note on: the lead-in before it is silence.
  size_t from = std::min((size_t)GridOnset(track.grid, 0) * 2, music.size());
  size_t count = std::min(music.size() - from, (size_t)FramesOf(kSeedSeconds) * 2);
  music = std::vector<float>(music.begin() + (std::ptrdiff_t)from, music.begin() + (std::ptrdiff_t)(from + count));
  std::string musicFile = dir + "/synth-track.t8v";
  if (!write_vorbis(musicFile, music, 2, kMusicPeakDb, error)) return false;
  // The first bank's first effects as PCM, then the music slice as a
  // Vorbis loop.
  BankDesc seed;
  seed.bank = content.banks.front().bank;
  for (const SlotDesc &slot : content.banks.front().slots)
    if (seed.slots.size() < kSeedEffects && slot.effect >= 0) seed.slots.push_back(slot);
  SlotDesc loop;
  loop.name = "SEED_MUSIC";
  seed.slots.push_back(loop);
  StagedBank bank;
  bank.desc = &seed;
  bank.path = dir + "/synth-bank.q7w";
  if (bank.stage.dir.empty()) return *error = "cannot make a staging folder", false;
  bank.files.resize(seed.slots.size());
  bank.loopEnds.resize(seed.slots.size());
  for (size_t n = 0; n < seed.slots.size(); ++n) {
    // Renumbered before staging, because the index names the staged file, seeds the noise and goes
    // into the bank description.
    seed.slots[n].index = (int)n;
    // The last slot is the music loop, whose file is already written, so it is not staged.
    if (n + 1 < seed.slots.size() && !stage_slot(content, &bank, n)(error)) return false;
  }
  bank.files.back() = musicFile;
  // In frames, so half the sample count: the whole slice loops.
  bank.loopEnds.back() = (uint32_t)(music.size() / 2);
  if (pack_bank(bank, error)) return true;
  // A music file without its bank is not left behind.
  std::remove(musicFile.c_str());
  return false;
}

}  // namespace synth
