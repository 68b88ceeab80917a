// URLLoader: a load completes at the next frame begin with the URL text as
// its data; its events reach the loader's listeners (marker functions).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-call-fixture.h"
#include "ixa-event-listener.h"
#include "ixa-loader.h"
#include "ixa-marker-fixture.h"
#include "ixa-system.h"
#include "ixa-xml.h"
#include "kzm-printf.h"

namespace {

// Listen gives types[i] the marker i + 1, so these values must keep the order of the names there:
// 1 for "open", 2 for "progress", 3 for "complete".
enum { kOpen = 1, kProgress, kComplete };

class UrlLoaderTest : public IxaMarkerFixture {
 protected:
  // Gives back the test's own share of each loader before the base fixture takes the player down.
  // The share the loader list holds is a separate one.
  void TearDown() override {
    for (ixa_object *o : held) ixa_object_delete(o);
    IxaMarkerFixture::TearDown();
  }
  // A new URLLoader, held as a script variable holds it.
  ixa_object *NewLoader() {
    NativeCall made("URLLoader");
    EXPECT_EQ(ixa_url_loader_construct(&made.call), 0);
    auto *loader = (ixa_object *)made.result.v.p;
    // share_count counts holders beyond the first. The list that the constructor put the loader in
    // is one holder and the test is the second, so the count falls to 0, not below, once the list
    // lets go.
    loader->share_count++;
    held.push_back(loader);
    return loader;
  }
  void Listen(ixa_object *loader) {
    const char *types[] = {"open", "progress", "complete"};
    for (int i = 0; i < 3; i++) {
      ixa_name_key type = ixa_builtin_name_key(types[i]);
      ixa_variant marker = Marker(i + 1);
      ASSERT_EQ(ixa_event_listener_add(loader, &type, &marker, false), 0);
    }
  }
  // Builds a real URLRequest first, since load takes its URL from such an object, and hands it
  // over as a shared copy in an argument of its own. The return value is that of "load"; the text
  // arrives only with a later FrameBegin.
  int32_t Load(ixa_object *loader, const char *url) {
    NativeCall request("URLRequest", {TextArg(url)});
    EXPECT_EQ(ixa_url_request_construct(&request.call), 0);
    ixa_variant arg = {};
    ixa_variant_copy(&arg, &request.result, IXA_COPY_SHARE);
    NativeCall load("load", {arg});
    return ixa_url_loader_method(loader, &load.call);
  }
  // Reads the "data" member straight from the object, past the native getter. "(none)" stays in
  // the buffer when the member is missing, which tells that case apart from an empty text.
  static std::string Data(ixa_object *loader) {
    char text[256] = "(none)";
    ixa_name_key key = ixa_builtin_name_key("data");
    if (ixa_object_find_member(loader, &key)) ixa_object_get_string(loader, &key, text, sizeof text);
    return text;
  }
  // Runs one whole frame: at a rate of 25, for example, the advance is 0.04 seconds. The layer is
  // selected again at the end so that the calls a test makes next find it current.
  void FrameBegin() {
    ixa_frame_begin();
    ixa_system_advance(1.0f / Layer()->frame_rate, IXA_ADVANCE_ALL, 0);
    ixa_frame_end();
    ixa_layer_select(Layer());
  }

  std::vector<ixa_object *> held;
};

}  // namespace

TEST_F(UrlLoaderTest, ALoadGivesTheUrlTextAfterTheNextFrameBegin) {
  ixa_object *loader = NewLoader();
  Listen(loader);
  ASSERT_EQ(Load(loader, "menu.xml"), 0);
  // Until the frame begins the member does not exist, and the getter agrees by answering undefined
  // while still returning 0.
  EXPECT_EQ(Data(loader), "(none)");
  NativeCall before("data");
  EXPECT_EQ(ixa_url_loader_get(loader, &before.call), 0);
  EXPECT_EQ(before.result.tag, IXA_TAG_UNDEFINED);
  FrameBegin();
  EXPECT_EQ(Data(loader), "menu.xml");
  EXPECT_EQ(Ran(), (std::vector<int>{kOpen, kProgress, kComplete}));
  NativeCall after("data");
  EXPECT_EQ(ixa_url_loader_get(loader, &after.call), 0);
  // The getter hands out the loader object itself, not a string. The text sits in the loader's
  // "data" member, where the line with Data(loader) found it.
  EXPECT_EQ(ixa_variant_get_object(&after.result), loader) << "the loader stands for its text";
  host.clear();
  FrameBegin();
  EXPECT_TRUE(Ran().empty()) << "a second frame begin sends nothing";
}

TEST_F(UrlLoaderTest, DataFormatTakesOnlyItsThreeNames) {
  ixa_object *loader = NewLoader();
  auto format = [&]() {
    NativeCall get("dataFormat");
    EXPECT_EQ(ixa_url_loader_get(loader, &get.call), 0);
    return get.text();
  };
  EXPECT_EQ(format(), "text");
  struct Case {
    const char *value;
    const char *stored;
    bool reported;
  } cases[] = {{"binary", "binary", false}, {"variables", "variables", false}, {"xml", "text", true}};
  // The order of the cases matters: "xml" follows "variables", so finding "text" afterwards shows
  // that a refused name resets the format instead of leaving the previous one in place.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    host.clear();
    NativeCall set("dataFormat");
    // A setter takes its new value from the call's result slot, the same slot a getter fills. It
    // returns 0 for a refused name too, so only the report and the stored value show the refusal.
    ixa_variant_set_text(&set.result, c.value);
    EXPECT_EQ(ixa_url_loader_set(loader, &set.call), 0);
    EXPECT_EQ(format(), c.stored);
    EXPECT_EQ(host.logged(1, "set URLLoader.dataFormat value("), c.reported);
  }
  NativeCall constant("VARIABLES");
  EXPECT_EQ(ixa_url_loader_data_format_static(&constant.call), 0);
  EXPECT_EQ(constant.text(), "variables");
}

