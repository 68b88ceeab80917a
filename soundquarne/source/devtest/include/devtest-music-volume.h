// The music volume editor: every music of the database with its levels and
// volume, the volume changed (0..127) while its sound or preview plays,
// the change shown in decibels, and a play started on any chart to hear
// it. Changes go into the loaded music records at once and the initial
// volumes are put back when the scene goes; nothing is saved. With the
// developer flag 64 it plays every chart in turn without input. Main
// thread only.
#ifndef DEVTEST_MUSIC_VOLUME_H
#define DEVTEST_MUSIC_VOLUME_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testmenu-base.h"

namespace TL2D {
class CBoxFillPrim;
class CBoxPrim;
}  // namespace TL2D

constexpr int32_t kMusicVolumeCheckId = 82;
constexpr int32_t kMusicVolumeWindowRows = 75;
constexpr int32_t kMusicVolumeMax = 127;

struct MusicVolumeRow {
  int32_t music_id;
  std::string name;
  int32_t volume;     // 0..127
  int32_t levels[5];  // level + 1, 0 for no such difficulty
};

// The list's cursor (0..n, n the EXIT row) and the 75-row window shown.
struct MusicVolumeWindow {
  int32_t cursor = 0;
  int32_t first = 0;
  int32_t last = kMusicVolumeWindowRows - 1;
};
// A turn of delta rows over n musics: an edge row moving outwards scrolls
// or wraps, the cursor stops at the ends before it wraps, and the window
// follows it.
void MoveMusicVolumeCursor(MusicVolumeWindow *window, int32_t delta, int32_t n);
// The volume after BT-A..D (-5, -1, +1, +5; the first pressed of them).
int32_t StepMusicVolume(int32_t volume, int32_t button);
// 20 log10(edited / initial), 0 when they are equal.
double MusicVolumeDecibels(int32_t initial, int32_t edited);

class CBrallumTestScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  CBrallumTestScene();
  ~CBrallumTestScene() override;
  bool OnAttach(intptr_t data) override;
  // The initial volumes go back into the music records.
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  // Rebuilds the rows from the music database.
  virtual void Reload();

  const std::vector<MusicVolumeRow> &GetEditedRows() const { return edited_; }

 private:
  bool OnMusicRow() const { return window_.cursor < count_; }
  void Leave();
  void StopMusic();
  void PlayChart();
  void ChangeVolume(int32_t volume);
  void ReplaceNames(int32_t key);
  void RenderRow(int32_t index, int32_t line);

  std::vector<MusicVolumeRow> initial_, edited_;
  int32_t count_ = 0;
  std::unique_ptr<TL2D::CBoxFillPrim> bars_;
  std::unique_ptr<TL2D::CBoxPrim> frames_;
  MusicVolumeWindow window_;
  int32_t difficulty_ = 1;
  bool show_decibels_ = true;
  int32_t auto_frames_ = 0;
  bool child_running_ = false;
};

CProcess *CreateBrallumTestScene();

#endif
