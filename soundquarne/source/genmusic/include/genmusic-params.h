// The generation parameters of a generated track, their one-line JSON text
// (what a saved mix carries to the game server and back) and the values
// music select and results derive from a saved mix record.
#ifndef GENMUSIC_PARAMS_H
#define GENMUSIC_PARAMS_H

#include <cstdint>
#include <string>
#include <vector>

#include "chart-generator.h"
#include "gamedata-automation.h"
#include "gamedata-music-info.h"

constexpr int32_t GeneratedMusicId = kGeneratedMusicId;
// The save request's field for the parameter text holds 1024 bytes with
// its terminator.
constexpr size_t kMixTextFieldBytes = 1024;

struct VersionedParams {
  int32_t ver = 1;
  std::string params;
};

struct AutomationParams {
  std::vector<SourcePart> musics;
  VersionedParams gene;
  VersionedParams qeldj;
  int32_t dbVer = 8;

  AutomationParams() = default;
  AutomationParams(const AutomationParams &) = default;
  AutomationParams &operator=(const AutomationParams &) = default;
  // A moved-from record keeps no musics and empty texts.
  AutomationParams(AutomationParams &&other) noexcept;
  AutomationParams &operator=(AutomationParams &&other) noexcept;

  // The text the save request carries (AutomationParamsToText).
  std::string FormatText() const;
};

bool operator==(const AutomationParams &a, const AutomationParams &b);

using AutomationMix = AutomationParams;
// Returns a copied mix record to its defaults, releasing its lists.
void AutomationMix_Destroy(AutomationMix *mix);

// The one-line text; empty, with one log line, when it would not fit the
// save request's field.
std::string AutomationParamsToText(const AutomationParams &params);
// Every field from the text: what is missing or of the wrong kind becomes
// version 0, id -1, grade 6 or an empty text, never the default.
AutomationParams AutomationParamsFromText(const std::string &text);

inline std::string AutomationParams::FormatText() const { return AutomationParamsToText(*this); }
inline std::string SerializeGenerationParams(const AutomationParams &p) { return AutomationParamsToText(p); }
inline AutomationParams DeserializeGenerationParams(const std::string &text) {
  return AutomationParamsFromText(text);
}

// ---- saved mixes ----

constexpr const char *kMadeMixName = "MIXED VAVODOVEVO ZIZERUZU";

AutomaMusicData InitAutomaMusicData();
AutomaMusicData MakeAutomaMusicData(AutomationParams params);
AutomationParams GetParams(const AutomaMusicData &mix);
// "-" before every fourth character: "ABCDEFGHIJKL" shows "ABCD-EFGH-IJKL".
std::string FormatMixCode(const AutomaMusicData &mix);
int32_t GetMaxGrade(const AutomaMusicData &mix);
// Over the musics the music database knows, at their grades: the highest
// level number (at least 1) and the highest 0-based level (0 for none).
int32_t GetMaxLevel(const AutomaMusicData &mix);
int32_t GetMaxLevelIndex(const AutomaMusicData &mix);
// The highest level number of the musics at their grades, at least 1.
int32_t GetHighestLevelNumber(const std::vector<SourcePart> &musics);
// The level number of the index-th source chart; 0 past the last one or
// for a music the database does not know.
int32_t GetMixSourceLevel(const std::vector<SourcePart> &musics, int32_t index);
int32_t GetMixSourceLevel(const AutomaMusicData &mix, int32_t index);

#endif
