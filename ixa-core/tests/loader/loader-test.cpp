// Loader objects: a load waits for the next frame begin, then loads an
// image or a movie the host supplies by name and sends its events through
// the listeners of the LoaderInfo (marker functions show their order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-abc-member.h"
#include "ixa-call-fixture.h"
#include "ixa-event-listener.h"
#include "ixa-loader.h"
#include "ixa-marker-fixture.h"
#include "ixa-sprite.h"

namespace {

// Marker numbers, in the order of the types array in Listen, where type i gets marker i + 1:
// "open" is 1 and "unload" 6. Change both together, or Ran() would name the wrong events.
enum { kOpen = 1, kProgress, kInit, kComplete, kIoError, kUnload };

// Drives one Loader and its LoaderInfo through native calls: Load only queues a request and
// Advance runs the frame that carries it out, after which Ran() gives the markers in the order
// their listeners ran.
class LoaderTest : public IxaMarkerFixture {
 protected:
  void SetUp() override {
    IxaMarkerFixture::SetUp();
    ixaw::Movie child;
    // These sizes come back as the LoaderInfo's width and height, as do the 40 by 20 of pic.png
    // below.
    child.xmax = 320, child.ymax = 240;
    ixaw::add_frame(child.root, {});
    ixaw::Strings child_strings;
    rec.data["child.swf"] = ixaw::write(child, child_strings).data;
    rec.bitmaps["pic.png"] = {7, 40, 20};
    NativeCall made("Loader");
    EXPECT_EQ(ixa_loader_construct(&made.call), 0);
    // Held as a script variable holds it.
    loader = (ixa_play_work *)ixa_variant_get_object(&made.result);
    // Taken before made goes out of scope with its result, so that the Loader outlives this
    // method.
    ixa_play_work_share(loader);
    info = Info();
  }
  void TearDown() override {
    // A test that deletes the Loader itself sets the field to null, so it is not deleted twice
    // here.
    ixa_object_delete(request);
    ixa_play_work_delete(loader);
    IxaMarkerFixture::TearDown();
  }
  // The Loader's share_count while no load is pending; a pending load adds one and gives it back
  // when it has finished.
  static constexpr int kHeld = 1;

  // One frame; the layer stays current, as for scripts.
  void Advance() {
    Tick();
    ixa_layer_select(Layer());
  }
  ixa_object *Info() {
    NativeCall get("contentLoaderInfo");
    EXPECT_EQ(ixa_loader_get_member(loader, &get.call), 0);
    return (ixa_object *)get.result.v.p;  // the Loader keeps it alive
  }
  // Listens for every load event of the LoaderInfo with its own marker.
  void Listen() {
    const char *types[] = {"open", "progress", "init", "complete", "ioError", "unload"};
    for (int i = 0; i < 6; i++) {
      ixa_name_key type = ixa_builtin_name_key(types[i]);
      ixa_variant marker = Marker(i + 1);
      ASSERT_EQ(ixa_event_listener_add(info, &type, &marker, false), 0) << types[i];
    }
  }
  ixa_variant Request(const char *url) {
    NativeCall made("URLRequest", {TextArg(url)});
    EXPECT_EQ(ixa_url_request_construct(&made.call), 0);
    // The field owns the latest request: the one before it is released, and the added share keeps
    // the new one alive once made is gone.
    ixa_object_delete(request);
    request = (ixa_object *)made.result.v.p;
    request->share_count++;
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, request, IXA_TYPE_URL_REQUEST);
    return v;
  }
  // A return of 0 says only that the call was taken; a name the host does not know also gives 0
  // and shows up later as ioError. The optional extra argument is the LoaderContext.
  int32_t Load(const char *url, std::vector<ixa_variant> more = {}) {
    std::vector<ixa_variant> args = {Request(url)};
    args.insert(args.end(), more.begin(), more.end());
    NativeCall call("load", args);
    return ixa_loader_method(loader, &call.call);
  }
  std::string InfoText(const char *member) {
    NativeCall get(member);
    EXPECT_EQ(ixa_loader_info_get(info, &get.call), 0) << member;
    return get.text();
  }
  ixa_play_work *Content() {
    NativeCall get("content");
    EXPECT_EQ(ixa_loader_get_member(loader, &get.call), 0);
    return (ixa_play_work *)get.result.v.p;
  }
  bool HostAskedFor(const std::string &name) const {
    // Trace lines that start with get_ are the requests to the host; rfind with position 0 tests
    // that prefix alone.
    for (const std::string &l : rec.trace)
      if (l.find(name) != std::string::npos && l.rfind("get_", 0) == 0) return true;
    return false;
  }

