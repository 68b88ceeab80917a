// The system sound volume check: the game's system sound banks loaded
// anew, every voice listed with its name from the C header beside its bank,
// the chosen voice played, and its three channel volumes changed with the
// left knob and shown as bars against the volumes of the sound file itself.
// Changes live in the loaded banks only. Main thread only.
#ifndef DEVTEST_SOUND_CHECK_H
#define DEVTEST_SOUND_CHECK_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testmenu-base.h"

namespace TL2D {
class CBoxFillPrim;
class CBoxPrim;
}  // namespace TL2D
namespace TLSoundLib2017 {
class CVoice;
}

constexpr int32_t kSystemVolumeCheckProcessId = 40;
constexpr int32_t kSoundCheckVolumeMax = 500;
constexpr int32_t kSoundCheckRowsPerPage = 60;
constexpr const char *kSoundCheckUnnamed = "???";

// Voice n is named by the n-th "#define" line, whatever it defines; voices
// past the names are "???", names past the voices are dropped.
std::vector<std::string> ParseSoundNameHeader(const char *text, size_t size, int32_t voices);
// The same from a file; every voice "???" when it cannot be read.
std::vector<std::string> ReadSoundNameHeader(const char *path, int32_t voices);

struct SoundCheckRow {
  int32_t bank;
  std::string pack;
  int32_t voice;
  std::string name;
  int32_t file_volumes[3];  // as the file carries them, times 127
  int32_t live_volumes[3];  // of the bank's voice, 0..500
};
using SoundCheckVoices = std::vector<std::shared_ptr<TLSoundLib2017::CVoice>>;
// One row per voice of the file, the live volumes from the bank's voice of
// the same index (the file's when the bank has none).
void AppendSoundCheckRows(int32_t bank, const std::string &pack, const SoundCheckVoices &file,
                          const SoundCheckVoices &live, const std::vector<std::string> &names,
                          std::vector<SoundCheckRow> *rows);
// Loads the bank and its header and appends its rows; nothing for a bank
// whose file yields no voice.
void LoadSoundCheckBank(int32_t bank, const char *stem, const char *extension, std::vector<SoundCheckRow> *rows);
// Adds delta to each live volume, stopping at 0 and 500.
void AddSoundCheckVolume(SoundCheckRow *row, int32_t delta);
// The cursor moved by delta over rows + 1 places (the last is EXIT),
// wrapping at both ends.
int32_t WrapSoundCheckCursor(int32_t cursor, int32_t delta, int32_t rows);

class CSystemSoundVolumeCheckScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  CSystemSoundVolumeCheckScene();
  ~CSystemSoundVolumeCheckScene() override;
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  virtual void ResetCursor() { cursor_ = 0; }

 private:
  struct EqBand {
    float centre, bandwidth, gain;
  };
  void ChangeLiveVolumes(SoundCheckRow *row, int32_t delta);
  void RenderRow(const SoundCheckRow &row, int32_t index);

  std::vector<SoundCheckRow> rows_;
  std::unique_ptr<TL2D::CBoxPrim> outlines_;
  std::unique_ptr<TL2D::CBoxFillPrim> bars_;
  int32_t row_count_ = 0;
  int32_t cursor_ = 0;
  EqBand bands_[6] = {{8000, 12, 0}, {8000, 12, 0}, {8000, 12, 0}, {8000, 12, 0}, {8000, 12, 0}, {8000, 12, 0}};
  int32_t band_ = 0;
};

CProcess *CreateSystemSoundVolumeCheckScene();

#endif
