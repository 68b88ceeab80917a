// Output back ends: take rendered blocks of the graph to a device (or to
// nowhere, on the null back end's clock) and optionally record them.
#ifndef TLSOUND_BACKEND_H
#define TLSOUND_BACKEND_H

#include <cstdint>
#include <memory>
#include <string>

#include "engine.h"
#include "wav-recorder.h"

namespace TLSoundLib2017 {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  virtual const char *Name() const = 0;
  virtual uint32_t LatencyFrames() const = 0;
};

// Renders one block of the engine into device, records it, returns it.
void RenderBlock(Engine &engine, WavRecorder *recorder, int32_t *device, uint32_t frames,
                 double handedAt);

class NullBackend : public Backend {
 public:
  NullBackend(std::shared_ptr<Engine> engine, uint32_t blockFrames, bool manual,
              const std::string &recordPath);
  ~NullBackend() override;
  bool Start() override;
  void Stop() override;
  const char *Name() const override { return "null"; }
  uint32_t LatencyFrames() const override { return 0; }
  bool Manual() const { return manual_; }
  // Manual clock: moves the clock, rendering every block whose start it
  // reaches.
  void Advance(uint64_t frames);

 private:
  static intptr_t ThreadMain(void *self);
  void RunRealtime();

  std::shared_ptr<Engine> engine_;
  const uint32_t blockFrames_;
  const bool manual_;
  std::unique_ptr<WavRecorder> recorder_;
  std::unique_ptr<int32_t[]> device_;
  uint64_t renderedEnd_ = 0;
  std::atomic<bool> running_{false};
  int32_t thread_ = 0;
};

// Null when SDL has no device to give.
std::unique_ptr<Backend> OpenSdlBackend(std::shared_ptr<Engine> engine,
                                        const SoundSettings &settings);

}  // namespace TLSoundLib2017

#endif
