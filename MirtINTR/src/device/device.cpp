/*
 * Finds the board's port and then keeps the traffic with it running on two threads. The link
 * thread tries port after port with a hello frame, while the pump thread reads the bytes and
 * signals the first frame that arrives, so the search needs both. Once a port answers, the link
 * thread queues the first messages and ends. The pump goes on receiving, sending queued messages
 * and ageing those in flight, and runs the game's callbacks for incoming frames.
 */
#include "device/device.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace mirt {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kHelloWait{300};
constexpr int kParamsWait = 1000;

}  // namespace

CMirtINTR::CMirtINTR()
    : link(store),
      handlers_(CreateBoardHandlers(link, store)),
      zlb(link, store),
      fault(link, store),
      score(link, store),
      awardGift(link, store),
      levelOver(link, store),
      gameOver(link, store),
      addCoin(link, store),
      gameMode(link, store),
      applyAward(link, store),
      transp(link, store),
      printTicket(link, store),
      machParams(link, store),
      machState(link, store),
      requestCode(link, store),
      senders_{&gameOver, &score,     &fault,       &addCoin,    &zlb,
               &levelOver, &gameMode, &printTicket, &awardGift,  &applyAward,
               &requestCode, &machParams, &machState, &transp},
      receiver_([this](const uint8_t *frame, int length) {
        // Set before the dispatch, so the waiting link thread does not depend on how long a
        // handler or callback takes.
        frameEvent_.Set();
        DispatchFrame(frame, length);
      }),
      readBuffer_(kReceiveBufferSize) {}

CMirtINTR::~CMirtINTR() { StopThreads(); }

void CMirtINTR::StartThreads() {
  // Set before either thread exists, which closes the Init calls before the threads begin to read
  // the store.
  started_.store(true);
  if (!linkThread_.joinable() && !linkStarted_.load()) {
    linkStarted_.store(true);
    linkRun_.store(true);
    try {
      linkThread_ = std::thread(&CMirtINTR::LinkThread, this);
    } catch (const std::system_error &) {
      // Undone when the thread cannot be created, so that a later StartDevice may try again.
      linkStarted_.store(false);
      linkRun_.store(false);
    }
  }
  if (!pumpThread_.joinable()) {
    pumpRun_.store(true);
    try {
      pumpThread_ = std::thread(&CMirtINTR::PumpThread, this);
    } catch (const std::system_error &) {
      pumpRun_.store(false);
    }
  }
}

void CMirtINTR::StopThreads() {
  linkStarted_.store(false);
  // The link thread is joined first, while the pump still runs and can meet its waits for a frame
  // or for the parameters to be taken.
  if (linkThread_.joinable()) {
    linkRun_.store(false);
    linkThread_.join();
  }
  if (pumpThread_.joinable()) {
    pumpRun_.store(false);
    pumpThread_.join();
  }
  frameEvent_.Reset();
  // Closed after both threads have ended, so neither can be using the port.
  link.Close();
}

void CMirtINTR::LinkThread() {
  // Sleeps in steps of 10 ms and checks the run flag each time, so a stop need not wait out the
  // full pause.
  auto nap = [this](milliseconds time) {
    for (auto slept = milliseconds(0); slept < time && linkRun_.load(); slept += milliseconds(10))
      std::this_thread::sleep_for(milliseconds(10));
  };
  nap(milliseconds(1000));
  int port = 0;
  while (linkRun_.load()) {
    // Counts 1 to kLastPort and then starts over at 1, until a port answers or the thread is
    // stopped.
    port = port % kLastPort + 1;
    if (TryPort(port)) break;
    nap(milliseconds(10));
  }
  linkRun_.store(false);
  OnLinkFound();
}

bool CMirtINTR::TryPort(int number) {
  if (!link.IsOpen() && !link.Open(number)) return false;
  // A frame of the port tried before must not vouch for this one.
  frameEvent_.Reset();
  link.Send(CSDT_ZLB::HelloFrame());
  // Any complete frame counts as a sign of the board, not just an answer to the hello.
  if (frameEvent_.Wait(kHelloWait)) return true;
  link.Close();
  return false;
}

