// Script code in the player's layouts.
#include "ixa-writer-code.h"

#include <string.h>

namespace ixaw {

// Replaces the whole table instead of appending to it. An empty list still marks the table as
// present, so bytes() then writes flag 1 and a zero count.
Actions &Actions::constants(const std::vector<uint16_t> &references) {
  constants_ = references;
  has_table_ = true;
  return *this;
}

// Items must already be encoded, as by integer(), name() or constant(), because they are joined
// with no separators. The count takes one byte, which limits a push to 255 items.
Actions &Actions::push(const std::vector<std::vector<uint8_t>> &items) {
  code_.push_back(67);
  code_.push_back((uint8_t)items.size());
  for (const auto &item : items) code_.insert(code_.end(), item.begin(), item.end());
  return *this;
}

// The table's count and references go out high byte first, unlike the little-endian fields of
// CodeBlock: 300 references give the count bytes 01 2C.
std::vector<uint8_t> Actions::bytes() const {
  std::vector<uint8_t> out = {0xFF, (uint8_t)(has_table_ ? 1 : 0)};
  if (has_table_) {
    out.push_back((uint8_t)(constants_.size() >> 8));
    out.push_back((uint8_t)constants_.size());
    for (uint16_t c : constants_) {
      out.push_back((uint8_t)(c >> 8));
      out.push_back((uint8_t)c);
    }
  }
  for (uint8_t byte : code_) out.push_back(byte);
  return out;
}

// High byte first after the kind byte 7, so -2 becomes 07 FF FF FF FE.
std::vector<uint8_t> Actions::integer(int32_t v) {
  uint32_t u = (uint32_t)v;
  return {7, (uint8_t)(u >> 24), (uint8_t)(u >> 16), (uint8_t)(u >> 8), (uint8_t)u};
}

// The id's block of 256 picks the kind, and the offset in that block is the second byte: 600 lies
// in the block at 512 and gives 25, 88. Ids below 256 or from 3584 up match no block and give an
// empty vector.
std::vector<uint8_t> Actions::name(int32_t id) {
  struct Base {
    uint8_t kind;
    int32_t base;
  } static const bases[] = {{16, 256},   {25, 512},   {19, 768},   {22, 1024}, {28, 1280},
                            {31, 1536},  {36, 1792},  {39, 2048},  {42, 2304}, {45, 2560},
                            {48, 2816},  {52, 3072},  {56, 3328}};
  for (const Base &b : bases)
    if (id >= b.base && id < b.base + 256) return {b.kind, (uint8_t)(id - b.base)};
  return {};
}

// The short form reaches index 255; 256 is the first to take the long form, as 9, 1, 0.
std::vector<uint8_t> Actions::constant(uint16_t index) {
  if (index < 256) return {8, (uint8_t)index};
  return {9, (uint8_t)(index >> 8), (uint8_t)index};
}

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02. The
// test comes last so that zero still writes one byte.
Code &Code::u30(uint32_t v) {
  do {
    uint8_t b = v & 0x7F;
    v >>= 7;
    bytes_.push_back(v ? (uint8_t)(b | 0x80) : b);
  } while (v);
  return *this;
}

// Keeps the low 24 bits, low byte first, so v must fit in a signed 24-bit range; -4 becomes FC FF
// FF.
Code &Code::s24(int32_t v) {
  bytes_.push_back((uint8_t)v);
  bytes_.push_back((uint8_t)(v >> 8));
  bytes_.push_back((uint8_t)(v >> 16));
  return *this;
}

// The packed flag byte by what the info carries: 0x01 parameter entries,
// 0x02 counts, 0x04 return type, 0x10 optional defaults.
std::vector<uint8_t> MethodInfo::bytes() const {
  uint8_t packed;
  // Defaults are tested first because they bring the counts with them: 23 is 0x10 + 0x04 + 0x02 +
  // 0x01, and 19 is the same without the return type.
  if (!options.empty()) packed = return_type ? 23 : 19;
  else if (params) packed = return_type ? 7 : 3;
  else packed = return_type ? 5 : 1;
  std::vector<uint8_t> out = {packed, flags};
  if (packed & 0x02) {
    out.push_back(params);
    out.push_back((uint8_t)options.size());
  }
  if (return_type) {
    out.push_back((uint8_t)return_type);
    out.push_back((uint8_t)(return_type >> 8));
  }
  // Two zero bytes for each parameter hold the place of its entry.
  if (packed & 0x02) out.resize(out.size() + 2 * params, 0);
  for (const Default &d : options) {
    out.push_back((uint8_t)d.index);
    out.push_back((uint8_t)(d.index >> 8));
  }
  // Kinds follow as a run of their own, after all the indexes: two defaults give four index bytes,
  // then two kind bytes.
  for (const Default &d : options) out.push_back(d.kind);
  return out;
}

// Overwrites bytes in place, so the caller must have grown the vector past at + 1 already. Only
// the low 16 bits of v are kept.
static void put16(std::vector<uint8_t> &out, size_t at, uint32_t v) {
  out[at] = (uint8_t)v;
  out[at + 1] = (uint8_t)(v >> 8);
}

static void put32(std::vector<uint8_t> &out, size_t at, uint32_t v) {
  put16(out, at, v & 0xFFFF);
  put16(out, at + 2, v >> 16);
}

enum { kInfoSize = 48, kPoolHeader = 0x28, kBodyHeader = 14, kTraitSize = 8 };

static void push16(std::vector<uint8_t> &out, uint32_t v) {
  out.push_back((uint8_t)v);
  out.push_back((uint8_t)(v >> 8));
}

// Traits, then the value records they point at.
static void write_traits(std::vector<uint8_t> &out, const std::vector<Trait> &traits) {
  size_t first = out.size();
  // Room for all the records comes first, so they stay adjacent and the values follow the last
  // one.
  out.resize(first + kTraitSize * traits.size(), 0);
  for (size_t i = 0; i < traits.size(); i++) {
    const Trait &t = traits[i];
    size_t at = first + kTraitSize * i;
    put16(out, at, t.kind);
    put16(out, at + 2, t.name);
    put16(out, at + 4, t.a);
    // The offset counts from this trait's own record and must be taken before the value is
    // appended. With two traits whose first value has 4 bytes, the offsets are 16 and 12.
    put16(out, at + 6, t.value.empty() ? t.b : (uint32_t)(out.size() - at));
    out.insert(out.end(), t.value.begin(), t.value.end());
  }
}

// A table of `count` 16-bit offsets relative to its end at the header's
// field, then the entries `write` appends.
template <typename Write>
static void write_info_table(std::vector<uint8_t> &out, size_t field, size_t count, Write write) {
  size_t table = out.size();
  put32(out, field, (uint32_t)table);
  out.resize(table + 2 * count, 0);
  size_t end = out.size();
  for (size_t i = 0; i < count; i++) {
    // Taken before the entry is written, so the first offset is 0.
    put16(out, table + 2 * i, (uint32_t)(out.size() - end));
    write(i);
  }
}

std::vector<uint8_t> CodeBlock::bytes() const {
  std::vector<uint8_t> out;
  out.reserve(4096);
  out.resize(kInfoSize + kPoolHeader, 0);
  put16(out, 0x08, flags);
  put16(out, 0x0E, (uint32_t)classes.size());
  put16(out, 0x10, (uint32_t)scripts.size());
  put16(out, 0x12, method_count);
  put16(out, kInfoSize + 0x0E, local_strings);
  // Pool offsets count from the end of the info block, and each is stored just before its section
  // is appended; the strings start at 0x28.
  put16(out, kInfoSize + 0x1E, (uint32_t)(out.size() - kInfoSize));
  for (uint16_t v : strings) push16(out, v);
  put16(out, kInfoSize + 0x22, (uint32_t)(out.size() - kInfoSize));
  for (uint32_t v : namespaces)
    for (int shift = 0; shift < 32; shift += 8) out.push_back((uint8_t)(v >> shift));
  put16(out, kInfoSize + 0x26, (uint32_t)(out.size() - kInfoSize));
  for (uint32_t v : multinames)
    for (int shift = 0; shift < 32; shift += 8) out.push_back((uint8_t)(v >> shift));
  put16(out, kInfoSize + 0x16, (uint32_t)(out.size() - kInfoSize));
  for (int32_t v : integers)
    for (int shift = 0; shift < 32; shift += 8) out.push_back((uint8_t)((uint32_t)v >> shift));
  put16(out, kInfoSize + 0x1C, (uint32_t)(out.size() - kInfoSize));
  for (double d : doubles) {
    uint64_t bits;
    memcpy(&bits, &d, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8) out.push_back((uint8_t)(bits >> shift));
  }
  // Method info, instance, class and script tables: all empty or zero.
  size_t info_table = out.size();
  out.resize(out.size() + 2 * method_count, 0);
  put32(out, 0x14, (uint32_t)info_table);
  for (size_t m = 0; m < method_infos.size() && m < method_count; m++) {
    if (method_infos[m].empty()) continue;
    // These offsets count from the table's start, not its end, so a method left at 0 by an empty
    // info can't be confused with one that has an info.
    put16(out, info_table + 2 * m, (uint32_t)(out.size() - info_table));
    for (uint8_t byte : method_infos[m]) out.push_back(byte);
  }
  write_info_table(out, 0x1C, classes.size(), [&](size_t i) {
    const ClassDef &c = classes[i];
    size_t at = out.size();
    out.resize(at + 12, 0);
    out[at + 1] = c.instance_flags;
    out[at + 2] = (uint8_t)c.interfaces.size();
    out[at + 3] = (uint8_t)c.instance_traits.size();
    put16(out, at + 6, c.super_name);
    put16(out, at + 10, c.constructor);
    for (uint16_t name : c.interfaces) push16(out, name);
    write_traits(out, c.instance_traits);
  });
  write_info_table(out, 0x20, classes.size(), [&](size_t i) {
    const ClassDef &c = classes[i];
    out.push_back(0);
    out.push_back((uint8_t)c.class_traits.size());
    push16(out, c.static_init);
    write_traits(out, c.class_traits);
  });
  write_info_table(out, 0x24, scripts.size(), [&](size_t i) {
    out.push_back(0);
    out.push_back((uint8_t)scripts[i].traits.size());
    push16(out, scripts[i].init);
    write_traits(out, scripts[i].traits);
  });
  bool wide = flags & 0x01;
  size_t entry = wide ? 4 : 2;
  size_t body_table = out.size();
  put32(out, 0x28, (uint32_t)body_table);
  out.resize(out.size() + entry * method_count, 0);
  size_t table_end = out.size();
  for (const Body &b : bodies) {
    size_t at = out.size();
    // A body with exceptions has a 16-byte header, whose last two bytes locate the exception
    // records from the body's start. With 10 bytes of code that offset is 26.
    size_t header = kBodyHeader + (b.exceptions.empty() ? 0 : 2);
    out.resize(at + header, 0);
    out[at] = (uint8_t)(b.flags | (b.exceptions.empty() ? 0 : 0x01));
    out[at + 2] = b.max_stack;
    out[at + 3] = b.locals;
    put16(out, at + 6, b.method);
    put16(out, at + 8, (uint32_t)header);
    put16(out, at + 10, (uint32_t)b.code.size());
    out[at + 12] = (uint8_t)b.exceptions.size();
    for (uint8_t byte : b.code.bytes()) out.push_back(byte);
    if (!b.exceptions.empty()) {
      put16(out, at + 14, (uint32_t)(out.size() - at));
      for (const Exception &e : b.exceptions)
        for (uint16_t v : {e.from, e.to, e.target, e.type, e.name}) push16(out, v);
    }
    size_t relative = at - table_end;
    // Bodies may come in any order since the method number picks the slot, but it must be below
    // method_count to stay inside the table.
    size_t slot = body_table + entry * b.method;
    if (wide) put32(out, slot, (uint32_t)relative);
    else put16(out, slot, (uint32_t)relative);
  }
  return out;
}

}  // namespace ixaw
