// The game's sound control: the bank table and the operations on its
// voices. The table mutex guards the table only; voice controls take the
// graph's lock themselves.
#include "tlsound-ctrl.h"

#include <algorithm>
#include <cmath>

#include "kzm-fs.h"
#include "kzm-log.h"
#include "kzm-vfs.h"

namespace TLSoundLib2017 {

namespace {

// Game levels run 0..127; dividing by this turns them into the linear factors voices take.
constexpr int kMaxLevel = 127;
constexpr int kFullGainSystemVoice = 114;
// Slots 0..8 of the music bank; later slots are left alone by FadeOutBank2Voices.
constexpr int kBank2FadedVoices = 9;

struct DefaultBank {
  int bank;
  const char *path;
  bool putBack;  // by LoadDefaultBanks, from the sounds decoded at boot
};

// Loaded at boot in this order.
constexpr DefaultBank kDefaultBanks[] = {
    {8, "/data/sound/ver5/bgm_00.t8p", true},        {9, "/data/sound/ver5/general_sampler.t8p", false},
    {10, "/data/sound/ver5/se_01_short.t8p", false}, {11, "/data/sound/ver5/se_02_in.t8p", false},
    {12, "/data/sound/ver5/se_03_out.t8p", false},   {13, "/data/sound/ver5/virtical_shot.t8p", false},
    {14, "/data/sound/ver5/voice_aoi_00.t8p", false}, {15, "/data/sound/ver5/voice_sora_00.t8p", false},
    {3, "/data/sound/sys_sd.q7w", true},             {4, "/data/sound/sys_sd_shotfx.q7w", false},
    {1, "/data/sound/sys_sd_sram.q7w", false},       {0, "/data/sound/sys_sd_credit.q7w", false},
    {6, "/data/sound/ver5/title.t8p", true},         {7, "/data/sound/ver5/slam.t8p", false},
};

// 127 gives 1.0 and 64 about 0.504. Nothing is clamped here, so 254 would give 2.0. NaN and
// infinity become silence.
float level(float value) { return std::isfinite(value) ? value / kMaxLevel : 0.0f; }

}  // namespace

// Gives null for a bank outside the table, such as 2 or 5.
const char *DefaultBankPath(int bank) {
  for (const DefaultBank &d : kDefaultBanks)
    if (d.bank == bank) return d.path;
  return nullptr;
}

CtrlSound &CtrlSound::Get() {
  static CtrlSound control;
  return control;
}

CtrlSound::CtrlSound() = default;
CtrlSound::~CtrlSound() { Shutdown(); }

// The manager must start first, because a voice binds to the running graph when it is made. A bank
// that fails to load does not fail the boot; its slots just stay empty.
bool CtrlSound::Boot(const SoundSettings &settings) {
  if (!manager_.Startup(settings)) return false;
  // A NaN or infinite lead would spoil every position read later, so it counts as none.
  leadMs_ = std::isfinite(settings.positionLeadMs) ? settings.positionLeadMs : 0.0;
  for (const DefaultBank &d : kDefaultBanks) {
    // Banks that LoadDefaultBanks puts back go through kept_, which leaves their decoded sound
    // ready for it.
    if (d.putBack) Install(d.bank, kept_.Voices(d.path));
    else LoadBank(d.bank, d.path, 0);
  }
  return true;
}

// Voices are dropped before the manager stops, and the table lock is released before that. The
// destructor calls this too; a second call finds nothing left to do.
void CtrlSound::Shutdown() {
  {
    std::lock_guard<std::mutex> guard(table_);
    for (auto &bank : banks_) bank.clear();
    retired_.clear();
  }
  kept_.Clear();
  manager_.Shutdown();
}

CSoundManager &CtrlSound::GetSoundManager() { return manager_; }

// The pointer is copied under the lock, so the voice stays valid for the caller even if Install
// replaces the bank a moment later. Null means a bad bank, a bad index or an empty slot.
std::shared_ptr<CVoice> CtrlSound::Voice(int bank, int index) {
  if (bank < 0 || bank >= kBankCount || index < 0) return nullptr;
  std::lock_guard<std::mutex> guard(table_);
  const auto &voices = banks_[bank];
  return (size_t)index < voices.size() ? voices[index] : nullptr;
}

// Returns a snapshot, so callers walk the bank and control its voices without holding the table
// lock. Entries may be null.
std::vector<std::shared_ptr<CVoice>> CtrlSound::Bank(int bank) {
  if (bank < 0 || bank >= kBankCount) return {};
  std::lock_guard<std::mutex> guard(table_);
  return banks_[bank];
}

std::vector<std::shared_ptr<CVoice>> CtrlSound::GetBankVoices(int bank) { return Bank(bank); }

bool CtrlSound::PlayVoice(int bank, int index, bool loop) {
  if (bank == kMusicBank) return PlayBankVoices(bank, index, loop);
  auto voice = Voice(bank, index);
  if (!voice) return false;
  voice->Play(loop);
  return true;
}

bool CtrlSound::PlayBankVoices(int bank, int index, bool loop) {
  // Only slot 0 of the music bank stands for the whole bank. Any other slot, or any other bank,
  // plays a single voice.
  if (bank != kMusicBank || index != 0) {
    auto voice = Voice(bank, index);
    if (!voice) return false;
    voice->Play(loop);
    return true;
  }
  auto voices = Bank(bank);
  // A bank with nothing but empty slots answers false instead of reporting a start.
  bool any = std::any_of(voices.begin(), voices.end(), [](const auto &v) { return v != nullptr; });
  if (any) PlayVoicesTogether(voices, loop);
  return any;
}

bool CtrlSound::StopVoice(int bank, int index) {
  auto voice = Voice(bank, index);
  if (!voice) return false;
  voice->Stop();
  return true;
}

void CtrlSound::StopBank(int bank) {
  for (const auto &voice : Bank(bank))
    if (voice) voice->Stop();
}

void CtrlSound::StopAll() {
  // Starts at bank 1, so bank 0 plays on; FadeOutAll does include bank 0.
  for (int bank = 1; bank < kBankCount; ++bank) StopBank(bank);
}

void CtrlSound::FadeInVoice(int bank, int index) {
  if (auto voice = Voice(bank, index)) voice->FadeIn();
}

void CtrlSound::FadeOutVoice(int bank, int index) {
  if (auto voice = Voice(bank, index)) voice->FadeOut();
}

void CtrlSound::FadeOutBank(int bank) {
  for (const auto &voice : Bank(bank))
    if (voice) voice->FadeOut();
}

void CtrlSound::FadeOutAll() {
  for (int bank = 0; bank < kBankCount; ++bank) FadeOutBank(bank);
}

void CtrlSound::FadeOutBank2Voices() {
  for (int index = 0; index < kBank2FadedVoices; ++index) FadeOutVoice(kMusicBank, index);
}

bool CtrlSound::IsVoicePlaying(int bank, int index) {
  auto voice = Voice(bank, index);
  return voice && voice->IsPlaying();
}

uint32_t CtrlSound::GetVoicePositionMs(int bank, int index) {
  auto voice = Voice(bank, index);
  // Without this test a stopped voice would read the lead, for example 28, instead of 0.
  if (!voice || !voice->IsPlaying()) return 0;
  // The added 0.1 keeps a position just below a whole millisecond from being cut down: 999.95 + 28
  // + 0.1 gives 1028, where 1027.95 would give 1027. A negative lead can bring the sum below zero,
  // which must not be converted to unsigned.
  double ms = voice->GetPositionMs() + leadMs_ + 0.1;
  return ms > 0.0 ? (uint32_t)ms : 0;
}

void CtrlSound::SetVoiceVolume(int bank, int index, float value) {
  if (auto voice = Voice(bank, index)) voice->SetVolume(level(value));
}

void CtrlSound::SetVoiceGain(int bank, int index, float value) {
  if (auto voice = Voice(bank, index)) voice->SetGain(level(value));
}

void CtrlSound::SetMasterVolume(float value) { manager_.SetMasterVolume(level(value)); }

void CtrlSound::SetBank2ChannelVolumes(float value) {
  float v = level(value);
  for (const auto &voice : Bank(kMusicBank))
    if (voice) voice->SetChannelVolumes(v, v, v);
}

// Reads the front channel only and cuts the fraction: a volume of 0.5 is 63.5 and reads 63.
int CtrlSound::GetSystemVoiceLevel(int index) {
  auto voice = Voice(kSystemBank, index);
  return voice ? (int)(voice->GetChannelVolumes()[0] * kMaxLevel) : 0;
}

void CtrlSound::SetSystemVoiceFullGain() {
  SetVoiceGain(kSystemBank, kFullGainSystemVoice, kMaxLevel);
}

// Takes over the voices and puts them in the table; bank must already be in range. The replaced
// voices are stopped but kept in retired_, because freeing one before its stop ramp ends would
// click. UpdateSound frees them later.
void CtrlSound::Install(int bank, std::vector<std::shared_ptr<CVoice>> voices) {
  // Done before the voices reach the table, so no other caller sees a system voice without its
  // gain of 1.
  if (bank == kSystemBank)
    for (const auto &voice : voices)
      if (voice) voice->SetGain(1.0f);
  std::lock_guard<std::mutex> guard(table_);
  // Stop takes the graph's lock while the table lock is held, so the order is table first, then
  // graph. Taking them the other way round elsewhere could deadlock.
  for (const auto &old : banks_[bank])
    if (old) old->Stop();
  if (!banks_[bank].empty()) retired_.push_back(std::move(banks_[bank]));
  banks_[bank] = std::move(voices);
}

bool CtrlSound::LoadBank(int bank, const char *path, uint32_t /*flags*/) {
  if (bank < 0 || bank >= kBankCount || !path) return false;
  // Decoded before the table is touched, so other calls go on meanwhile.
  auto voices = LoadSoundFileVoices(path, 0);
  bool loaded = !voices.empty();
  // A failed load still installs its empty list, so the old bank stops and false means the bank is
  // now empty.
  Install(bank, std::move(voices));
  return loaded;
}

bool CtrlSound::ReplaceBank2(const char *path) { return LoadBank(kMusicBank, path, 0); }

void CtrlSound::ReleaseBank2() { Install(kMusicBank, {}); }

bool CtrlSound::IsBank2Ready() { return true; }

namespace {

// The effect track: the file's second voice, else "NAME_fx.t8v" beside a
// "NAME.t8v" when there is one.
std::shared_ptr<DecodedPCMData> effect_track(const std::string &path,
                                             const std::vector<std::shared_ptr<CVoice>> &voices) {
  if (voices.size() > 1 && voices[1]) return voices[1]->GetSource();
  const std::string suffix = ".t8v";
  // The length test keeps the subtraction from wrapping and refuses a bare ".t8v". The comparison
  // is case-sensitive.
  if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix))
    return nullptr;
  std::string fx = path.substr(0, path.size() - suffix.size()) + "_fx" + suffix;
  kzm_stat st;
  // Tested first because the effect file is optional, and the loader would log a missing one as a
  // failure.
  if (kzm_fs_lstat(fx.c_str(), &st) != 1) return nullptr;
  auto fxVoices = LoadSoundFileVoices(fx.c_str(), 0);
  return fxVoices.empty() || !fxVoices[0] ? nullptr : fxVoices[0]->GetSource();
}

}  // namespace

