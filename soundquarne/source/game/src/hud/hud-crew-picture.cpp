// The crew's picture while a matched play waits: row 8's "chara_usr"
// shows the crew's own movie from the crew's graphics package, the special
// crew's matching movie or else its character animation, and sends it out
// when the matching is complete. A crew package that is not loaded leaves
// the picture empty; the intro goes on without it.
#include "gamehelper-cabinet.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "hud/hud-layout.h"
#include "play-crew.h"
#include "play-hud.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package.h"
#include "tl2d-package-table.h"

namespace {

constexpr float kCrewMovieScale = 1.7f;
constexpr int32_t kCrewPictureEffect = (int32_t)0x80000001u;
// The clip holds at its animation's last frame instead of looping.
constexpr uint32_t kClipHoldAtEnd = 0x101C;

// The movie on every instance of the layer's clip at the crew's scale; the
// handle of the clip, invalid when it has none.
TL2D::CMovieClip AttachCrewMovie(TL2D::CLayer *row, const char *path, TL2D::PackageSlot *crewPackage,
                                 const char *movie) {
  TL2D::CMovieClip clip;
  if (!clip.Init(row->GetLayerId(), path)) return clip;
  if (!clip.AttachMovieFromPackage(crewPackage, movie)) return TL2D::CMovieClip{};
  clip.SetScale(kCrewMovieScale);
  return clip;
}

bool IsSpecialCrew() {
  const CrewLevelInfo *record = GetCrewLevelInfo(GetPlayerCrewId(), kCrewOwnedLevel);
  return record && record->special != 0;
}

}  // namespace

bool UsesMatchingCrewPicture(const char *crewPackage, bool matchingMode, bool matched) {
  return crewPackage && crewPackage[0] && matchingMode && matched;
}

void PutMatchingCrewPicture(TL2D::CLayer *row, TL2D::PackageSlot *crewPackage, bool special) {
  if (!row || !crewPackage) return;
  row->SetFrameLabel("mat_in", true, true);
  row->SetEffectKind(kCrewPictureEffect);
  TL2D::CMovieClip shown, hidden;
  if (special) {
    shown = AttachCrewMovie(row, "mach_chara_usr", crewPackage, "mach_neu");
    hidden.Init(row->GetLayerId(), "mode_chara_usr");
  } else {
    TL2D::CMovieClip mode;
    if (mode.Init(row->GetLayerId(), "mode_chara_usr")) ixa_mc_set(mode.GetId(), kClipHoldAtEnd, (int32_t)1);
    shown = AttachCrewMovie(row, "mode_chara_usr", crewPackage, "chara_anime");
    if (shown.IsValid()) shown.SetFrameLabel("in", true, true);
    hidden.Init(row->GetLayerId(), "mach_chara_usr");
  }
  if (hidden.IsValid()) hidden.SetVisible(false);
}

void SendMatchingCrewPictureOut(TL2D::CLayer *row, bool special) {
  if (!row) return;
  TL2D::CMovieClip clip;
  if (!clip.Init(row->GetLayerId(), special ? "mach_chara_usr" : "mode_chara_usr")) return;
  clip.SetFrameLabel(special ? "mach_go" : "out", true, true);
}

bool cPlayHud::UsesCrewPicture() const {
  return UsesMatchingCrewPicture(GetPlayerCrewPackagePath(), IsMatchingModeEnabled(), IsMatching());
}

void cPlayHud::CreateCrewPicture() {
  if (!UsesCrewPicture()) return;
  TL2D::PackageSlot *crewPackage = TL2D::GetPackageSlotTable()->FindPackageByName(GetPlayerCrewPackagePath());
  PutMatchingCrewPicture(RowLayer(kHudRowCrew), crewPackage, IsSpecialCrew());
}

void cPlayHud::SendCrewPictureOut() {
  TL2D::CLayer *row = RowLayer(kHudRowCrew);
  if (!row) return;
  bool special = IsSpecialCrew();
  SendMatchingCrewPictureOut(row, special);
  PlayCrewSpecialVoice(2, -1);
  row->SetFrameLabel("mat_comp", true, true);
}
