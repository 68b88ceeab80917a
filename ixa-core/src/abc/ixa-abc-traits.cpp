// Traits of code blocks and their check before any of the block is used.
#include "ixa-abc-traits.h"

#include "ixa-abc-method.h"

// Locates the trait tables of instances, classes, scripts and activation bodies, decodes their
// records, checks them and reports the bytes they occupy. The four table finders share one
// signature, so the checking and marking helpers take them as function pointers. A finder returns
// -1 for a table outside the block, which the check refuses and the marking passes over.
// ixa_abc_infos_check must succeed before ixa_abc_infos_mark, because the marking uses the infos
// without testing them for null.
enum {
  kClassCount = 0x0E,
  kScriptCount = 0x10,
  kWideCount = 0x01,
  kInstanceHeader = 12,
  kClassHeader = 4,
  kWideClassHeader = 8,
  kScriptHeader = 4
};

static bool inside(const ixa_abc_block *block, const uint8_t *p, int64_t bytes) {
  int64_t at = p - block->info;
  return at >= 0 && bytes >= 0 && at + bytes <= block->size;
}

// Count and first trait of a table starting at `at`; both 0/null when the
// table does not lie inside the block.
static int32_t table(const ixa_abc_block *block, const uint8_t *at, int32_t count, const uint8_t **traits) {
  *traits = nullptr;
  // An empty table is accepted without looking at its position. A count of -1 makes the byte size
  // negative, which inside refuses, so the callers below pass it to report a bad header.
  if (count == 0 || !inside(block, at, (int64_t)count * IXA_TRAIT_SIZE)) return count == 0 ? 0 : -1;
  *traits = at;
  return count;
}

// The instance header with the class's interface list, which casts read.
static int64_t instance_extent(const uint8_t *instance) {
  // The list starts behind the header, which is 2 bytes longer when the trait count is wide. A
  // wide instance with three interfaces takes 12 + 2 + 6 = 20 bytes, and its traits start at byte
  // 20.
  return kInstanceHeader + ((instance[0] & kWideCount) ? 2 : 0) + 2 * (int64_t)instance[2];
}

int32_t ixa_abc_instance_traits(const ixa_abc_block *block, const uint8_t *info, const uint8_t **traits) {
  bool wide = info[0] & kWideCount;
  int32_t header = kInstanceHeader + (wide ? 2 : 0);
  // The header has to be inside before the count and the number of interfaces can be read from it.
  if (!inside(block, info, header)) return table(block, info, -1, traits);
  int32_t count = wide ? (int32_t)ixa_abc_u16(info + 12) : info[3];
  const uint8_t *first = info + instance_extent(info);
  return table(block, first, count, traits);
}

int32_t ixa_abc_class_traits(const ixa_abc_block *block, const uint8_t *info, const uint8_t **traits) {
  bool wide = info[0] & kWideCount;
  int32_t header = wide ? kWideClassHeader : kClassHeader;
  if (!inside(block, info, header)) return table(block, info, -1, traits);
  // Bytes 2 and 3 hold the static initialiser's method index, so the high byte of a wide count
  // sits at byte 4. With 5 in byte 1 and 1 in byte 4 the count is 261.
  int32_t count = info[1] | (wide ? info[4] << 8 : 0);
  return table(block, info + header, count, traits);
}

int32_t ixa_abc_script_traits(const ixa_abc_block *block, const uint8_t *info, const uint8_t **traits) {
  // The script header must already be known to lie inside the block, since its count is read
  // straight away.
  return table(block, info + kScriptHeader, info[1], traits);
}

