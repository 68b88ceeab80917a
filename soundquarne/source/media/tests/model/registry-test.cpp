// The registry's lists, groups and deferred releases, driven as the
// manager and the draw hook drive them.
#include "media-character-model.h"
#include "model-fixture.h"
#include "model/registry.h"

namespace {

// Notes its own destruction.
class NotingModel : public LAppModel {
 public:
  // The counter belongs to the test and has to outlive the model, since the destructor still
  // writes through this pointer.
  explicit NotingModel(int *destroyed) : destroyed_(destroyed) {}
  ~NotingModel() override { ++*destroyed_; }

 private:
  int *destroyed_;
};

// Keeps the groups in the registry's own order without sorting, so comparing the result checks the
// order as well as the set: {40, 30} and {30, 40} differ.
std::vector<int32_t> Priorities(const LAppLive2DManager &registry) {
  std::vector<int32_t> out;
  for (const auto &group : registry.GetGroups()) out.push_back(group.first);
  return out;
}

TEST(ModelRegistry, GroupsKeepTheirOrderAndNeverStayEmpty) {
  LAppLive2DManager registry;
  int destroyed = 0;
  NotingModel a(&destroyed), b(&destroyed), never(&destroyed);
  registry.AddModel(&a, 30);
  registry.AddModel(&a, 50);
  // A null model must not open a group either: after these three adds only group 30 exists,
  // holding `a` once.
  registry.AddModel(nullptr, 50);
  EXPECT_EQ(Priorities(registry), std::vector<int32_t>{30}) << "the same model stays in its first group";
  EXPECT_EQ(registry.GetModels().size(), 1u);
  registry.AddModel(&b, 40);
  registry.MoveModel(&never, 10);
  EXPECT_EQ(Priorities(registry), (std::vector<int32_t>{30, 40})) << "an unknown model moves nowhere";
  registry.MoveModel(&a, 40);
  EXPECT_EQ(Priorities(registry), std::vector<int32_t>{40}) << "the last model moved removes its group";
  // `a` still holds group 40, so 30 is created anew behind it. Groups stand in the order they were
  // made, not by number.
  registry.MoveModel(&b, 30);
  EXPECT_EQ(Priorities(registry), (std::vector<int32_t>{40, 30})) << "re-made at the end";
  EXPECT_EQ(registry.GetModels().size(), 2u);
}

TEST(ModelRegistry, ReleasedModelsWaitTwoTicks) {
  LAppLive2DManager registry;
  int destroyed = 0;
  NotingModel kept(&destroyed);
  // On the heap because the second tick deletes it; `kept` is a local that the registry must never
  // delete.
  NotingModel *released = new NotingModel(&destroyed);
  registry.AddModel(&kept, 1);
  registry.AddModel(released, 1);
  registry.ReleaseModel(released);
  registry.ReleaseModel(nullptr);
  // Reading the released model is valid here: the release takes it out of the lists and marks it,
  // but the object lives until the second tick.
  EXPECT_TRUE(released->IsReleasePending());
  EXPECT_EQ(registry.GetModels().size(), 1u);
  ASSERT_EQ(registry.GetGroups().size(), 1u);
  EXPECT_EQ(registry.GetGroups().front().second.size(), 1u);
  registry.TickReleases();
  EXPECT_EQ(destroyed, 0);
  registry.TickReleases();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(registry.GetReleases().empty());
}

TEST(ModelRegistry, TheShutdownDeletesReleasedModelsAtOnce) {
  LAppLive2DManager registry;
  int destroyed = 0;
  NotingModel kept(&destroyed);
  registry.AddModel(&kept, 1);
  registry.ReleaseModel(new NotingModel(&destroyed));
  registry.ReleaseModel(new NotingModel(&destroyed));
  // One tick leaves both models still waiting, so the count of 2 below can only come from the
  // flush.
  registry.TickReleases();
  registry.FlushReleases();
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(registry.GetReleases().empty());
  EXPECT_EQ(registry.GetModels().size(), 1u) << "a shown model is its owner's";
}

class ModelRegistryFiles : public media_test::ModelFiles {};

TEST_F(ModelRegistryFiles, APathWithoutASlashIsTheFileName) {
  // The bare name is looked up in the current folder, which outlasts this test; hence the return
  // to "/" at the end.
  ASSERT_GE(kzm_fs_chdir("/data"), 0);
  Write("plain.model3.json", R"({"FileReferences":{"Moc":"plain.moc3"}})");
  Write("plain.moc3", "MOC3");
  tl2d_test::LogCapture log;
  LAppModel *model = GetLAppLive2DManager()->CreateModel("plain.model3.json", false);
  EXPECT_EQ(log.Count("[APP]create buffer: plain.model3.json"), 1);
  EXPECT_EQ(log.Count("[APP]create buffer: plain.moc3"), 1);
  delete model;
  kzm_fs_chdir("/");
}

}  // namespace
