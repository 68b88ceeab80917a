// The exchange tickets of this play: the held tickets roll up by the
// tickets added; a play that added none shows nothing.
#include "gamehelper-player.h"
#include "result-answers.h"
#include "result-goods-windows.h"
#include "tl2d-graphic-utility.h"

namespace {

// Supplies the ticket numbers for the shared goods window: PrepareShow loads the counters and
// refuses to open when no ticket was added, while ShowDigits and HidePlusClips switch the digits
// and the plus clip. The enum indexes both kTicketPlaces and counters_, so their orders must
// agree.
enum { kTicketHeld = 0, kTicketAdded = 1 };
const CGoodsCampaignWindow::DigitPlace kTicketPlaces[] = {{"vp_get1_usr/num_ken_usr", 5, 82},
                                                          {"vp_get1_usr/num_ken+_usr", 2, 23}};

}  // namespace

bool CTotalResultTicketGetWindow::Create(int32_t priority) {
  CreateWindow(priority, kTicketWindowPackage, "goodscampaign_veskou", kTicketPlaces, 2);
  GraphicUtility::SetMovieClipVisible(GetLayer(), "vp_get1_usr/nai_all_2_usr", false);
  return true;
}

void CTotalResultTicketGetWindow::LoadTicketNumbers() {
  // Without an entered player the values are zeroed, which makes PrepareShow refuse.
  if (!IsPlayerEntered()) ReadTicketGet(nullptr);
  const TicketGetValues &values = GetTicketGetValues();
  // The stored count is treated as the one before the addition: 12 held and 3 added roll from 12
  // to 15, while the added digits stand at 3.
  counters_[kTicketHeld].Start(values.current_ticket, values.current_ticket + values.add_ticket, kGoodsCountFrames);
  counters_[kTicketAdded].SetTarget(values.add_ticket, true);
}

bool CTotalResultTicketGetWindow::PrepareShow() {
  LoadTicketNumbers();
  return GetTicketGetValues().add_ticket != 0;
}

void CTotalResultTicketGetWindow::ShowDigits() {
  ShowDigit(kTicketHeld, true);
  ShowDigit(kTicketAdded, true);
  GraphicUtility::SetMovieClipVisible(GetLayer(), "vp_get1_usr/num_ken+_plus_usr", true);
}

void CTotalResultTicketGetWindow::HidePlusClips() {
  GraphicUtility::SetMovieClipVisible(GetLayer(), "vp_get1_usr/num_ken+_plus_usr", false);
}
