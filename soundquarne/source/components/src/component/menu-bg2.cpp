// The menus' looping background movie: one shared component over the one
// movie player.
#include "app-menu-bg2.h"

#include <string>

#include "media-movie-player.h"
#include "device-monitor.h"
#include "device-table.h"

namespace {

CMenuBG2 *g_menuBackground = nullptr;

// The cabinet's type is the type of its monitor; 0 before the devices
// exist.
int32_t CabinetType() {
  CMonitorDevice *monitor = GetMonitorDevice();
  return monitor == nullptr ? 0 : monitor->GetMonitorType();
}

}  // namespace

const char *MenuBackgroundMovie(int32_t cabinetType) {
  return cabinetType == kMenuBackgroundVipCabinet ? "testbg2_fhd_vip.wmv" : "testbg2_fhd.wmv";
}

CMenuBG2 *CMenuBG2::Open(int32_t kind) {
  if (g_menuBackground != nullptr) {
    g_menuBackground->SetKind(kind);
    return g_menuBackground;
  }
  g_menuBackground = new CMenuBG2;
  g_menuBackground->Create(kMenuBackgroundPriority);
  g_menuBackground->SetKind(kind);
  g_menuBackground->SetVisible(true);
  return g_menuBackground;
}

void CMenuBG2::PrepareMovie() { GetMoviePlayer()->Prepare(MenuBackgroundMovie(CabinetType())); }

CMenuBG2 *CMenuBG2::GetInstance() { return g_menuBackground; }

void CMenuBG2::Destroy() {
  delete g_menuBackground;
  g_menuBackground = nullptr;
}

CMenuBG2::~CMenuBG2() { Release(); }

void CMenuBG2::SetKind(int32_t kind) {
  kind_ = kind;
  RefreshMovie();
}

void CMenuBG2::RefreshMovie() {
  CMoviePlayer *player = GetMoviePlayer();
  const char *movie = MenuBackgroundMovie(CabinetType());
  // Without its movie the menus show no background.
  if (!player->IsLoaded(movie) && !player->Load(movie, nullptr, 0)) player->Stop();
  SetVisible(IsVisible());
}

void CMenuBG2::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  CMoviePlayer *player = GetMoviePlayer();
  if (visible) {
    player->SetLoop(true);
    player->Play();
  } else {
    player->Rewind();
  }
}

void CMenuBG2::Release() { GetMoviePlayer()->Stop(); }

bool CMenuBG2::Update() {
  if (!IsActive()) return false;
  GetMoviePlayer()->Update();
  return true;
}

void CMenuBG2::Draw() {
  // A hidden background clears what it drew.
  GetMoviePlayer()->Draw(GetPriority());
}
