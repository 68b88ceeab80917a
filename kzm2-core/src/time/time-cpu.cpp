// Processor identification: vendor, model, features and whether the
// time-stamp counter can serve as the time base.
#include <cstring>
#include <ctime>

#include "kzm-log.h"
#include "time/time-source.h"
#include "time/time-boot.h"

#if defined(__x86_64__) || defined(__i386__)
// Reads the processor's CPUID leaves into a raw record, decodes them into g_cpu and chooses how
// far the time-stamp counter can be relied on and which instruction sequence reads it.
// kzm_time_cpu_detect runs these steps in order, since the choice depends on the decoded vendor,
// model and feature bits. The time-source boot then takes the kind and method from
// kzm_cpu_get_info and turns the method into a function with kzm_cpu_counter_reader. On other
// processors the raw record stays zero and the host's raw monotonic clock replaces the counter.
#define KZM_HAVE_X86 1
#include <cpuid.h>
#include <x86intrin.h>
#else
#define KZM_HAVE_X86 0
#endif

namespace {

// Indexes into a leaf's four registers, in the order cpuid() stores them.
enum { EAX = 0, EBX = 1, ECX = 2, EDX = 3 };

// One row ties a feature flag to its CPUID bit: the AVX2 row means leaf 7, EBX, bit 5. The label
// ends in a space because labels are joined as they are.
struct feature_bit {
  const char *label;
  uint32_t flag;
  uint32_t leaf; /* 1, 7 or 0x80000001 */
  int reg;
  int bit;
};

const feature_bit kFeatures[] = {
    {"SSE ", KZM_CPU_SSE, 1, EDX, 25},
    {"SSE2 ", KZM_CPU_SSE2, 1, EDX, 26},
    {"SSE3 ", KZM_CPU_SSE3, 1, ECX, 0},
    {"SSSE3 ", KZM_CPU_SSSE3, 1, ECX, 9},
    {"SSE4.1 ", KZM_CPU_SSE41, 1, ECX, 19},
    {"SSE4.2 ", KZM_CPU_SSE42, 1, ECX, 20},
    {"SSE4A ", KZM_CPU_SSE4A, 0x80000001, ECX, 6},
    {"AVX ", KZM_CPU_AVX, 1, ECX, 28},
    {"AVX2 ", KZM_CPU_AVX2, 7, EBX, 5},
    {"FMA3 ", KZM_CPU_FMA3, 1, ECX, 12},
    {"FMA4 ", KZM_CPU_FMA4, 0x80000001, ECX, 16},
    {"TSX ", KZM_CPU_TSX, 7, EBX, 4},
};

// Indexed by counter kind, so the order must follow the KZM_TSC_ values; forcing a kind by
// debug_time_source relies on the same order.
const char *const kKindNames[] = {"Invariant", "Constant", "Unreliable", "DISABLED"};
const char *const kMethodTexts[] = {", RDTSCP", ", LFENCE+RDTSC", ", CPUID+RDTSC", ""};

kzm_cpu_info g_cpu;

bool bit_set(uint32_t value, int bit) { return (value >> bit) & 1u; }

// Any leaf other than 1 and 7 falls through to 0x80000001, so a feature row with a new leaf needs
// a case here.
const uint32_t *leaf_regs(const kzm_cpuid_raw *raw, uint32_t leaf) {
  if (leaf == 1) return raw->leaf1;
  if (leaf == 7) return raw->leaf7;
  return raw->ext1;
}

#if KZM_HAVE_X86
void cpuid(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]) {
  __cpuid_count(leaf, subleaf, regs[EAX], regs[EBX], regs[ECX], regs[EDX]);
}

// RDTSCP waits for earlier instructions by itself and needs no fence; the processor number it also
// yields is dropped.
uint64_t read_tsc_rdtscp() {
  unsigned int processor;
  return __rdtscp(&processor);
}

uint64_t read_tsc_lfence() {
  // RDTSC may otherwise execute ahead of earlier instructions and give too early a time.
  _mm_lfence();
  return __rdtsc();
}

uint64_t read_tsc_cpuid() {
  uint32_t regs[4];
  // Run only for its serializing effect, which works without SSE2; the registers are not used.
  cpuid(0, 0, regs);
  return __rdtsc();
}
#else
// Without a time-stamp counter instruction the raw monotonic clock stands
// in for it; its frequency is measured like the real counter's.
uint64_t read_monotonic_raw() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
  return (uint64_t)ts.tv_sec * 1000000000ull + (uint64_t)ts.tv_nsec;
}
uint64_t read_tsc_rdtscp() { return read_monotonic_raw(); }
uint64_t read_tsc_lfence() { return read_monotonic_raw(); }
uint64_t read_tsc_cpuid() { return read_monotonic_raw(); }
#endif

// Stands in for a null reader, so that a mistaken read stops with a message.
uint64_t read_tsc_disabled() { log_fatal("time", "CPU does not have RDTSC"); }

