// A printer folder per test (KZM_PRINTER_DIR), its control file, and a
// recorder of progress callbacks that can wait for a job's end.
#ifndef CPUX_TESTS_CPUX_FIXTURE_H
#define CPUX_TESTS_CPUX_FIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cpusbxpkm.h"
#include "kzm-test-folder.h"

namespace cpux_test {

struct Progress {
  int code, done, progress, argument;
  std::thread::id thread;
};

struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Progress> calls;

  static Recorder &get() {
    static Recorder recorder;
    return recorder;
  }
  // Static, as the library takes a plain function pointer; it runs on the library's thread, hence
  // the lock and the recorded thread id.
  static void callback(int code, int done, int progress, int argument, int) {
    Recorder &r = get();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.calls.push_back({code, done, progress, argument, std::this_thread::get_id()});
    r.changed.notify_all();
  }
  // Waits (generously) until the job with this argument has ended.
  bool wait_done(int argument) {
    std::unique_lock<std::mutex> lock(mutex);
    // The list is searched again at every wake-up, so a job that ended before the call returns at
    // once and another job's callback does not end the wait. False means 30 seconds passed.
    return changed.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const Progress &p : calls) {
        if (p.argument == argument && p.done) return true;
      }
      return false;
    });
  }
};

class CpuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // remove_all follows, so an empty path must stop the test here.
    ASSERT_FALSE(folder_.empty());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The library looks the variable up whenever it needs the folder, so each test's folder takes
    // effect without reloading it.
    setenv("KZM_PRINTER_DIR", folder_.c_str(), 1);
    std::lock_guard<std::mutex> lock(Recorder::get().mutex);
    Recorder::get().calls.clear();
  }

  // Replaces the whole file; the temporary stream closes at the end of the statement, so the next
  // library call reads the full text.
  void control(const std::string &text) { std::ofstream(folder_ + "/printer-control.txt") << text; }

  std::vector<uint8_t> search() {
    std::vector<uint8_t> record(CPUX_RECORD_SIZE);
    int count = -1, found = -1;
    EXPECT_EQ(CPUXSearchPrinters(record.data(), CPUX_RECORD_SIZE, &count, &found), 0);
    EXPECT_EQ(found, 1);
    return record;
  }

  // Declared before folder_, whose initialiser reads it; members are built in declaration order.
  kzm_test::host_folder files_{"cpux"};
  std::string folder_ = files_.path();
};

}  // namespace cpux_test

#endif
