// Appeal titles: the title parts and the pool of their texts. The pool is
// one string of zero-terminated texts that only grows, and a map from part
// id to the offset of its text; a text an id mapped to before stays.
#ifndef GAMEDATA_AKANAME_H
#define GAMEDATA_AKANAME_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gamedata-base.h"

class AkaNameTextPool {
 public:
  // Appends the text and maps the id to it; the text's offset.
  uint32_t Add(int32_t id, const char *text);
  // The id's text, or null; valid until the next Add.
  const char *Find(int32_t id) const;
  // The smallest id whose text equals the text, or 0 (a miss cannot be told
  // from a text of id 0).
  int32_t FindId(const char *text) const;
  size_t PoolSize() const { return text_.size(); }

 private:
  std::string text_;
  std::map<int32_t, uint32_t> offsets_;
};

struct AkaNamePart {
  int32_t id;
  int32_t kind;
  int32_t condition;
  int32_t value;
};

class CAkaNameGameData : public CBaseGameData {
 public:
  CAkaNameGameData();
  void Initialize() override;
  void Finalize() override {}
  void Reserved9() override {}
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  // Nothing when the id already has this text; else the text is pooled.
  void AddPartText(int32_t id, const char *text);
  // The part's text, or the empty text.
  const char *GetPartText(int32_t id) const;
  const AkaNameTextPool &Pool() const { return *pool_; }
  std::map<int32_t, AkaNamePart> &Parts() { return parts_; }

 private:
  std::map<int32_t, AkaNamePart> parts_;
  std::unique_ptr<AkaNameTextPool> pool_;  // released before the parts
};

#endif