void decode_vendor(const kzm_cpuid_raw *raw, kzm_cpu_info *info) {
  char vendor[13];
  // The vendor string is spread over EBX, EDX, ECX in that order: "Genu", "ineI", "ntel".
  std::memcpy(vendor, &raw->leaf0[EBX], 4);
  std::memcpy(vendor + 4, &raw->leaf0[EDX], 4);
  std::memcpy(vendor + 8, &raw->leaf0[ECX], 4);
  vendor[12] = 0;
  if (std::strcmp(vendor, "GenuineIntel") == 0)
    info->vendor = KZM_CPU_VENDOR_INTEL;
  else if (std::strcmp(vendor, "AuthenticAMD") == 0)
    info->vendor = KZM_CPU_VENDOR_AMD;
  else
    info->vendor = KZM_CPU_VENDOR_OTHER;
}

// Needs the vendor decoded first. For Intel, 0x000306a9 gives stepping 9, family 6 and model (3 <<
// 4) + 10 = 58. For AMD the extended fields count only with base family 15: 0x00800f11 gives
// family 15 + 8 = 23, model 1.
void decode_signature(uint32_t eax, kzm_cpu_info *info) {
  uint32_t base_family = (eax >> 8) & 0xf;
  uint32_t base_model = (eax >> 4) & 0xf;
  info->stepping = (uint8_t)(eax & 0xf);
  if (info->vendor == KZM_CPU_VENDOR_AMD && base_family != 15) {
    info->family = (uint8_t)base_family;
    info->model = (uint8_t)base_model;
  } else {
    info->family = (uint8_t)(base_family + ((eax >> 20) & 0xff));
    info->model = (uint8_t)((((eax >> 16) & 0xf) << 4) + base_model);
  }
}

void decode_name(const kzm_cpuid_raw *raw, kzm_cpu_info *info) {
  std::memset(info->name, 0, sizeof info->name);
  // The name is spread over three leaves, so it is taken only if the last of them exists;
  // otherwise it stays empty.
  if (raw->ext0[EAX] >= 0x80000004u) std::memcpy(info->name, raw->brand, 48);
}

// The invariant bit settles the matter for any vendor. Without it only the listed Intel models
// count as constant: family 6 model 14 does, model 13 is unreliable.
uint8_t kind_from_processor(const kzm_cpu_info *info) {
  if (!info->has_tsc) return KZM_TSC_DISABLED;
  if (info->has_invariant_tsc) return KZM_TSC_INVARIANT;
  if (info->vendor == KZM_CPU_VENDOR_INTEL &&
      ((info->family == 15 && info->model >= 3) || (info->family == 6 && info->model >= 14)))
    return KZM_TSC_CONSTANT;
  return KZM_TSC_UNRELIABLE;
}

// Tries the cheapest sequence first; LFENCE itself came with SSE2.
uint8_t method_for(const kzm_cpu_info *info) {
  if (info->has_rdtscp) return KZM_TSC_READ_RDTSCP;
  if (info->features & KZM_CPU_SSE2) return KZM_TSC_READ_LFENCE;
  return KZM_TSC_READ_CPUID;
}

void log_cpu(const kzm_cpu_info *info) {
  char extension[128];
  kzm_cpu_feature_text(info->features, extension, sizeof extension);
  log_info("boot", "x86: - vendor    : %s", kzm_cpu_vendor_name(info->vendor));
  log_info("boot", "x86: - family    : %2u", (unsigned)info->family);
  log_info("boot", "x86: - model     : %2u", (unsigned)info->model);
  log_info("boot", "x86: - stepping  : %2u", (unsigned)info->stepping);
  log_info("boot", "x86: - name      : %s", info->name);
  log_info("boot", "x86: - extension : %s", extension);
}

void require_atomics(const kzm_cpu_info *info) {
  // Elsewhere the feature bits are all zero, and the checks below would stop every boot.
  if (!KZM_HAVE_X86) return;
  if (!(info->features & KZM_CPU_CX8))
    log_fatal("boot", "x86: this CPU does not have CMPXCHG8, cannot implement atomic_*_u64()");
  if (!(info->features & KZM_CPU_SSE3)) log_fatal("boot", "x86: this CPU does not have SSE3");
}

}  // namespace

