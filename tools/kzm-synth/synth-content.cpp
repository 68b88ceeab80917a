// The content descriptions: styles of parts, the default banks' slots, the
// demo tracks and the source musics of generated music.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "synth.h"

namespace synth {

namespace {

// Turns the description trees into the styles, banks, tracks and music sources of one Content.
// LoadContent runs one reading function per document, and these build their records from child
// nodes through Reader, which checks types and ranges. Styles have to be read first, because
// slots, tracks and sources are checked against them by name. Reading stops at the first refusal,
// so the Content is complete only when LoadContent returns true.
const char *const kPartNames[kPartKinds] = {"kick", "snare", "hat", "bass", "lead", "pad"};

// An attribute's text for messages.
std::string r_text(const DescNode &node, const char *key) {
  auto it = node.attrs.find(key);
  return it == node.attrs.end() ? "?" : it->second;
}

// Typed attribute reads; each refusal names the attribute and its text.
class Reader {
 public:
  // Keeps a reference to the node and the caller's error pointer, so both must outlive the reader.
  Reader(const DescNode &node, std::string where, std::string *error)
      : node_(node), where_(std::move(where)), error_(error) {}

  bool Has(const char *key) const { return node_.attrs.count(key) != 0; }
  std::string Text(const char *key, const std::string &fallback = "") const {
    auto it = node_.attrs.find(key);
    return it == node_.attrs.end() ? fallback : it->second;
  }
  // An absent attribute is a success that leaves *out alone, so the default already in the record
  // stands. The bounds are inclusive. Use Require first where absence is not allowed.
  bool Int(const char *key, long lo, long hi, int *out) {
    if (!Has(key)) return true;
    std::string text = Text(key);
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // *end refuses trailing text such as "12x", and errno catches numbers too large for a long,
    // which strtol would otherwise clamp.
    if (text.empty() || *end || errno || v < lo || v > hi) return Bad(key);
    *out = (int)v;
    return true;
  }
  bool Real(const char *key, double lo, double hi, double *out) {
    if (!Has(key)) return true;
    std::string text = Text(key);
    char *end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // A NaN compares false with both bounds and would slip through the range test, hence the
    // isfinite.
    if (text.empty() || *end || !std::isfinite(v) || v < lo || v > hi) return Bad(key);
    *out = v;
    return true;
  }
  bool Flag(const char *key, bool *out) {
    if (!Has(key)) return true;
    std::string text = Text(key);
    if (text != "0" && text != "1") return Bad(key);
    *out = text == "1";
    return true;
  }
  bool Require(const char *key) {
    // The comma expression stores the message and then yields false, so callers can chain this
    // with || and &&.
    return Has(key) || (*error_ = where_ + ": " + key + " is needed", false);
  }
  bool Fail(const std::string &why) { return *error_ = where_ + ": " + why, false; }

