// The front: board messages in, state reports out. The pending-report
// table is shared with the status callback (the updater's delivery
// thread) under the front's mutex; everything else runs on the main thread.
#include "online-updater-front.h"

#include <cstdio>

#include "kzm-log.h"
#include "update-message.h"

using MirtOvOnlineUpdater::OnlineUpdater;
using MirtOvOnlineUpdater::OnlineUpdaterSettings;
using MirtOvOnlineUpdater::OnlineUpdaterStatus;

namespace {

constexpr int kCommBufferBytes = 256;
constexpr int32_t kOverlayHoldKey = 11, kOverlayToggleKey = 8;

}  // namespace

OnlineUpdaterFront::OnlineUpdaterFront(const OnlineUpdaterSettings &settings, const OnlineUpdaterFrontHooks &hooks)
    : hooks_(hooks), settings_(settings) {}

// The order matters. The table is emptied and started_ is set before the updater starts, because a
// status can arrive on another thread right away and ReportState drops it while started_ is false.
// A second Start returns false and leaves the running updater alone.
bool OnlineUpdaterFront::Start() {
  if (started_) return false;
  enabled_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // An id of 0 marks a free slot. With 0 as the last state too, a first status of Idle is no
    // change and is not reported.
    for (int64_t &id : pending_) id = 0;
    last_state_ = 0;
  }
  started_ = true;
  updater_ = OnlineUpdater::Create(settings_);
  updater_->Start(&OnlineUpdaterFront::OnStatus, this);
  return true;
}

// The platform's shutdown waits for every thread, so the updater goes with
// the stop; its tasks are not canceled and their cache stays.
void OnlineUpdaterFront::Stop() {
  // Cleared before the updater goes, so a status delivered during its shutdown is dropped.
  started_ = false;
  updater_.reset();
}

OnlineUpdaterStatus OnlineUpdaterFront::GetStatus() { return updater_ ? updater_->GetStatus() : OnlineUpdaterStatus{}; }

void OnlineUpdaterFront::Update() {
  if (!started_ || !enabled_) return;
  FormatStatus();
  TakeBoardMessage();
  TakeReplies();
}

void OnlineUpdaterFront::OnStatus(void *front, const OnlineUpdaterStatus &status) {
  static_cast<OnlineUpdaterFront *>(front)->ReportState(status);
}

// Each task delivers on a thread of its own, so the last state is kept
// under the mutex too.
void OnlineUpdaterFront::ReportState(const OnlineUpdaterStatus &status) {
  if (!started_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (status.state == last_state_) return;
  // Stored even when the state has no code, so 2, 3, 2 counts as two further changes and the
  // second 2 can be reported again.
  last_state_ = status.state;
  uint8_t code = ReportCodeOf(status.state);
  if (code == 0) return;
  // Only one report per code may be unanswered. A repeat is logged and dropped, not queued for
  // later.
  if (pending_[code] != 0) {
    log_misc("CommServConnector", "already request status, st:%d", code);
    return;
  }
  std::array<uint8_t, 9> report = BuildStatusReport(static_cast<uint32_t>(status.taskId), code);
  // Sent with the mutex held, so TakeReplies cannot run between the send and the storing of its
  // id. The send hook must not deliver a status itself, since this mutex cannot be locked twice by
  // one thread.
  int64_t id = hooks_.send(report.data(), static_cast<int>(report.size()));
  // The code is the index, so the table must reach the highest code ReportCodeOf returns, which is
  // 9.
  if (id > 0) pending_[code] = id;
}

void OnlineUpdaterFront::TakeBoardMessage() {
  uint8_t buffer[kCommBufferBytes] = {};
  int length = 0;
  int64_t id = hooks_.take_unasked(buffer, &length);
  if (id == 0) return;
  std::optional<UpdateMessage> message =
      ParseUpdateMessage(buffer, static_cast<size_t>(length < 0 ? 0 : length), kUpdateTaskMessage);
  // Parsing has already copied the fields out of the local buffer. Clearing comes before the
  // validity check so that a broken message releases its id too.
  hooks_.clear(id);
  if (!message) return;
  if (message->cancel != 0) {
    updater_->CancelTask(message->task_id);
    return;
  }
  // The task is added first, because the URL is then set on it by its id.
  updater_->AddTask(message->task_id, message->md5);
  updater_->SetTaskUrl(message->task_id, message->url);
}

void OnlineUpdaterFront::TakeReplies() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int64_t &id : pending_) {
    // An unanswered report keeps its slot and is looked at again on the next Update.
    if (id == 0 || !hooks_.is_answered(id)) continue;
    uint8_t buffer[kCommBufferBytes] = {};
    int length = 0;
    std::optional<UpdateMessage> reply;
    if (hooks_.take_reply(id, buffer, &length) && length > 0 && length <= kCommBufferBytes)
      reply = ParseUpdateMessage(buffer, static_cast<size_t>(length), kUpdateReplyMessage);
    hooks_.clear(id);
    // The slot is freed even if the reply could not be taken or parsed; otherwise that code could
    // not be reported again until the next Start.
    id = 0;
    if (!reply) continue;
    // The two checks are independent. A reply with flag 0 and no URL only frees the slot, and one
    // with both cancels first and then sets the URL.
    if (reply->cancel == 1) updater_->CancelTask(reply->task_id);
    if (!reply->url.empty()) updater_->SetTaskUrl(reply->task_id, reply->url);
  }
}

void OnlineUpdaterFront::FormatStatus() {
  // The toggle comes before the drawing, so the overlay appears or disappears in the same frame as
  // the key press.
  if (hooks_.key_held(kOverlayHoldKey) && hooks_.key_pressed(kOverlayToggleKey)) overlay_on_ = !overlay_on_;
  if (!overlay_on_ || !hooks_.draw_text) return;
  hooks_.draw_text(FormatStatusText(GetStatus()).c_str());
}

std::string OnlineUpdaterFront::FormatStatusText(const OnlineUpdaterStatus &status) {
  auto percent = [&](uint64_t count) {
    // A total of 0 gives 0 percent instead of a division by zero. With a total of 200, a count of
    // 50 gives 25.
    return status.totalSize == 0 ? 0.0f : static_cast<float>(count) * 100.0f / static_cast<float>(status.totalSize);
  };
  char text[512];
  std::snprintf(text, sizeof text,
                "[f:7][ol:2][olc:000]OnlineUpdate--\n  taskId: %ld, status: %s\n  Size: %ld\n  DL:%5.2f%% CK:%5.2f%% "
                "XT:%5.2f%%",
                static_cast<long>(status.taskId), UpdaterStateName(status.state), static_cast<long>(status.totalSize),
                static_cast<double>(percent(status.downloadedSize)), static_cast<double>(percent(status.checkedSize)),
                static_cast<double>(percent(status.extractedSize)));
  return text;
}
