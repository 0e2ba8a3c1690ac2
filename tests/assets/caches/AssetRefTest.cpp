/*
 * Checks the counted references that tie assets to their bundles. A manager hands out one
 * reference per object, sets and load results take and give back holds on it, and an asset's
 * reference passes a single hold on to its parent when it gains its first holder and returns it
 * with the last. Plain game objects serve as assets and bundle, with one manager for each side.
 */
#include <gtest/gtest.h>

#include "assets/loaders/AssetLoadResult.h"
#include "assets/caches/AssetRefManager.h"
#include "assets/caches/AssetRefSet.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {
namespace {

class AssetRefTest : public ::testing::Test {
 protected:
  // The player is declared first because members are built in this order and destroyed in reverse:
  // the engine has to exist before the objects below are created.
  engine::Player player;
  test_support::ConsoleCapture console{false};
  std::shared_ptr<AssetRefManager> assets = AssetRefManager::Create("AssetRefManager");
  std::shared_ptr<AssetRefManager> bundles = AssetRefManager::Create("BundleRefManager");
  engine::GameObject* assetA = engine::GameObject::Create("A");
  engine::GameObject* assetB = engine::GameObject::Create("B");
  engine::GameObject* bundle = engine::GameObject::Create("bundle");
};

TEST_F(AssetRefTest, AnAssetHoldsItsBundleOnceWhateverTheNumberOfHolders) {
  const AssetRefPtr a = assets->GetOrCreateRef(assetA);
  const AssetRefPtr b = assets->GetOrCreateRef(assetB);
  const AssetRefPtr parent = bundles->GetOrCreateRef(bundle);
  a->SetParent(parent);
  b->SetParent(parent);
  EXPECT_EQ(assets->GetOrCreateRef(assetA), a);

  AssetRefSet first;
  AssetRefSet second;
  // a ends with one hold from each set, 2 in all, and b with one. The parent counts assets that
  // have holders, a and b, and so also stands at 2.
  first.Add(a);
  first.Add(a);  // once per set
  second.Add(a);
  second.Add(b);
  EXPECT_EQ(a->RefCount(), 2);
  EXPECT_EQ(parent->RefCount(), 2);  // one per asset with holders
  EXPECT_TRUE(bundles->HasRef(bundle));

  // a drops from 2 to 1 and still has a holder, so the parent does not change. Removing a from the
  // second set takes it to 0, and only then does the parent go from 2 to 1.
  first.ReleaseAll();
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(parent->RefCount(), 2);
  EXPECT_TRUE(second.Remove(a));
  EXPECT_FALSE(second.Remove(a));
  EXPECT_EQ(parent->RefCount(), 1);
  second.ReleaseAll();
  EXPECT_EQ(parent->RefCount(), 0);
  // HasRef asks for a reference that is in use: it turns false at count 0 although the bundle
  // object still exists.
  EXPECT_FALSE(bundles->HasRef(bundle));
  EXPECT_EQ(a->ToString(), "A,refCount(0)");
}

TEST_F(AssetRefTest, CountingBelowZeroIsCorrectedAndLeavesTheParentAlone) {
  const AssetRefPtr a = assets->GetOrCreateRef(assetA);
  const AssetRefPtr parent = bundles->GetOrCreateRef(bundle);
  // This hold belongs to someone other than a. The surplus UnRef on a must not pass down and take
  // it away.
  parent->AddRef();
  a->SetParent(parent);
  a->UnRef();
  EXPECT_EQ(a->RefCount(), 0);
  EXPECT_EQ(parent->RefCount(), 1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "AssetRef::UnRef refCount < 0"), 1u);
}

TEST_F(AssetRefTest, DestroyedAndForgottenReferences) {
  const AssetRefPtr a = assets->GetOrCreateRef(assetA);
  AssetRefSet set;
  set.Add(a);
  // DestroyRef zeroes the count at once, even though the set still lists the reference. The set's
  // later release must therefore not count down again.
  assets->DestroyRef(assetA);
  EXPECT_FALSE(a->IsManaged());
  EXPECT_EQ(a->RefCount(), 0);
  EXPECT_EQ(a->ToString(), "[none],refCount(0)");
  set.ReleaseAll();  // skipped, no warning
  EXPECT_EQ(a->RefCount(), 0);
  EXPECT_EQ(console.CountContaining("refCount < 0"), 0u);
  set.Add(a);  // unmanaged: not added
  EXPECT_EQ(set.Count(), 0);

  const AssetRefPtr b = assets->GetOrCreateRef(assetB);
  b->AddRef();
  // Unlike DestroyRef, Clear leaves existing references managed and their counts intact; it
  // forgets the link from object to reference. From here two references for assetB exist with
  // separate counts.
  assets->Clear();
  EXPECT_EQ(b->RefCount(), 1);
  EXPECT_TRUE(b->IsManaged());
  EXPECT_NE(assets->GetOrCreateRef(assetB), b);  // forgotten: a new one

  assets->DestroyRef(nullptr);
  EXPECT_FALSE(assets->HasRef(nullptr));
  EXPECT_EQ(console.CountContaining("AssetRefManager.DestroyRef asset is null"), 1u);
  EXPECT_EQ(console.CountContaining("AssetRefManager.HasRef asset is null"), 1u);
}

TEST_F(AssetRefTest, AReplacedManagerLeavesItsReferencesUnmanaged) {
  AssetRefPtr a = assets->GetOrCreateRef(assetA);
  // A reference does not keep its manager alive. Once the manager is gone a result built on the
  // reference is invalid, although assetA itself still exists.
  assets.reset();
  EXPECT_FALSE(a->IsManaged());
  EXPECT_FALSE(AssetLoadResult(a).IsValid());
}

TEST_F(AssetRefTest, ResultsFollowTheirReferenceAndObject) {
  const AssetRefPtr a = assets->GetOrCreateRef(assetA);
  AssetLoadResult result(a);
  EXPECT_EQ(result.Status(), AssetLoadStatus::Succeed);
  EXPECT_TRUE(result.IsValid());
  result.AddRef();
  // Release returns the count that remains, here 0 after the one AddRef.
  EXPECT_EQ(result.Release(), 0);
  EXPECT_EQ(AssetLoadResult(nullptr).Status(), AssetLoadStatus::NotExist);
  EXPECT_EQ(AssetLoadResult::WaitDownload().Status(), AssetLoadStatus::WaitDownload);

  // Both a new result and the one made earlier notice the destroyed object, so validity is looked
  // up on each call and not stored at construction.
  engine::DestroyImmediate(assetA);
  EXPECT_EQ(AssetLoadResult(a).Status(), AssetLoadStatus::NotExist);
  EXPECT_FALSE(result.IsValid());
  EXPECT_EQ(result.Release(), 0);
}

}  // namespace
}  // namespace club::test