// Renders the music with its effects into new sounds and installs one voice for each, in the
// generator's order. The loaded voices serve only as sources and are never played.
bool CtrlSound::LoadBank2Effected(const char *path, const CEffectedAudioGenerator &generator,
                                  const EffectTimelines &timelines) {
  auto loaded = path ? LoadSoundFileVoices(path, 0) : std::vector<std::shared_ptr<CVoice>>();
  // Slot 0 holds the music itself; without it the music bank is emptied, not left with the
  // previous song.
  if (loaded.empty() || !loaded[0]) {
    Install(kMusicBank, {});
    return false;
  }
  // May be null, which is passed on to the generator as no effect track.
  auto track = effect_track(path, loaded);
  std::vector<std::shared_ptr<CVoice>> voices;
  for (auto &pcm : generator.Generate(*loaded[0]->GetSource(), track.get(), timelines))
    voices.push_back(manager_.CreateVoice(pcm));
  Install(kMusicBank, std::move(voices));
  return true;
}

// The caution puts these back after every play: decoding them again each
// time held its last frame for close to half a second.
void CtrlSound::LoadDefaultBanks(void *, int, bool) {
  // Puts back banks 8, 3 and 6 with fresh voices; the ones they replace are stopped and retired by
  // Install. The arguments are not used.
  for (const DefaultBank &d : kDefaultBanks)
    if (d.putBack) Install(d.bank, kept_.Voices(d.path));
}

