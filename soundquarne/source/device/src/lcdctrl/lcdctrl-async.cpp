// The asynchronous mode: one worker thread, one queued command at a time.
// The worker wakes on an auto-reset event: one wake per request or end
// request. A command queued together with the end request still runs.
#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>

#include "lcdctrl.h"

namespace {

// The worker's stack: asked for 128 KiB, raised to the 256 KiB floor that
// every thread of the program gets.
const size_t kWorkerStack = 256 * 1024;

struct AsyncWork {
  std::mutex mutex;
  std::condition_variable wake;
  bool signalled = false;  // the auto-reset event
  bool endRequest = false;
  bool end = false;
  bool running = false;
  pthread_t thread = {};
  LcdCtrlDevice *device = nullptr;
  LcdCtrlCommand *command = nullptr;
};

AsyncWork s_AsWork;

void Signal() {
  s_AsWork.signalled = true;
  s_AsWork.wake.notify_one();
}

void *AsyncWorker(void *) {
  for (;;) {
    LcdCtrlDevice *device = nullptr;
    LcdCtrlCommand *command = nullptr;
    bool ending = false;
    {
      std::unique_lock<std::mutex> lock(s_AsWork.mutex);
      s_AsWork.wake.wait(lock, [] { return s_AsWork.signalled; });
      s_AsWork.signalled = false;
      ending = s_AsWork.endRequest;
      if (s_AsWork.command && s_AsWork.command->execState == EXECSTATE_QUEUE) {
        device = s_AsWork.device;
        command = s_AsWork.command;
        command->execState = EXECSTATE_RUN;
      }
    }
    if (command) {
      int32_t result = LcdCtrlTransact(device, command->text, command->length, command->echo,
                                       sizeof command->echo, command->reply, sizeof command->reply);
      std::lock_guard<std::mutex> lock(s_AsWork.mutex);
      command->result = result;
      command->execState = EXECSTATE_FINISH;
      s_AsWork.command = nullptr;
      s_AsWork.device = nullptr;
    }
    if (ending) break;
  }
  std::lock_guard<std::mutex> lock(s_AsWork.mutex);
  s_AsWork.end = true;
  return nullptr;
}

}  // namespace

int32_t LcdCtrlAsyncInit() {
  std::lock_guard<std::mutex> lock(s_AsWork.mutex);
  if (s_AsWork.running) return 0;
  s_AsWork.signalled = s_AsWork.endRequest = s_AsWork.end = false;
  s_AsWork.device = nullptr;
  s_AsWork.command = nullptr;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kWorkerStack);
  int rc = pthread_create(&s_AsWork.thread, &attributes, AsyncWorker, nullptr);
  pthread_attr_destroy(&attributes);
  if (rc != 0) return -1;
  s_AsWork.running = true;
  return 0;
}

int32_t LcdCtrlAsyncRequest(LcdCtrlDevice *device, LcdCtrlCommand *command) {
  if (!device || !command) return -1;
  std::lock_guard<std::mutex> lock(s_AsWork.mutex);
  int32_t rc = -1;
  if (s_AsWork.running && !s_AsWork.command && command->execState == EXECSTATE_FINISH) {
    command->execState = EXECSTATE_QUEUE;
    command->result = -1;
    s_AsWork.device = device;
    s_AsWork.command = command;
    rc = 0;
  }
  Signal();
  return rc;
}

bool LcdCtrlAsyncIsFinished(LcdCtrlCommand *command) {
  std::lock_guard<std::mutex> lock(s_AsWork.mutex);
  return command && command->execState == EXECSTATE_FINISH;
}

void LcdCtrlAsyncTerm() {
  {
    std::lock_guard<std::mutex> lock(s_AsWork.mutex);
    if (!s_AsWork.running) return;
    s_AsWork.endRequest = true;
    Signal();
  }
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(s_AsWork.mutex);
      if (s_AsWork.end) break;
    }
    sched_yield();
  }
  pthread_join(s_AsWork.thread, nullptr);
  std::lock_guard<std::mutex> lock(s_AsWork.mutex);
  s_AsWork.running = false;
  s_AsWork.command = nullptr;
  s_AsWork.device = nullptr;
}
