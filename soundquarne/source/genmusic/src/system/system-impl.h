// The generated-music system's one object: the view, the parameters, the
// plan, the rendered track and chart with their mounts, and the wave
// information of every version loaded once at construction.
#ifndef GENMUSIC_SYSTEM_IMPL_H
#define GENMUSIC_SYSTEM_IMPL_H

#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "genmusic-system.h"
#include "genmusic-wave.h"
#include "kzmx-mount.h"

namespace VavodovevoZizeruzu {

constexpr int32_t kWaveInfoVersionCount = 9;  // 0 (always empty) .. 8
constexpr int32_t kDefaultWaveInfoVersion = 8;

class CVavodovevoZizeruzuSystemImpl : public CVavodovevoZizeruzuSystem {
 public:
  class CPartialGameMusicDataImpl : public CGeneratedMusic {
   public:
    const char *GetWavePath() const override;
    const char *GetChartPath() const override;
    const std::vector<SourcePart> &GetSourceParts() const override;
    const std::vector<SourcePart> &GetFoundParts() const override;
    uint32_t GetGeneratedId() const override;
    int GetLevel() const override;
    const AutomationParams &GetParams() const override;
    void DrawDebugInfo(double songTimeMs) const override;
    std::shared_ptr<TLSoundLib2017::CVoice> CreateSound() const override;

    const CVavodovevoZizeruzuSystemImpl *system = nullptr;
  };

  CVavodovevoZizeruzuSystemImpl();
  ~CVavodovevoZizeruzuSystemImpl() override;

  void SetParams(const AutomationParams &params) override;
  bool Plan(float targetSeconds) override;
  bool Build(bool force) override;
  const CGeneratedMusic *GetGeneratedMusic() const override;
  void Clear() override;
  int GetPartValue(int32_t musicId) const override;

 private:
  void ClearResults();
  const WaveInfoTable &VersionTable(int32_t version) const;

  CPartialGameMusicDataImpl view_;
  AutomationParams current_;
  AutomationParams generated_;
  std::vector<SourcePart> found_;
  std::shared_ptr<AutoDj::TrackGenerator> generator_;
  std::shared_ptr<QelDj::IQelDj> writer_;
  WaveInfoTable defaults_;
  std::shared_ptr<DecodedPCMData> track_;
  std::shared_ptr<KzmX::KzmMemFileMounter> waveMount_;
  std::shared_ptr<KzmX::KzmMemFileMounter> chartMount_;
  std::array<WaveInfoTable, kWaveInfoVersionCount> tables_;
};

// A field that no table, generator or writer exists for: false after one
// log line naming it.
bool CheckVersions(const AutomationParams &params, const char *caller);
std::shared_ptr<AutoDj::TrackGenerator> GenerateBestTrack(
    const VersionedParams &gene, const std::vector<MusicDefinition> &definitions, float targetSeconds);
std::shared_ptr<QelDj::IQelDj> WriteGeneratedChart(int32_t version,
                                                   std::map<std::string, SourcePart> names,
                                                   std::map<std::string, LoadedSourcePart> loaded,
                                                   const AutoDj::TrackGenerator &generator,
                                                   const WaveInfoTable &defaults);
// The fill sections take the common chord music's fill candidates, drawn
// from random; without candidates nothing changes and nothing is drawn.
void PlaceCommonFills(const LoadedSourcePart &common, std::mt19937 *random,
                      std::vector<SectionEntry> *sections);
// i in 0..k-1 from the generator, without modulo bias; k 1 draws nothing.
uint32_t DrawCandidate(std::mt19937 *random, uint32_t k);
void DrawAutomationDebugInfo(const AutoDj::TrackGenerator &generator, double songTimeMs);

}  // namespace VavodovevoZizeruzu

#endif
