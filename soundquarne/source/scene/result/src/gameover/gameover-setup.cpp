// The game-over entry choice and the reading of its setting text. The
// text is a row of blank-separated tokens; a keyword token ("characters:",
// "base:", "thank:", "info_win:") takes its values from the rest of the
// token or the tokens after it. A name of 64 characters or more keeps its
// field's default (one log line), so nothing the service sends is cut
// into a different name.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app-numbers.h"
#include "game-over-setup.h"
#include "gamehelper-notices.h"
#include "kzm-log.h"
#include "tl2d-package-loader.h"

namespace {

const char kModule[] = "CGameoverScene";
const char *const kDefaultMovies[kGameOverLayers] = {"info_win", "thank", "chara01", "chara02", "chara03",
                                                     "game_over_all"};
const char *const kDefaultPictures[kGameOverCharacters] = {"chara01", "chara02", "chara03"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads blank-separated tokens from the text.
class TokenReader {
 public:
  explicit TokenReader(const char *text) : rest_(text ? text : "") {}
  bool AtEnd() {
    SkipBlanks();
    return rest_.empty();
  }
  // The next token; empty at the end.
  std::string_view Next() {
    SkipBlanks();
    size_t end = 0;
    while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
    std::string_view token = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return token;
  }
  // After a keyword: the rest of its token, else the next token.
  std::string_view Value(std::string_view tail) { return tail.empty() ? Next() : tail; }

 private:
  void SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

void Store(std::string_view value, char (&field)[kGameOverNameBytes]) {
  if (value.size() >= sizeof field) {
    log_warning(kModule, "a setting name of %zu characters keeps its default", value.size());
    return;
  }
  std::memcpy(field, value.data(), value.size());
  field[value.size()] = '\0';
}

void StoreText(const char *text, char (&field)[kGameOverBalloonBytes]) {
  std::snprintf(field, sizeof field, "%s", text ? text : "");
}

// "base:" with package@movie names the replacing layer; without the at
// sign the value is the backdrop layer's own movie.
void ApplyBase(std::string_view value, GameOverSetup *setup) {
  size_t at = value.find('@');
  if (at == std::string_view::npos) {
    Store(value, setup->movies[kBackdropLayer]);
    return;
  }
  if (value.size() >= kGameOverNameBytes) {
    log_warning(kModule, "a base of %zu characters is not used", value.size());
    return;
  }
  Store(value.substr(0, at), setup->basePackage);
  Store(value.substr(at + 1), setup->baseMovie);
}

// A keyword matches a token it begins; the values follow.
bool ApplyKeyword(std::string_view token, TokenReader *reader, GameOverSetup *setup) {
  auto starts = [&](std::string_view keyword) { return token.substr(0, keyword.size()) == keyword; };
  if (starts("characters:")) {
    std::string_view specs[kGameOverCharacters];
    specs[0] = reader->Value(token.substr(11));
    for (int32_t i = 1; i < kGameOverCharacters; ++i) specs[i] = reader->Next();
    for (const std::string_view &spec : specs)
      if (spec.empty()) return true;
    for (int32_t i = 0; i < kGameOverCharacters; ++i) {
      if (specs[i].size() >= kGameOverNameBytes) {
        log_warning(kModule, "a character of %zu characters keeps its default", specs[i].size());
        continue;
      }
      char spec[kGameOverNameBytes];
      Store(specs[i], spec);
      ParseCharacterSpec(spec, i, setup);
    }
    return true;
  }
  struct Named {
    const char *keyword;
    int32_t layer;
  };
  static const Named kNamed[] = {{"thank:", kThankLayer}, {"info_win:", kInfoWindowLayer}, {"base:", -1}};
  for (const Named &named : kNamed) {
    std::string_view keyword = named.keyword;
    if (!starts(keyword)) continue;
    std::string_view value = reader->Value(token.substr(keyword.size()));
    if (value.empty()) return true;
    if (named.layer < 0) ApplyBase(value, setup);
    else Store(value, setup->movies[named.layer]);
    return true;
  }
  return false;
}

}  // namespace

const char *GameOverDefaultMovie(int32_t layer) { return kDefaultMovies[layer]; }

void InitGameOverSetup(GameOverSetup *setup) {
  *setup = GameOverSetup{};
  for (int32_t i = 0; i < kGameOverLayers; ++i)
    std::snprintf(setup->movies[i], kGameOverNameBytes, "%s", kDefaultMovies[i]);
  for (int32_t i = 0; i < kGameOverCharacters; ++i)
    std::snprintf(setup->characters[i].picture, kGameOverNameBytes, "%s", kDefaultPictures[i]);
}

int32_t PickWeightedIndex(const int32_t *weights, int32_t count, int32_t r) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t weight = weights[i] > 0 ? weights[i] : 0;
    if (weight > r) return i;
    r -= weight;
  }
  return 0;
}