void CtrlSound::SetPreviewSource(PreviewSource source) {
  std::lock_guard<std::mutex> guard(table_);
  preview_ = std::move(source);
}

void CtrlSound::PlayMusicPreview(int music, int difficulty, bool loop) {
  // Comes first so that the old preview falls silent even when the new one cannot be found or
  // loaded.
  StopBank(kPreviewBank);
  PreviewSource source;
  {
    // The source is copied out and called without the lock. The mutex is not recursive, so a
    // source that called back into this control would otherwise deadlock.
    std::lock_guard<std::mutex> guard(table_);
    source = preview_;
  }
  std::string path;
  // Full level, unless the source sets another.
  int volume = kMaxLevel;
  if (!source || !source(music, difficulty, &path, &volume)) {
    log_warning("Sound", "no preview for music %d difficulty %d", music, difficulty);
    return;
  }
  if (!LoadBank(kPreviewBank, path.c_str(), 0)) {
    log_warning("Sound", "preview %s of music %d did not load", path.c_str(), music);
    return;
  }
  // Must follow the load, which brings new voices. Play resets the volume but keeps the gain, so
  // the level survives the start: 100 gives about 0.79.
  SetVoiceGain(kPreviewBank, 0, (float)std::clamp(volume, 0, kMaxLevel));
  PlayVoice(kPreviewBank, 0, loop);
}