  ixa_play_work *loader = nullptr;
  ixa_object *info = nullptr;
  ixa_object *request = nullptr;
};

}  // namespace

TEST_F(LoaderTest, AMovieLoadsOnTheNextFrameWithItsEventsInOrder) {
  Listen();
  ASSERT_EQ(Load("child.swf"), 0);
  EXPECT_EQ(Content(), nullptr) << "nothing loads before the next frame";
  Advance();
  EXPECT_EQ(Ran(), (std::vector<int>{kOpen, kProgress, kInit, kComplete}));
  ixa_play_work *content = Content();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->parent, loader);
  EXPECT_TRUE(content->display_flags & IXA_DISPLAY_LOADED_ROOT);
  EXPECT_EQ(InfoText("url"), "child.swf");
  EXPECT_EQ(InfoText("bytesLoaded"), std::to_string(rec.data["child.swf"].size()));
  EXPECT_EQ(InfoText("bytesTotal"), InfoText("bytesLoaded"));
  EXPECT_EQ(InfoText("width"), "320");
  EXPECT_EQ(InfoText("height"), "240");
  EXPECT_EQ(InfoText("contentType"), "application/x-shockwave-flash");
  EXPECT_EQ(loader->header.share_count, kHeld) << "the load gave its hold on the Loader back";
  host.clear();
  Advance();
  EXPECT_TRUE(Ran().empty()) << "a finished load sends nothing more";
}

TEST_F(LoaderTest, AnUnknownNameSendsOnlyIoError) {
  Listen();
  ASSERT_EQ(Load("missing.swf"), 0);
  Advance();
  EXPECT_EQ(Ran(), std::vector<int>{kIoError});
  EXPECT_TRUE(host.logged(2, "loadMovie \"missing.swf\" failed."));
  EXPECT_EQ(Content(), nullptr);
  EXPECT_EQ(InfoText("bytesLoaded"), "0");
}

TEST_F(LoaderTest, TwoLoadsInOneFrameLoadTheSecond) {
  Listen();
  ASSERT_EQ(Load("missing.swf"), 0);
  // The second request replaces the pending one: the hold is taken once, so the count is 2 and not
  // 3, and the first name is dropped before the host hears of it.
  ASSERT_EQ(Load("child.swf"), 0);
  EXPECT_EQ(loader->header.share_count, kHeld + 1) << "one hold for the one pending load";
  Advance();
  EXPECT_EQ(Ran(), (std::vector<int>{kOpen, kProgress, kInit, kComplete}));
  EXPECT_FALSE(HostAskedFor("missing.swf"));
  EXPECT_EQ(InfoText("url"), "child.swf");
  EXPECT_EQ(loader->header.share_count, kHeld);
}

TEST_F(LoaderTest, AnImageLoadsIntoABitmapChild) {
  Listen();
  ASSERT_EQ(Load("pic.png"), 0);
  Advance();
  EXPECT_EQ(Ran(), (std::vector<int>{kOpen, kProgress, kInit, kComplete}));
  ixa_play_work *content = Content();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->header.type, IXA_TYPE_BITMAP);
  ASSERT_NE(content->image, nullptr);
  // Image content is a Bitmap whose bitmapData scripts can reach as a member; it has no movie
  // data, so frameRate further down fails with -4 and a log line.
  ixa_name_key bitmap = ixa_builtin_name_key("bitmapData");
  EXPECT_NE(ixa_object_find_member(&content->header, &bitmap), nullptr);
  EXPECT_EQ(InfoText("width"), "40");
  EXPECT_EQ(InfoText("height"), "20");
  EXPECT_EQ(InfoText("contentType"), "image/png");
  host.clear();
  NativeCall rate("frameRate");
  EXPECT_EQ(ixa_loader_info_get(info, &rate.call), -4);
  EXPECT_TRUE(host.logged(1, "LoaderInfo.frameRate content(Bitmap) has no data."));
}

