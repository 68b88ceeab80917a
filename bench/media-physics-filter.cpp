// The chest-sway filter on a generated physics file of 200 KB (every
// tenth setting a chest sway), beside RapidJSON doing the same: parse,
// drop the matching dictionary entries and their settings, lower the
// count, write one line. The program ends with the ratio (ms per file).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench-ratio.h"
#include "nullkit/physics-filter.h"

namespace {

// Generates one physics file in memory and runs it through FilterPhysicsSettings and a RapidJSON
// counterpart, timing each over the whole text. The RapidJSON side first collects the ids of
// matching dictionary entries, then uses them to find the settings to erase, so the dictionary has
// to be walked before the settings. Before timing, main checks that each filter changes the length
// of the text.
const char kChestSway[] = "胸揺れ";

// The size is tested before each addition, so the text ends somewhat above the requested bytes.
// Each setting appears twice under one id, in the dictionary and in the settings list, which is
// how the filters link the two.
std::string PhysicsFile(size_t bytes) {
  std::string dictionary, settings;
  int count = 0;
  while (dictionary.size() + settings.size() < bytes) {
    std::string id = "PhysicsSetting" + std::to_string(++count);
    const char *name = count % 10 == 0 ? "胸揺れ" : "髪揺れ";
    dictionary += (count > 1 ? "," : "") + std::string("{\"Id\":\"") + id + "\",\"Name\":\"" + name + "\"}";
    settings += (count > 1 ? "," : "") + std::string("{\"Id\":\"") + id +
                "\",\"Input\":[{\"Source\":{\"Target\":\"Parameter\",\"Id\":\"ParamAngleX\"},\"Weight\":60,"
                "\"Type\":\"X\",\"Reflect\":false}],\"Output\":[{\"Destination\":{\"Target\":\"Parameter\","
                "\"Id\":\"ParamHair\"},\"VertexIndex\":1,\"Scale\":1.5,\"Weight\":100}]}";
  }
  return "{\"Version\":3,\"Meta\":{\"PhysicsSettingCount\":" + std::to_string(count) +
         ",\"PhysicsDictionary\":[" + dictionary + "]},\"PhysicsSettings\":[" + settings + "]}";
}

// The text is built on the first call, which main makes before the timing starts, and later calls
// return the same string.
const std::string &File() {
  static const std::string file = PhysicsFile(200u << 10);
  return file;
}

// The member's value, or null; FindMember's iterators compare ambiguously
// in C++20.
rapidjson::Value *Member(rapidjson::Value &object, const char *name) {
  return object.IsObject() && object.HasMember(name) ? &object[name] : nullptr;
}

// A match requires a string Id, which lets RapidJsonFilter read the Id afterwards without a check.
// The name only has to contain the text, not equal it.
bool IsChestSway(rapidjson::Value &entry) {
  rapidjson::Value *id = Member(entry, "Id");
  rapidjson::Value *name = Member(entry, "Name");
  return id != nullptr && name != nullptr && id->IsString() && name->IsString() &&
         strstr(name->GetString(), kChestSway) != nullptr;
}

void DropSettings(rapidjson::Value &list, const std::vector<std::string> &ids) {
  for (auto setting = list.Begin(); setting != list.End();) {
    rapidjson::Value *id = Member(*setting, "Id");
    bool drop = id != nullptr && id->IsString() && std::find(ids.begin(), ids.end(), id->GetString()) != ids.end();
    // Erase returns the position of the element that moved into the gap, so the loop must not step
    // forward after a removal.
    setting = drop ? list.Erase(setting) : setting + 1;
  }
}

std::string RapidJsonFilter(const std::string &text) {
  rapidjson::Document root;
  root.Parse(text.c_str(), text.size());
  // Input that cannot be parsed, or whose root is not an object, comes back unchanged.
  if (root.HasParseError() || !root.IsObject()) return text;
  rapidjson::Value *meta = Member(root, "Meta");
  if (meta == nullptr || !meta->IsObject()) return text;
  rapidjson::Value *dictionary = Member(*meta, "PhysicsDictionary");
  // Without a dictionary nothing is removed, but the text is still written anew; a dictionary that
  // is not an array returns the input as it was.
  if (dictionary != nullptr) {
    if (!dictionary->IsArray()) return text;
    std::vector<std::string> ids;
    for (auto entry = dictionary->Begin(); entry != dictionary->End();) {
      if (!IsChestSway(*entry)) {
        ++entry;
        continue;
      }
      // The id is copied into a string first, because Erase destroys the entry that holds it.
      ids.push_back((*entry)["Id"].GetString());
      entry = dictionary->Erase(entry);
    }
    rapidjson::Value *count = Member(*meta, "PhysicsSettingCount");
    // The count drops by the number of removed entries, so 100 settings with 10 matches become 90.
    // A missing or non-integer count is left alone.
    if (count != nullptr && count->IsInt64()) count->SetInt64(count->GetInt64() - static_cast<int64_t>(ids.size()));
    rapidjson::Value *settings = Member(root, "PhysicsSettings");
    if (settings != nullptr && settings->IsArray()) DropSettings(*settings, ids);
  }
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  root.Accept(writer);
  return out.GetString();
}

void BM_PhysicsFilter(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(FilterPhysicsSettings(File()));
  // The rate is based on the input size, not on the shorter output.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().size()));
}
BENCHMARK(BM_PhysicsFilter)->Unit(benchmark::kMillisecond);

void BM_PhysicsFilter_RapidJson(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(RapidJsonFilter(File()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().size()));
}
BENCHMARK(BM_PhysicsFilter_RapidJson)->Unit(benchmark::kMillisecond);

void Summary(const bench_ratio_reporter::times &times) {
  // These benchmarks do not use UseRealTime, so their names carry no suffix.
  double ours = bench_ratio_reporter::time_of(times, "BM_PhysicsFilter");
  double theirs = bench_ratio_reporter::time_of(times, "BM_PhysicsFilter_RapidJson");
  // A ratio above 1 means RapidJSON took longer: 2 ms against 6 ms gives 3.00.
  if (ours > 0 && theirs > 0)
    std::printf("physics filter, 200 KB: %.3f ms, RapidJSON %.3f ms, speed ratio %.2f\n", ours, theirs, theirs / ours);
}

}  // namespace

int main(int argc, char **argv) {
  // Both filters must drop the same settings.
  if (FilterPhysicsSettings(File()).size() == File().size() || RapidJsonFilter(File()).size() == File().size()) {
    // The generated text has no spare whitespace, so an equal length cannot hide a removal behind
    // mere reformatting.
    std::fprintf(stderr, "the filters removed nothing\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  bench_ratio_reporter reporter(Summary);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
