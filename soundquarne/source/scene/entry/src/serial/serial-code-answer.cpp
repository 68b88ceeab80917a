// The serial-code window after START: the check sent, its answer told,
// the granted rewards applied to the player's data and shown one by one.
#include <cstdio>

#include "device-input.h"
#include "entry-children.h"
#include "entry-components.h"
#include "entry-serial-code.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-player-items.h"
#include "gamedata-serial-code.h"
#include "gamehelper-appeal.h"
#include "gamehelper-charts.h"
#include "gamehelper-crews.h"
#include "gamehelper-generator.h"
#include "gamehelper-player.h"
#include "tl2d-guide-text.h"
#include "ui-menu-frame.h"

namespace {

// Shared by every window: the reward shown.
int32_t g_serialRewardIndex = 0;

// StateSend stays put while the service reports the running value. Any other state, the unqueued
// one included, moves on to StateResult, and 0 is the state taken as answered.
constexpr int32_t kSerialRequestRunning = 1, kSerialRequestUnqueued = 0xffff;
constexpr int32_t kSerialResultShownFrames = 240, kSerialRewardShownFrames = 180, kSerialLeastFrames = 30;
constexpr int32_t kSerialAcceptedSound = 2, kSerialRefusedSound = 3,
                  kSerialRewardSound = 59;
// Results from 8 on carry no totals.
constexpr int32_t kSerialTotalsBelow = 8;
// Added on top of the totals from the answer when ApplyTotals runs in a first play.
constexpr int32_t kSerialFirstPlayBlocks = 5000, kSerialFirstPlayPackets = 2500;
constexpr int32_t kSerialUnlockState = 2;
constexpr int32_t kSerialDifficulties = 4;
constexpr int32_t kTicketItemType = 6, kCrewItemType = 11, kSubCrewKind = 2;

// The values are compared with an item's type and index kRewardLayers in ShowReward, so their
// order is fixed by the data. A new kind goes before kRewardKinds and needs a layer in that table.
enum SerialRewardKind { kRewardMusic, kRewardAppealCard, kRewardBonus, kRewardTicket, kRewardCrew, kRewardKinds };

// The unqueued state is tested first because no answer belongs to it. Results without a text of
// their own, such as 1 or 5, get the busy-line message.
const char *SerialMessage(int32_t requestState, int32_t result) {
  if (requestState == kSerialRequestUnqueued)
    return GraphicUtility::JapaneseText(u"ただいま回線が混雑しています。再度お試しください。");
  switch (result) {
    case 0: return GraphicUtility::JapaneseText(u"シリアルコードの入力を受け付けました。");
    case 2: return GraphicUtility::JapaneseText(u"シリアルコードが正しくありません。入力を確認してください。");
    case 3: return GraphicUtility::JapaneseText(u"この特典はすでに獲得済みです。");
    case 4: return GraphicUtility::JapaneseText(u"このシリアルコードはすでに使用されています。");
    case 6: return GraphicUtility::JapaneseText(u"このシリアルコードはまだ使用できません。");
    case 7: return GraphicUtility::JapaneseText(u"シリアルコードの入力期限が過ぎています。");
    default: return GraphicUtility::JapaneseText(u"ただいま回線が混雑しています。");
  }
}

}  // namespace

int32_t CSerialCodeInput::GetRewardIndex() { return g_serialRewardIndex; }

// Called on the frames after a page's opening was started. A layer that does not exist counts as
// opened, since waiting for its "loop" label would hold the window in step 0.
void CSerialCodeInput::PageOpened(int32_t layer) {
  if (layers_.GetLayer(layer) == nullptr || CardEntryComponent::IsRootPastLabel(layers_.GetLayer(layer), "loop"))
    states_.SetStep(1);
}

// Step 1 shows the page: after 30 frames START ends it, after `shownFrames`
// it ends; step 2 closes it.
bool CSerialCodeInput::PageClosed(int32_t layer, int32_t shownFrames) {
  const int32_t frames = states_.GetFramesInStep();
  if (states_.GetStep() == 1) {
    // With 180 shown frames, START at frame 29 is ignored, START at frame 30 closes the page, and
    // without START it closes at frame 180.
    if (frames >= shownFrames || (frames >= kSerialLeastFrames && IsStartPressed())) states_.SetStep(2);
    return false;
  }
  // The closing animation and its sound start once, on the step's entry frame. The frames after it
  // ask ClosedLayer, whose true is what lets the calling state go on.
  if (IsEntryFrame()) {
    PlayLayerFrom(layer, "out");
    CardEntryComponent::PlaySystemSound(kCloseSound);
    return false;
  }
  return ClosedLayer(layer);
}

// Sends the typed code on the state's first frame, then polls the service, from that same frame
// on, until the request no longer runs.
void CSerialCodeInput::StateSend() {
  if (states_.IsFirstFrame()) {
    // The frame component or its inner frame may be absent; the request goes out either way.
    if (frame_ != nullptr && frame_->GetFrame() != nullptr) frame_->GetFrame()->FreezeTimer();
    GetCardEntryChildServices().request_serial_code(code_);
  }
  // Kept in a member because StateResult picks the message by it and StateReward decides by it
  // whether anything is applied.
  requestState_ = GetCardEntryChildServices().serial_code_state();
  if (requestState_ != kSerialRequestRunning) states_.SetNextState(&CSerialCodeInput::StateResult);
}