// Names that could leave the host's own data never reach it.
TEST_F(LoaderTest, PathsOutsideTheHostsDataAreRefusedBeforeTheHostIsAsked) {
  // Both names are known to the host here, so ioError can come only from the refusal and not from
  // missing data.
  rec.data["../child.swf"] = rec.data["child.swf"];
  rec.bitmaps["..\\pic.png"] = rec.bitmaps["pic.png"];
  // The parent step is caught at the start, in the middle and with a backslash; the last name is
  // refused for its tab.
  const char *refused[] = {"../child.swf", "a/../child.swf", "..\\pic.png", "a\tb.png"};
  Listen();
  for (const char *name : refused) {
    SCOPED_TRACE(name);
    host.clear();
    rec.trace.clear();
    ASSERT_EQ(Load(name), 0);
    Advance();
    EXPECT_EQ(Ran(), std::vector<int>{kIoError});
    EXPECT_FALSE(HostAskedFor(name));
  }
  // The name is 304 characters long. Asking for the short piece aaaa would also catch a truncated
  // name being passed on.
  std::string long_name(300, 'a');
  long_name += ".png";
  host.clear();
  rec.trace.clear();
  Load(long_name.c_str());
  Advance();
  EXPECT_FALSE(HostAskedFor("aaaa"));
}

TEST_F(LoaderTest, RequestsThatNameNothingAreReported) {
  // A wrong argument is logged and the call still returns 0, so the log and the missing pending
  // entry are what tell a refused load from a queued one.
  NativeCall not_request("load", {IntArg(3)});
  EXPECT_EQ(ixa_loader_method(loader, &not_request.call), 0);
  EXPECT_TRUE(host.logged(1, "Loader.load request is not URLRequest("));
  NativeCall made("URLRequest");
  ASSERT_EQ(ixa_url_request_construct(&made.call), 0);
  ixa_variant empty = {};
  ixa_variant_copy(&empty, &made.result, IXA_COPY_SHARE);
  NativeCall without_url("load", {empty});
  EXPECT_EQ(ixa_loader_method(loader, &without_url.call), 0);
  EXPECT_TRUE(host.logged(1, "Loader.load request is not set."));
  // No pending entry and no added hold: a hold taken here would have no load to give it back and
  // would keep the Loader alive.
  EXPECT_EQ(ixa_object_find_key(info, IXA_LOADER_PENDING_KEY), nullptr);
  EXPECT_EQ(loader->header.share_count, kHeld);
}

TEST_F(LoaderTest, UnloadTakesTheContentAwayOnce) {
  Listen();
  NativeCall nothing("unload");
  EXPECT_EQ(ixa_loader_method(loader, &nothing.call), 0);
  Advance();
  EXPECT_TRUE(Ran().empty()) << "no content, no event";
  Load("child.swf");
  Advance();
  host.clear();
  ixa_play_work *content = Content();
  ASSERT_NE(content, nullptr);
  NativeCall unload("unload");
  // The content leaves at once but unload is sent in the next frame; the earlier unload without
  // content queued nothing.
  EXPECT_EQ(ixa_loader_method(loader, &unload.call), 0);
  EXPECT_EQ(Content(), nullptr);
  Advance();
  EXPECT_EQ(Ran(), std::vector<int>{kUnload});
}