void ParseGameOverSetting(const char *text, GameOverSetup *setup) {
  TokenReader reader(text);
  while (!reader.AtEnd()) ApplyKeyword(reader.Next(), &reader, setup);
}

// "layer/picture@spare", else "layer/picture", else the layer alone; an
// empty part before a separator makes the whole text the layer.
void ParseCharacterSpec(const char *spec, int32_t index, GameOverSetup *setup) {
  std::string_view text = spec;
  char(&layer)[kGameOverNameBytes] = setup->movies[kFirstCharacterLayer + index];
  GameOverCharacter &character = setup->characters[index];
  size_t slash = text.find('/');
  if (slash == 0 || slash == std::string_view::npos || slash + 1 == text.size()) {
    Store(text, layer);
    return;
  }
  Store(text.substr(0, slash), layer);
  std::string_view rest = text.substr(slash + 1);
  size_t at = rest.find('@');
  std::string_view picture = rest;
  if (at != 0 && at != std::string_view::npos && at + 1 < rest.size()) {
    picture = rest.substr(0, at);
    Store(rest.substr(at + 1), character.spare);
  }
  char name[kGameOverNameBytes];
  Store(picture, name);
  if (!IsGameOverPictureName(name)) {
    log_warning(kModule, "character %d: a picture name outside the game-over folder keeps the default", index);
    return;
  }
  Store(picture, character.picture);
}

bool IsGameOverPictureName(const char *name) {
  char path[kGameOverNameBytes + 16];
  if (name[0] == '\0' || std::strchr(name, '/') != nullptr || std::strstr(name, "..") != nullptr) return false;
  return MakeGameOverPackagePath(name, path, sizeof path) && GraphicUtility::IsSafePackagePath(path);
}

bool MakeGameOverPackagePath(const char *picture, char *path, int32_t size) {
  int written = std::snprintf(path, (size_t)size, "game_over/%s.ifs", picture);
  return written > 0 && written < size;
}

void ChooseGameOverSetup(GameOverSetup *setup) {
  InitGameOverSetup(setup);
  GameOverNoticeEntry entries[kGameOverEntries] = {};
  int32_t weights[kGameOverEntries] = {}, present[kGameOverEntries] = {};
  int32_t count = 0, sum = 0;
  for (int32_t i = 0; i < kGameOverEntries; ++i) {
    if (!GetGameOverNoticeEntry(i, &entries[count])) continue;
    present[count] = i;
    weights[count] = entries[count].param_num_4;
    if (weights[count] > 0 && sum <= INT32_MAX - weights[count]) sum += weights[count];
    ++count;
  }
  // Without a positive weight only entry 0 itself stands in.
  if (count == 0 || (sum <= 0 && present[0] != 0)) return;
  int32_t chosen = sum > 0 ? PickWeightedIndex(weights, count, RandomInt(sum)) : 0;
  const GameOverNoticeEntry &entry = entries[chosen];
  log_info(kModule, "game-over entry %d of %d", present[chosen], count);
  const char *balloons[kGameOverCharacters] = {entry.param_str_2, entry.param_str_3, entry.param_str_4};
  for (int32_t i = 0; i < kGameOverCharacters; ++i) StoreText(balloons[i], setup->characters[i].balloon);
  ParseGameOverSetting(entry.param_str_5, setup);
}