int32_t ixa_abc_body_traits(const ixa_abc_block *block, const uint8_t *body, const uint8_t **traits) {
  *traits = nullptr;
  if (!(body[0] & IXA_ABC_BODY_ACTIVATION) || body[13] == 0) return 0;
  // The 16-bit offset of the table follows the 14-byte header, at byte 14, or at byte 16 when the
  // body has exceptions. That offset counts from the start of the body.
  int32_t field = IXA_ABC_BODY_HEADER_SIZE + ((body[0] & IXA_ABC_BODY_HAS_EXCEPTIONS) ? 2 : 0);
  if (!inside(block, body, field + 2)) return -1;
  return table(block, body + ixa_abc_u16(body + field), body[13], traits);
}

void ixa_abc_trait_read(const uint8_t *trait, ixa_abc_trait *out) {
  // The record is four 16-bit words: flags with the kind in the low 4 bits, the name, and two
  // words whose meaning depends on the kind. Fields a kind doesn't use stay 0 or null.
  uint32_t word = ixa_abc_u16(trait);
  uint16_t a = (uint16_t)ixa_abc_u16(trait + 4), b = (uint16_t)ixa_abc_u16(trait + 6);
  *out = {};
  out->kind = (uint8_t)(word & 0xF);
  out->name = (uint16_t)ixa_abc_u16(trait + 2);
  switch (out->kind) {
    case IXA_TRAIT_SLOT:
    case IXA_TRAIT_CONST:
      // With a value, the last word is an offset from the trait itself: a trait at 0x200 with 0x30
      // there has its value record at 0x230. The slot field stays 0, because the slot number is
      // then in the value record.
      if (word & IXA_TRAIT_HAS_VALUE) {
        out->type = a;
        out->value = trait + b;
      } else {
        out->slot = a;
        out->type = b;
      }
      return;
    case IXA_TRAIT_CLASS:
      out->slot = a;
      out->class_index = b;
      return;
    default:
      // Unknown kinds land here too, so the kind has to be checked before the method index is
      // used.
      out->method = b;
  }
}

// The record's 8 bytes must be inside the block already, which the table finders ensure. Kinds 5
// and 7 to 15 match no case and fail.
static bool trait_ok(const ixa_abc_block *block, const uint8_t *p) {
  ixa_abc_trait t;
  ixa_abc_trait_read(p, &t);
  switch (t.kind) {
    case IXA_TRAIT_SLOT:
    case IXA_TRAIT_CONST:
      return !t.value || inside(block, t.value, IXA_TRAIT_VALUE_SIZE);
    case IXA_TRAIT_METHOD:
    case IXA_TRAIT_GETTER:
    case IXA_TRAIT_SETTER:
      return t.method < ixa_abc_method_count(block);
    case IXA_TRAIT_CLASS:
      return t.class_index < ixa_abc_u16(block->info + kClassCount);
  }
  return false;
}

// The traits `count_traits` finds in an info or body.
typedef int32_t (*trait_table_fn)(const ixa_abc_block *, const uint8_t *, const uint8_t **);

// A null table with count 0 passes, as an owner need not have traits.
static bool traits_ok(const ixa_abc_block *block, trait_table_fn count_traits, const uint8_t *owner) {
  const uint8_t *traits;
  int32_t count = count_traits(block, owner, &traits);
  if (count < 0) return false;
  for (int32_t i = 0; i < count; i++)
    if (!trait_ok(block, traits + i * IXA_TRAIT_SIZE)) return false;
  return true;
}

static bool method_ok(const ixa_abc_block *block, uint32_t method) {
  return method < (uint32_t)ixa_abc_method_count(block);
}

static int32_t check_class(const ixa_abc_block *block, int32_t i) {
  const uint8_t *instance = ixa_abc_instance_info(block, i), *info = ixa_abc_class_info(block, i);
  if (!instance || !info) return ixa_abc_refuse("class info outside the block of class", i);
  // This has to be tested separately from the traits: with a trait count of 0 the table finder
  // accepts the instance without looking at where its interface list ends.
  if (!inside(block, instance, instance_extent(instance)))
    return ixa_abc_refuse("interfaces outside the block of class", i);
  if (!method_ok(block, ixa_abc_u16(instance + 10))) return ixa_abc_refuse("bad constructor of class", i);
  if (!method_ok(block, ixa_abc_u16(info + 2))) return ixa_abc_refuse("bad static initialiser of class", i);
  if (!traits_ok(block, ixa_abc_instance_traits, instance))
    return ixa_abc_refuse("bad instance traits of class", i);
  if (!traits_ok(block, ixa_abc_class_traits, info))
    return ixa_abc_refuse("bad static traits of class", i);
  return 0;
}

