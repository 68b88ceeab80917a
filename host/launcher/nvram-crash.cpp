// Crash helper for the stored-settings test: writes or reads the settings
// document "/dev/nvram/settings.xml" in the frame of crash-driver.h. Each
// document carries a counter and a note made from it, so a read tells a
// written document from a torn or mixed one.
#include <cstdio>
#include <string>
#include <vector>

#include "crash-driver.h"
#include "kzm-property.h"

namespace {

constexpr char kSettingsPath[] = "/dev/nvram/settings.xml";
constexpr uint32_t kDocumentBuffer = 64 * 1024;

// About 3 KB that differ from one counter to the next.
std::string note_for(uint32_t counter) {
  std::string note;
  while (note.size() < 3000) note += "round " + std::to_string(counter) + "; ";
  return note;
}

int write_settings(uint32_t counter) {
  std::vector<uint64_t> buffer(kDocumentBuffer / sizeof(uint64_t));
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                  buffer.data(), kDocumentBuffer);
  std::string note = note_for(counter);
  if (!prop || !property_node_create(prop, nullptr, PROP_TYPE_U32, "settings/counter", counter) ||
      !property_node_create(prop, nullptr, PROP_TYPE_STR, "settings/note", note.c_str()))
    return 6;
  int32_t rc = property_file_write(prop, kSettingsPath);
  property_destroy(prop);
  if (rc <= 0) std::fprintf(stderr, "nvram-crash: write %u failed (%08x)\n", counter, (unsigned)rc);
  return rc > 0 ? 0 : 6;
}

// 0 with *counter set when the stored document is one this helper wrote.
int read_settings(uint32_t *counter) {
  std::vector<uint64_t> buffer(kDocumentBuffer / sizeof(uint64_t));
  property prop = property_file_read(kSettingsPath, PROP_FLAG_READ, buffer.data(), kDocumentBuffer);
  if (!prop) return 4;
  std::vector<char> note(kDocumentBuffer);
  property_node counter_node = property_search(prop, nullptr, "/settings/counter");
  property_node note_node = property_search(prop, nullptr, "/settings/note");
  bool whole = counter_node && note_node &&
               property_node_read(counter_node, PROP_TYPE_U32, counter, sizeof *counter) >= 0 &&
               property_node_read(note_node, PROP_TYPE_STR, note.data(), (uint32_t)note.size()) >= 0;
  property_destroy(prop);
  if (!whole || note_for(*counter) != note.data()) return 5;
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  return crash_driver_main(argc, argv, {"kzm-nvram-crash", write_settings, read_settings});
}