extern "C" {

void kzm_cpu_read_cpuid(kzm_cpuid_raw *raw) {
  // Leaves that are not read stay zero and so decode as absent features.
  std::memset(raw, 0, sizeof *raw);
#if KZM_HAVE_X86
  cpuid(0, 0, raw->leaf0);
  // Intel processors answer a leaf above the maximum with data of another leaf, which would decode
  // as false features, hence the check before each read.
  uint32_t max_leaf = raw->leaf0[EAX];
  if (max_leaf >= 1) cpuid(1, 0, raw->leaf1);
  if (max_leaf >= 7) cpuid(7, 0, raw->leaf7);
  cpuid(0x80000000u, 0, raw->ext0);
  uint32_t max_ext = raw->ext0[EAX];
  if (max_ext >= 0x80000001u) cpuid(0x80000001u, 0, raw->ext1);
  if (max_ext >= 0x80000004u) {
    cpuid(0x80000002u, 0, raw->brand);
    // Each leaf fills four 32-bit words, so the three make 3 * 16 = 48 bytes.
    cpuid(0x80000003u, 0, raw->brand + 4);
    cpuid(0x80000004u, 0, raw->brand + 8);
  }
  if (max_ext >= 0x80000007u) cpuid(0x80000007u, 0, raw->ext7);
#endif
}

void kzm_cpu_decode(const kzm_cpuid_raw *raw, kzm_cpu_info *info) {
  std::memset(info, 0, sizeof *info);
  decode_vendor(raw, info);
  decode_signature(raw->leaf1[EAX], info);
  decode_name(raw, info);
  for (const feature_bit &f : kFeatures)
    if (bit_set(leaf_regs(raw, f.leaf)[f.reg], f.bit)) info->features |= f.flag;
  // Kept out of kFeatures, so it is checked by require_atomics but does not show up in the feature
  // text.
  if (bit_set(raw->leaf1[EDX], 8)) info->features |= KZM_CPU_CX8;
  info->has_tsc = bit_set(raw->leaf1[EDX], 4);
  info->has_invariant_tsc = bit_set(raw->ext7[EDX], 8);
  info->has_rdtscp = bit_set(raw->ext1[EDX], 27);
  // Holds until kzm_cpu_select_counter has run; decoding alone does not enable the counter.
  info->counter_kind = KZM_TSC_DISABLED;
  info->counter_method = KZM_TSC_READ_NONE;
}

void kzm_cpu_select_counter(kzm_cpu_info *info, uint32_t debug_time_source) {
  if (debug_time_source == 0) {
    info->counter_kind = kind_from_processor(info);
  } else if (debug_time_source <= 4) {
    // Maps 1 to 4 onto kinds 0 to 3, whatever the processor reports.
    info->counter_kind = (uint8_t)(debug_time_source - 1);
    log_warning("boot", "RDTSC type forced to %s", kKindNames[info->counter_kind]);
  } else {
    log_fatal("boot", "invalid /config/time/debug_time_source:%08x", debug_time_source);
  }
  // Even with a forced kind, the read method follows the processor's real features.
  info->counter_method =
      info->counter_kind == KZM_TSC_DISABLED ? (uint8_t)KZM_TSC_READ_NONE : method_for(info);
}

void kzm_time_cpu_detect(uint32_t debug_time_source) {
  log_info("boot", "x86: detect CPU");
  kzm_cpuid_raw raw;
  kzm_cpu_read_cpuid(&raw);
  kzm_cpu_decode(&raw, &g_cpu);
  log_cpu(&g_cpu);
  kzm_cpu_select_counter(&g_cpu, debug_time_source);
  log_info("boot", "x86: - RDTSC     : %s%s", kKindNames[g_cpu.counter_kind],
           kMethodTexts[g_cpu.counter_method]);
  // Comes after the logging, so a fatal stop leaves the processor's description in the log.
  require_atomics(&g_cpu);
  // Set last; kzm_time_source_boot skips its own detection once it sees this.
  g_cpu.detected = 1;
}

const kzm_cpu_info *kzm_cpu_get_info(void) { return &g_cpu; }

kzm_time_reader kzm_cpu_counter_reader(uint8_t method) {
  switch (method) {
    case KZM_TSC_READ_RDTSCP: return read_tsc_rdtscp;
    case KZM_TSC_READ_LFENCE: return read_tsc_lfence;
    case KZM_TSC_READ_CPUID: return read_tsc_cpuid;
    default: return read_tsc_disabled;
  }
}

const char *kzm_cpu_counter_kind_name(uint8_t kind) {
  return kind <= KZM_TSC_DISABLED ? kKindNames[kind] : "?";
}

const char *kzm_cpu_vendor_name(uint8_t vendor) {
  if (vendor == KZM_CPU_VENDOR_INTEL) return "Intel";
  if (vendor == KZM_CPU_VENDOR_AMD) return "AMD";
  return "Unknown";
}

void kzm_cpu_feature_text(uint32_t features, char *text, uint32_t size) {
  if (!text || size == 0) return;
  text[0] = 0;
  size_t used = 0;
  for (const feature_bit &f : kFeatures) {
    size_t len = std::strlen(f.label);
    // A label that does not fit is skipped whole and later, shorter ones are still tried. With
    // size 9, "SSE " uses 4, "SSE2 " would reach 9 and is skipped, and "AVX " fits at 8 plus the
    // terminator.
    if (!(features & f.flag) || used + len >= size) continue;
    std::memcpy(text + used, f.label, len + 1);
    used += len;
  }
}

}  // extern "C"