TEST_F(LoaderTest, ContentTypeFollowsTheUrlsEnding) {
  // The ending is compared without regard to case, as A.PNG shows, and sw is shorter than any
  // ending known here.
  struct Case {
    const char *url;
    const char *type;  // null: no value, reported
  } cases[] = {{"A.PNG", "image/png"}, {"b.jpg", "image/jpeg"}, {"c.swf", "application/x-shockwave-flash"},
               {"d.gif", nullptr}, {"sw", nullptr}};
  ixa_name_key url = ixa_builtin_name_key("url");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.url);
    host.clear();
    // contentType is worked out from the url member at the time of the call, so the test sets url
    // directly and needs no load.
    ixa_object_set_string_copy(info, &url, c.url);
    NativeCall get("contentType");
    EXPECT_EQ(ixa_loader_info_get(info, &get.call), 0);
    if (c.type) {
      EXPECT_EQ(get.text(), c.type);
    } else {
      EXPECT_EQ(get.result.tag, IXA_TAG_UNDEFINED);
      EXPECT_TRUE(host.logged(1, std::string("LoaderInfo.contentType unknwon url[") + c.url + "]"));
    }
  }
  // Without a Loader (the layer's own information) any ending is a movie.
  ixa_object *own = ixa_object_new(IXA_TYPE_LOADER_INFO);
  ixa_object_set_string_copy(own, &url, "d.gif");
  NativeCall get("contentType");
  EXPECT_EQ(ixa_loader_info_get(own, &get.call), 0);
  EXPECT_EQ(get.text(), "application/x-shockwave-flash");
  ixa_object_delete(own);
}

TEST_F(LoaderTest, TheLoaderInfoIsListedUntilItGoes) {
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_LOADER_INFO), 1);
  EXPECT_EQ(Info(), info) << "made once";
  // A script's reference keeps the information after its Loader let go.
  info->share_count++;
  ixa_name_key key = ixa_builtin_name_key("contentLoaderInfo");
  // Removing the member drops the Loader's reference; the count stays 1 because of the share added
  // above, and the last delete takes the information off the list. Nothing may use info
  // afterwards.
  ixa_object_delete_member(&loader->header, &key);
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_LOADER_INFO), 1);
  ixa_object_delete(info);
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_LOADER_INFO), 0);
}

// Without a context a load gets a child of the caller's domain; a context
// whose domain already holds data gets a domain sharing its definitions.
TEST_F(LoaderTest, LoadsPutTheirDefinitionsInTheRightDomain) {
  ixa_domain *root = ixa_layer_root_domain();
  // Looked up afresh at each use, since the second load puts another domain in place.
  auto domain_of_info = [&]() {
    ixa_name_key k = ixa_builtin_name_key("applicationDomain");
    ixa_member *m = ixa_object_find_member(info, &k);
    return m ? ixa_domain_of_value(&m->value) : nullptr;
  };
  Load("child.swf");
  // The domain is made when load is called, before the frame: it already has its parent, but its
  // data stays null until the movie is loaded.
  ixa_domain *child = domain_of_info();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parent, root);
  EXPECT_EQ(child->data, nullptr);
  Advance();
  EXPECT_EQ(child->data, Content()->data) << "the domain takes the loaded data";
  EXPECT_EQ(ixa_domain_of_data(child->data), child);

  // The root domain already has the layer's movie as its data, so the load does not take it over
  // and gets a new domain whose shared_head is root.
  ixa_variant root_value = {};
  ixa_domain_set_value(&root_value, root);
  NativeCall context("LoaderContext", {BoolArg(false), root_value});
  ASSERT_EQ(ixa_loader_context_construct(&context.call), 0);
  ixa_variant held = {};
  ixa_variant_copy(&held, &context.result, IXA_COPY_SHARE);
  Load("child.swf", {held});
  ixa_domain *shared = domain_of_info();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->shared_head, root);
  Advance();
}