int32_t ixa_abc_infos_check(const ixa_abc_block *block) {
  int32_t classes = (int32_t)ixa_abc_u16(block->info + kClassCount);
  // The first failing class ends the check, so later classes and all scripts are then left
  // unexamined.
  for (int32_t i = 0; i < classes; i++)
    if (int32_t status = check_class(block, i)) return status;
  int32_t scripts = (int32_t)ixa_abc_u16(block->info + kScriptCount);
  for (int32_t i = 0; i < scripts; i++) {
    const uint8_t *info = ixa_abc_script_info(block, i);
    if (!info) return ixa_abc_refuse("script info outside the block of script", i);
    if (!method_ok(block, ixa_abc_u16(info + 2))) return ixa_abc_refuse("bad initialiser of script", i);
    if (!traits_ok(block, ixa_abc_script_traits, info))
      return ixa_abc_refuse("bad traits of script", i);
  }
  return 0;
}

int32_t ixa_abc_body_traits_check(const ixa_abc_block *block, const uint8_t *body) {
  return traits_ok(block, ixa_abc_body_traits, body) ? 0 : IXA_ABC_REFUSED;
}

static void mark_traits(const ixa_abc_block *block, trait_table_fn count_traits, const uint8_t *owner,
                        ixa_abc_mark_fn mark, void *context) {
  const uint8_t *traits;
  int32_t count = count_traits(block, owner, &traits);
  if (count <= 0) return;
  // Offsets are handed on relative to block->info. The table goes out as one range, and value
  // records get their own because each is reached by an offset from its trait.
  mark(context, traits - block->info, (int64_t)count * IXA_TRAIT_SIZE);
  for (int32_t i = 0; i < count; i++) {
    ixa_abc_trait t;
    ixa_abc_trait_read(traits + i * IXA_TRAIT_SIZE, &t);
    if ((t.kind == IXA_TRAIT_SLOT || t.kind == IXA_TRAIT_CONST) && t.value)
      mark(context, t.value - block->info, IXA_TRAIT_VALUE_SIZE);
  }
}

void ixa_abc_infos_mark(const ixa_abc_block *block, ixa_abc_mark_fn mark, void *context) {
  int32_t classes = (int32_t)ixa_abc_u16(block->info + kClassCount);
  for (int32_t i = 0; i < classes; i++) {
    const uint8_t *instance = ixa_abc_instance_info(block, i), *info = ixa_abc_class_info(block, i);
    // Both pointers are used untested here; they are non-null because the check has gone through
    // the same indices.
    bool wide_class = info[0] & kWideCount;
    mark(context, instance - block->info, instance_extent(instance));
    mark(context, info - block->info, wide_class ? kWideClassHeader : kClassHeader);
    mark_traits(block, ixa_abc_instance_traits, instance, mark, context);
    mark_traits(block, ixa_abc_class_traits, info, mark, context);
  }
  int32_t scripts = (int32_t)ixa_abc_u16(block->info + kScriptCount);
  for (int32_t i = 0; i < scripts; i++) {
    const uint8_t *info = ixa_abc_script_info(block, i);
    mark(context, info - block->info, kScriptHeader);
    mark_traits(block, ixa_abc_script_traits, info, mark, context);
  }
}

void ixa_abc_body_traits_mark(const ixa_abc_block *block, const uint8_t *body, ixa_abc_mark_fn mark,
                              void *context) {
  mark_traits(block, ixa_abc_body_traits, body, mark, context);
}
