// Boots the platform core from an in-memory configuration (host-folder
// mounts in a fresh directory, no time servers) and captures the log.
#ifndef OV3_TESTS_FIXTURE_H
#define OV3_TESTS_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "kzm-test-block.h"

namespace ov3test {

inline std::mutex g_log_lock;
inline std::string g_log;

// Keeps the lines and passes them to stderr, where death tests read them.
inline void capture(const void *data, uint32_t size, void *) {
  {
    std::lock_guard<std::mutex> guard(g_log_lock);
    g_log.append(static_cast<const char *>(data), size);
  }
  std::fwrite(data, 1, size, stderr);
}

inline std::string logged() {
  log_ctl(nullptr, LOG_CTL_FLUSH);
  std::lock_guard<std::mutex> guard(g_log_lock);
  return g_log;
}

inline bool has_line(const std::string &text) { return logged().find(text) != std::string::npos; }

inline size_t count_of(const std::string &text) {
  std::string log = logged();
  size_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

// Secrets no log line can hold by chance, drawn afresh for every run.
inline std::string random_text(const char *alphabet, size_t length) {
  static std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, std::strlen(alphabet) - 1);
  std::string text;
  while (text.size() < length) text += alphabet[pick(random)];
  return text;
}

// A pass code, which the services take as four digits: with a leading zero
// and a nonzero second digit, which no measured figure, count, address or
// date printed in the log has as a number of its own.
inline std::string random_pass_code() {
  return "0" + random_text("123456789", 1) + random_text("0123456789", 2);
}

// Whether the log holds the pass code as a number of its own.
inline bool log_holds_pass_code(const std::string &log, const std::string &pass) {
  return std::regex_search(log, std::regex("(^|[^0-9A-Za-z])" + pass + "([^0-9A-Za-z]|$)"));
}

inline void clear_log() {
  std::lock_guard<std::mutex> guard(g_log_lock);
  g_log.clear();
}

// Reads text through a callback: no descriptor is needed, so documents can
// be made before the core boots.
struct text_source {
  static inline std::mutex lock;
  static inline const std::string *text = nullptr;
  static inline size_t position = 0;
  static int32_t read(uint32_t, void *buffer, uint32_t size, void *) {
    size_t n = std::min<size_t>(size, text->size() - position);
    std::memcpy(buffer, text->data() + position, n);
    position += n;
    return (int32_t)n;
  }
};

// A document read from XML text, in its own memory.
struct Document {
  explicit Document(const std::string &xml, size_t size = 1 << 16) : memory(size) {
    std::lock_guard<std::mutex> guard(text_source::lock);
    text_source::text = &xml;
    text_source::position = 0;
    prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                           memory.data(), (uint32_t)memory.size());
    if (prop && property_read(prop, nullptr, text_source::read, 0) < 0) {
      property_destroy(prop);
      prop = nullptr;
    }
  }
  ~Document() {
    if (prop) property_destroy(prop);
  }
  property_node Node(const char *path) { return prop ? property_search(prop, nullptr, path) : nullptr; }
  std::vector<uint8_t> memory;
  property prop = nullptr;
};

// log_keys: more keys of the default logger (its network log, say).
inline std::string CoreConfig(bool enable_raw, const std::string &log_keys = "") {
  std::string config = std::string(
             "<config><log><vexlo><enable __type=\"bool\">0</enable></vexlo></log>"
             "<sntp><ov_on __type=\"bool\">0</ov_on></sntp>"
             "<thread><nr_thread __type=\"u16\">96</nr_thread><nr_event __type=\"u16\">64</nr_event>"
             "<nr_mutex __type=\"u16\">128</nr_mutex></thread>"
             "<fs><root><fstype __type=\"str\">fs</fstype><device __type=\"str\">.</device>"
             "<option __type=\"str\">posix=1</option></root>"
             "<mounttable_selector __type=\"str\">boot</mounttable_selector><mounttable>"
             "<vfs name=\"boot\" fstype=\"fs\" dst=\"/dev/nvram\" src=\"nvram\" opt=\"posix=1\"/>"
             "</mounttable></fs><net><enable_raw __type=\"bool\">") +
         (enable_raw ? "1" : "0") + "</enable_raw></net></config>";
  config.insert(config.find("</log>"), log_keys);
  return config;
}

// Boots the core in a fresh working directory; shuts it down afterwards.
class CoreTest : public ::testing::Test {
 protected:
  // Room for the busiest case with plenty to spare: the core zeroes its
  // whole heap at every boot, and under ThreadSanitizer each boot's share
  // of that grows with the size.
  static constexpr size_t kHeap = 16u << 20;

  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    clear_log();
    char pattern[] = "/tmp/ov3-test-XXXXXX";
    dir_ = mkdtemp(pattern);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    mkdir("nvram", 0755);
  }

  void TearDown() override {
    if (kzm_get_boot_type()) kzm_shutdown();
    if (heap_) kzm_test::core_block::give_back(heap_);
    heap_ = nullptr;
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  void BootCore(bool enable_raw = false, const std::string &log_keys = "") {
    std::string config = CoreConfig(enable_raw, log_keys);
    if (!trust_file_.empty())
      config.insert(config.find("</net>"), "<ssl><ca_file __type=\"str\">" + trust_file_ + "</ca_file></ssl>");
    config_ = std::make_unique<Document>(config);
    // Left unfilled, as the core's own tests leave theirs: the core clears
    // what it uses, and a second clearing for every test costs more than
    // most tests (under ThreadSanitizer above all, which tracks every byte
    // written).
    if (!heap_) heap_ = kzm_test::core_block::take(kHeap);
    kzm_boot(config_->Node("/config"), heap_, (int32_t)kHeap, nullptr, capture, nullptr);
  }

  std::string dir_;
  std::filesystem::path old_dir_;
  std::unique_ptr<Document> config_;
  char *heap_ = nullptr;
  std::string trust_file_;  // certificates https peers are trusted by
};

}  // namespace ov3test

#endif