// The list holds each loader once; a freed entry is reused.
TEST_F(UrlLoaderTest, TheListHoldsEachLoaderOnce) {
  ixa_object *a = NewLoader(), *b = NewLoader(), *c = NewLoader();
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_URL_LOADER), 3);
  int16_t shares = a->share_count;
  // The constructor has already listed a, so this second add must change neither the share count
  // nor the number of entries.
  ixa_url_loader_list_add(a);
  EXPECT_EQ(a->share_count, shares) << "no second reference";
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_URL_LOADER), 3);
  // Removing the entry leaves share_count alone, so the test has to drop the list's share itself.
  // Without that, the delete in TearDown would not be the last one and b would stay alive.
  ixa_loader_list_remove_object(b);
  b->share_count--;  // the list's reference goes with its entry
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_URL_LOADER), 2);
  ixa_object *d = NewLoader();
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_URL_LOADER), 3);
  // The dump lists the entries in order: d took b's place.
  host.clear();
  ixa_loader_list_dump();
  std::vector<std::string> listed;
  // The prefix includes "0x" so that only the lines for single entries are kept, not others that
  // merely begin with a similar word.
  for (const IxaReport &r : host.reports)
    if (r.text.rfind("loader 0x", 0) == 0) listed.push_back(r.text);
  char expected[3][64];
  ixa_object *order[] = {a, d, c};
  for (int i = 0; i < 3; i++) std_snprintf(expected[i], sizeof expected[i], "loader %p", (void *)order[i]);
  EXPECT_EQ(listed, (std::vector<std::string>{expected[0], expected[1], expected[2]}));
}

// The URL is the name an XML looks up in the layer's property document:
// one that could leave the host's data never reaches the host.
TEST_F(UrlLoaderTest, AnXmlOfTheLoaderNeverAsksTheHostForPathsOutside) {
  std::vector<std::string> asked;
  rec.property_request = [&](const std::string &path) { asked.push_back(path); };
  for (const char *url : {"../x.xml", "menu.xml"}) {
    ixa_object *loader = NewLoader();
    Load(loader, url);
    // The XML constructor below looks up the loader's text, and that text is there only after a
    // frame has begun. Both URLs get this far, so the missing request for "../x.xml" comes from
    // the lookup and not from an unfinished load.
    FrameBegin();
    ixa_variant arg = {};
    ixa_variant_set_pointer(&arg, loader, IXA_TYPE_URL_LOADER);
    NativeCall make("XML", {arg});
    EXPECT_EQ(ixa_xml_construct(&make.call), 0);
  }
  EXPECT_EQ(asked, std::vector<std::string>{"menu.xml"});
}

TEST_F(UrlLoaderTest, LoadersLeftAtLayerEndAreReportedAndReleased) {
  ixa_object *loader = NewLoader();
  // The negative result says that a loader was still listed. The entry is dropped and its share
  // given back all the same, which leaves the test's share for TearDown to release.
  EXPECT_EQ(ixa_loader_list_remove_layer(layer), -19) << "still held by the test";
  EXPECT_TRUE(host.logged(2, "URLLoader system loader remain(8) at layer("));
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_URL_LOADER), 0);
  EXPECT_EQ(loader->share_count, 0);
}

TEST_F(UrlLoaderTest, TheMemoryReportListsTheLoadersUnderTheirHeading) {
  NewLoader();
  ixa_system_set_flags(0x800, 0x800);
  host.clear();
  EXPECT_EQ(ixa_system_command(IXA_CMD_MEMORY_REPORT), 0);
  std::vector<std::string> lines;
  for (const IxaReport &r : host.reports)
    if (r.module == "ixa-mem-dbg") lines.push_back(r.text);
  const std::vector<std::string> expected = {"ixa_memory_debug movie clip loader", "loader 0x", "loaders 0x",
                                             "ixa_memory_debug local connection connection list"};
  // Searches forward only, so the expected lines must appear in this order, though others may
  // stand between them. The position stays on a match, which is harmless because no two expected
  // prefixes fit the same line.
  size_t at = 0;
  for (const std::string &e : expected) {
    while (at < lines.size() && lines[at].rfind(e, 0) != 0) at++;
    EXPECT_LT(at, lines.size()) << "missing or out of order: " << e;
  }
}

TEST_F(UrlLoaderTest, LoadersLeftAtPlayerEndAreReported) {
  EXPECT_EQ(ixa_loader_list_term(), 0) << "nothing listed";
  ixa_object *loader = NewLoader();
  // This object is not in held: the test keeps the share it was created with and the list takes
  // another. Ending the list gives back only the latter, hence the delete at the end of the test.
  ixa_object *info = ixa_object_new(IXA_TYPE_LOADER_INFO);
  ixa_loader_info_list_add(info);
  host.clear();
  EXPECT_EQ(ixa_loader_list_term(), -19);
  EXPECT_TRUE(host.logged(2, "LoaderInfo system loader remain."));
  EXPECT_TRUE(host.logged(2, "URLLoader system loader remain(8)"));
  EXPECT_EQ(loader->share_count, 0) << "the list's reference is given back";
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_LOADER_INFO), 0);
  ixa_object_delete(info);
}
