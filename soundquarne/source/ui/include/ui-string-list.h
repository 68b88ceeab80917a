// Lists of Shift-JIS words and the searches the name filter makes with
// them. Every search steps through the text a character at a time, so a
// word never matches across the two bytes of a character.
#ifndef UI_STRING_LIST_H
#define UI_STRING_LIST_H

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<std::string> StringList;

enum StringMatchMode : int32_t {
  kMatchEqual = 0,
  kMatchContains = 1,
  kMatchStartsWith = 2,
  kMatchEndsWith = 3,
};

// Byte offset of the first occurrence of `word` at or after `from` that
// begins on a character, or std::string::npos. An empty word is never found.
size_t FindWord(const std::string &text, const std::string &word, size_t from);

// The text with every occurrence of every word of the list removed; a word
// is searched again until it no longer occurs.
std::string RemoveAll(const StringList &list, const std::string &text);

// True at the first word that matches the text in that mode; "ends with"
// means the word's last occurrence ends at the text's end.
bool MatchStringList(const StringList &list, const std::string &text, int32_t mode);

// The non-empty runs of `data` between any of the separator bytes, as the
// C library's tokeniser cuts them.
StringList SplitTokens(const char *data, size_t length, const char *separators);

#endif
