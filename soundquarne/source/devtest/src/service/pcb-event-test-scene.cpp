// Sends one of the cabinet's coin and play events, or one of the partner's
// play events, and shows that it went (the events answer nothing).
#include "device-input.h"
#include "devtest-scenes.h"
#include "network-pcb-event.h"
#include "service/service-list.h"
#include "wbq.h"

namespace {

enum PcbEventRowKind { kPcbEventCoin, kPcbEventPartner, kPcbEventExit };

struct PcbEventRow {
  int32_t index;
  char name[64];
  PcbEventRowKind kind;
  int32_t event;
};

// The rows follow the event names, so two of them send kinds out of order.
const PcbEventRow kPcbEventRows[] = {
    {0, "PCB_EVENT_GAME_S_FREE_FIRST", kPcbEventCoin, 0},
    {1, "PCB_EVENT_ENTERING_GAMEMODE", kPcbEventCoin, 1},
    {2, "PCB_EVENT_ENTERING_TESTMODE", kPcbEventCoin, 2},
    {3, "PCB_EVENT_PLAYDATA_LOADED", kPcbEventCoin, 3},
    {4, "PCB_EVENT_PLAYDATA_SAVED", kPcbEventCoin, 4},
    {5, "PCB_EVENT_MATCHING_SUCCESS", kPcbEventCoin, 5},
    {6, "PCB_EVENT_ONLINEUPDATE_DOWNLOADED", kPcbEventCoin, 6},
    {7, "PCB_EVENT_ONLINEUPDATE_READY", kPcbEventCoin, 7},
    {8, "PCB_EVENT_GAME_S_LIGHT", kPcbEventCoin, 10},
    {9, "PCB_EVENT_GAME_S_STANDARD", kPcbEventCoin, 11},
    {10, "PCB_EVENT_GAME_S_BLASTER", kPcbEventCoin, 12},
    {11, "PCB_EVENT_GAME_S_PARADISE", kPcbEventCoin, 13},
    {12, "PCB_EVENT_PRINT_PREMIUM", kPcbEventCoin, 14},
    {13, "PCB_EVENT_GAME_MODE_ONLINE", kPcbEventCoin, 15},
    {14, "PCB_EVENT_GAME_MODE_LOCAL", kPcbEventCoin, 16},
    {15, "PCB_EVENT_GAME_MODE_SKILL", kPcbEventCoin, 17},
    {16, "PCB_EVENT_PRINT_O", kPcbEventCoin, 18},
    {17, "PCB_EVENT_PRINT_O_TEST", kPcbEventCoin, 20},
    {18, "PCB_EVENT_PRINT_O_CHANGE", kPcbEventCoin, 19},
    {19, "PCB_EVENT_PRINT_O_RE", kPcbEventCoin, 21},
    {20, "PCB_EVENT_PRINT_E", kPcbEventCoin, 22},
    {21, "PCB_EVENT_CARD_PRINT_1", kPcbEventCoin, 23},
    {22, "PCB_EVENT_CARD_PRINT_2", kPcbEventCoin, 24},
    {23, "PCB_EVENT_CARD_PRINT_3", kPcbEventCoin, 25},
    {24, "PCB_EVENT_CARD_PRINT_4", kPcbEventCoin, 26},
    {25, "PCB_EVENT_CARD_PRINT_5", kPcbEventCoin, 27},
    {26, "PP_EVENT_LIGHT_START", kPcbEventPartner, 0},
    {27, "PP_EVENT_STANDARD_START", kPcbEventPartner, 1},
    {28, "PP_EVENT_BLASTER_START", kPcbEventPartner, 2},
    {29, "PP_EVENT_PARADISE_START", kPcbEventPartner, 3},
    {30, "PP_EVENT_PRINT_PREMIUM", kPcbEventPartner, 4},
    {31, "> Exit", kPcbEventExit, 0},
};
constexpr int32_t kPcbEventExitIndex = 31;
constexpr int32_t kPartnerEventKinds = 5;

void SendPpEvent(int32_t kind) {
  if (kind >= 0 && kind < kPartnerEventKinds) wbq_ov3_send_pp_event(kind, 1);
}

class CWtrpTestPcbEvent : public CServiceTestScene {
 public:
  using CServiceTestScene::OnAttach;

  bool OnAttach(intptr_t data) override {
    rows_ = CountServiceRows(kPcbEventRows, kPcbEventExitIndex);
    showing_ = busy_ = false;
    return CServiceTestScene::OnAttach(data);
  }
  void OnMove(bool returned, intptr_t data) override;

 private:
  void Execute(const PcbEventRow &row);

  int32_t rows_ = 0;
  bool showing_ = false, busy_ = false;
};

void CWtrpTestPcbEvent::Execute(const PcbEventRow &row) {
  if (row.kind == kPcbEventCoin) SendPcbEvent((uint32_t)row.event);
  if (row.kind == kPcbEventPartner) SendPpEvent(row.event);
  if (row.kind == kPcbEventExit) ReturnProcess(0);
}

void CWtrpTestPcbEvent::OnMove(bool returned, intptr_t data) {
  CBaseScene::OnMove(returned, data);
  if (!busy_ && IsButtonPressed(kInputStart)) {
    if (!showing_) {
      Execute(kPcbEventRows[cursor_]);
      showing_ = busy_ = true;
    } else {
      showing_ = false;
    }
  }
  if (showing_ && cursor_ != kPcbEventExitIndex) {
    if (busy_)
      busy_ = false;
    else
      DrawServiceLines({{30, "RES = 0"}});
  }
  if (!showing_ && !busy_) cursor_ = MoveServiceCursor(cursor_, rows_);
  DrawServiceRows(kPcbEventRows, rows_, cursor_);
}

}  // namespace

CProcess *CreateWtrpTestPcbEvent() { return new CWtrpTestPcbEvent; }