// The classes reached the way scripts reach them: constructors by class
// number, members and methods by the receiver's type and class id.
TEST_F(LoaderTest, ScriptsReachTheClassesThroughMemberAccess) {
  NativeCall made("Loader");
  ASSERT_EQ(ixa_abc_call_builtin_class(&made.call, IXA_CLASS_LOADER), 0);
  ASSERT_EQ(made.result.sub, IXA_TYPE_LOADER);
  ixa_variant scripted = {};
  ixa_variant_copy(&scripted, &made.result, IXA_COPY_SHARE);
  NativeCall load("load", {Request("child.swf")});
  EXPECT_EQ(ixa_abc_callproperty_on(&scripted, nullptr, &load.call, 0, 0, true), 0);
  NativeCall get_info("contentLoaderInfo");
  ASSERT_EQ(ixa_abc_getproperty_on(&get_info.call, &scripted, 0), 0);
  ASSERT_EQ(get_info.result.sub, IXA_TYPE_LOADER_INFO);
  // This Loader is a second one beside the fixture's, and Listen would reach only the fixture's
  // information. With one listener added here, complete is the one marker to run.
  auto *scripted_info = (ixa_object *)get_info.result.v.p;
  ixa_name_key complete = ixa_builtin_name_key("complete");
  ixa_variant marker = Marker(kComplete);
  ixa_event_listener_add(scripted_info, &complete, &marker, false);
  Advance();
  EXPECT_EQ(Ran(), std::vector<int>{kComplete});
  NativeCall url("url");
  EXPECT_EQ(ixa_abc_getproperty_on(&url.call, &get_info.result, 0), 0);
  EXPECT_EQ(url.text(), "child.swf");
  NativeCall current("currentDomain");
  EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&current.call, 300), 0);
  EXPECT_EQ(ixa_domain_of_value(&current.result), ixa_layer_root_domain());
  NativeCall missing("getDefinition", {TextArg("Nothing")});
  EXPECT_EQ(ixa_abc_callproperty_on(&current.result, nullptr, &missing.call, 0, 0, true), -1065);
  variant_object_free(&scripted);
}

// A script may keep the information after its Loader is gone: it then
// names no Loader, and its content is no longer the Loader's.
TEST_F(LoaderTest, InformationKeptAfterItsLoaderWentNamesNoLoader) {
  Load("child.swf");
  info->share_count++;
  ixa_play_work_delete(loader);  // the script's variable goes; the load still holds it
  loader = nullptr;
  // The first frame runs the load and drops the last hold on the Loader; the other two run with
  // the Loader gone.
  for (int i = 0; i < 3; i++) Advance();
  EXPECT_EQ(InfoText("url"), "child.swf") << "the load ran before the Loader went";
  NativeCall owner("loader");
  EXPECT_EQ(ixa_loader_info_get(info, &owner.call), 0);
  EXPECT_EQ(owner.result.tag, IXA_TAG_UNDEFINED);
  NativeCall content("content");
  EXPECT_EQ(ixa_loader_info_get(info, &content.call), 0);
  // Without its Loader the information falls back to the layer's root as its content.
  EXPECT_EQ(ixa_variant_get_object(&content.result), Root());
  ixa_object_delete(info);
}

// A layer that goes with a load still pending leaves nothing behind.
TEST_F(LoaderTest, ALayerReleasedWithAPendingLoadFreesItsLoader) {
  Load("child.swf");
  // After this the pending load's hold is the last one on the Loader, so releasing the layer has
  // to give it back; a live count of 0 shows that it did.
  ixa_play_work_delete(loader);
  loader = nullptr;
  ixa_layer_select(nullptr);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_LOADER_INFO), 0);
  EXPECT_EQ(ixa_play_work_live_count(), 0);
  EXPECT_FALSE(host.logged(1, "LoaderInfo system loader remain"));
}

// Loaded content and what it holds name the information of their load.
TEST_F(LoaderTest, LoadedContentNamesItsLoaderInfo) {
  Load("child.swf");
  Advance();
  ixa_play_work *content = Content();
  ASSERT_NE(content, nullptr);
  // inner is made from the content's data and placed under it, so that the lookup is tested on a
  // nested object as well as on the loaded root.
  ixa_play_work *inner = ixa_play_work_alloc(content->data);
  ixa_container_append_child(content, inner);
  for (ixa_play_work *w : {content, inner}) {
    ixa_variant v = {};
    ixa_property_request r = {ixa_builtin_name_key("loaderInfo"), 0, nullptr, &v};
    EXPECT_EQ(ixa_play_work_get_member(w, w->header.type, &r), 0);
    EXPECT_EQ(ixa_variant_get_object(&v), info);
    variant_object_free(&v);
  }
  ixa_variant v = {};
  ixa_property_request r = {ixa_builtin_name_key("loaderInfo"), 0, nullptr, &v};
  EXPECT_EQ(ixa_play_work_get_member(loader, IXA_TYPE_LOADER, &r), 0);
  EXPECT_EQ(ixa_variant_get_object(&v), nullptr) << "the Loader itself is not loaded content";
}
