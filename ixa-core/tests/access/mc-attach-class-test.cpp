// Clips of the newer dialect given new content: classes found through the
// application domains, another stream's classes, class lookups by name,
// and a stream's movie loaded into clips the way a Loader loads it.
#include "../abcscript/abc-script-fixture.h"
#include "ixa-call-fixture.h"
#include "ixa-event-listener.h"
#include "ixa-loader.h"
#include "ixa-mc-access.h"
#include "ixa-script-functions.h"
#include "ixa-stream-table.h"

namespace {

using scripttest::ClassBlock;
using scripttest::code;
using scripttest::kMark;

enum : uint8_t { kInitProperty = 70 };

struct ClassSpec {
  const char *package, *name, *super_package, *super;
  bool marked;  // the constructor logs the mark
};

// A code block whose one script makes every class when it first runs.
std::vector<uint8_t> ClassesBlock(ixaw::Strings &strings, const std::vector<ClassSpec> &specs) {
  ClassBlock cb(strings);
  ixaw::Code init = code({scripttest::kGetLocal0, scripttest::kPushScope});
  for (const ClassSpec &s : specs) {
    ixaw::ClassDef def;
    if (s.marked) def.constructor = cb.method(scripttest::marked());
    uint16_t name = cb.qname(s.package, s.name);
    uint16_t index = cb.add_class(0, name, cb.qname(s.super_package, s.super), def);
    init.op(scripttest::kGetLocal0).op(scripttest::kPushNull).op(scripttest::kNewClass).u30(index);
    init.op(kInitProperty).u30(name);
  }
  cb.b.scripts[0].init = cb.method(init.op(scripttest::kReturnVoid));
  return cb.bytes();
}

// The layer's movie: game.Hero (linked to sprite 5, which holds "inside"),
// game.Plain (no symbol), game.Data (no display class) and game.Flat (a
// Sprite); clips "clip"
// and "other", and "a" and "b" each holding a "slot".
// The guest stream: game.Guest (linked to sprite 7, holding
// "guest_inside") and its document class game.GuestDoc; its timeline of
// four frames places sprite 7 as "guest".
class McAttachClassTest : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    ixaw::Movie m;
    m.flags |= IXA_DATA_NEWER_SCRIPTS;
    m.symbols = {{5, "game.Hero"}};
    m.bytecode_blocks = {ClassesBlock(strings, {{"game", "Hero", "flash.display", "MovieClip", true},
                                                {"game", "Plain", "flash.display", "MovieClip", false},
                                                {"game", "Data", "", "Object", false},
                                                {"game", "Flat", "flash.display", "Sprite", false}})};
    ixaw::Timeline empty, hero, holder;
    ixaw::add_frame(empty, {});
    ixaw::add_frame(hero, {Put(strings, 1, 10, "inside")});
    ixaw::add_frame(holder, {Put(strings, 1, 10, "slot")});
    ixaw::add_frame(m.root, {ixaw::sprite_tag(10, empty, strings, false), ixaw::sprite_tag(5, hero, strings, false),
                             ixaw::sprite_tag(11, holder, strings, false), Put(strings, 1, 10, "clip"),
                             Put(strings, 2, 10, "other"), Put(strings, 3, 11, "a"), Put(strings, 4, 11, "b")});
    Load(m);
    host_stream = streams.back();
    clip = ixa_mc_get_id(layer, "clip");
    ASSERT_GE(clip, 0);
    ASSERT_TRUE(W(clip)->play_flags & IXA_PLAY_NEWER);

