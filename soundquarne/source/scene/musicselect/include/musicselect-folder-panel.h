// CGenreFolderPanel: the plate a grid cell shows instead of a music cell
// when it holds a folder or a sort-group header: the folder's names, its
// description and song count, a grey frame with the reason when it cannot
// be opened, and the select or chosen caption. The list owns fifteen,
// beside its music cells. Without package 35 loaded it has no layer and
// every operation that needs one does nothing. Main thread only.
#ifndef MUSICSELECT_FOLDER_PANEL_H
#define MUSICSELECT_FOLDER_PANEL_H

#include <cstdint>
#include <memory>
#include <vector>

#include "app-state-func.h"
#include "musicselect-folders.h"
#include "tl2d-layer.h"
#include "ui-kazari-font.h"
#include "ui-ul-sprite.h"

class CGenreFolderPanel {
 public:
  CGenreFolderPanel();
  ~CGenreFolderPanel();
  CGenreFolderPanel(const CGenreFolderPanel &) = delete;
  CGenreFolderPanel &operator=(const CGenreFolderPanel &) = delete;

  // A negative count keeps the one held.
  void SetFolder(const MusicFolder &folder, int32_t count, bool force);
  void Open(const MusicFolder &folder);
  void Close();
  bool IsShown() const;
  bool IsIdle() const;
  const MusicFolder &GetFolder() const { return folder_; }
  int32_t GetCount() const { return count_; }
  uint8_t GetSelectMode() const { return selectMode_; }
  void SetSelectMode(uint8_t mode);
  void SetPosition(float x, float y);
  void SetAlpha(float alpha);
  void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void Update();
  void Draw();

  TL2D::CLayer *GetLayer() const { return layer_; }
  // The texts of the plate, in slot order, and the grey frame.
  const std::vector<std::unique_ptr<CULKazariFont>> &GetTexts() const { return texts_; }
  const CULSprite &GetGreyFrame() const { return greyFrame_; }

 private:
  void StateFuncIdle();
  void StateFuncIn();
  void StateFuncShown();
  void StateFuncOut();
  void Refresh();
  void ShowCaptions();

  CStateFuncHolder<CGenreFolderPanel> state_;
  TL2D::CLayer *layer_ = nullptr;
  MusicFolder folder_;
  std::vector<std::unique_ptr<CULKazariFont>> texts_;
  CULSprite greyFrame_;
  uint8_t selectMode_ = 0;
  int32_t count_ = 0;
  float alpha_ = 1.0f;
  int32_t layout_ = 0;
  TL2D::IntRect rect_ = {0, 0, 0, 0};
};

#endif
