// Appeal titles: the title parts and the pool of their texts. The pool is
// one string of zero-terminated texts that only grows, and a map from part
// id to the offset of its text; a text an id mapped to before stays.
#ifndef GAMEDATA_AKANAME_H
#define GAMEDATA_AKANAME_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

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
  void Clear();

 private:
  std::string text_;
  std::map<int32_t, uint32_t> offsets_;
};

extern const char kAkaNamePartsPath[];  // "/data/others/akaname_parts.xml"
constexpr uint32_t kAkaNamePartsReadFlags = 17;

// The title parts: every part id's text and the parts every player owns
// from the start.
class CAkaNameGameData : public CBaseGameData {
 public:
  CAkaNameGameData();
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reserved9() override {}
  // The texts again from the parts file; the default flags of earlier
  // loads stay when the file cannot be read.
  void Reset() override;
  bool IsValid() override { return true; }

  // Reads the parts file into the default flags and the pool; true when the
  // document was read.
  bool UpdateFromXmlFile();
  // The same from a document already read.
  void UpdateFromDocument(property doc);
  // Nothing when the id already has this text; else the text is pooled.
  void AddPartText(int32_t id, const char *text);
  // The part's text, or the empty text.
  const char *GetPartText(int32_t id) const;
  // The part's text, or null.
  const char *FindPartText(int32_t id) const { return pool_->Find(id); }
  // The smallest id holding exactly this text, or 0.
  int32_t FindPartIdByText(const char *text) const { return pool_->FindId(text); }
  // Empties the pool; the default flags stay.
  void ClearTexts();
  // The part ids owned from the start, ascending.
  std::vector<int32_t> DefaultPartIds() const;
  // Unlocks them for the entered player.
  void UnlockDefaultParts() const;
  const AkaNameTextPool &Pool() const { return *pool_; }

 private:
  std::map<int32_t, bool> defaults_;
  std::unique_ptr<AkaNameTextPool> pool_;
};

#endif
