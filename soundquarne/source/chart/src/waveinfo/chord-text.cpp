// The chord notation: one token per harmonic step, written without
// separators ("1451", "5/1", "6#m"). A token is a scale degree with an
// optional accidental, quality and bass; its chord mask is the triad turned
// into the twelve pitch classes above the key's tonic. Each token of a text
// covers an equal share of a phrase's beats.
#include <string>

#include "chart-generator.h"
#include "kzm-log.h"

namespace {

enum Quality { kMajor, kMinor, kSuspended };

constexpr uint32_t kTriads[] = {0x91, 0x89, 0xA1};  // 0 4 7, 0 3 7, 0 5 7
constexpr int kDegreeOffsets[] = {0, 2, 4, 5, 7, 9, 11};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A negative offset (a flat first degree) wraps into the octave.
int WrappedShift(int offset) { return offset < 0 ? offset + 12 : offset; }

struct TokenText {
  int degree = 0, accidental = 0;
  Quality quality = kMajor;
  bool hasBass = false;
  int bass = 0, bassAccidental = 0;
};

Quality DefaultQuality(int degree) {
  switch (degree) {
    case 2:
    case 3:
    case 6:
    case 7: return kMinor;
    default: return kMajor;
  }
}

ChordToken MakeToken(const TokenText &t) {
  ChordToken token;
  uint32_t triad = kTriads[t.quality];
  uint32_t shifted = triad;
  if (t.degree >= 1 && t.degree <= 7)
    shifted = triad << WrappedShift(kDegreeOffsets[t.degree - 1] + t.accidental);
  else
    log_misc("autoDj", "invalid chord =[%d]", t.degree);
  token.chordMask = (shifted | (shifted >> 12)) & 0xFFF;
  int root = t.hasBass ? t.bass : t.degree;
  int rootAccidental = t.hasBass ? t.bassAccidental : t.accidental;
  if (root >= 1 && root <= 7)
    token.rootBit = 1u << WrappedShift(kDegreeOffsets[root - 1] + rootAccidental);
  else
    log_misc("autoDj", "invalid root =[%d]", root);
  token.degree = t.degree;
  return token;
}

int AccidentalAt(const std::string &s, size_t *pos, bool bass) {
  if (*pos >= s.size()) return 0;
  char c = s[*pos];
  if (c == '#' || (bass && c == '+')) return ++*pos, 1;
  if (c == 'b' || (bass && c == '-')) return ++*pos, -1;
  return 0;
}

// Reads the token starting at the digit at *pos; false when the text ends
// the result (a bass slash without a degree).
bool ReadToken(const std::string &s, size_t *pos, TokenText *t) {
  t->degree = s[(*pos)++] - '0';
  t->accidental = AccidentalAt(s, pos, false);
  t->quality = DefaultQuality(t->degree);
  if (*pos < s.size()) {
    char q = s[*pos];
    if (q == 'M') t->quality = kMajor, ++*pos;
    else if (q == 'm') t->quality = kMinor, ++*pos;
    else if (q == 's') t->quality = kSuspended, ++*pos;
  }
  if (*pos >= s.size() || s[*pos] != '/') return true;
  ++*pos;
  if (*pos >= s.size() || !IsDigit(s[*pos])) {
    log_misc("autoDj", "invalid root -> %s at %d", s.c_str(), (int)*pos);
    return false;
  }
  t->hasBass = true;
  t->bass = s[(*pos)++] - '0';
  t->bassAccidental = AccidentalAt(s, pos, true);
  return true;
}

const ChordToken *TokenOfBeat(const std::vector<ChordToken> &tokens, int beat, int beats) {
  if (tokens.empty()) return nullptr;
  int count = (int)tokens.size();
  int share = beats / count;
  int index = share ? beat / share : beat;
  return &tokens[index < count ? index : count - 1];
}

}  // namespace

std::vector<ChordToken> ParseChordText(const std::string &text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s.push_back(c);
  std::vector<ChordToken> tokens;
  size_t pos = 0;
  while (pos < s.size()) {
    if (s[pos] == '-') {
      ++pos;  // a rest takes no token
      continue;
    }
    if (!IsDigit(s[pos])) {
      log_misc("autoDj", "invalid chord -> %s at %d", s.c_str(), (int)pos);
      break;
    }
    TokenText t;
    bool goOn = ReadToken(s, &pos, &t);
    if (t.degree != 0) tokens.push_back(MakeToken(t));
    if (!goOn) break;
  }
  return tokens;
}

// A text without a token leaves its part of every beat a rest; fewer beats
// than tokens give a token a beat, and beats left over by the shares go to
// the last token.
std::vector<BeatChord> BuildBeatChords(const std::string &root, const std::string &chord,
                                       int beats) {
  std::vector<ChordToken> roots = ParseChordText(root);
  std::vector<ChordToken> chords = ParseChordText(chord == "?" ? root : chord);
  std::vector<BeatChord> result;
  if (beats <= 0) return result;
  if (!roots.empty() && beats % (int)roots.size()) log_misc("autoDj", "invalid chord root length.");
  if (!chords.empty() && beats % (int)chords.size()) log_misc("autoDj", "invalid chord length.");
  result.resize((size_t)beats);
  for (int i = 0; i < beats; ++i) {
    BeatChord &b = result[(size_t)i];
    if (const ChordToken *r = TokenOfBeat(roots, i, beats)) {
      b.rootDegree = r->degree;
      b.rootBit = r->rootBit;
      b.rootLineMask = r->chordMask;
    }
    if (const ChordToken *c = TokenOfBeat(chords, i, beats)) {
      b.chordDegree = c->degree;
      b.chordLineMask = c->chordMask;
    }
  }
  return result;
}
