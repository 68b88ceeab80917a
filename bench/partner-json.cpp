// The partner services' JSON on a generated game-server answer of 1 MiB
// and of 4 MiB, beside RapidJSON on the same text: parsing, the multi-line
// write, and the conversion into property nodes (JsonText_ToProperty
// beside a RapidJSON SAX handler that makes the same nodes). Besides the
// rates, each benchmark reports the peak of the heap it took (peak_MiB),
// counted over operator new and RapidJSON's allocator, and the program
// ends with the ratios.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "kzm-property-descriptor.h"
#include "nanojson.h"
#include "partner-json-property.h"

// --- counted heap -----------------------------------------------------------

namespace {

size_t g_heap_now, g_heap_peak;

void *counted_malloc(size_t size) {
  void *block = std::malloc(size ? size : 1);
  if (!block) return nullptr;
  g_heap_now += malloc_usable_size(block);
  if (g_heap_now > g_heap_peak) g_heap_peak = g_heap_now;
  return block;
}

void counted_free(void *block) {
  if (!block) return;
  g_heap_now -= malloc_usable_size(block);
  std::free(block);
}

void *counted_realloc(void *block, size_t size) {
  size_t before = block ? malloc_usable_size(block) : 0;
  void *moved = std::realloc(block, size);
  if (!moved) return nullptr;
  g_heap_now += malloc_usable_size(moved) - before;
  if (g_heap_now > g_heap_peak) g_heap_peak = g_heap_now;
  return moved;
}

}  // namespace

void *operator new(size_t size) {
  if (void *block = counted_malloc(size)) return block;
  throw std::bad_alloc();
}
void operator delete(void *block) noexcept { counted_free(block); }
void operator delete(void *block, size_t) noexcept { counted_free(block); }

namespace {

struct CountedAllocator {
  static const bool kNeedFree = true;
  void *Malloc(size_t size) { return size ? counted_malloc(size) : nullptr; }
  void *Realloc(void *block, size_t, size_t size) {
    if (size == 0) {
      counted_free(block);
      return nullptr;
    }
    return counted_realloc(block, size);
  }
  static void Free(void *block) { counted_free(block); }
};

using RapidDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<CountedAllocator>, CountedAllocator>;

// --- the answer -----------------------------------------------------------

// Records with every kind of value, numeric and mixed arrays and an
// attribute member, the way the server's list answers look; members come
// in name order, as the SAX handler makes them in text order.
// A document holds at most 65535 nodes: each record carries a long text,
// so that 4 MiB of answer stays within them.
std::string Answer(size_t bytes) {
  static const std::string kText = [] {
    std::string text;
    while (text.size() < 1200) text += "a long comment of the record, with a \\\"quote\\\" and a \\/ slash; ";
    return text;
  }();
  std::string text = "{\"code\":0,\"data\":{\"items\":[";
  for (int i = 0; text.size() < bytes - 200; ++i) {
    char record[1600];
    std::snprintf(record, sizeof record,
                  "%s{\"@id\":%d,\"clear\":%s,\"extra\":null,\"levels\":[1.5,%d],\"marks\":[%d,%d,%d,%d],"
                  "\"name\":\"item %d \\u00e9\",\"notes\":[\"n%d\",%d,null],\"ratio\":%.6f,\"score\":%d.25,"
                  "\"text\":\"%s\"}",
                  i ? "," : "", i, i % 2 ? "true" : "false", i % 20, i, i + 1, i + 2, i + 3, i, i, i, i / 7.0, i * 3, kText.c_str());
    text += record;
  }
  return text + "]}}";
}

const std::string &AnswerOf(int64_t bytes) {
  static std::map<int64_t, std::string> answers;
  auto found = answers.find(bytes);
  if (found == answers.end()) found = answers.emplace(bytes, Answer(static_cast<size_t>(bytes))).first;
  return found->second;
}

// The peak heap of one run of work, in MiB.
template <typename Work>
double PeakOf(Work work) {
  size_t start = g_heap_now;
  g_heap_peak = g_heap_now;
  work();
  return static_cast<double>(g_heap_peak - start) / 1048576.0;
}

void Report(benchmark::State &state, const std::string &text, double peak) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["peak_MiB"] = peak;
}

// --- parse ----------------------------------------------------------------

void BM_PartnerJson_Parse(benchmark::State &state) {
  const std::string &text = AnswerOf(state.range(0));
  double peak = PeakOf([&] { benchmark::DoNotOptimize(JsonParse_String(text)); });
  if (!JsonValue_IsObject(JsonParse_String(text))) state.SkipWithError("not read");
  for (auto _ : state) benchmark::DoNotOptimize(JsonParse_String(text));
  Report(state, text, peak);
}

