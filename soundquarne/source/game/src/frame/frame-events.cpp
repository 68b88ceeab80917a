// The chart's text events as the chart cursor hands them over: laser width
// entries, HUD operations, the camera switch, the lane shake and system
// voices; event 44 places a marker on the button lane. Kinds 4 and 8 name
// the button lane but have no effect.
#include "play-button-lane.h"
#include "play-field.h"
#include "play-effects.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-laser-lane.h"
#include "play-work.h"
#include "tlsound-ctrl.h"

void cSGame2::OnChartEvent(int32_t kind, int32_t value, int32_t extra) {
  cPlayHud *hud = GetHud();
  switch (kind) {
    case 1:
    case 2:
      laserLane_->SetWidthMapping(kind - 1, value);
      break;
    case 3:
      hud->SetBackgroundVisible(value != 0);
      hud->SetCoverVisible(value == 0);
      break;
    case 7:
      hud->PlayBackgroundAction(value, extra == 0);
      break;
    case 9:
      TLSoundLib2017::CtrlSound::Get().PlayVoice(TLSoundLib2017::kSystemBank, value, false);
      break;
    case 10:
      hud->SetBackgroundTexture(value);
      break;
    case 14:
      hud->SetBackgroundFrame(value);
      break;
    case 11:
      work_->cameraSwitch = value != 0;
      break;
    case 12:
      hud->flag = value != 0;
      break;
    case 13:
      effects_->AddLaneShake(value);
      break;
    case 15:
      hud->SetBackgroundSpeed((float)value / 100.0f);
      break;
    case 16:
      if (back_) back_->displayValue = value;
      break;
    case 22:
      hud->SetLaneFrameVisible(value != 0);
      break;
    case 23:
      hud->SetMonitorLabel(value, extra);
      break;
    default:
      break;
  }
}

void cSGame2::OnChartEvent44(int32_t tick, double value, const int32_t words[4]) {
  buttonLane_->AddLaneMarker(tick, value, LaneMarkerRecord{words[0], words[1], words[2]});
}
