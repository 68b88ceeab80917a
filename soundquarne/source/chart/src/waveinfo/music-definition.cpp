// A source music's definition: its phrases, read from one child of
// "phrases". The start is stored as a 1-based measure number and lengths in
// measures; the definition holds beats.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "chart-generator.h"
#include "gamedata-readers.h"
#include "kzm-log.h"
#include "waveinfo/waveinfo.h"

namespace {

// The leading decimal number of the text; 0 when there is none or it does
// not fit 32 bits.
int32_t LeadingNumber(const std::string &text) {
  // strtoll sets errno only on overflow, so an ERANGE left by an earlier call would turn a good
  // number into 0.
  errno = 0;
  char *end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // Text after the digits is ignored, so "12a" gives 12. The bounds are needed because long long
  // is wider: 3000000000 gives 0 instead of wrapping.
  if (end == text.c_str() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 0;
  return (int32_t)v;
}

// A missing node and a stored "-" both come out as an empty string, so empty means no link.
std::string LinkText(property_node phrase, const char *path) {
  std::string link = ReadNodeText(phrase, path, "-");
  return link == "-" ? std::string() : link;
}

float ReadFloat(property_node phrase, const char *path) {
  float v = 0.0f;
  ReadPropertyFloat(nullptr, phrase, path, &v);
  return v;
}

PhraseDefinition ReadPhrase(property_node phrase) {
  PhraseDefinition p;
  p.name = ReadNodeText(phrase, "/meta/name", "");
  p.wave = LeadingNumber(ReadNodeText(phrase, "/meta/wave", "0"));
  // Measure 3 becomes (3 - 1) * 4 = beat 8, counted from 0, at a fixed four beats a measure; the
  // margins below are kept as read.
  p.start = (ReadFloat(phrase, "/meta/start") - 1.0f) * 4.0f;
  p.length = ReadFloat(phrase, "/meta/length") * 4.0f;
  p.preMargin = ReadFloat(phrase, "/meta/preMargin");
  p.postMargin = ReadFloat(phrase, "/meta/postMargin");
  p.previous = LinkText(phrase, "/link/previous");
  p.next = LinkText(phrase, "/link/next");
  // "-" parses as a rest and yields no chord token, while the "?" put in for an empty overlay
  // makes BuildBeatChords use the bass text for the chord too.
  std::string root = ReadNodeText(phrase, "/chord/bass", "-");
  if (root.empty()) root = "-";
  std::string chord = ReadNodeText(phrase, "/chord/overlay", "");
  if (chord.empty()) chord = "?";
  ReadPropertyS32(nullptr, phrase, "/chord/transpose", &p.transpose);
  p.partType = ReadNodeText(phrase, "/part/type", "-");
  ReadPropertyS32(nullptr, phrase, "/part/index", &p.partIndex);
  uint32_t attributes = 0;
  ReadPropertyU32(nullptr, phrase, "/attributes/value", &attributes);
  p.attributes = (uint16_t)attributes;
  // Needs the length set above. The small addend keeps a length such as 7.9999995 from being cut
  // to 7 beats.
  p.beatChords = BuildBeatChords(root, chord, (int)(p.length + 0.000001f));
  return p;
}

}  // namespace

// A moved-from string or map is valid but unspecified, so the clears make the source reliably
// empty.
MusicDefinition::MusicDefinition(MusicDefinition &&other) noexcept
    : name(std::move(other.name)), phrases(std::move(other.phrases)) {
  other.name.clear();
  other.phrases.clear();
}

MusicDefinition &MusicDefinition::operator=(MusicDefinition &&other) noexcept {
  // Without this test a self-move would end in the clears and lose the definition.
  if (this != &other) {
    name = std::move(other.name);
    phrases = std::move(other.phrases);
    other.name.clear();
    other.phrases.clear();
  }
  return *this;
}

std::string ReadNodeText(property_node node, const char *path, const char *fallback) {
  char text[kWaveInfoTextSize] = {};
  if (property_node_refer(nullptr, node, path, PROP_TYPE_STR, text, sizeof text) < 0)
    return fallback;
  text[sizeof text - 1] = 0;
  return text;
}

MusicDefinition ParseMusicDefinitionNode(property_node node) {
  MusicDefinition definition;
  char name[256] = {};
  property_node_name(node, name, sizeof name);
  definition.name = name;
  log_misc("autoDj", "DEF music %s", name);
  for (property_node child = property_node_traversal(node, PROP_TRAVERSE_CHILD); child;
       child = property_node_traversal(child, PROP_TRAVERSE_NEXT)) {
    char childName[16] = {};
    if (property_node_name(child, childName, sizeof childName) < 0 ||
        std::string(childName) != "phrase")
      continue;
    PhraseDefinition phrase = ReadPhrase(child);
    // Logged in measures again, 8 beats as src 3, and before the move below takes the phrase's
    // contents.
    log_misc("autoDj", "DEF phrase %s src:%d len:%d", phrase.name.c_str(),
             (int)(phrase.start / 4.0f + 1.0f), (int)(phrase.length / 4.0f));
    // A later phrase of the same name replaces the earlier one.
    definition.phrases[phrase.name] = std::move(phrase);
  }
  return definition;
}
