// Word searches over Shift-JIS texts, aligned on characters.
#include <cstring>

#include "ui-string-list.h"
#include "words/sjis-walk.h"

// Returns the byte offset of the first match that starts on a character boundary, at or after
// from. The walk begins at 0 because a boundary can only be known by stepping from the start, so a
// from inside a two-byte character moves on to the next one.
size_t FindWord(const std::string &text, const std::string &word, size_t from) {
  if (word.empty() || word.size() > text.size()) return std::string::npos;
  size_t at = 0;
  while (at < from && at < text.size()) at += CharacterBytes(text, at);
  for (; at + word.size() <= text.size(); at += CharacterBytes(text, at)) {
    if (text.compare(at, word.size(), word) == 0) return at;
  }
  return std::string::npos;
}

// Searches again from 0 after each erase, since closing the gap can form the word anew: removing
// "AB" from "AABB" leaves "AB", which goes too. An empty word is never found, so the loop ends for
// it.
std::string RemoveAll(const StringList &list, const std::string &text) {
  std::string out = text;
  for (const std::string &word : list) {
    for (size_t at = FindWord(out, word, 0); at != std::string::npos; at = FindWord(out, word, 0))
      out.erase(at, word.size());
  }
  return out;
}

namespace {

size_t FindLastWord(const std::string &text, const std::string &word) {
  size_t last = std::string::npos;
  for (size_t at = FindWord(text, word, 0); at != std::string::npos;
       at = FindWord(text, word, at + 1))
    last = at;
  return last;
}

// An empty word matches only in equal mode, and then only an empty text.
bool MatchWord(const std::string &word, const std::string &text, int32_t mode) {
  switch (mode) {
    case kMatchEqual:
      return text == word;
    case kMatchContains:
      return FindWord(text, word, 0) != std::string::npos;
    case kMatchStartsWith:
      return FindWord(text, word, 0) == 0;
    case kMatchEndsWith: {
      // The last match decides, overlaps included: "AA" in "AAA" is found at 0 and then at 1, and
      // 1 + 2 reaches the end.
      size_t last = FindLastWord(text, word);
      return last != std::string::npos && last + word.size() == text.size();
    }
    default:
      return false;
  }
}

}  // namespace

bool MatchStringList(const StringList &list, const std::string &text, int32_t mode) {
  for (const std::string &word : list) {
    if (MatchWord(word, text, mode)) return true;
  }
  return false;
}

StringList SplitTokens(const char *data, size_t length, const char *separators) {
  StringList tokens;
  size_t start = 0;
  // Runs one past the last byte so that the final token is closed as well; data[length] itself is
  // not read. Empty tokens are dropped, so "a,,b" gives two.
  for (size_t at = 0; at <= length; at++) {
    bool cut = at == length || std::strchr(separators, data[at]) != nullptr;
    if (at < length && data[at] == '\0') cut = false;  // strchr finds the terminator
    if (!cut) continue;
    if (at > start) tokens.emplace_back(data + start, at - start);
    start = at + 1;
  }
  return tokens;
}
