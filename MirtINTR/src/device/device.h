// The device object: the board's link, the store, one handler per request
// id and one sender per message kind, and two threads: the link thread finds
// the board's port, the pump thread receives and dispatches frames and
// drives the senders.
#ifndef MIRT_DEVICE_H
#define MIRT_DEVICE_H

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "board/board-request.h"
#include "device/auto-event.h"
#include "link/frame-receiver.h"
#include "link/serial-link.h"
#include "qr/request-code.h"
#include "senders/link-message.h"
#include "senders/sender-kinds.h"
#include "store/data-store.h"
#include "transp/transp-data.h"

namespace mirt {

constexpr int kLastPort = 20;
constexpr int kReceiveBufferSize = 2048;
// Pump cycles between two reports of the link's errors: a board that sends
// garbage is told once at once, then every five seconds while it goes on.
constexpr int kLinkErrorReportCycles = 500;

class CMirtINTR {
 public:
  CMirtINTR();
  ~CMirtINTR();
  CMirtINTR(const CMirtINTR &) = delete;
  CMirtINTR &operator=(const CMirtINTR &) = delete;

  void StartThreads();
  void StopThreads();
  bool Started() const { return started_.load(); }

  // One pump cycle; the thread sleeps 5 ms after receiving and after
  // flushing, a test drives the steps without sleeping.
  void ReceiveFrames();
  void DriveSenders();
  void TickSenders();
  // What the link thread does once the board has answered.
  void OnLinkFound();
  // Bytes as if read from the port.
  void Receive(const uint8_t *bytes, int count) { receiver_.Feed(bytes, count); }
  // Passes the debug log callback a line "LE: <n> bytes dropped, <m> bad
  // frames" when the counts grew, at most once every
  // kLinkErrorReportCycles calls (the pump makes one a cycle).
  void ReportLinkErrors();
  void DispatchFrame(const uint8_t *frame, int length);

  DeviceDataStore store;
  SerialLink link;

 private:
  std::vector<std::unique_ptr<CAccDataTp>> handlers_;

 public:
  CSDT_ZLB zlb;
  CSDT_Fault fault;
  CSDT_Score score;
  CSDT_AwardGift awardGift;
  CSDT_LevelOver levelOver;
  CSDT_GameOver gameOver;
  CSDT_AddCoin addCoin;
  CSDT_GameMode gameMode;
  CSDT_ApplyAward applyAward;
  CSDT_TranspData transp;
  CSDT_PrintTicket printTicket;
  CSDT_MachParams machParams;
  CSDT_MachState machState;
  CSDT_RequestCode requestCode;

 private:
  void LinkThread();
  void PumpThread();
  bool TryPort(int number);

  // The pump's order: 101, 102, 103, 104, 105, 106, 107, 108, 109, 111,
  // 112, 113, 117, 255.
  std::vector<CSendDataTp *> senders_;
  // Held by a pump pass over the send queues and by the link thread while it
  // queues the messages that follow a found link, so the pump sends those
  // in its own order and never half of them ahead of the rest.
  std::mutex driveLock_;
  AutoResetEvent frameEvent_;
  FrameReceiver receiver_;
  std::vector<uint8_t> readBuffer_;
  LinkErrors reportedErrors_;
  int cyclesSinceReport_ = kLinkErrorReportCycles;
  std::atomic<bool> started_{false};
  std::atomic<bool> linkStarted_{false}, linkRun_{false}, pumpRun_{false};
  std::thread linkThread_, pumpThread_;
};

}  // namespace mirt

#endif
