/*
 * Feeds hand-made CPUID register values through decoding and counter selection, so that processors
 * other than the host's can be checked. Most tests build a raw record, adjust single bits, decode
 * it into a kzm_cpu_info and compare the fields. Selection works on a decoded record and fills in
 * the counter's kind and read method, so decoding has to come first. The last test runs detection
 * on the real processor and reads its counter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kzm-time.h"
#include "time/time-source.h"
#include "time/time-log-capture.h"
#include "time/time-boot.h"

namespace {

// Indexes into the register arrays of a raw CPUID leaf.
enum { EAX = 0, EBX = 1, ECX = 2, EDX = 3 };

// Packs the fields as CPUID leaf 1 returns them in EAX. Nothing is masked, so each argument must
// fit its field. Family 6, model 14, stepping 10, extended model 9 gives 0x906ea.
uint32_t signature(uint32_t family, uint32_t model, uint32_t stepping, uint32_t ext_family,
                   uint32_t ext_model) {
  return stepping | model << 4 | family << 8 | ext_model << 16 | ext_family << 20;
}

// A processor with a time-stamp counter, CMPXCHG8B, SSE, SSE2 and SSE3.
kzm_cpuid_raw make_raw(const char *vendor, uint32_t eax1) {
  kzm_cpuid_raw raw = {};
  // Highest basic leaf, which takes in leaf 7.
  raw.leaf0[EAX] = 0xd;
  // CPUID returns the vendor text in the order EBX, EDX, ECX, not in index order.
  std::memcpy(&raw.leaf0[EBX], vendor, 4);
  std::memcpy(&raw.leaf0[EDX], vendor + 4, 4);
  std::memcpy(&raw.leaf0[ECX], vendor + 8, 4);
  raw.leaf1[EAX] = eax1;
  raw.leaf1[EDX] = 1u << 4 | 1u << 8 | 1u << 25 | 1u << 26;
  raw.leaf1[ECX] = 1u << 0;
  // Highest extended leaf, which takes in the brand text up to 0x80000004 and the invariant
  // counter bit in 0x80000007.
  raw.ext0[EAX] = 0x80000008u;
  return raw;
}

// The extended model goes above the model: 9 and 14 give 0x9e. The extended family is added to
// family 15: 15 + 8 = 23. The last row shows that another vendor's family 6 does use its extended
// model, giving 0x1f.
TEST(TimeCpuDecode, VendorFamilyModelStepping) {
  struct Case {
    const char *vendor;
    uint32_t eax1;
    uint8_t want_vendor, family, model, stepping;
  } cases[] = {
      {"GenuineIntel", signature(6, 14, 10, 0, 9), KZM_CPU_VENDOR_INTEL, 6, 0x9e, 10},
      {"GenuineIntel", signature(15, 4, 1, 0, 0), KZM_CPU_VENDOR_INTEL, 15, 4, 1},
      {"AuthenticAMD", signature(15, 1, 2, 8, 3), KZM_CPU_VENDOR_AMD, 23, 0x31, 2},
      // Below family 15 an AMD processor's extended fields do not count.
      {"AuthenticAMD", signature(6, 8, 0, 2, 1), KZM_CPU_VENDOR_AMD, 6, 8, 0},
      {"CentaurHauls", signature(6, 15, 3, 0, 1), KZM_CPU_VENDOR_OTHER, 6, 0x1f, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.vendor);
    kzm_cpuid_raw raw = make_raw(c.vendor, c.eax1);
    kzm_cpu_info info;
    kzm_cpu_decode(&raw, &info);
    EXPECT_EQ(info.vendor, c.want_vendor);
    EXPECT_EQ(info.family, c.family);
    EXPECT_EQ(info.model, c.model);
    EXPECT_EQ(info.stepping, c.stepping);
  }
  EXPECT_STREQ(kzm_cpu_vendor_name(KZM_CPU_VENDOR_INTEL), "Intel");
  EXPECT_STREQ(kzm_cpu_vendor_name(KZM_CPU_VENDOR_AMD), "AMD");
  EXPECT_STREQ(kzm_cpu_vendor_name(KZM_CPU_VENDOR_OTHER), "Unknown");
}

TEST(TimeCpuDecode, NameOnlyWithBrandLeaves) {
  kzm_cpuid_raw raw = make_raw("GenuineIntel", signature(6, 14, 0, 0, 9));
  const char brand[49] = "Test CPU @ 3.00GHz                              ";
  // Copies the 48 characters without a terminator, so decoding has to add one; the padding spaces
  // stay in the name.
  std::memcpy(raw.brand, brand, 48);
  kzm_cpu_info info;
  kzm_cpu_decode(&raw, &info);
  EXPECT_EQ(std::string(info.name), std::string(brand, 48));
  // One leaf short of the full brand text. The raw text is still there and info still holds the
  // old name, so decoding must clear it.
  raw.ext0[EAX] = 0x80000003u;
  kzm_cpu_decode(&raw, &info);
  EXPECT_STREQ(info.name, "");
}

TEST(TimeCpuDecode, EachFeatureFromItsLeafRegisterAndBit) {
  struct Case {
    int leaf;  // 1, 7 or 0x80000001
    int reg;
    int bit;
    uint32_t flag;
  } cases[] = {
      {1, EDX, 25, KZM_CPU_SSE},    {1, EDX, 26, KZM_CPU_SSE2},   {1, ECX, 0, KZM_CPU_SSE3},
      {1, ECX, 9, KZM_CPU_SSSE3},   {1, ECX, 19, KZM_CPU_SSE41},  {1, ECX, 20, KZM_CPU_SSE42},
      {-1, ECX, 6, KZM_CPU_SSE4A},  {1, ECX, 28, KZM_CPU_AVX},    {7, EBX, 5, KZM_CPU_AVX2},
      {1, ECX, 12, KZM_CPU_FMA3},   {-1, ECX, 16, KZM_CPU_FMA4},  {7, EBX, 4, KZM_CPU_TSX},
      {1, EDX, 8, KZM_CPU_CX8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.flag);
    kzm_cpuid_raw raw = {};
    // Any leaf value other than 1 or 7 selects the extended leaf, which the table writes as -1.
    // The record starts all zero, so exactly one flag must come out, whatever the highest-leaf
    // fields say.
    uint32_t *regs = c.leaf == 1 ? raw.leaf1 : c.leaf == 7 ? raw.leaf7 : raw.ext1;
    regs[c.reg] = 1u << c.bit;
    kzm_cpu_info info;
    kzm_cpu_decode(&raw, &info);
    EXPECT_EQ(info.features, c.flag);
  }
}

TEST(TimeCpuDecode, FeatureTextInTableOrder) {
  char text[128];
  // CMPXCHG8B has a flag but no name, so it adds nothing to the text.
  kzm_cpu_feature_text(0xfff | KZM_CPU_CX8, text, sizeof text);
  EXPECT_STREQ(text, "SSE SSE2 SSE3 SSSE3 SSE4.1 SSE4.2 SSE4A AVX AVX2 FMA3 FMA4 TSX ");
  kzm_cpu_feature_text(KZM_CPU_SSE2 | KZM_CPU_AVX2, text, sizeof text);
  EXPECT_STREQ(text, "SSE2 AVX2 ");
  kzm_cpu_feature_text(0, text, sizeof text);
  EXPECT_STREQ(text, "");
  // "SSE " and the terminator take 5 of the 6 bytes; "SSE2 " no longer fits and is dropped whole,
  // not cut.
  kzm_cpu_feature_text(KZM_CPU_SSE | KZM_CPU_SSE2, text, 6);  // room for "SSE " only
  EXPECT_STREQ(text, "SSE ");
}

// Setting 0 lets the processor decide; 1 to 4 force invariant, constant, unreliable and disabled,
// in that order.
struct KindCase {
  const char *vendor;
  uint32_t eax1;
  bool tsc;
  bool invariant;
  uint32_t setting;
  uint8_t kind;
};

TEST(TimeCpuCounter, KindFromProcessorAndSetting) {
  // The Intel signatures sit on both sides of each limit: without the invariant bit, family 6
  // counts as constant at model 14 but not 13, family 15 at model 3 but not 2.
  const uint32_t intel_6_14 = signature(6, 14, 0, 0, 0);
  const uint32_t intel_6_13 = signature(6, 13, 0, 0, 0);
  const uint32_t intel_15_3 = signature(15, 3, 0, 0, 0);
  const uint32_t intel_15_2 = signature(15, 2, 0, 0, 0);
  const uint32_t amd_23 = signature(15, 1, 0, 8, 3);
  const KindCase cases[] = {
      {"GenuineIntel", intel_6_14, true, false, 0, KZM_TSC_CONSTANT},
      {"GenuineIntel", intel_6_13, true, false, 0, KZM_TSC_UNRELIABLE},
      {"GenuineIntel", intel_15_3, true, false, 0, KZM_TSC_CONSTANT},
      {"GenuineIntel", intel_15_2, true, false, 0, KZM_TSC_UNRELIABLE},
      {"GenuineIntel", intel_6_13, true, true, 0, KZM_TSC_INVARIANT},
      {"AuthenticAMD", amd_23, true, false, 0, KZM_TSC_UNRELIABLE},
      {"AuthenticAMD", amd_23, true, true, 0, KZM_TSC_INVARIANT},
      {"AuthenticAMD", amd_23, false, true, 0, KZM_TSC_DISABLED},
      {"AuthenticAMD", amd_23, true, false, 1, KZM_TSC_INVARIANT},
      {"AuthenticAMD", amd_23, true, false, 2, KZM_TSC_CONSTANT},
      {"GenuineIntel", intel_6_14, true, true, 3, KZM_TSC_UNRELIABLE},
      {"GenuineIntel", intel_6_14, true, true, 4, KZM_TSC_DISABLED},
  };
  for (const KindCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.vendor << " " << c.eax1 << " setting " << c.setting);
    kzm_cpuid_raw raw = make_raw(c.vendor, c.eax1);
    // A processor without a time-stamp counter ends up disabled even when its invariant bit is
    // set.
    if (!c.tsc) raw.leaf1[EDX] &= ~(1u << 4);
    if (c.invariant) raw.ext7[EDX] = 1u << 8;
    kzm_cpu_info info;
    kzm_cpu_decode(&raw, &info);
    TimeLogCapture log;
    kzm_cpu_select_counter(&info, c.setting);
    EXPECT_EQ(info.counter_kind, c.kind);
    // A forced kind must be announced in the log, even if the processor would have been given
    // another.
    if (c.setting != 0) {
      std::string line = std::string("W:boot: RDTSC type forced to ") +
                         kzm_cpu_counter_kind_name(c.kind) + "\n";
      EXPECT_TRUE(log.has(line)) << line;
    }
    if (c.kind == KZM_TSC_DISABLED) {
      EXPECT_EQ(info.counter_method, KZM_TSC_READ_NONE);
    }
  }
}

TEST(TimeCpuCounter, MethodPrefersRdtscpThenLfence) {
  struct Case {
    bool rdtscp;
    bool sse2;
    uint8_t method;
  } cases[] = {
      {true, true, KZM_TSC_READ_RDTSCP},
      {true, false, KZM_TSC_READ_RDTSCP},
      {false, true, KZM_TSC_READ_LFENCE},
      {false, false, KZM_TSC_READ_CPUID},
  };
  for (const Case &c : cases) {
    kzm_cpuid_raw raw = make_raw("AuthenticAMD", signature(15, 1, 0, 8, 3));
    // The invariant bit keeps the counter usable; a disabled one would get no read method.
    raw.ext7[EDX] = 1u << 8;
    // RDTSCP wins with or without SSE2. LFENCE comes with SSE2, so CPUID is left as the ordering
    // instruction when both are missing.
    if (c.rdtscp) raw.ext1[EDX] = 1u << 27;
    if (!c.sse2) raw.leaf1[EDX] &= ~(1u << 26);
    kzm_cpu_info info;
    kzm_cpu_decode(&raw, &info);
    kzm_cpu_select_counter(&info, 0);
    EXPECT_EQ(info.counter_method, c.method) << c.rdtscp << c.sse2;
  }
}

TEST(TimeCpuCounter, InvalidSettingIsFatal) {
  kzm_cpuid_raw raw = make_raw("GenuineIntel", signature(6, 14, 0, 0, 0));
  kzm_cpu_info info;
  kzm_cpu_decode(&raw, &info);
  EXPECT_TIME_FATAL(kzm_cpu_select_counter(&info, 5),
                    "invalid /config/time/debug_time_source:00000005");
  // The trailing parentheses call the returned reader: with no read method there is still a
  // function to call, and it is fatal.
  EXPECT_TIME_FATAL(kzm_cpu_counter_reader(KZM_TSC_READ_NONE)(), "CPU does not have RDTSC");
}

TEST(TimeCpuDetect, HostProcessor) {
  TimeLogCapture log;
  kzm_time_cpu_detect(0);
  const kzm_cpu_info *info = kzm_cpu_get_info();
  EXPECT_TRUE(info->detected);
  EXPECT_TRUE(log.has("I:boot: x86: detect CPU\n"));
  EXPECT_TRUE(log.has("I:boot: x86: - extension : "));
  EXPECT_TRUE(log.has(std::string("I:boot: x86: - RDTSC     : ") +
                      kzm_cpu_counter_kind_name(info->counter_kind)));
#if defined(__x86_64__)
  // SSE2 and CMPXCHG8B belong to the x86-64 baseline, so any 64-bit host must report them.
  EXPECT_TRUE(info->features & KZM_CPU_SSE2);
  EXPECT_TRUE(info->features & KZM_CPU_CX8);
#endif
  // Reading a disabled counter would be fatal.
  if (info->counter_kind != KZM_TSC_DISABLED) {
    kzm_time_reader counter = kzm_cpu_counter_reader(info->counter_method);
    uint64_t first = counter();
    uint64_t later = counter();
    // Two reads in a row may return the same value on a coarse counter, so it gets up to 1000 more
    // tries to advance.
    for (int i = 0; i < 1000 && later == first; ++i) later = counter();
    EXPECT_GT(later, first);
  }
}

}  // namespace
