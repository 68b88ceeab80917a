// Character folding of Shift-JIS texts, so that one word written in
// full-width or half-width letters, upper or lower case, katakana or
// hiragana compares as one spelling: full-width digits and letters become
// ASCII, ASCII capitals become lower case, katakana become hiragana.
#ifndef UI_TEXT_FOLD_H
#define UI_TEXT_FOLD_H

#include <cstdint>
#include <string>

// True when the text's first byte starts a two-byte Shift-JIS character.
bool IsLeadByte(const char *text);

// Moves every character of one range by a fixed byte difference. Range
// ends and target are single characters of one or two bytes.
class CharRangeConverter {
 public:
  void SetRange(const char *first, const char *last);
  // The difference that takes `first` to `target`, byte by byte; a
  // two-byte range with a one-byte target takes the lead byte to 0.
  void SetTarget(const char *first, const char *target);
  // Rewrites every character of the range's width inside the range (lead
  // bytes compared first); true when one changed.
  bool Convert(std::string *text) const;

 private:
  uint8_t first_[2] = {};
  uint8_t last_[2] = {};
  uint8_t difference_[2] = {};
  int32_t width_ = 0;
};

constexpr int32_t kCharRangeConverterCount = 6;

// The six converters, in the order they must run: full-width digits,
// capitals and small letters to ASCII, ASCII capitals to small letters,
// the two katakana blocks to hiragana.
void InitCharRangeConverters(CharRangeConverter converters[kCharRangeConverterCount]);

// Applies the six converters in order.
void FoldText(std::string *text);

#endif