void CMirtINTR::OnLinkFound() {
  machParams.QueueParams();
  // The board hears the machine parameters first: wait until the pump has
  // taken them rather than for a fixed pause it may not get on a busy host.
  for (int waited = 0; machParams.Queued() > 0 && waited < kParamsWait; waited += 5)
    std::this_thread::sleep_for(milliseconds(5));
  // Holds back the pump's next sending pass until all the first requests are queued. The wait
  // above is left before the lock is taken, because the pump needs it to empty the parameter
  // queue.
  std::lock_guard<std::mutex> hold(driveLock_);
  zlb.Enable();
  fault.QueueFault();
  requestCode.QueueRequests();
  transp.QueueTimeRequest();
}

void CMirtINTR::PumpThread() {
  while (pumpRun_.load()) {
    ReceiveFrames();
    ReportLinkErrors();
    std::this_thread::sleep_for(milliseconds(5));
    DriveSenders();
    std::this_thread::sleep_for(milliseconds(5));
    TickSenders();
  }
}

void CMirtINTR::ReceiveFrames() {
  int waiting = link.BytesWaiting();
  if (waiting <= 0 || !link.IsOpen()) return;
  int count = link.Read(readBuffer_.data(), std::min(waiting, kReceiveBufferSize));
  // Bytes were waiting but none could be read, so the port's buffers are purged before the next
  // cycle.
  if (count == 0) {
    link.Purge();
    return;
  }
  Receive(readBuffer_.data(), count);
}

void CMirtINTR::ReportLinkErrors() {
  // The counter stops at the limit, so after a quiet spell new errors are reported at once, while
  // a steady stream gives one line per interval.
  if (cyclesSinceReport_ < kLinkErrorReportCycles) ++cyclesSinceReport_;
  const LinkErrors &errors = receiver_.Errors();
  if (errors == reportedErrors_ || cyclesSinceReport_ < kLinkErrorReportCycles) return;
  // Marked as reported even without a log callback, so one registered later hears of new errors
  // only.
  reportedErrors_ = errors;
  cyclesSinceReport_ = 0;
  MirtDebugLogFn log = store.callbacks.debugLog.load();
  if (!log) return;
  char line[96];
  int length = std::snprintf(line, sizeof line, "LE: %llu bytes dropped, %llu bad frames",
                             (unsigned long long)errors.droppedBytes, (unsigned long long)errors.badFrames);
  log(line, length);
}

void CMirtINTR::DriveSenders() {
  std::lock_guard<std::mutex> hold(driveLock_);
  // Retries wait until both the board and the server can be reached, and then go ahead of new
  // messages.
  if (zlb.InComm() && zlb.ServerConnected())
    for (CSendDataTp *sender : senders_) sender->FlushRetryQueue();
  for (CSendDataTp *sender : senders_) sender->FlushSendQueue(kPumpTick);
}

void CMirtINTR::TickSenders() {
  for (CSendDataTp *sender : senders_) sender->TickInFlight(kPumpTick);
}

void CMirtINTR::DispatchFrame(const uint8_t *bytes, int length) {
  if (MirtDebugLogFn log = store.callbacks.debugLog.load()) {
    std::string text = HexDump("AD:", bytes, length);
    log(text.data(), (int)text.size());
  }
  FrameView frame{bytes, length};
  // Ids above 100 answer the cabinet's own messages and go to the sender that has the id; the rest
  // are requests from the board. An id that nobody has is dropped.
  if (frame.Id() > 100) {
    for (CSendDataTp *sender : senders_)
      if (sender->MessageId() == frame.Id()) return sender->OnAnswer(frame);
    return;
  }
  for (auto &handler : handlers_)
    if (handler->MessageId() == frame.Id()) return handler->OnFrame(frame);
}

}  // namespace mirt
