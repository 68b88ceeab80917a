// The generator's factory, its version tables, its parameter text and the
// random draws. The parameter text is read as values only: "seed" and
// "minorVer" never reach a format or a path.
#include "chart-json.h"
#include "structure/track-generator.h"

namespace AutoDj {
namespace {

// This text also names minor version 1, so the two tables answer the same string for different
// numbers.
constexpr const char *kVersion1 = "20180222";
constexpr const char *kMinorVersion2 = "20190729";

uint32_t NonDeterministicValue() {
  std::random_device source;
  return source();
}

}  // namespace

const char *GetTrackGeneratorVersionString(uint32_t version) {
  return version == 1 ? kVersion1 : "none";
}

uint32_t GetTrackGeneratorVersionNumber(const std::string &name) { return name == kVersion1 ? 1 : 0; }

const char *GetMinorVersionName(uint32_t minor) {
  switch (minor) {
    case 1: return kVersion1;
    case 2: return kMinorVersion2;
    default: return "none";
  }
}

uint32_t GetMinorVersionNumber(const std::string &name) {
  if (name == kVersion1) return 1;
  if (name == kMinorVersion2) return 2;
  return 0;
}

std::shared_ptr<TrackGenerator> CreateTrackGenerator(uint32_t version, const std::string &params) {
  if (version != 1) return nullptr;
  return std::make_shared<TrackGenerator::TrackGeneratorVer3>(params);
}

TrackGenerator::TrackGeneratorVer3::TrackGeneratorVer3(const std::string &params) {
  if (params.empty()) {
    seed_ = NonDeterministicValue();
    minor_ = kMinorVersionDefault;
  } else {
    JsonValue value = JsonReader_ParseValue(params);
    // The draw is taken even when the text holds an integer seed. It comes from the system source
    // and not from random_, so it can't shift the seeded sequence.
    uint32_t drawn = NonDeterministicValue();
    const JsonValue &seed = value["seed"];
    seed_ = seed.kind == kJsonInteger ? (uint32_t)seed.integer : drawn;
    const JsonValue &minor = value["minorVer"];
    // Without a string here the minor version is 2. An unknown string gives 0, which PlanRoute
    // treats like version 1.
    minor_ = GetMinorVersionNumber(minor.kind == kJsonString ? minor.text : kMinorVersion2);
  }
  random_.seed(seed_);
}

std::string TrackGenerator::TrackGeneratorVer3::DumpText() const {
  JsonValue dump;
  dump.kind = kJsonObject;
  dump.members["minorVer"].kind = kJsonString;
  dump.members["minorVer"].text = GetMinorVersionName(minor_);
  dump.members["seed"].kind = kJsonInteger;
  dump.members["seed"].integer = seed_;
  std::string text;
  JsonValue_Write(dump, &text, kJsonWriteSingleLine);
  return text;
}

// Draws again when r falls in the incomplete last block of n values, so that every index is
// equally likely. For n = 10 the last quotient is 429496729 and the remainder 5, not 9, so the six
// values from 4294967290 up are rejected. For a power of two nothing is rejected.
uint32_t TrackGenerator::TrackGeneratorVer3::IndexBelow(uint32_t n) {
  if (n <= 1) return 0;
  for (;;) {
    uint32_t r = (uint32_t)random_();
    if (r / n < 0xFFFFFFFFu / n || 0xFFFFFFFFu % n == n - 1) return r % n;
  }
}

// A budget of 10000 gives -40, 2000 gives 0, 1000 gives 5 and anything below 200 gives 10.
int32_t SongEndLimit(int32_t budget) { return 10 - budget / 200; }

float TrackGenerator::TrackGeneratorVer3::GetEndBeat() const {
  for (const SectionEntry &e : sectionList_)
    if (e.kind == 2) return e.position;
  return 0.0f;
}

}  // namespace AutoDj
