// The radar map on screen: the layers of package 119, the markers of the
// two page objects, the ring of list panels and the selected panel, the
// information panel, the page buttons, the render intercept with its mask
// sprites, and the map's mode. Where the pages, the ring and the selection
// stand is the navigator's (scene-radar-map-model.h); this class shows it.
// Owned by the radar-map select scene; main thread only.
#ifndef SCENE_RADAR_MAP_H
#define SCENE_RADAR_MAP_H

#include <cstdint>
#include <memory>

#include "gamehelper-appeal-frame.h"
#include "gamehelper-jacket.h"
#include "scene-radar-map-model.h"
#include "tl2d-layer-set.h"
#include "tl2d-render-intercept.h"
#include "tl2d-sprite.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"
#include "ui-ul-number.h"

enum RadarMapMode { kRadarMapNew, kRadarMapIn, kRadarMapSelect, kRadarMapOut, kRadarMapFailed };
enum RadarMarkerMode { kMarkerNone, kMarkerIn, kMarkerLoop, kMarkerOut, kMarkerGone };

// One episode on the radar.
class CRadarMapMarker {
 public:
  ~CRadarMapMarker() { Release(); }
  void Release();
  void Setup(const WormholeRecord *record, FontSetHandle *fonts);
  void SetMode(int32_t mode);
  void Update(int32_t page_x, int32_t page_y);
  void DrawName();
  bool IsLooping() const;
  // The scripted reveal: false when the episode is not open.
  bool Show();
  void SetHighlighted(bool on) { highlighted_ = on; }
  const WormholeRecord *Record() const { return record_; }

 private:
  int32_t mode_ = kMarkerNone;
  TL2D::CLayer *layer_ = nullptr;
  const WormholeRecord *record_ = nullptr;
  std::unique_ptr<CULKazariFontMcOff> name_;
  int32_t scale_ = 75, fly_ = 10;
  bool highlighted_ = false;
};

// The markers of one page object, following the navigator's page list.
class CRadarMapPage {
 public:
  void Clear();
  // Markers for the list when it holds another page; true when rebuilt.
  bool Sync(const CRadarMapPageList &list, FontSetHandle *fonts);
  void SetMode(int32_t mode);
  void SetX(int32_t x) { x_ = x; }
  void Update();
  CRadarMapMarker *FindMarker(int32_t id);
  int32_t Count() const { return count_; }
  CRadarMapMarker &Marker(int32_t index) { return markers_[index]; }

 private:
  CRadarMapMarker markers_[kRadarMaxMarkers];
  int32_t count_ = 0, mode_ = 0, x_ = -1024, y_ = -1024, page_ = -1;
};

// One tile of the episode list.
class CRadarMapListPanel {
 public:
  ~CRadarMapListPanel() { Destroy(); }
  void Destroy();
  void Setup(int32_t priority, FontSetHandle *fonts, bool selected);
  void Set(const WormholeRecord *record);
  void SetLook(int32_t x, int32_t y, float alpha);
  void Update();
  void Render();
  void PlayOut();

 private:
  TL2D::CLayer *panel_ = nullptr, *empty_ = nullptr;
  std::unique_ptr<CULKazariFontMcOff> name_;
  CULNumberTexture number_;
  bool has_number_ = false;
  int32_t shown_id_ = -1;
  bool shown_ = false;
};

// The jacket an episode's music reward shows: the normal size, held by
// the caller while it is shown.
JacketHandle GetMapJacketTexture(int32_t music, int32_t difficulty);

class CRadarMap {
 public:
  CRadarMap() = default;
  ~CRadarMap() { Destroy(); }
  CRadarMap(const CRadarMap &) = delete;
  CRadarMap &operator=(const CRadarMap &) = delete;

  // False only when the render intercept has no target texture: the map is
  // then failed and decided.
  bool Setup(CWHoleDataMan *holes);
  // -1 advances new -> in -> select -> out (any other -> in).
  void SetMode(int32_t mode);
  void Update();
  void Draw();
  void TurnPage(int32_t delta) { nav_.TurnPage(delta); }
  bool IsPageSettled() const { return nav_.IsPageSettled(); }
  bool IsDecided() const { return decided_; }
  void SetDecided() { decided_ = true; }
  void SetBusy(bool busy) { busy_ = busy; }
  void AddSteps(int32_t steps) { nav_.AddSteps(steps); }
  int32_t CurrentEpisode() const { return nav_.CurrentEpisode(); }
  int32_t CurrentPage() const { return nav_.CurrentPage(); }
  int32_t PageCount() const { return nav_.PageCount(); }
  int32_t Mode() const { return mode_; }
  void ShowExplain();
  bool IsIntroLooping() const;
  bool IsOutFinished() const;
  void PlayEmergency();
  bool IsEmergencyFinished() const;
  bool RevealMarker(int32_t id);
  bool IsMarkerLooping(int32_t id);
  void ReleaseIntercept();
  void Destroy();

  CRadarMapNavigator &Navigator() { return nav_; }
  TL2D::CLayer *Layer(int32_t index) const { return layers_.GetLayer(index); }
  CRadarMapPage &PageObject(int32_t page) { return pages_[page & 1]; }

 private:
  bool SetupIntercept();
  void ShowGeoClips();
  void SetupTexts();
  void SyncPages(bool slide);
  void UpdatePageButtons();
  void UpdateInfoPanel();
  void ShowNumbers(const WormholeRecord *record);
  void ShowReward(const WormholeRecord *record);
  void UpdateCursor(bool jump);
  void UpdateRing();
  void UpdateMask();
  void PlayOut();

  CRadarMapNavigator nav_;
  GraphicUtility::CLayerSet layers_;
  FontSetHandle fonts_;
  CRadarMapPage pages_[2];
  std::unique_ptr<TL2D::CRenderIntercept> intercept_;
  TL2D::CSprite *mask_ = nullptr, *mask_frame_ = nullptr;
  CULKazariFontMcOff name_, place_;
  CRadarMapListPanel ring_[kRadarRingPanels];
  CRadarMapListPanel selected_;
  ThreadedTextureLoader::TextureAndInfo card_;
  JacketHandle jacket_;
  int32_t mode_ = kRadarMapNew;
  int32_t cursor_x_ = -1024, cursor_y_ = -1024, target_x_ = -1024, target_y_ = -1024;
  int32_t mask_counter_ = 0;
  bool decided_ = false, busy_ = false, texts_ready_ = false, intercept_on_ = true;
};

#endif