// Mutes by gain instead of stopping, so voices started together stay in step and a switch lands at
// the same point in the song. A negative index, or one past the end, mutes the whole bank.
void CtrlSound::SoloBank2Voice(int index) {
  auto voices = Bank(kMusicBank);
  for (size_t n = 0; n < voices.size(); ++n)
    if (voices[n]) voices[n]->SetGain(index >= 0 && (size_t)index == n ? 1.0f : 0.0f);
}

// Effects 0 and 1 both select voice 0, 2 selects voice 1, and so on.
void CtrlSound::SelectEffectTrack(int effect) { SoloBank2Voice(std::max(effect - 1, 0)); }

void CtrlSound::SetBankFilter(int bank, float amount) {
  // The amount is cut to a whole number, so anything below 1 turns the filter off.
  int a = std::isfinite(amount) ? (int)std::clamp(amount, 0.0f, (float)kMaxLevel) : 0;
  float cutoff = a ? BankFilterCutoff(a) : 0.0f;
  // Only the music bank is lowered, and only from amount 4 on: 4 gives 0.8, falling evenly to 0.57
  // at 127.
  float factor = bank == kMusicBank && a >= 4 ? 0.8f - 0.23f * (float)(a - 4) / 123.0f : 1.0f;
  for (const auto &voice : Bank(bank))
    if (voice) voice->SetFilter(cutoff, factor);
}

// An exponential sweep over amounts 1..127: 1 gives 16,000 Hz, 64 about 1,131 Hz and 127 gives 80
// Hz. Amount 0 means no filter and is handled by SetBankFilter before it gets here.
float BankFilterCutoff(int amount) {
  return (float)(16000.0 * std::pow(200.0, -(amount - 1) / 126.0));
}

// Needs calling regularly, since replaced voices are held until it finds them idle.
void CtrlSound::UpdateSound() {
  // Declared before the guard so that it is destroyed after it: the voices are freed once the
  // table lock is released.
  std::vector<std::shared_ptr<CVoice>> freed;
  std::lock_guard<std::mutex> guard(table_);
  for (auto &bank : retired_)
    for (auto &voice : bank)
      if (voice && voice->IsIdle()) freed.push_back(std::move(voice));
  // Moved-out entries are null, so a bank goes once its last voice has been taken; slots that were
  // empty from the start do not hold it back.
  std::erase_if(retired_, [](const auto &bank) {
    return std::all_of(bank.begin(), bank.end(), [](const auto &v) { return v == nullptr; });
  });
}

}  // namespace TLSoundLib2017
