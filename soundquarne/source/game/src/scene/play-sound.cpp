// The play's music: bank 2 from the sound file, put through the chart's
// filter definitions over its effect timelines.
#include "chart-qel.h"
#include "play-scene.h"
#include "tlsound-ctrl.h"

namespace {

// Loads the play's sound into bank 2, with the chart parsed first for its effects. Each effect
// becomes a filter of the generator, and the sound file is then loaded through that generator and
// the chart's timelines. A chart that does not load is no failure here: the sound goes in without
// effects, and its own load decides the result.
enum { kFilterLowPass = 1, kFilterHighPass = 2, kFilterBitCrush = 3 };

void SetChartFilters(const ChartData &chart, TLSoundLib2017::CEffectedAudioGenerator *generator) {
  for (size_t i = 0; i < chart.tabEffects.size(); ++i) {
    const TabEffect &effect = chart.tabEffects[i];
    const float third[2] = {effect.group3Float, (float)effect.group3Int};
    const float neutral[1] = {0.0f};
    switch (effect.type) {
      case kFilterLowPass:
        generator->SetFilter((int)i, effect.type, effect.group1, 4);
        break;
      case kFilterHighPass:
        generator->SetFilter((int)i, effect.type, effect.group2, 4);
        break;
      case kFilterBitCrush:
        generator->SetFilter((int)i, effect.type, third, 2);
        break;
      default:
        // Other types still take their index, as type 0 without parameters, so that filter i stays
        // effect i of the chart.
        generator->SetFilter((int)i, 0, neutral, 0);
        break;
    }
  }
}

}  // namespace

bool LoadPlaySound(const char *soundPath, const char *chartPath) {
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  CQelFile chart;
  if (!chart.Load(chartPath)) return sound.ReplaceBank2(soundPath);
  chart.BuildSampleTimelines();
  TLSoundLib2017::CEffectedAudioGenerator generator;
  SetChartFilters(chart.GetData(), &generator);
  for (int slot = 0; slot < TLSoundLib2017::kEffectSlots; ++slot) generator.SetEffectSlot(slot, 32, 4);
  generator.Finalize();
  TLSoundLib2017::EffectTimelines timelines = chart.GetData().timelines;
  timelines.chartVersion = chart.GetData().formatVersion;
  return sound.LoadBank2Effected(soundPath, generator, timelines);
}