void BM_RapidJson_Parse(benchmark::State &state) {
  const std::string &text = AnswerOf(state.range(0));
  double peak = PeakOf([&] {
    RapidDocument document;
    document.Parse(text.data(), text.size());
  });
  for (auto _ : state) {
    RapidDocument document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) state.SkipWithError("not read");
  }
  Report(state, text, peak);
}

// --- multi-line write -------------------------------------------------------

void BM_PartnerJson_WriteMultiLine(benchmark::State &state) {
  const std::string &text = AnswerOf(state.range(0));
  JsonValue value = JsonParse_String(text);
  size_t written = JsonValue_Write(value, false, false, 0).size();
  double peak = PeakOf([&] { benchmark::DoNotOptimize(JsonValue_Write(value, false, false, 0)); });
  for (auto _ : state) benchmark::DoNotOptimize(JsonValue_Write(value, false, false, 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
  state.counters["peak_MiB"] = peak;
}

void BM_RapidJson_WritePretty(benchmark::State &state) {
  const std::string &text = AnswerOf(state.range(0));
  RapidDocument document;
  document.Parse(text.data(), text.size());
  auto write = [&] {
    rapidjson::GenericStringBuffer<rapidjson::UTF8<>, CountedAllocator> out;
    rapidjson::PrettyWriter<decltype(out), rapidjson::UTF8<>, rapidjson::UTF8<>, CountedAllocator> writer(out);
    writer.SetIndent('\t', 1);
    document.Accept(writer);
    return out.GetSize();
  };
  size_t written = write();
  double peak = PeakOf(write);
  for (auto _ : state) benchmark::DoNotOptimize(write());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
  state.counters["peak_MiB"] = peak;
}

// --- into property nodes ----------------------------------------------------

constexpr uint32_t kDocumentBytes = 32u << 20;

struct AnswerDocument {
  std::vector<unsigned char> memory = std::vector<unsigned char>(kDocumentBytes);
  property document = property_create(23, memory.data(), kDocumentBytes);
  property_node root = property_node_create(document, nullptr, PROP_TYPE_VOID, "response");
  ~AnswerDocument() { property_destroy(document); }
  void Clear() {
    property_clear(document);
    root = property_node_create(document, nullptr, PROP_TYPE_VOID, "response");
  }
  bool Fine() const { return property_get_error(document) == 0; }
};

// The same conversion from RapidJSON's events: an array's numbers wait
// until the array ends or a non-number comes, then go as one array node or
// one node each; containers nest on a stack.
class PropertySax : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, PropertySax> {
 public:
  explicit PropertySax(property_node root) { frames_.push_back({root, "/", false, {}, {}, true}); }

  bool Null() { return Scalar(JsonValue_MakeNull()); }
  bool Bool(bool b) { return Scalar(JsonValue_FromBool(b)); }
  bool Int(int n) { return Number(JsonValue_FromInt64(n)); }
  bool Uint(unsigned n) { return Number(JsonValue_FromInt64(n)); }
  bool Int64(int64_t n) { return Number(JsonValue_FromInt64(n)); }
  bool Uint64(uint64_t n) { return Number(JsonValue_FromReal(static_cast<double>(n))); }
  bool Double(double x) { return Number(JsonValue_FromReal(x)); }
  bool String(const char *text, rapidjson::SizeType length, bool) {
    return Scalar(JsonValue_FromString(std::string(text, length)));
  }
  bool Key(const char *text, rapidjson::SizeType length, bool) {
    frames_.back().key.assign(text, length);
    return true;
  }
  bool StartObject() {
    Frame &top = frames_.back();
    FlushNumbers(top);
    property_node node = property_node_create(nullptr, top.node, PROP_TYPE_VOID, PathOf(top).c_str());
    frames_.push_back({node, "", false, {}, {}, true});
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    frames_.pop_back();
    return true;
  }
  bool StartArray() {
    Frame &top = frames_.back();
    FlushNumbers(top);
    frames_.push_back({top.node, PathOf(top), true, {}, {}, true});
    return true;
  }
  bool EndArray(rapidjson::SizeType) {
    Frame &array = frames_.back();
    if (array.numeric && !array.numbers.empty()) MakeNumericArray(array);
    frames_.pop_back();
    return true;
  }

 private:
  struct Frame {
    property_node node;
    std::string key;  // an array's frame keeps its name here
    bool array;
    std::vector<JsonValue> numbers;
    std::string pending;
    bool numeric;
  };

  static std::string PathOf(const Frame &frame) { return frame.key; }

  bool Number(JsonValue value) {
    Frame &top = frames_.back();
    if (top.array && top.numeric) {
      top.numbers.push_back(std::move(value));
      return true;
    }
    return Scalar(std::move(value));
  }

  bool Scalar(JsonValue value) {
    Frame &top = frames_.back();
    FlushNumbers(top);
    JsonValue_ToProperty(top.node, value, PathOf(top).c_str());
    return true;
  }

  // A non-number in an array: the numbers so far go one by one.
  void FlushNumbers(Frame &frame) {
    if (!frame.array || !frame.numeric) return;
    frame.numeric = false;
    for (const JsonValue &number : frame.numbers) JsonValue_ToProperty(frame.node, number, frame.key.c_str());
    frame.numbers.clear();
  }

  static void MakeNumericArray(Frame &frame) {
    JsonValue array;
    array.kind = kJsonArray;
    array.array = std::move(frame.numbers);
    JsonValue_ToProperty(frame.node, array, frame.key.c_str());
  }

  std::vector<Frame> frames_;
};

void BM_PartnerJson_ToProperty(benchmark::State &state) {
  const std::string &text = AnswerOf(state.range(0));
  AnswerDocument answer;
  double peak = PeakOf([&] { JsonText_ToProperty(answer.root, text.c_str()); });
  if (!answer.Fine()) state.SkipWithError("document full");
  for (auto _ : state) {
    answer.Clear();
    JsonText_ToProperty(answer.root, text.c_str());
  }
  Report(state, text, peak);
}

void BM_RapidJsonSax_ToProperty(benchmark::State &state) {
  const std::string &text = AnswerOf(state.range(0));
  AnswerDocument answer;
  auto convert = [&] {
    PropertySax handler(answer.root);
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, CountedAllocator> reader;
    rapidjson::StringStream stream(text.c_str());
    reader.Parse(stream, handler);
  };
  double peak = PeakOf(convert);
  if (!answer.Fine()) state.SkipWithError("document full");
  for (auto _ : state) {
    answer.Clear();
    convert();
  }
  Report(state, text, peak);
}

// Both conversions leave the same document.
bool SameNodes(int64_t bytes) {
  const std::string &text = AnswerOf(bytes);
  AnswerDocument ours, theirs;
  JsonText_ToProperty(ours.root, text.c_str());
  PropertySax handler(theirs.root);
  rapidjson::Reader reader;
  rapidjson::StringStream stream(text.c_str());
  reader.Parse(stream, handler);
  std::vector<char> a(static_cast<size_t>(property_query_size(ours.document)));
  std::vector<char> b(static_cast<size_t>(property_query_size(theirs.document)));
  property_mem_write(ours.document, a.data(), static_cast<uint32_t>(a.size()));
  property_mem_write(theirs.document, b.data(), static_cast<uint32_t>(b.size()));
  return a == b;
}

constexpr int64_t kSizes[] = {1 << 20, 4 << 20};

void Sizes(benchmark::internal::Benchmark *b) {
  for (int64_t size : kSizes) b->Arg(size);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PartnerJson_Parse)->Apply(Sizes);
BENCHMARK(BM_RapidJson_Parse)->Apply(Sizes);
BENCHMARK(BM_PartnerJson_WriteMultiLine)->Apply(Sizes);
BENCHMARK(BM_RapidJson_WritePretty)->Apply(Sizes);
BENCHMARK(BM_PartnerJson_ToProperty)->Apply(Sizes);
BENCHMARK(BM_RapidJsonSax_ToProperty)->Apply(Sizes);

void Summary(const bench_ratio_reporter::times &times) {
  const char *pairs[][3] = {{"parse", "BM_PartnerJson_Parse", "BM_RapidJson_Parse"},
                            {"multi-line write", "BM_PartnerJson_WriteMultiLine", "BM_RapidJson_WritePretty"},
                            {"into property nodes", "BM_PartnerJson_ToProperty", "BM_RapidJsonSax_ToProperty"}};
  for (int64_t size : kSizes) {
    for (const auto &pair : pairs) {
      std::string suffix = "/" + std::to_string(size);
      double ours = bench_ratio_reporter::time_of(times, pair[1] + suffix);
      double theirs = bench_ratio_reporter::time_of(times, pair[2] + suffix);
      if (ours > 0 && theirs > 0)
        std::printf("%s, %lld MiB: speed ratio to RapidJSON %.2f\n", pair[0], static_cast<long long>(size >> 20),
                    theirs / ours);
    }
  }
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(64u << 20, nullptr);
  if (!SameNodes(kSizes[0])) {
    std::fprintf(stderr, "the two conversions made different documents\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  bench_ratio_reporter reporter(Summary);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bench_shutdown_mini();
  return 0;
}