// Shows the answer on the result page. Step 0 opens the page, and the later steps are driven by
// PageClosed.
void CSerialCodeInput::StateResult() {
  const int32_t result = GetSerialCodeGameData()->GetSerialResult();
  switch (states_.GetStep()) {
    case 0:
      if (IsEntryFrame()) {
        // Only an answered check counts: an earlier acceptance is not
        // taken for this one.
        accepted_ = requestState_ == 0 && result == 0;
        PlayLayerFrom(kResultLayer, "in");
        CardEntryComponent::PlaySystemSound(kOpenSound);
        char message[kKazariTextBytes];
        std::snprintf(message, sizeof message, "[c:0045aa]%s", SerialMessage(requestState_, result));
        BindText(kMessageText, kResultLayer, "text_usr", message);
        // A refused code, a failed request and an unqueued one share the refusal sound.
        CardEntryComponent::PlaySystemSound(accepted_ ? kSerialAcceptedSound : kSerialRefusedSound);
      } else {
        PageOpened(kResultLayer);
      }
      break;
    default:
      // A refusal passes through StateReward too, which sends it straight back to the input.
      if (PageClosed(kResultLayer, kSerialResultShownFrames)) states_.SetNextState(&CSerialCodeInput::StateReward);
      break;
  }
}

// Writes the granted items into the player's data, in one pass and before any of them is shown.
// Kinds without a case, the bonus among them, change nothing here.
void CSerialCodeInput::ApplyRewards() {
  const CSerialCodeGameData *serial = GetSerialCodeGameData();
  CPlayerItemGameData *items = GetPlayerItemGameData();
  for (int32_t n = 0; n < serial->GetSerialItemCount(); n++) {
    const SerialCodeItem *item = serial->GetSerialItem(n);
    const auto id = static_cast<int32_t>(item->id);
    switch (item->type) {
      case kRewardMusic:
        // The parameter is a bit mask of difficulties: 5 has bits 0 and 2 set, so difficulties 0
        // and 2 are raised and 1 and 3 are left alone.
        for (int32_t difficulty = 0; difficulty < kSerialDifficulties; difficulty++)
          if (item->param & (1u << difficulty)) RaiseOpenState(id, difficulty, kSerialUnlockState);
        break;
      case kRewardAppealCard:
        CountAppealCardItem(id);
        break;
      case kRewardTicket:
        // Id 0 is skipped, and the count is written only after the mark succeeded, because the
        // entry is then looked up and used directly.
        if (id != 0 && items != nullptr && items->MarkItemObtained(kTicketItemType, id)) {
          items->SetItemParam(kTicketItemType, id, static_cast<int32_t>(item->param), true);
          // The server counted them already: nothing to send as gained.
          items->FindItem(kTicketItemType, id)->loaded_param = static_cast<int32_t>(item->param);
        }
        break;
      case kRewardCrew:
        if (items != nullptr) {
          items->MarkItemObtained(kCrewItemType, id);
          // Unlike the ticket's, the crew's parameter is written whatever the mark returned.
          items->SetItemParam(kCrewItemType, id, static_cast<int32_t>(item->param), true);
        }
        break;
      default:
        break;
    }
  }
}

// Takes over the block and packet totals that came with the answer. Nothing changes while no
// player is entered.
void CSerialCodeInput::ApplyTotals() {
  const CSerialCodeGameData *serial = GetSerialCodeGameData();
  // The test is on the result's range, not on acceptance: a refusal with result 3 still updates
  // the totals, while result 8 leaves them as they were.
  if (!IsPlayerEntered() || serial->GetSerialResult() >= kSerialTotalsBelow) return;
  SetPlayerBlocks(serial->GetGamecoinBlock());
  SetPlayerPackets(serial->GetGamecoinPacket());
  if (!IsFirstPlay()) return;
  // The additions must follow the two sets, which would otherwise overwrite them. With 300 blocks
  // in the answer a first play ends at 5300, and a second code in the same play starts again from
  // the answer's total, so the 5000 do not pile up.
  AddPlayerBlocks(kSerialFirstPlayBlocks, false);
  AddPlayerPackets(kSerialFirstPlayPackets, false);
}