    ixaw::Movie g;
    g.flags |= IXA_DATA_NEWER_SCRIPTS;
    g.symbols = {{0, "game.GuestDoc"}, {7, "game.Guest"}};
    g.bytecode_blocks = {ClassesBlock(strings, {{"game", "Guest", "flash.display", "MovieClip", false},
                                                {"game", "GuestDoc", "flash.display", "MovieClip", true}})};
    ixaw::Timeline guest;
    ixaw::add_frame(guest, {Put(strings, 1, 10, "guest_inside")});
    ixaw::add_frame(g.root, {ixaw::sprite_tag(10, empty, strings, false), ixaw::sprite_tag(7, guest, strings, false),
                             Put(strings, 1, 7, "guest")});
    for (int f = 0; f < 3; f++) ixaw::add_frame(g.root, {});
    blocks.push_back(ixaw::write(g, strings).data);
    guest_stream = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
    streams.push_back(guest_stream);
    host.clear();
  }
  void TearDown() override {
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    listeners.release();
    ScriptFixture::TearDown();
  }
  // A listener for each event type that leaves "inc local data not
  // exist(10N/..)" in the log when it runs, N its place in the list.
  void Listen(ixa_object *info, const std::vector<const char *> &types) {
    for (size_t i = 0; i < types.size(); i++) {
      ixa_name_key type = ixa_builtin_name_key(types[i]);
      ixa_variant f = listeners.make(ixaw::Code().op(vmtest::kIncLocalI).u30(101 + (uint32_t)i).op(vmtest::kReturnVoid), 1);
      ASSERT_EQ(ixa_event_listener_add(info, &type, &f, false), 0) << types[i];
    }
  }
  std::vector<int> Heard() const {
    static const std::string kHeard = "inc local data not exist(";
    std::vector<int> out;
    for (const IxaReport &r : host.reports)
      if (r.text.rfind(kHeard, 0) == 0) out.push_back(std::stoi(r.text.substr(kHeard.size())) - 100);
    return out;
  }
  static ixa_play_work *W(ixa_mc_id id) { return id < 0 ? nullptr : ixa_play_work_by_id((uint32_t)id); }
  static ixa_abc_class *ClassOf(const ixa_play_work *w) { return ixa_object_script_class(&w->header); }
  // The class of that name (made by its script on first use).
  ixa_abc_class *Class(const char *name) {
    ixa_layer_select(Layer());
    return ixa_abc_find_class_by_name(name, nullptr);
  }
  ixa_data *Data(int32_t stream) { return ixa_stream_data_by_id(stream, nullptr, false); }
  ixa_domain *DomainOf(ixa_data *d) {
    ixa_layer_select(Layer());
    return ixa_domain_of_data(d);
  }
  // Gives the clip a script on frame 0: method 1 of the layer's block, the
  // marked constructor of game.Hero.
  void AddFrameScript(ixa_play_work *w) {
    ixa_value_stack stack;
    ixa_value_stack_init(&stack, 0);
    ixa_value_stack_push(&stack, 2);
    ixa_variant_set_integer(ixa_value_stack_at(&stack, 1), 0);
    ixa_abc_closure_to_variant(ixa_value_stack_at(&stack, 0), ixa_abc_closure_new(1, Block(), &w->header, nullptr));
    ixa_native_call call = {};
    call.stack = &stack;
    call.argc = 2;
    call.in_order = 1;
    EXPECT_EQ(ixa_script_guarded([&] { return ixa_abc_add_frame_script(w, &call); }), 0);
    ixa_value_stack_release(&stack);
  }
  static int32_t ChildDomains(const ixa_domain *d) {
    int32_t n = 0;
    for (const ixa_domain *c = d->first_child; c; c = c->next_child) n++;
    return n;
  }

  int32_t host_stream = -1, guest_stream = -1;
  ixa_mc_id clip = -1;
  ScriptFunctions listeners;
};

