// The generated-music tests: a platform core booted once per suite with a
// host folder at "/data", property documents from XML texts, and music
// definitions made in place.
#ifndef CHART_TESTS_GENERATOR_GEN_FIXTURE_H
#define CHART_TESTS_GENERATOR_GEN_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart-generator.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"

namespace gen_test {

// Boots the core and mounts the host folder once for a whole suite, so files written by one test
// are still there for the next. The core and the folder live behind static accessors, where the
// static set-up and the helpers can reach them. The document and definition helpers below do not
// depend on this class and can be used on their own.
class GenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core().emplace();
    folder().emplace("chartgen");
    ASSERT_GT(kzm_fs_mount("/data", folder()->path().c_str(), "fs", nullptr), 0);
  }
  // Reverse of the set-up: the mount goes while the core still runs, and the folder is removed
  // only after the shutdown.
  static void TearDownTestSuite() {
    kzm_fs_umount("/data");
    core()->shutdown();
    folder().reset();
    core().reset();
  }
  // The local static is one object for the whole program, so each suite fills it anew and must
  // empty it at its end.
  static std::optional<kzm_test::booted_core> &core() {
    static std::optional<kzm_test::booted_core> c;
    return c;
  }
  static std::optional<kzm_test::host_folder> &folder() {
    static std::optional<kzm_test::host_folder> f;
    return f;
  }
  static std::string Logged() { return core()->logged(); }
  static void WriteDataFile(const std::string &relative, const std::string &bytes) {
    folder()->write(relative, bytes);
  }
};

// A document read from XML text; it lives as long as the object.
class XmlDocument {
 public:
  // The buffer must exist before the read, since the document is built inside it. Its 64-bit words
  // keep it aligned to 8 bytes.
  explicit XmlDocument(const std::string &xml) : memory_(new uint64_t[kBytes / 8]) {
    doc_ = property_mem_read(xml.data(), (uint32_t)xml.size(), 0x17, memory_.get(), kBytes);
  }
  // Runs before memory_ is freed, so the document is destroyed while its buffer is still there. A
  // null document is skipped.
  ~XmlDocument() {
    if (doc_) property_destroy(doc_);
  }
  property doc() const { return doc_; }

 private:
  static constexpr uint32_t kBytes = 1u << 20;
  std::unique_ptr<uint64_t[]> memory_;
  property doc_ = nullptr;
};

// The neighbours are given by phrase name, and an empty name means none.
inline PhraseDefinition Phrase(const std::string &name, float start, float length, uint16_t bits,
                               const std::string &next = "", const std::string &previous = "") {
  PhraseDefinition p;
  p.name = name;
  p.start = start;
  p.length = length;
  p.attributes = bits;
  p.next = next;
  p.previous = previous;
  p.partType = "-";
  return p;
}

// Phrases are keyed by name, so a repeated name replaces the earlier phrase.
inline MusicDefinition Music(const std::string &name, const std::vector<PhraseDefinition> &phrases) {
  MusicDefinition m;
  m.name = name;
  for (const PhraseDefinition &p : phrases) m.phrases[p.name] = p;
  return m;
}

}  // namespace gen_test

#endif
