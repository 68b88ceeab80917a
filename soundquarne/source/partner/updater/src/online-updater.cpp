// The updater: known tasks, their queue, and the thread that runs one
// task's worker at a time. The lock order is the updater's mutex, then a
// worker's. Destruction stops the loop and every wait without canceling a
// task, so a download cut this way resumes from its cache at the next start.
#include "online-updater.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "download-worker.h"
#include "kzm-thread.h"
#include "kzmx-thread.h"

namespace MirtOvOnlineUpdater {

namespace {

constexpr uint32_t kUpdaterPriority = 4;
constexpr uint32_t kUpdaterStack = 1 << 20;

class OnlineUpdaterImpl final : public OnlineUpdater {
 public:
  explicit OnlineUpdaterImpl(const OnlineUpdaterSettings &settings) : settings_(settings) {}

  ~OnlineUpdaterImpl() override {
    stop_ = true;
    thread_.Join();
  }

  void Release() override { delete this; }

  void Start(StatusCallback callback, void *user) override {
    callback_ = {callback, user};
    KzmX::KzmThread thread([this] { TaskLoop(); }, kUpdaterPriority, kUpdaterStack);
    if (!thread_.IsStarted()) thread_ = std::move(thread);
    thread_.Start();
    kzm_thread_delay(1);
  }

  void AddTask(uint64_t task_id, const uint8_t (&expected_md5)[16]) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (canceled_[task_id] || workers_.count(task_id)) return;
    auto worker = std::make_unique<WorkerImpl>(settings_, &stop_);
    CallbackSlot slot = callback_;
    WorkerStatusCallback deliver;
    if (slot.function) deliver = [slot](const OnlineUpdaterStatus &status) { slot.function(slot.user, status); };
    worker->Init(task_id, deliver, expected_md5);
    workers_[task_id] = std::move(worker);
    queue_.push_back(task_id);
  }

  void SetTaskUrl(uint64_t task_id, const std::string &url) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = workers_.find(task_id);
    if (found != workers_.end()) found->second->SetUrl(url);
  }

  void CancelTask(uint64_t task_id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    canceled_[task_id] = true;
    auto found = workers_.find(task_id);
    if (found != workers_.end()) found->second->Cancel();
  }

  OnlineUpdaterStatus GetStatus() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!current_valid_) return {};
    return workers_.at(current_id_)->GetStatus();
  }

 private:
  struct CallbackSlot {
    StatusCallback function = nullptr;
    void *user = nullptr;
  };

  void TaskLoop() {
    while (!stop_) {
      Worker *worker = TakeNextTask();
      if (worker) {
        worker->Run();
        std::lock_guard<std::mutex> lock(mutex_);
        current_valid_ = false;
      }
      for (int step = 0; step < 5 && !stop_; ++step) Sleep(200);
    }
  }

  Worker *TakeNextTask() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return nullptr;
    uint64_t id = queue_.front();
    queue_.pop_front();
    auto found = workers_.find(id);
    if (found == workers_.end()) return nullptr;
    current_id_ = id;
    current_valid_ = true;
    return found->second.get();
  }

  void Sleep(uint64_t milliseconds) const {
    if (settings_.sleep) settings_.sleep(milliseconds);
    else kzm_thread_delay(milliseconds);
  }

  const OnlineUpdaterSettings settings_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<uint64_t, bool> canceled_;
  std::map<uint64_t, std::unique_ptr<Worker>> workers_;
  std::deque<uint64_t> queue_;
  CallbackSlot callback_;
  uint64_t current_id_ = 0;
  bool current_valid_ = false;
  KzmX::KzmThread thread_;
};

}  // namespace

std::shared_ptr<OnlineUpdater> OnlineUpdater::Create(const OnlineUpdaterSettings &settings) {
  return std::shared_ptr<OnlineUpdater>(new OnlineUpdaterImpl(settings), [](OnlineUpdater *u) { u->Release(); });
}

}  // namespace MirtOvOnlineUpdater