TEST_F(McAttachClassTest, AClassOfTheClipsDomainsReplacesItsContent) {
  ASSERT_EQ(ixa_mc_attach_library(clip, "game.Hero"), IXA_OK);
  ixa_play_work *w = W(clip);
  ASSERT_NE(w, nullptr) << "the clip keeps its id";
  EXPECT_EQ(ClassOf(w), Class("game.Hero"));
  EXPECT_EQ(Count(kMark), 1) << "the constructor ran on the clip";
  EXPECT_NE(Child(w, "inside"), nullptr) << "the class's library symbol shows";
  EXPECT_GE(ixa_mc_get_id(layer, "clip/inside"), 0);

  // A class without a symbol clears the clip, the old class's frame
  // scripts with it.
  AddFrameScript(w);
  ASSERT_EQ(ixa_mc_attach_library(clip, "game.Plain"), IXA_OK);
  EXPECT_EQ(ClassOf(w), Class("game.Plain"));
  EXPECT_EQ(Child(w, "inside"), nullptr);
  EXPECT_EQ(w->src_tag, nullptr);
  EXPECT_EQ(w->frame_scripts, nullptr);
  EXPECT_EQ(Count(kMark), 1);

  // The clip is the kind of object its class is built on.
  ASSERT_EQ(ixa_mc_attach_library(clip, "game.Flat"), IXA_OK);
  EXPECT_EQ(w->header.type, IXA_TYPE_SPRITE);
  ASSERT_EQ(ixa_mc_attach_library(clip, "game.Plain"), IXA_OK);
  EXPECT_EQ(w->header.type, IXA_TYPE_MOVIECLIP);

  // Failures leave the clip as it was.
  const struct {
    const char *name;
    int32_t result;
    const char *log;
  } refused[] = {{"game.None", IXA_E_ID, "ixa_mc_attach_movie_as3 no game.None."},
                 {"game.Data", IXA_E_ID, "unknown base class(Object) at check construct."},
                 {nullptr, IXA_E_ARG, "ixa_mc_attach_library lib is NULL"}};
  ASSERT_EQ(ixa_mc_attach_library(clip, "game.Hero"), IXA_OK);
  for (const auto &r : refused) {
    SCOPED_TRACE(r.name ? r.name : "null");
    host.clear();
    EXPECT_EQ(ixa_mc_attach_library(clip, r.name), r.result);
    EXPECT_TRUE(host.logged(1, r.log));
    EXPECT_EQ(ClassOf(w), Class("game.Hero"));
    EXPECT_NE(Child(w, "inside"), nullptr);
  }
  // A clip path that names nothing gives no clip to attach to.
  ixa_mc_id missing = ixa_mc_get_id(layer, "clip/nothing");
  EXPECT_EQ(missing, IXA_E_ID);
  EXPECT_EQ(ixa_mc_attach_library(missing, "game.Hero"), IXA_E_ID);
  EXPECT_EQ(ixa_mc_attach_stream2(missing, guest_stream, "game.Guest"), IXA_E_ID);
}

// The stream's classes are looked up first, then those of the clip's own
// domain chain; the stream gets one domain however often it is attached.
TEST_F(McAttachClassTest, AnotherStreamsClassesComeBeforeTheClipsChain) {
  ASSERT_EQ(ixa_mc_attach_stream2(clip, guest_stream, "game.Guest"), IXA_OK);
  ixa_play_work *w = W(clip);
  EXPECT_EQ(w->data, Data(guest_stream));
  EXPECT_EQ(ClassOf(w), Class("game.Guest"));
  EXPECT_NE(Child(w, "guest_inside"), nullptr);
  ixa_domain *guest = DomainOf(Data(guest_stream));
  ASSERT_NE(guest, nullptr);
  ixa_domain *root = DomainOf(Data(host_stream));
  EXPECT_EQ(guest->parent, root);

  // The layer's own class through the guest domain's parent.
  ixa_mc_id other = ixa_mc_get_id(layer, "other");
  ASSERT_EQ(ixa_mc_attach_stream2(other, guest_stream, "game.Hero"), IXA_OK);
  EXPECT_EQ(ClassOf(W(other)), Class("game.Hero"));
  EXPECT_EQ(W(other)->data, Data(host_stream)) << "the class's symbol plays from its own data";
  EXPECT_NE(Child(W(other), "inside"), nullptr);

  ASSERT_EQ(ixa_mc_attach_stream2(clip, guest_stream, "game.Guest"), IXA_OK);
  EXPECT_EQ(ChildDomains(root), 1);

  host.clear();
  EXPECT_EQ(ixa_mc_attach_stream2(clip, guest_stream, "game.None"), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "ixa_mc_attach_movie_as3 no game.None."));
  EXPECT_EQ(w->data, Data(guest_stream));
  EXPECT_EQ(ClassOf(w), Class("game.Guest"));
  EXPECT_EQ(ixa_mc_attach_stream2(clip, 0x12345, "game.Guest"), IXA_E_REFUSED);
  EXPECT_TRUE(host.logged(2, "ixa_mc_attach_stream2 stream_id[0x12345] is invalid."));
  EXPECT_EQ(ixa_mc_attach_stream2(clip, guest_stream, nullptr), IXA_E_ARG);
}

