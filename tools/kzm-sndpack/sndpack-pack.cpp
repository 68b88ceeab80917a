// Bank packing from a property XML bank description.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "kzm-property.h"
#include "sndpack.h"
#include "tlsound-bank.h"
#include "tlsound-pcm.h"

namespace sndpack {

namespace {

using TLSoundLib2017::BankSlot;

// Builds a sound bank and its name header from an XML description. read_description loads the
// document, turns each slot node into a SlotPlan keyed by slot index, checks the set as a whole
// and then loads every source into its plan. bank_bytes and definitions both walk the finished map
// by index, so table and names agree whatever the order of the nodes. PackBank writes the two
// files after all checks have passed, so a refused description leaves existing files alone. The
// document reader keeps its position in globals, so one document is read at a time.
struct SlotPlan {
  BankSlot slot;
  std::string name;
  std::string source;
  std::vector<uint8_t> data;
};

// The document reads through a callback with a 32-bit context; the tool
// reads one document at a time.
const std::vector<uint8_t> *g_document;
// Read position in g_document; load_document sets it back to 0 before each pass.
size_t g_document_at;

// Hands out the next piece and returns its length, 0 at the end: a 10-byte document asked for 4
// bytes at a time gives 4, 4, 2, 0.
int32_t read_document(uint32_t, void *buffer, uint32_t size, void *) {
  size_t left = g_document->size() - g_document_at;
  size_t n = size < left ? size : left;
  std::memcpy(buffer, g_document->data() + g_document_at, n);
  g_document_at += n;
  return (int32_t)n;
}

struct Document {
  // Backs prop, so it must live as long as prop does; the destructor body runs before the members
  // go. 64-bit words keep the block aligned to 8 bytes.
  std::vector<uint64_t> memory;
  property prop = nullptr;
  ~Document() {
    if (prop) property_destroy(prop);
  }
};

bool load_document(const std::vector<uint8_t> &bytes, Document *doc) {
  g_document = &bytes;
  g_document_at = 0;
  int32_t size = property_read_query_memsize(read_document, 0, nullptr, nullptr);
  if (size <= 0) return false;
  // Rounds up to whole words: a size of 1001 gives 126 words, or 1008 bytes.
  doc->memory.assign((size_t)size / 8 + 1, 0);
  doc->prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                              doc->memory.data(), (uint32_t)size);
  // The size query has used up the document, so the real read has to start again from the front.
  g_document_at = 0;
  return doc->prop && property_read(doc->prop, nullptr, read_document, 0) >= 0;
}

bool parse_uint(const std::string &text, uint32_t max, uint32_t *value) {
  char *end = nullptr;
  errno = 0;
  unsigned long v = std::strtoul(text.c_str(), &end, 10);
  // strtoul would skip blanks and take a sign, turning "-1" into a huge number; asking for a digit
  // first refuses both. *end catches trailing text such as "12x", errno a value too big for
  // unsigned long.
  if (text.empty() || *end || errno || !std::isdigit((unsigned char)text[0]) || v > max)
    return false;
  *value = (uint32_t)v;
  return true;
}

// count floats separated by blanks, each within lo..hi.
bool parse_floats(const std::string &text, int count, float lo, float hi, float *out) {
  const char *p = text.c_str();
  for (int i = 0; i < count; ++i) {
    char *end = nullptr;
    float v = std::strtof(p, &end);
    // end == p means no number was found, as for the third value of "1 1". The finite check is
    // needed for NaN, which passes both range comparisons.
    if (end == p || !std::isfinite(v) || v < lo || v > hi) return false;
    out[i] = v;
    p = end;
  }
  while (*p == ' ') ++p;
  // Anything but blanks after the last number is refused, so a fourth volume fails too.
  return *p == 0;
}

bool is_identifier(const std::string &name) {
  // The name becomes a macro in the .def file, so it must be a valid C identifier: "1X" is
  // refused.
  if (name.empty() || std::isdigit((unsigned char)name[0])) return false;
  for (char c : name)
    if (!std::isalnum((unsigned char)c) && c != '_') return false;
  return true;
}

// One attribute into the slot plan; false for an unknown name or a bad value.
bool take_attribute(const std::string &key, const std::string &value, uint32_t *index,
                    SlotPlan *plan) {
  // Attributes that are not given keep the values BankSlot starts with.
  BankSlot &s = plan->slot;
  if (key == "index") return parse_uint(value, TLSoundLib2017::kBankMaxSlots - 1, index);
  if (key == "name") return plan->name = value, is_identifier(value);
  if (key == "source") return plan->source = value, !value.empty();
  if (key == "volumes")
    return parse_floats(value, 3, 0.0f, TLSoundLib2017::kBankMaxChannelVolume, s.volumes);
  if (key == "pan") return parse_floats(value, 1, -1.0f, 1.0f, &s.pan);
  if (key == "loop_start") return parse_uint(value, UINT32_MAX, &s.loopStart);
  if (key == "loop_end") return parse_uint(value, UINT32_MAX, &s.loopEnd);
  return false;
}

bool read_slot(property_node node, std::map<uint32_t, SlotPlan> *slots, std::string *error) {
  SlotPlan plan;
  // Stands for "no index given"; parse_uint's limit keeps a real index below it.
  uint32_t index = UINT32_MAX;
  for (property_node a = property_node_traversal(node, PROP_TRAVERSE_ATTR); a;
       a = property_node_traversal(a, PROP_TRAVERSE_NEXT)) {
    char key[64];
    const char *value = static_cast<const char *>(property_node_refdata(a));
    if (property_node_name(a, key, sizeof key) < 0 ||
        !take_attribute(key, value ? value : "", &index, &plan))
      return *error = std::string("slot: bad attribute ") + key + "=\"" + (value ? value : "") + "\"",
             false;
  }
  // Runs after the whole attribute list, so the attributes may come in any order.
  if (index == UINT32_MAX || plan.name.empty() || plan.source.empty())
    return *error = "slot: index, name and source are needed", false;
  if (slots->count(index)) return *error = "slot " + std::to_string(index) + " given twice", false;
  (*slots)[index] = std::move(plan);
  return true;
}

std::string directory_of(const std::string &path) {
  // Keeps the slash, so a source name can be appended directly: "snd/desc.xml" gives "snd/", and a
  // bare "desc.xml" gives an empty string.
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads and codes the slot's source: WAVE as 44,100 Hz PCM, Vorbis as is.
bool load_source(const std::string &dir, SlotPlan *plan, std::string *error) {
  std::string path = plan->source[0] == '/' ? plan->source : dir + plan->source;
  std::vector<uint8_t> bytes;
  if (!ReadHostFile(path, &bytes)) return *error = path + ": " + std::strerror(errno), false;
  // Vorbis is decoded as well, although its bytes are stored untouched: this proves that it plays
  // and yields its channels and frame count.
  auto pcm = TLSoundLib2017::DecodeAudioFromMemory(bytes.data(), bytes.size());
  if (!pcm) return *error = path + ": not a sound this library plays", false;
  BankSlot &s = plan->slot;
  s.channels = (uint8_t)pcm->format->channels;
  s.frames = pcm->Frames();
  // A loopEnd of 0 stands for the end of the sound. With 3000 frames, 100 to 200 passes, while an
  // end of 3001 or a start of 3000 is refused. A sound without frames always fails, since 0 >= 0.
  if (s.loopEnd > s.frames || s.loopStart >= (s.loopEnd ? s.loopEnd : s.frames))
    return *error = plan->name + ": loop outside the sound's " + std::to_string(s.frames) + " frames",
           false;
  bool vorbis = std::memcmp(bytes.data(), "OggS", 4) == 0;
  s.coding = vorbis ? TLSoundLib2017::kBankCodingVorbis : TLSoundLib2017::kBankCodingPcm16;
  if (vorbis) {
    plan->data = std::move(bytes);
  } else {
    plan->data.resize(pcm->dataSize);
    const int16_t *in = pcm->Samples16();
    // Stores each sample low byte first, whatever the host's byte order: -32768, or 0x8000,
    // becomes 00 80.
    for (uint32_t i = 0; i < pcm->dataSize / 2; ++i) {
      plan->data[2 * i] = (uint8_t)in[i];
      plan->data[2 * i + 1] = (uint8_t)((uint16_t)in[i] >> 8);
    }
  }
  // A length that does not fit 32 bits also makes the bank too large, which PackBank refuses
  // before writing.
  s.length = (uint32_t)plan->data.size();
  return true;
}

bool read_description(const std::string &path, std::map<uint32_t, SlotPlan> *slots,
                      std::string *error) {
  std::vector<uint8_t> bytes;
  Document doc;
  if (!ReadHostFile(path, &bytes)) return *error = path + ": " + std::strerror(errno), false;
  if (!load_document(bytes, &doc)) return *error = path + ": not a property document", false;
  property_node root = property_search(doc.prop, nullptr, "/soundbank");
  if (!root) return *error = path + ": no soundbank node", false;
  for (property_node n = property_node_traversal(root, PROP_TRAVERSE_CHILD); n;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT)) {
    char name[64];
    if (property_node_name(n, name, sizeof name) < 0 || std::strcmp(name, "slot"))
      return *error = path + ": unknown node " + name, false;
    if (!read_slot(n, slots, error)) return *error = path + ": " + *error, false;
  }
  if (slots->empty()) return *error = path + ": no slots", false;
  // Two slots with one name would define the same macro twice in the .def file.
  std::map<std::string, uint32_t> names;
  for (const auto &entry : *slots)
    if (!names.emplace(entry.second.name, entry.first).second)
      return *error = path + ": name " + entry.second.name + " given twice", false;
  std::string dir = directory_of(path);
  // Sources load last, so mistakes in the description are found before any sound is decoded.
  for (auto &entry : *slots)
    if (!load_source(dir, &entry.second, error)) return false;
  return true;
}

std::vector<uint8_t> bank_bytes(std::map<uint32_t, SlotPlan> &slots) {
  // The map must not be empty, which read_description ensures. Slots 0, 2 and 3 give a count of 4,
  // with slot 1 written as empty.
  uint32_t count = slots.rbegin()->first + 1;
  uint32_t table = TLSoundLib2017::kBankHeaderBytes;
  // Header and zeroed slot table come first; sound data is appended behind them as the loop goes.
  std::vector<uint8_t> out(table + (size_t)count * TLSoundLib2017::kBankSlotBytes, 0);
  TLSoundLib2017::EncodeBankHeader(out.data(), (uint16_t)count, table);
  for (uint32_t i = 0; i < count; ++i) {
    BankSlot empty;
    empty.volumes[0] = empty.volumes[1] = empty.volumes[2] = 0.0f;
    BankSlot *slot = &empty;
    auto it = slots.find(i);
    if (it != slots.end()) {
      slot = &it->second.slot;
      // The offset counts from the start of the bank and must be taken before the insert, which
      // moves the end.
      slot->dataOffset = (uint32_t)out.size();
      out.insert(out.end(), it->second.data.begin(), it->second.data.end());
    }
    // The address is worked out afresh each time because the insert above may move the vector's
    // memory.
    TLSoundLib2017::EncodeBankSlot(out.data() + table + (size_t)i * TLSoundLib2017::kBankSlotBytes,
                                   *slot);
  }
  return out;
}

// One line per slot in slot order, so the n-th line names slot n; empty
// slots get a placeholder name.
std::string definitions(const std::map<uint32_t, SlotPlan> &slots) {
  std::string out;
  uint32_t count = slots.rbegin()->first + 1;
  for (uint32_t i = 0; i < count; ++i) {
    auto it = slots.find(i);
    std::string name = it != slots.end() ? it->second.name : "EMPTY_SLOT_" + std::to_string(i);
    out += "#define " + name + " " + std::to_string(i) + "\n";
  }
  return out;
}

}  // namespace

std::string DefinitionPath(const std::string &bankPath) {
  size_t dot = bankPath.rfind('.');
  size_t slash = bankPath.rfind('/');
  // A dot counts only in the last path part: "snd.v2/bank" becomes "snd.v2/bank.def", not
  // "snd.def".
  bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_ext ? bankPath.substr(0, dot) : bankPath) + ".def";
}

bool PackBank(const std::string &descriptionPath, const std::string &bankPath,
              std::string *error) {
  std::map<uint32_t, SlotPlan> slots;
  if (!read_description(descriptionPath, &slots, error)) return false;
  std::vector<uint8_t> bank = bank_bytes(slots);
  // Slot offsets and lengths are 32-bit, so this must come before the write: in a larger bank they
  // would have wrapped.
  if (bank.size() > UINT32_MAX) return *error = "bank larger than 4 GiB", false;
  std::string defs = definitions(slots);
  std::string defPath = DefinitionPath(bankPath);
  if (!WriteHostFile(bankPath, bank)) return *error = bankPath + ": " + std::strerror(errno), false;
  if (!WriteHostFile(defPath, std::vector<uint8_t>(defs.begin(), defs.end())))
    return *error = defPath + ": " + std::strerror(errno), false;
  return true;
}

}  // namespace sndpack