// Binds the title, artist and message of a granted music. False means there is nothing to show,
// and StateReward then skips the item.
bool CSerialCodeInput::ShowMusicReward(uint32_t musicId, uint32_t flags) {
  const MusicInfoData *music = FindMusicInfo(static_cast<int32_t>(musicId));
  int32_t first = -1;
  // Looks for the lowest difficulty that is both granted and playable, since title and artist are
  // read per difficulty. With flags 12, difficulty 2 is tried first and 3 is taken if 2 cannot be
  // played.
  for (int32_t difficulty = 0; difficulty < kSerialDifficulties && first < 0; difficulty++)
    if ((flags & (1u << difficulty)) && IsMusicDifficultyPlayableById(static_cast<int32_t>(musicId), difficulty))
      first = difficulty;
  // Checked before any text is bound, so a skipped music leaves the texts untouched.
  if (music == nullptr || first < 0) return false;
  char text[kKazariTextBytes];
  std::snprintf(text, sizeof text, "[c:FF545754][dsc:33666666:88666666][ds:2][sz:36][c:0045aa]%s",
                music->GetTitleName(first));
  BindText(kTitleText, kMusicLayer, "title_usr", text);
  std::snprintf(text, sizeof text, "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22][c:0045aa]%s",
                music->GetArtistName(first));
  BindText(kArtistText, kMusicLayer, "artist_usr", text);
  BindText(kMessageText, kMusicLayer, "text_usr",
           GraphicUtility::JapaneseText(u"[c:0045aa]エフェクトがインプットされました。"));
  return true;
}

// Picks the page for one reward, fills its texts and starts it. On false no page has been started,
// and the caller moves to the next item.
bool CSerialCodeInput::ShowReward(int32_t index) {
  const SerialCodeItem *item = GetSerialCodeGameData()->GetSerialItem(index);
  // The kind must be checked before it is used as an index into the layer table.
  if (item == nullptr || item->type >= kRewardKinds) return false;
  static const int32_t kRewardLayers[kRewardKinds] = {kMusicLayer, kCardLayer, kBonusLayer, kTicketLayer, kCrewLayer};
  // Remembered because PageOpened and PageClosed need the same layer on later frames.
  rewardLayer_ = kRewardLayers[item->type];
  char text[kKazariTextBytes];
  switch (item->type) {
    case kRewardMusic:
      if (!ShowMusicReward(item->id, item->param)) return false;
      break;
    case kRewardAppealCard:
      BindText(kMessageText, rewardLayer_, "text_usr",
               GraphicUtility::JapaneseText(u"[c:0045aa]アピールカードがインプットされました。"));
      break;
    case kRewardBonus:
      BindText(kMessageText, rewardLayer_, "text_usr",
               GraphicUtility::JapaneseText(u"[c:0045aa]ボーナスを獲得しました。"));
      break;
    case kRewardTicket: {
      char name[kTicketTextSize];
      GetTicketBonusText(static_cast<int32_t>(item->id), name);
      std::snprintf(text, sizeof text, GraphicUtility::JapaneseText(u"[c:0045aa]%sを%s%d枚獲得しました。"), name,
                    name[0] != '\0' ? "\n" : "", static_cast<int32_t>(item->param));
      BindText(kMessageText, rewardLayer_, "text_usr", text);
      break;
    }
    // Only the crew kind arrives here, as kinds out of range were turned away above.
    default:
      BindText(kMessageText, rewardLayer_, "text_usr",
               GetCrewKind(static_cast<int32_t>(item->id)) == kSubCrewKind
                   ? GraphicUtility::JapaneseText(u"[c:0045aa]新しいサブクルーが加わりました。")
                   : GraphicUtility::JapaneseText(u"[c:0045aa]新しいTarsylクルーが加わりました。"));
      break;
  }
  PlayLayerFrom(rewardLayer_, "in");
  CardEntryComponent::PlaySystemSound(kSerialRewardSound);
  return true;
}

// Applies the rewards once, then shows them one after another by running steps 0 to 2 again for
// each. Both ways out lead to StateInput.
void CSerialCodeInput::StateReward() {
  // This is the state's first frame, not a step's: going back to step 0 for the next reward does
  // not apply the items a second time.
  if (states_.IsFirstFrame()) {
    g_serialRewardIndex = 0;
    // Depends on the request having been answered, not on acceptance, so ApplyTotals also runs for
    // a refused code.
    if (requestState_ == 0) {
      ApplyRewards();
      ApplyTotals();
    }
    // Leaves before the steps begin, so no reward page opens for a refusal.
    if (!accepted_) {
      states_.SetNextState(&CSerialCodeInput::StateInput);
      return;
    }
  }
  switch (states_.GetStep()) {
    case 0:
      if (IsEntryFrame()) {
        // Passes over items that cannot be shown. If item 0 is of an unknown kind and item 1 is a
        // ticket, the index stops at 1 with the ticket's page playing.
        while (g_serialRewardIndex < GetSerialCodeGameData()->GetSerialItemCount() &&
               !ShowReward(g_serialRewardIndex))
          g_serialRewardIndex++;
        // Reached after the last reward, and at once when the answer carried no items or none that
        // can be shown.
        if (g_serialRewardIndex >= GetSerialCodeGameData()->GetSerialItemCount()) {
          states_.SetNextState(&CSerialCodeInput::StateInput);
          return;
        }
      } else {
        PageOpened(rewardLayer_);
      }
      break;
    default:
      if (PageClosed(rewardLayer_, kSerialRewardShownFrames)) {
        // Advanced before returning to step 0, whose entry frame would otherwise show the same
        // reward again.
        g_serialRewardIndex++;
        states_.SetStep(0);
      }
      break;
  }
}