// Only the layer's own domain chain is searched, and only classes linked
// to a character are found.
TEST_F(McAttachClassTest, ClassLookupGivesTheStreamAndCharacterOfALinkedClass) {
  int32_t found[2] = {-1, -1};
  ASSERT_EQ(ixa_mc_path_query(layer, "game.Hero", found), IXA_OK);
  EXPECT_EQ(found[0], host_stream);
  EXPECT_EQ(found[1], 5);

  ASSERT_EQ(ixa_mc_attach_stream2(clip, guest_stream, "game.Guest"), IXA_OK);
  const struct {
    int32_t layer;
    const char *name;
  } unknown[] = {{layer, "game.Plain"}, {layer, "game.None"}, {layer, "game.Guest"}, {layer + 1, "game.Hero"}};
  for (const auto &u : unknown) {
    SCOPED_TRACE(u.name);
    int32_t none[2] = {-1, -1};
    EXPECT_EQ(ixa_mc_path_query(u.layer, u.name, none), IXA_E_ID);
    EXPECT_EQ(none[0], -1);
    EXPECT_EQ(none[1], -1);
  }
  host.clear();
  EXPECT_EQ(ixa_mc_path_query(layer, "game.Hero", nullptr), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_mc_path_query result is NULL"));
  EXPECT_EQ(ixa_mc_path_query(layer, nullptr, found), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_mc_path_query name is NULL"));
}

// The game attaches one stream to each instance of a clip path.
TEST_F(McAttachClassTest, AStreamsMovieLoadsIntoEveryInstanceOfAClipPath) {
  ixa_mc_id slots[] = {ixa_mc_get_id(layer, "a/slot"), ixa_mc_get_id(layer, "b/slot")};
  for (ixa_mc_id id : slots) ASSERT_EQ(ixa_mc_attach_stream(id, guest_stream), IXA_OK);
  EXPECT_EQ(Count(kMark), 2) << "each instance ran the document class's constructor";
  ixa_domain *guest = DomainOf(Data(guest_stream));
  ASSERT_NE(guest, nullptr);
  EXPECT_EQ(guest->parent, DomainOf(Data(host_stream)));
  for (ixa_mc_id id : slots) {
    ixa_play_work *w = W(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->data, Data(guest_stream));
    EXPECT_TRUE(w->display_flags & IXA_DISPLAY_LOADED_ROOT);
    EXPECT_EQ(ClassOf(w), Class("game.GuestDoc"));
    EXPECT_NE(Child(w, "guest"), nullptr);
    ixa_name_key key = ixa_builtin_name_key("contentLoaderInfo");
    ixa_object *info = ixa_object_get_object(&w->header, &key, IXA_TYPE_LOADER_INFO);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ixa_loader_info_loader(info), w) << "the information names the clip";
    ixa_name_key dk = ixa_builtin_name_key("applicationDomain");
    ixa_member *dm = ixa_object_find_member(info, &dk);
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(ixa_domain_of_value(&dm->value), guest);
    NativeCall bytes("bytesTotal"), content("content");
    ASSERT_EQ(ixa_loader_info_get(info, &bytes.call), 0);
    EXPECT_EQ(ixa_variant_get_integer(&bytes.result), (int32_t)Data(guest_stream)->data_size);
    ASSERT_EQ(ixa_loader_info_get(info, &content.call), 0);
    EXPECT_EQ(ixa_variant_get_object(&content.result), w);
  }
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_LOADER_INFO), 2);
  Tick(2);
  EXPECT_EQ(W(slots[0])->frame, 2) << "the guest movie plays in the clip";

  // Again into the same clip: the same information, whose listeners hear
  // the load before the export returns, and no further domain.
  ixa_play_work *first = W(slots[0]);
  ixa_name_key key = ixa_builtin_name_key("contentLoaderInfo");
  ixa_object *info = ixa_object_get_object(&first->header, &key, IXA_TYPE_LOADER_INFO);
  Listen(info, {"open", "progress", "init", "complete", "ioError"});
  host.clear();
  ASSERT_EQ(ixa_mc_attach_stream(slots[0], guest_stream), IXA_OK);
  EXPECT_EQ(Heard(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ixa_object_get_object(&first->header, &key, IXA_TYPE_LOADER_INFO), info);
  EXPECT_EQ(info->share_count, 0) << "only the clip holds it";
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_LOADER_INFO), 2);
  EXPECT_EQ(ChildDomains(DomainOf(Data(host_stream))), 1);
  EXPECT_EQ(Registry()->block_count, 2) << "each movie's scripts are registered once";
  EXPECT_EQ(first->frame, 0);
  int32_t user = 0;
  EXPECT_EQ(ixa_stream_is_used(guest_stream, &user), 1) << "the layer holds the stream it plays";

  host.clear();
  EXPECT_EQ(ixa_mc_attach_stream(slots[0], 0x12345), IXA_E_REFUSED);
  EXPECT_TRUE(host.logged(2, "ixa_mc_attach_stream stream_id[0x12345] is invalid."));
  EXPECT_EQ(ixa_mc_attach_stream(ixa_mc_get_id(layer, "c/slot"), guest_stream), IXA_E_ID);
}

}  // namespace