 private:
  bool Bad(const char *key) { return Fail(std::string("bad ") + key + "=\"" + Text(key) + "\""); }
  const DescNode &node_;
  std::string where_;
  std::string *error_;
};

// The index found here is cast to PartKind and also used as a bit number in the parts mask, so the
// order of kPartNames must match that enumeration.
int part_by_name(const std::string &name) {
  for (int i = 0; i < kPartKinds; ++i)
    if (name == kPartNames[i]) return i;
  return -1;
}

// The lead-in is whole beats: a lead-in in seconds would put the grid off
// the chart's beats at most tempos.
bool read_grid(Reader &r, Grid *grid) {
  if (r.Has("lead_in")) return r.Fail("the lead-in is given in whole beats, as lead_in_beats");
  // The chain stops at the first bad attribute, so the message names that one and later fields
  // keep their defaults.
  return r.Real("tempo", 30, 300, &grid->tempo) && r.Int("beats_per_bar", 1, 16, &grid->beatsPerBar) &&
         r.Int("bars", 1, 1000, &grid->bars) && r.Int("lead_in_beats", 0, 64, &grid->leadInBeats);
}

bool read_part(const DescNode &node, const std::string &where, Part *part, std::string *error) {
  Reader r(node, where, error);
  int kind = part_by_name(r.Text("kind"));
  if (kind < 0) return r.Fail("unknown part kind \"" + r.Text("kind") + "\"");
  part->kind = (PartKind)kind;
  part->steps = r.Text("steps");
  if (part->steps.empty()) return r.Fail("steps are needed");
  for (char c : part->steps)
    if (!(c == '.' || c == '-' || c == 'x' || c == 'o' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
      return r.Fail(std::string("bad step '") + c + "'");
  // Real writes doubles, so gain and pan pass through locals that also hold their defaults, and
  // are narrowed afterwards.
  double gain = 1.0, pan = 0.0;
  if (!r.Int("octave", -4, 4, &part->octave) || !r.Real("gain", 0, 4, &gain) ||
      !r.Real("pan", -1, 1, &pan))
    return false;
  part->gain = (float)gain;
  part->pan = (float)pan;
  if (r.Has("intervals")) {
    // A given list replaces the default intervals instead of adding to them.
    part->intervals.clear();
    std::istringstream in(r.Text("intervals"));
    int v;
    while (in >> v) part->intervals.push_back(v);
    // The loop ends both at the end of the text and at something that is no number. Only the first
    // sets eof: "0 4 7" is taken, while "0 4 q" stops early and is refused.
    if (!in.eof() || part->intervals.empty()) return r.Fail("bad intervals");
  }
  return true;
}

bool read_styles(const DescNode &root, Content *content, std::string *error) {
  for (const DescNode &node : root.children) {
    Style style;
    style.name = Reader(node, "", error).Text("name");
    std::string where = "styles.xml: style " + style.name;
    if (node.name != "style" || style.name.empty()) return *error = "styles.xml: a style needs a name", false;
    for (const DescNode &p : node.children) {
      style.parts.emplace_back();
      if (!read_part(p, where, &style.parts.back(), error)) return false;
    }
    // emplace does not overwrite, so a second style of the same name is caught here and the first
    // stays in the map.
    if (!content->styles.emplace(style.name, style).second)
      return *error = where + " given twice", false;
  }
  return true;
}

// Without the attribute the slot keeps its default mask. Given, the mask is built from nothing:
// "kick hat" sets bits 0 and 2, which makes 5. Naming a part twice changes nothing, and an empty
// list is refused.
bool read_parts_mask(Reader &r, uint32_t *mask) {
  if (!r.Has("parts")) return true;
  *mask = 0;
  std::istringstream in(r.Text("parts"));
  std::string name;
  while (in >> name) {
    int kind = part_by_name(name);
    if (kind < 0) return r.Fail("unknown part \"" + name + "\"");
    *mask |= 1u << kind;
  }
  return *mask != 0 || r.Fail("no parts");
}

bool read_slot(const DescNode &node, const std::string &where, const Content &content, SlotDesc *slot,
               std::string *error) {
  Reader r(node, where, error);
  slot->name = r.Text("name");
  if (!r.Require("name")) return false;
  // Each Has counts as 0 or 1, so the sum is 1 only when exactly one kind of sound is named.
  int kinds = r.Has("effect") + r.Has("note") + r.Has("tone") + r.Has("style");
  if (kinds != 1) return r.Fail("one of effect, note, tone or style is needed");
  // The index is stored inside the condition, and only if the attribute is there; other slots keep
  // the default effect.
  if (r.Has("effect") && (slot->effect = EffectByName(r.Text("effect"))) < 0)
    return r.Fail("unknown effect \"" + r.Text("effect") + "\"");
  slot->style = r.Text("style");
  if (r.Has("style") && !content.styles.count(slot->style))
    return r.Fail("unknown style \"" + slot->style + "\"");
  slot->side = r.Text("side");
  if (!slot->side.empty() && slot->side != "left" && slot->side != "right")
    return r.Fail("side is left or right");
  if (!r.Int("semitones", -24, 24, &slot->semitones) || !r.Int("note", 0, 127, &slot->note) ||
      !r.Real("tone", 20, 20000, &slot->toneHz) || !r.Flag("invert_right", &slot->invertRight) ||
      !read_grid(r, &slot->grid) || !r.Int("key", 0, 127, &slot->key) || !r.Flag("loop", &slot->loop) ||
      !r.Real("seconds", 0, 600, &slot->seconds) || !read_parts_mask(r, &slot->parts))
    return false;
  // The range check above lets 0 through, which is also what an absent attribute may leave, so a
  // note or tone needs its own test for a real length.
  if ((r.Has("note") || r.Has("tone")) && slot->seconds <= 0) return r.Fail("seconds are needed");
  // A lead-in or a length in seconds could put the end of the loop off a bar line.
  if (slot->loop && (slot->grid.leadInBeats != 0 || slot->seconds != 0))
    return r.Fail("a loop is whole bars: no lead-in and no seconds");
  return true;
}

// Slots a bank leaves out up to fill get effect s mod 12, s mod 7
// semitones up.
void fill_bank(int fill, const std::string &prefix, BankDesc *bank) {
  // Slots from the description win over generated ones, whatever their order in the file.
  std::set<int> given;
  for (const SlotDesc &s : bank->slots) given.insert(s.index);
  // With 12 effects, slot 13 of a bank with the prefix "SE" becomes "SE_013" with effect 1, raised
  // 6 semitones. Generated slots go after the given ones, so the list is not sorted by index.
  for (int s = 0; s < fill; ++s) {
    if (given.count(s)) continue;
    SlotDesc slot;
    slot.index = s;
    char name[64];
    std::snprintf(name, sizeof name, "%s_%03d", prefix.c_str(), s);
    slot.name = name;
    slot.effect = s % kEffectKinds;
    slot.semitones = s % 7;
    bank->slots.push_back(slot);
  }
}

bool read_banks(const DescNode &root, Content *content, std::string *error) {
  // Numbers and file names are kept apart, since a bank is identified by one or the other.
  std::set<int> seen;
  std::set<std::string> files;
  for (const DescNode &node : root.children) {
    const bool byFile = node.attrs.count("file") != 0;
    Reader r(node, "banks.xml: bank " + r_text(node, byFile ? "file" : "number"), error);
    BankDesc bank;
    int fill = 0;
    if (node.name != "bank" || !r.Int("fill", 0, 4096, &fill)) return false;
    if (byFile) {
      // A bank a scene loads by name: one plain file name of a bank.
      bank.bank = -1;
      bank.file = r.Text("file");
      // The last ".q7w" must also end the name: in "a.q7w" it sits at 1 and 1 + 4 is the length 5,
      // while "a.q7w.bak" has 9 characters and is refused. A name that is only the extension fails
      // on dot == 0. Separators and ".." are refused so that the name cannot lead to another
      // folder.
      const size_t dot = bank.file.rfind(".q7w");
      if (r.Has("number") || bank.file.find_first_of("/\\") != std::string::npos ||
          bank.file.find("..") != std::string::npos || dot == std::string::npos || dot + 4 != bank.file.size() ||
          dot == 0)
        return r.Fail("a bank by file has a plain \"<name>.q7w\" and no number");
      if (!files.insert(bank.file).second) return r.Fail("given twice");
    } else {
      if (!r.Require("number") || !r.Int("number", 0, 15, &bank.bank)) return false;
      if (!seen.insert(bank.bank).second) return r.Fail("given twice");
    }
    std::set<int> indices;
    for (const DescNode &s : node.children) {
      SlotDesc slot;
      std::string where = "banks.xml: bank " + (byFile ? bank.file : std::to_string(bank.bank)) + " slot " +
                          r_text(s, "index");
      Reader sr(s, where, error);
      if (!sr.Require("index") || !sr.Int("index", 0, 4095, &slot.index)) return false;
      // Checked before the rest of the slot is read, so a repeated index is reported as such and
      // not by some later attribute.
      if (!indices.insert(slot.index).second) return sr.Fail("given twice");
      if (!read_slot(s, where, *content, &slot, error)) return false;
      bank.slots.push_back(slot);
    }
    // Runs after the given slots are read, because it fills only the gaps below fill. Given slots
    // at or above fill stay in the bank.
    fill_bank(fill, r.Text("fill_name", "SE"), &bank);
    if (bank.slots.empty()) return r.Fail("no slots");
    content->banks.push_back(bank);
  }
  return true;
}

bool read_tracks(const DescNode &root, Content *content, std::string *error) {
  std::set<int> ids;
  for (const DescNode &node : root.children) {
    TrackDesc track;
    Reader r(node, "tracks.xml: track " + r_text(node, "id"), error);
    if (node.name != "track" || !r.Require("id") || !r.Int("id", 1, 9999, &track.id) ||
        !read_grid(r, &track.grid) || !r.Int("key", 0, 127, &track.key) ||
        !r.Flag("effect_track", &track.effectTrack))
      return false;
    track.ascii = r.Text("ascii");
    track.style = r.Text("style");
    // The same set of characters as plain_name accepts, and an empty or absent text is refused
    // too.
    if (track.ascii.empty() || track.ascii.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
                                   std::string::npos)
      return r.Fail("ascii is lower-case letters, digits and '_'");
    if (!content->styles.count(track.style)) return r.Fail("unknown style \"" + track.style + "\"");
    if (!ids.insert(track.id).second) return r.Fail("given twice");
    content->tracks.push_back(track);
  }
  return true;
}

// A source's path names its folder and files below the wave folder.
bool plain_name(const std::string &text) {
  return !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") ==
                              std::string::npos;
}

bool read_phrase(const DescNode &node, const std::string &where, AutomaPhrase *phrase,
                 std::string *error) {
  Reader r(node, where, error);
  if (node.name != "phrase" || !r.Require("name") || !r.Int("bars", 1, 64, &phrase->bars))
    return false;
  phrase->name = r.Text("name");
  phrase->next = r.Text("next");
  phrase->type = r.Text("type", "-");
  phrase->bass = r.Text("bass", "-");
  phrase->overlay = r.Text("overlay");
  std::string bits = r.Text("attributes", "0");
  char *end = nullptr;
  // Base 0 takes the C prefixes: "0x10" is 16 and "010" is 8. A negative text wraps to a huge
  // value and fails the 16-bit limit.
  unsigned long v = std::strtoul(bits.c_str(), &end, 0);
  if (bits.empty() || *end || v > 0xFFFF) return r.Fail("bad attributes=\"" + bits + "\"");
  phrase->attributes = (uint32_t)v;
  return true;
}

bool read_automa(const DescNode &root, Content *content, std::string *error) {
  std::set<int> ids;
  for (const DescNode &node : root.children) {
    AutomaSource source;
    Reader r(node, "automa.xml: source " + r_text(node, "id"), error);
    int limited = 0;
    if (node.name != "source" || !r.Require("id") || !r.Int("id", 1, 999999, &source.id) ||
        !r.Real("tempo", 30, 300, &source.tempo) || !r.Int("key", 0, 127, &source.key) ||
        !r.Int("limited", 0, 15, &limited))
      return false;
    source.limited = (uint32_t)limited;
    source.name = r.Text("name");
    source.path = r.Text("path");
    source.style = r.Text("style");
    if (source.name.empty()) return r.Fail("name is needed");
    if (!plain_name(source.path)) return r.Fail("path is lower-case letters, digits and '_'");
    if (!content->styles.count(source.style)) return r.Fail("unknown style \"" + source.style + "\"");
    if (!ids.insert(source.id).second) return r.Fail("given twice");
    // Phrases are laid end to end after the lead bars. Phrases of 4 and 8 bars start at
    // kAutomaLeadBars and kAutomaLeadBars + 4, which agrees with the bar count in AutomaGrid, so
    // the positions fit the rendered wave.
    int firstBar = kAutomaLeadBars;
    for (const DescNode &p : node.children) {
      source.phrases.emplace_back();
      // This reference holds only until the next emplace_back, which may move the phrases.
      AutomaPhrase &phrase = source.phrases.back();
      if (!read_phrase(p, "automa.xml: source " + std::to_string(source.id) + " phrase " +
                              r_text(p, "name"),
                       &phrase, error))
        return false;
      phrase.firstBar = firstBar;
      firstBar += phrase.bars;
    }
    if (source.phrases.empty()) return r.Fail("no phrases");
    // Needs a second pass, as next may name a phrase further down. If several phrases lead to the
    // same one, the first in file order becomes its previous; a phrase no one leads to keeps it
    // empty.
    for (AutomaPhrase &phrase : source.phrases)
      for (const AutomaPhrase &other : source.phrases)
        if (other.next == phrase.name && phrase.previous.empty()) phrase.previous = other.name;
    content->automa.push_back(source);
  }
  return true;
}

}  // namespace

bool LoadContent(const std::string &dir, Content *content, std::string *error) {
  DescNode styles, banks, tracks, automa;
  std::error_code ec;
  *content = Content();
  // The && chain fixes the order and skips later files after a failure. automa.xml alone may be
  // missing, in which case automa stays empty. The error code form of exists does not throw, and a
  // failed lookup counts as missing.
  return LoadDescription(dir + "/styles.xml", "styles", &styles, error) &&
         read_styles(styles, content, error) &&
         LoadDescription(dir + "/banks.xml", "banks", &banks, error) &&
         read_banks(banks, content, error) &&
         LoadDescription(dir + "/tracks.xml", "tracks", &tracks, error) &&
         read_tracks(tracks, content, error) &&
         (!std::filesystem::exists(dir + "/automa.xml", ec) ||
          (LoadDescription(dir + "/automa.xml", "automa", &automa, error) &&
           read_automa(automa, content, error)));
}

}  // namespace synth
