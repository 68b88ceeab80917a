// The planned phrase list rendered into the generated track: bodies at
// full gain, layers with the bass cut, the 32-beat overlay markers as
// 48-beat layers of the common layer music.
#include <algorithm>

#include "genmusic-wave.h"
#include "kzm-log.h"

namespace {

using AutoDj::WaveProcessor::TrackData;

constexpr float kOverlayMarkerBeats = 32.0f;

// Only kind 2 entries of exactly 32 beats are markers. Each becomes a layer of the common music
// and grows by the tail, from 32 to 48 beats; other entries stay unchanged.
void MarkOverlays(std::vector<PhraseEntry> *phrases) {
  for (PhraseEntry &entry : *phrases) {
    if (entry.kind != 2 || entry.length != kOverlayMarkerBeats) continue;
    entry.musicName = kCommonLayerName;
    entry.kind = 1;
    entry.length += kGeneratedTailBeats;
  }
}

// Leaves room for a tail after each phrase and never returns less than the minimum length.
float EndBeat(const std::vector<PhraseEntry> &phrases) {
  float end = kGeneratedMinimumBeats;
  for (const PhraseEntry &entry : phrases)
    end = std::max(end, entry.position + entry.length + kGeneratedTailBeats);
  return end;
}

const TrackData *PhraseWave(const std::map<std::string, LoadedSourcePart> &loaded,
                            const PhraseEntry &entry) {
  auto part = loaded.find(entry.musicName);
  // Null covers a music that was not loaded and a wave number without a slot; a slot whose wave
  // failed to load is null itself.
  if (part == loaded.end() || entry.wave < 0 || (size_t)entry.wave >= part->second.waves.size())
    return nullptr;
  return part->second.waves[(size_t)entry.wave].get();
}

}  // namespace

std::shared_ptr<DecodedPCMData> RenderGeneratedWave(std::map<std::string, LoadedSourcePart> loaded,
                                                    const AutoDj::TrackGenerator &generator,
                                                    const WaveInfoTable &defaults) {
  log_misc("APU", "Generating WAVE...");
  std::vector<PhraseEntry> phrases = generator.GetPhraseList();
  // The map was passed by value, so adding the common layer music does not change the caller's
  // copy.
  loaded[kCommonLayerName] = LoadSourcePart(GetWaveInfo(defaults, kCommonLayerMusicId), 0, true);
  // Must run before the length is measured and the waves are looked up, since it changes both
  // lengths and music names.
  MarkOverlays(&phrases);
  std::shared_ptr<TrackData> track = TrackData::Create(kGeneratedTempo, 0);
  track->Reserve(EndBeat(phrases));
  for (const PhraseEntry &entry : phrases) {
    const TrackData *wave = PhraseWave(loaded, entry);
    // A phrase without a wave leaves a gap, and the rest of the track is still rendered.
    if (!wave) continue;
    track->Mix(entry.position, *wave->GetPhrase(entry.sourceStart, entry.length), entry.kind == 1, 0.0f);
  }
  return track->Finalize();
}
