// The generated-music tests: the platform core booted once for the program
// with "/data" over a fresh host folder whose "sound" is the demo content's
// source set, the game data created and the demo music database loaded.
#ifndef GENMUSIC_TESTS_FIXTURE_H
#define GENMUSIC_TESTS_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "kzm-property.h"
#include "kzm-test-core.h"

namespace genmusic_test {

class GenMusicEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
  static std::string Logged();
  static void ResetLogged();
  static int Count(const std::string &text);
  // Writes a file under the host folder ("a/b" is "/data/a/b").
  static void WriteDataFile(const std::string &relative, const std::string &bytes);
  static void RemoveDataFile(const std::string &relative);
  // The host folder mounted at "/data".
  static std::string HostRoot();
  // The demo music database, or only the listed ids of it (none: empty).
  static void LoadDemoMusics();
  static void KeepMusics(const std::vector<int32_t> &ids);
};

// A document read from XML text; it lives as long as the object.
class XmlDocument {
 public:
  explicit XmlDocument(const std::string &xml);
  ~XmlDocument();
  XmlDocument(const XmlDocument &) = delete;
  XmlDocument &operator=(const XmlDocument &) = delete;
  property doc() const { return doc_; }
  property_node root() const;

 private:
  std::unique_ptr<uint64_t[]> memory_;
  property doc_ = nullptr;
};

}  // namespace genmusic_test

#endif
