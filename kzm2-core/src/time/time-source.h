/* Time sources, processor detection and the clocks built on them. */
#ifndef KZM_PRIVATE_TIME_SOURCE_H
#define KZM_PRIVATE_TIME_SOURCE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Returns a raw counter value. */
typedef uint64_t (*kzm_time_reader)(void);

/* ---- processor detection ---- */

enum { KZM_CPU_VENDOR_INTEL = 0, KZM_CPU_VENDOR_AMD = 1, KZM_CPU_VENDOR_OTHER = 2 };

enum {
  KZM_CPU_SSE = 1u << 0,
  KZM_CPU_SSE2 = 1u << 1,
  KZM_CPU_SSE3 = 1u << 2,
  KZM_CPU_SSSE3 = 1u << 3,
  KZM_CPU_SSE41 = 1u << 4,
  KZM_CPU_SSE42 = 1u << 5,
  KZM_CPU_SSE4A = 1u << 6,
  KZM_CPU_AVX = 1u << 7,
  KZM_CPU_AVX2 = 1u << 8,
  KZM_CPU_FMA3 = 1u << 9,
  KZM_CPU_FMA4 = 1u << 10,
  KZM_CPU_TSX = 1u << 11,
  KZM_CPU_CX8 = 1u << 12
};

/* Counter kinds and reading methods. */
enum {
  KZM_TSC_INVARIANT = 0,
  KZM_TSC_CONSTANT = 1,
  KZM_TSC_UNRELIABLE = 2,
  KZM_TSC_DISABLED = 3
};
enum {
  KZM_TSC_READ_RDTSCP = 0,
  KZM_TSC_READ_LFENCE = 1,
  KZM_TSC_READ_CPUID = 2,
  KZM_TSC_READ_NONE = 3
};

/* Identification leaves as the processor reports them; registers in the
 * order EAX, EBX, ECX, EDX. Leaves above the reported maximum stay 0. */
typedef struct kzm_cpuid_raw {
  uint32_t leaf0[4];
  uint32_t leaf1[4];
  uint32_t leaf7[4];
  uint32_t ext0[4]; /* 0x80000000 */
  uint32_t ext1[4]; /* 0x80000001 */
  uint32_t ext7[4]; /* 0x80000007 */
  uint32_t brand[12]; /* 0x80000002 to 0x80000004 */
} kzm_cpuid_raw;

typedef struct kzm_cpu_info {
  uint8_t vendor;
  uint8_t family;
  uint8_t model;
  uint8_t stepping;
  char name[64];
  uint32_t features;
  uint8_t has_tsc;
  uint8_t has_invariant_tsc;
  uint8_t has_rdtscp;
  uint8_t counter_kind;
  uint8_t counter_method;
  uint8_t detected; /* set by kzm_time_cpu_detect */
} kzm_cpu_info;

void kzm_cpu_read_cpuid(kzm_cpuid_raw *raw);
void kzm_cpu_decode(const kzm_cpuid_raw *raw, kzm_cpu_info *info);
/* Decides counter kind and method; W lines for forced kinds, fatal for an
 * unknown setting. */
void kzm_cpu_select_counter(kzm_cpu_info *info, uint32_t debug_time_source);
const kzm_cpu_info *kzm_cpu_get_info(void);
kzm_time_reader kzm_cpu_counter_reader(uint8_t method);
const char *kzm_cpu_counter_kind_name(uint8_t kind);
const char *kzm_cpu_vendor_name(uint8_t vendor);
/* Labels of the present features, each followed by a blank. */
void kzm_cpu_feature_text(uint32_t features, char *text, uint32_t size);

/* ---- time sources ---- */

typedef struct kzm_time_source {
  kzm_time_reader reader;
  uint64_t freq;
  uint8_t bits;
  const char *name;
} kzm_time_source;

typedef struct kzm_time_sources {
  kzm_time_source hpt;
  kzm_time_source tick;
  kzm_time_source rtc;
  int32_t gmt_offset;
} kzm_time_sources;

const kzm_time_sources *kzm_time_sources_get(void);

/* Host readers: wall time in 100 ns units since 1970, the monotonic clock
 * in nanoseconds, and the monotonic clock in milliseconds cut to 32 bits. */
uint64_t kzm_time_host_rtc(void);
uint64_t kzm_time_host_perf(void);
uint64_t kzm_time_host_msec32(void);

/* Counts of `counter` per second, timed over half a second of `ref`. */
uint64_t kzm_time_measure_frequency(kzm_time_reader counter, kzm_time_reader ref,
                                    uint64_t ref_freq);
/* The same, taken from shared_file when it holds a plausible frequency
 * (1 MHz to 1 THz), else measured and written there for the next process;
 * null or "" measures. */
uint64_t kzm_time_counter_frequency(kzm_time_reader counter, kzm_time_reader ref,
                                    uint64_t ref_freq, const char *shared_file);

/* ---- conversion and clocks ---- */

enum { KZM_TIME_CONV_NONE = 0, KZM_TIME_CONV_SHIFT = 1, KZM_TIME_CONV_SHIFT64 = 2 };

typedef struct kzm_time_conv {
  uint64_t mul;
  uint8_t shift;
  uint8_t kind;
} kzm_time_conv;

void kzm_time_conv_init(kzm_time_conv *conv, uint64_t freq, uint64_t unit);
uint64_t kzm_time_conv_apply(const kzm_time_conv *conv, uint64_t count);

/* A wrap time of 100 years or more makes a direct clock. */
#define KZM_CLOCK_NARROW_LIMIT_MS 3153600000000ull
#define KZM_CLOCK_NO_WRAP UINT64_MAX

typedef struct kzm_clock kzm_clock;
struct kzm_clock {
  const char *name;
  uint64_t base;
  uint64_t last; /* atomic */
  uint64_t period;
  uint64_t wrap_ms;
  kzm_time_conv conv;
  kzm_time_reader reader;
  uint64_t (*read)(kzm_clock *clock);
  void (*shutdown)(kzm_clock *clock);
  void *alarm;
};

/* Everything of a clock but its alarm; returns the wrap time in ms. */
uint64_t kzm_clock_init(kzm_clock *clock, const char *name, uint64_t unit,
                        kzm_time_reader reader, uint64_t freq, uint8_t bits, int absolute);
/* kzm_clock_init plus, for a narrow clock, the alarm that keeps it extended. */
void kzm_clock_build(kzm_clock *clock, const char *name, uint64_t unit, kzm_time_reader reader,
                     uint64_t freq, uint8_t bits, int absolute);
/* One extension step: the 64-bit count that continues `last` with raw. */
uint64_t kzm_clock_extend_value(uint64_t last, uint64_t raw, uint64_t base, uint64_t period);

#ifdef __cplusplus
}
#endif

#endif
