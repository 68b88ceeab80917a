// The generated-music system: plans a route of phrases through the chosen
// source musics, renders its wave, writes its chart and mounts both as
// read-only memory files, seen by the game as music 1259. One process-wide
// object; everything but Build runs on the main thread, and Clear, Plan
// and SetParams wait for a Build that is running.
#ifndef GENMUSIC_SYSTEM_H
#define GENMUSIC_SYSTEM_H

#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "genmusic-params.h"
#include "tl2d-typedef.h"

namespace TLSoundLib2017 {
class CVoice;
}
namespace KzmX {
class KzmBackgroundJob;
class KzmBackgroundWorkerThreadPool;
}  // namespace KzmX

constexpr const char *kGeneratedWavePath = "/mnt/vavodovevo_zizeruzu.wav";
constexpr const char *kGeneratedChartPath = "/mnt/vavodovevo_zizeruzu.qel";

namespace VavodovevoZizeruzu {

class CVavodovevoZizeruzuSystem : public TYPEDEF::IUncopyable, public TYPEDEF::InterfaceClass {
 public:
  class CGeneratedMusic : public TYPEDEF::IUncopyable, public TYPEDEF::InterfaceClass {
   public:
    ~CGeneratedMusic() override = default;
    virtual int GetMusicId() const { return GeneratedMusicId; }
    // Null until the track is built.
    virtual const char *GetWavePath() const = 0;
    virtual const char *GetChartPath() const = 0;
    virtual const std::vector<SourcePart> &GetSourceParts() const = 0;
    // The requested musics the wave information knows, in name order.
    virtual const std::vector<SourcePart> &GetFoundParts() const = 0;
    // The seed of the plan.
    virtual uint32_t GetGeneratedId() const = 0;
    virtual int GetLevel() const = 0;
    virtual const AutomationParams &GetParams() const = 0;
    virtual void DrawDebugInfo(double songTimeMs) const = 0;
    virtual std::shared_ptr<TLSoundLib2017::CVoice> CreateSound() const = 0;
  };

  ~CVavodovevoZizeruzuSystem() override = default;
  virtual void SetParams(const AutomationParams &params) = 0;
  // True when a plan is held; targetSeconds is the wished end time.
  virtual bool Plan(float targetSeconds) = 0;
  // Renders, writes and mounts; nothing without a plan, nor when built
  // already unless forced. True when a built track is held afterwards.
  virtual bool Build(bool force) = 0;
  // Null while nothing is planned.
  virtual const CGeneratedMusic *GetGeneratedMusic() const = 0;
  virtual void Clear() = 0;
  // The availability class of the music in version 8's wave information.
  virtual int GetPartValue(int32_t musicId) const = 0;

  // Build(false) as a job of the pool; poll the job before using the view.
  std::shared_ptr<KzmX::KzmBackgroundJob> PostBuild(KzmX::KzmBackgroundWorkerThreadPool &pool);
  // Returns once no build is queued or running.
  void WaitForBuild();

 protected:
  void BuildJobStarted();
  void BuildJobEnded();

 private:
  std::mutex buildMutex_;
  std::condition_variable buildEnded_;
  int32_t pendingBuilds_ = 0;
};

CVavodovevoZizeruzuSystem *GetVavodovevoZizeruzuSystem();

}  // namespace VavodovevoZizeruzu

#endif