// A layer made from a movie with a document class: its root becomes an
// instance of that class, whose constructor runs once, when the layer starts.
TEST_F(McAttachClassTest, ALayersRootIsAnInstanceOfItsDocumentClass) {
  int32_t guest_layer = ixa_layer_create(guest_stream, "guest", 0, nullptr);
  ASSERT_GE(guest_layer, 0);
  EXPECT_EQ(Count(kMark), 1) << "the document class's constructor ran";
  ixa_movie_work *m = ixa_layer_lookup(guest_layer, nullptr);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->roots, nullptr);
  ixa_layer_select(m);
  EXPECT_EQ(ClassOf(m->roots), ixa_abc_find_class_by_name("game.GuestDoc", nullptr));
  EXPECT_NE(Child(m->roots, "guest"), nullptr);

  host.clear();
  ixa_layer_select(Layer());
  EXPECT_EQ(ClassOf(ixa_layer_lookup(layer, nullptr)->roots), nullptr) << "a movie without one keeps a plain root";
}

// A sprite placed by the timeline whose symbol is linked to a class becomes
// an instance of it, its constructor run once, when it is placed.
TEST_F(McAttachClassTest, APlacedSpriteIsAnInstanceOfItsLinkedClass) {
  ixaw::Movie m;
  m.flags |= IXA_DATA_NEWER_SCRIPTS;
  m.symbols = {{5, "game.Hero"}};
  m.bytecode_blocks = {ClassesBlock(strings, {{"game", "Hero", "flash.display", "MovieClip", true}})};
  ixaw::Timeline empty, hero;
  ixaw::add_frame(empty, {});
  ixaw::add_frame(hero, {Put(strings, 1, 10, "inside")});
  ixaw::add_frame(m.root, {ixaw::sprite_tag(10, empty, strings, false), ixaw::sprite_tag(5, hero, strings, false)});
  ixaw::add_frame(m.root, {Put(strings, 1, 5, "h"), Put(strings, 2, 10, "plain")});
  ixaw::add_frame(m.root, {});
  blocks.push_back(ixaw::write(m, strings).data);
  int32_t stream = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
  streams.push_back(stream);
  int32_t placed = ixa_layer_create(stream, "placed", 0, nullptr);
  ASSERT_GE(placed, 0);
  EXPECT_EQ(Count(kMark), 0) << "nothing linked is placed on the first frame";
  ixa_movie_work *w = ixa_layer_lookup(placed, nullptr);
  ASSERT_NE(w, nullptr);
  ixa_layer_select(w);
  ixa_play_work_goto_frame(w->roots, 1);
  EXPECT_EQ(Count(kMark), 1);
  ixa_play_work *h = Child(w->roots, "h");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ClassOf(h), ixa_abc_find_class_by_name("game.Hero", nullptr));
  EXPECT_NE(Child(h, "inside"), nullptr);
  ASSERT_NE(Child(w->roots, "plain"), nullptr);
  EXPECT_EQ(ClassOf(Child(w->roots, "plain")), nullptr);
  ixa_play_work_goto_frame(w->roots, 2);
  EXPECT_EQ(Count(kMark), 1) << "a child that stays is not constructed again";
}
