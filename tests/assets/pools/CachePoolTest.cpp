// The row pools of the scrolling lists (with their Lua-scripted items) and the asynchronous
// instantiate queue.
#include <functional>
#include <string>
#include <vector>

#include "assets/pools/CachePoolManager.h"
#include "assets/pools/LuaPooledItem.h"
#include "assets/pools/AsyncInstantiateQueue.h"
#include "assets/pools/AsyncInstantiateWorker.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

// Fixture for the row pool tests. The manager is one shared instance, so it is reset both before
// and after each test; otherwise caches and rows from one test would show up in the next. The
// destructor body runs before the base class is torn down, so the reset still has the script
// fixture around it.
class CachePoolTest : public ScriptFixture {
 protected:
  CachePoolTest() { CachePoolManager::ResetForTests(); }
  ~CachePoolTest() override { CachePoolManager::ResetForTests(); }
  void SetUp() override {
    ScriptFixture::SetUp();
    // The script functions append to the global calls list, so one joined string checks which
    // functions ran, in what order and with what arguments. Quiet defines no functions at all, and
    // Broken raises an error in both of its functions.
    WriteScript("Main.lua", R"(
      calls = {}
      function Main() end
      Row = {}
      function Row.ObjEnable(key) calls[#calls + 1] = 'enable:' .. key end
      function Row.ObjDisable() calls[#calls + 1] = 'disable' end
      function Row.ItemRefresh(data, index) calls[#calls + 1] = 'refresh:' .. tostring(data) .. ':' .. index end
      Quiet = {}
      Broken = {}
      function Broken.ObjEnable() error('row script fault') end
      function Broken.ItemRefresh() error('refresh fault') end
    )");
    Start();
    manager = CachePoolManager::Instance();
  }
  // A row template carrying a Lua-scripted item of the table.
  std::shared_ptr<engine::GameObject> LuaRow(const std::string& table) {
    // The caches are given only a raw pointer from this shared one, so the test keeps the returned
    // pointer in a local while it spawns.
    auto row = engine::GameObject::CreateTemplate("row_" + table);
    row->AddComponent<LuaPooledItem>()->luaFile = table;
    return row;
  }
  // An empty list joins to an empty string, which is how a test shows that no Lua function ran.
  std::string Calls() { return Result("table.concat(calls, ',')"); }

  CachePoolManager* manager = nullptr;
};

TEST_F(CachePoolTest, SpawnsReuseTheRowReleasedLast) {
  auto row = LuaRow("Row");
  engine::GameObject* list = engine::GameObject::Create("list");
  TemplateCache& cache = manager->GetCache("rows", row.get());
  PooledItem* first = cache.Take(list->GetTransform(), {1, 2, 0}, engine::Quaternion::Identity());
  PooledItem* second = cache.Take(list->GetTransform(), {}, engine::Quaternion::Identity());
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->isUsing);
  EXPECT_EQ(first->objKey, "rows");
  EXPECT_EQ(first->mTrans.Get(), first->GetTransform());
  EXPECT_EQ(first->GetTransform()->GetParent(), list->GetTransform());
  EXPECT_EQ(first->GetTransform()->GetLocalPosition(), engine::Vector3(1, 2, 0));
  // ObjEnable receives the cache key, not the table name, and runs once per Take.
  EXPECT_EQ(Calls(), "enable:rows,enable:rows");

  cache.Return(first);
  // The order of these two returns matters: second is parked last, so it lies on top of the stack
  // and is the row the next Take hands out.
  cache.Return(second);
  EXPECT_FALSE(second->isUsing);
  EXPECT_FALSE(second->GetGameObject()->ActiveSelf());
  EXPECT_EQ(second->GetTransform()->GetParent(), manager->Root());
  EXPECT_EQ(cache.ParkedCount(), 2u);
  EXPECT_EQ(cache.Take(list->GetTransform(), {}, engine::Quaternion::Identity()), second);
  EXPECT_TRUE(second->GetGameObject()->ActiveSelf());

  // A second release of a parked row is refused with a warning: one row never serves two lists.
  cache.Return(second);
  EXPECT_EQ(cache.ParkedCount(), 2u);
  // The warnings are counted first, so the check below measures only what the refused return adds.
  const std::size_t warnings = console.Count(engine::LogType::Warning);
  cache.Return(second);
  EXPECT_EQ(cache.ParkedCount(), 2u);
  EXPECT_EQ(console.Count(engine::LogType::Warning), warnings + 1);
  // The stack now holds first with second above it, so the takes yield second, then first, then a
  // new row. Had the refused return parked second again, it would come out twice in a row.
  EXPECT_EQ(cache.Take(nullptr, {}, engine::Quaternion::Identity()), second);
  EXPECT_EQ(cache.Take(nullptr, {}, engine::Quaternion::Identity()), first);
  EXPECT_NE(cache.Take(nullptr, {}, engine::Quaternion::Identity()), second) << "the stack held it once";
  static_cast<LuaPooledItem*>(second)->ItemRefresh(bridge::Variant(std::string("d")), 3);
  // The trace reads: two new rows, two returns, one take, one return, three takes, one refresh.
  // The refused return leaves no disable entry, so ObjDisable runs only for a return that is
  // accepted.
  EXPECT_EQ(Calls(),
            "enable:rows,enable:rows,disable,disable,enable:rows,disable,enable:rows,enable:rows,enable:rows,refresh:d:3");

  cache.Clear();
  EXPECT_EQ(cache.ParkedCount(), 0u);
}

TEST_F(CachePoolTest, PlainTemplatesMissingFunctionsAndFailingScripts) {
  // No pooled item on the template: a plain one is added and nothing calls Lua.
  auto plain = engine::GameObject::CreateTemplate("plain");
  PooledItem* item = manager->GetCache("plain", plain.get()).Take(nullptr, {}, engine::Quaternion::Identity());
  EXPECT_EQ(dynamic_cast<LuaPooledItem*>(item), nullptr);
  EXPECT_EQ(item->objKey, "plain");
  // A table without the functions still spawns.
  auto quiet = LuaRow("Quiet");
  PooledItem* silent = manager->GetCache("quiet", quiet.get()).Take(nullptr, {}, engine::Quaternion::Identity());
  EXPECT_TRUE(silent->isUsing);
  EXPECT_EQ(silent->objKey, "quiet");
  // Neither the plain row nor the Quiet row has written to the list.
  EXPECT_EQ(Calls(), "");
  // A failing function is logged; the spawn completes.
  auto broken = LuaRow("Broken");
  PooledItem* faulty = manager->GetCache("broken", broken.get()).Take(nullptr, {}, engine::Quaternion::Identity());
  EXPECT_TRUE(faulty->isUsing);
  EXPECT_TRUE(faulty->GetGameObject()->ActiveSelf());
  // The error in ObjEnable was raised inside Take, the one in ItemRefresh is raised here. Each is
  // logged once as an exception entry and does not reach the C++ caller.
  static_cast<LuaPooledItem*>(faulty)->Refresh(bridge::Variant(1.0), 0);
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "row script fault"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "refresh fault"), 1u);

  EXPECT_THROW(manager->GetCache("", plain.get()), std::invalid_argument);
  // The key has no cache yet, so a template is needed to make one; the line before shows that an
  // empty key is refused even with a good template.
  EXPECT_THROW(manager->GetCache("new key", nullptr), std::invalid_argument);
}

TEST_F(CachePoolTest, OneManagerOneRootAndTheFirstTemplateStays) {
  engine::GameObject* other = engine::GameObject::Create("other");
  auto* second = other->AddComponent<CachePoolManager>();
  EXPECT_EQ(CachePoolManager::Instance(), manager);
  // The later manager does not replace the first and builds no root: its object gains no child, so
  // there is still one place where rows are parked.
  EXPECT_EQ(second->Root(), nullptr);
  EXPECT_EQ(other->GetTransform()->GetChildCount(), 0u);
  EXPECT_EQ(manager->Root()->GetName(), "CachePool");
  EXPECT_EQ(manager->Root()->GetParent(), manager->GetTransform());

  auto a = engine::GameObject::CreateTemplate("a");
  auto b = engine::GameObject::CreateTemplate("b");
  TemplateCache& cache = manager->GetCache("k", a.get());
  // A known key returns its existing cache and the template passed with it is ignored. The name
  // a(Clone) below confirms that the copy comes from a, although b was passed.
  EXPECT_EQ(&manager->GetCache("k", b.get()), &cache);
  engine::GameObject* spawned = manager->SpawnObject("k", b.get());
  EXPECT_EQ(spawned->GetName(), "a(Clone)");
  // No parent is given, so the spawned object stays under the root of the manager.
  EXPECT_EQ(spawned->GetTransform()->GetParent(), manager->Root());
}

// A manager placed by a scene is the one in use; Instance makes none then.
TEST(CachePoolAdoption, APlacedManagerIsAdopted) {
  engine::Player player;
  // This test does not use the fixture, so it resets the shared instance itself, here and at its
  // end. Without the first reset, Instance could still return an earlier manager instead of the
  // placed one.
  CachePoolManager::ResetForTests();
  engine::GameObject* placed = engine::GameObject::Create("ui root");
  auto* manager = placed->AddComponent<CachePoolManager>();
  EXPECT_EQ(CachePoolManager::Instance(), manager);
  EXPECT_EQ(engine::GameObject::Find("CachePoolManager"), nullptr);
  CachePoolManager::ResetForTests();
}

TEST_F(CachePoolTest, TypedSpawnAndRelease) {
  auto row = LuaRow("Quiet");
  engine::GameObject* list = engine::GameObject::Create("list");
  // The list is turned so that local and world rotation differ. A spawn without a rotation gets
  // local identity, which is 90 degrees in the world. A given rotation is a world one: 30 degrees
  // stays 30 in the world, although locally that is -60.
  list->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 0, 90));
  const engine::Quaternion given = engine::Quaternion::Euler(0, 0, 30);

  auto* atOrigin = manager->Spawn<LuaPooledItem>("rows", row.get(), list->GetTransform());
  ASSERT_NE(atOrigin, nullptr);
  EXPECT_EQ(atOrigin->GetTransform()->GetLocalPosition(), engine::Vector3::Zero());
  EXPECT_LT(engine::Quaternion::Angle(atOrigin->GetTransform()->GetLocalRotation(), engine::Quaternion::Identity()), 0.01f);
  auto* placed = manager->Spawn<IPagingListItem>("rows", row.get(), list->GetTransform(), {0, 5, 0});
  ASSERT_NE(placed, nullptr);
  auto* rotated = manager->Spawn<PooledItem>("rows", row.get(), list->GetTransform(), {1, 0, 0}, given);
  EXPECT_LT(engine::Quaternion::Angle(rotated->GetTransform()->GetRotation(), given), 0.01f);
  // The position, unlike the rotation, is local to the parent.
  EXPECT_EQ(rotated->GetTransform()->GetLocalPosition(), engine::Vector3(1, 0, 0));

  // A row of another type is an error, and the row goes back to its pool.
  auto plain = engine::GameObject::CreateTemplate("plain");
  EXPECT_THROW(manager->Spawn<LuaPooledItem>("plain", plain.get(), nullptr), std::invalid_argument);
  // The type is checked after a row has been taken, so the count of 1 proves that the failed spawn
  // did not lose it.
  EXPECT_EQ(manager->FindCache("plain")->ParkedCount(), 1u);

  EXPECT_TRUE(manager->Release(rotated));
  EXPECT_FALSE(manager->Release(rotated));
  EXPECT_FALSE(manager->Release(nullptr));
  // The row is marked as in use by hand, so that the unknown key alone is the reason for the
  // refusal.
  rotated->isUsing = true;
  rotated->objKey = "unknown";
  EXPECT_FALSE(manager->Release(rotated));
}

// ---- the asynchronous instantiate queue ----

class AsyncInstantiateTest : public ::testing::Test {
 protected:
  // Queue and worker keep static state, so both are reset around each test. The members are built
  // before this body runs, so the player already exists here.
  AsyncInstantiateTest() {
    AsyncInstantiateQueue::ResetForTests();
    AsyncInstantiateWorker::ResetForTests();
    // An empty pool, so that a record handed back too early would be the next one handed out.
    while (AsyncInstantiateQueue::Pool().ParkedCount() > 0) AsyncInstantiateQueue::Pool().Get();
  }
  ~AsyncInstantiateTest() override {
    // The body of the destructor runs before the members are destroyed, so the resets happen while
    // the player is still alive.
    AsyncInstantiateQueue::ResetForTests();
    AsyncInstantiateWorker::ResetForTests();
  }
  std::shared_ptr<AsyncInstantiateRequest> Queue(int priority, engine::Transform* parent = nullptr) {
    return AsyncInstantiateQueue::Instantiate(prefab.get(), parent, priority,
                                              AsyncInstantiateRequest::Callback([this](AsyncInstantiateRequest* r) {
                                                // The request is recorded before the copy is named,
                                                // so the numbering starts at copy1. Only the raw
                                                // pointer is kept, for comparing with the requests a
                                                // test holds.
                                                served.push_back(r);
                                                r->GetInstance()->SetName("copy" + std::to_string(served.size()));
                                              }));
  }

  // A first request, made at once, whose callback queues more while the drain runs.
  void First(std::function<void()> queueMore) {
    // With no drain running, Instantiate makes the copy and runs the callback before it returns,
    // so queueMore may capture locals of the test by reference. What it queues finds the drain
    // already running and has to wait.
    AsyncInstantiateQueue::Instantiate(prefab.get(), nullptr, 0,
                                       AsyncInstantiateRequest::Callback(
                                           [queueMore](AsyncInstantiateRequest*) { queueMore(); }));
  }

  // Declared first and so destroyed last: the template and the console capture go before the
  // player.
  engine::Player player;
  test_support::ConsoleCapture console{false};
  std::shared_ptr<engine::GameObject> prefab = engine::GameObject::CreateTemplate("piece");
  std::vector<AsyncInstantiateRequest*> served;
};

TEST_F(AsyncInstantiateTest, PrioritiesAndTheFramePattern) {
  // With one copy a frame, the first is made at once; what its callback queues waits.
  AsyncInstantiateQueue::MaxPerFrame = 1;
  std::vector<std::shared_ptr<AsyncInstantiateRequest>> requests;
  First([&] { requests = {Queue(5), Queue(1), Queue(5)}; });
  EXPECT_TRUE(served.empty());
  ASSERT_EQ(requests.size(), 3u);
  player.Tick(4);
  ASSERT_EQ(served.size(), 3u);
  // The lowest number is served first and equal priorities keep their queue order: 5, 1, 5 comes
  // out as the second, the first and the third request.
  EXPECT_EQ(served[0], requests[1].get());
  EXPECT_EQ(served[1], requests[0].get());
  EXPECT_EQ(served[2], requests[2].get());
  EXPECT_FALSE(AsyncInstantiateQueue::IsDraining());
  AsyncInstantiateQueue::MaxPerFrame = 8;

  // Twenty requests waiting at the drain's first step: 8, 1, 8, 1, 2 per frame.
  served.clear();
  const auto twenty = [this](AsyncInstantiateRequest*) {
    // Nineteen, because the request whose callback runs this loop is the twentieth.
    for (int i = 0; i < 19; ++i) Queue(0);
  };
  auto first = AsyncInstantiateQueue::Instantiate(prefab.get(), nullptr, 0,
                                                  AsyncInstantiateRequest::Callback(twenty));
  // The first request has its own callback and does not enter served, so 1 is added for it: 7
  // recorded plus 1 makes the 8 of the first frame.
  std::vector<std::size_t> perFrame{served.size() + 1};
  for (int frame = 0; frame < 5; ++frame) {
    const std::size_t before = served.size();
    player.Tick(1);
    perFrame.push_back(served.size() - before);
  }
  EXPECT_EQ(perFrame, (std::vector<std::size_t>{8, 1, 8, 1, 2, 0}));
  EXPECT_TRUE(first->IsDone());
  EXPECT_EQ(first->GetInstance()->GetParent(), nullptr) << "no parent: the top level";
  EXPECT_EQ(AsyncInstantiateWorker::Instance()->GetGameObject(), engine::GameObject::Find("__AsyncInstantiateWorker__"));
  EXPECT_NE(engine::GameObject::Find("__AsyncInstantiateWorker__"), nullptr);

  // Emptied, then refilled: a new drain serves at once.
  EXPECT_FALSE(AsyncInstantiateQueue::IsDraining());
  served.clear();
  // No tick is needed: the copy is made inside this call.
  Queue(3);
  EXPECT_EQ(served.size(), 1u);
}

TEST_F(AsyncInstantiateTest, GoneParentsCancelsAndQuit) {
  engine::GameObject* board = engine::GameObject::Create("board");
  engine::GameObject* other = engine::GameObject::Create("other");
  std::shared_ptr<AsyncInstantiateRequest> orphan, cancelled, kept;
  // One copy a frame uses up the budget on the first request, so the three queued by its callback
  // are still waiting when the parent is destroyed and the cancel comes.
  AsyncInstantiateQueue::MaxPerFrame = 1;
  First([&] {
    orphan = Queue(1, board->GetTransform());
    cancelled = Queue(2);
    kept = Queue(3, other->GetTransform());
  });
  AsyncInstantiateQueue::MaxPerFrame = 8;
  engine::DestroyImmediate(board);
  // Destroying the parent makes the waiting request invalid at once. The drain later drops it
  // without making a copy or running its callback.
  EXPECT_FALSE(orphan->IsValid());

  // The cancelled record stays out of the pool while its queue slot waits, so a new request
  // cannot take it and be served early by that slot.
  cancelled->Cancel();
  // Cancelling twice must hand the record back only once, which the pool count below confirms.
  cancelled->Cancel();
  auto fresh = Queue(9);
  EXPECT_NE(fresh.get(), cancelled.get());
  // Counted after fresh has taken its record, so the rise of 2 comes from orphan and cancelled
  // alone. The served requests, kept and fresh, add nothing to it.
  const std::size_t parked = AsyncInstantiateQueue::Pool().ParkedCount();
  player.Tick(2);
  ASSERT_EQ(served.size(), 2u);
  // Priorities 1 and 2 fall away, which leaves 3 before 9.
  EXPECT_EQ(served[0], kept.get());
  EXPECT_EQ(served[1], fresh.get());
  EXPECT_EQ(kept->GetInstance()->GetTransform()->GetParent(), other->GetTransform());
  EXPECT_FALSE(orphan->IsDone());
  EXPECT_FALSE(cancelled->IsDone());
  EXPECT_EQ(AsyncInstantiateQueue::Pool().ParkedCount(), parked + 2) << "both back in the pool, once each";

  // After quit no drain starts; the request waits.
  AsyncInstantiateWorker::Instance()->OnApplicationQuit();
  served.clear();
  // Before the quit, a request queued with no drain running would have been served inside this
  // call.
  auto late = Queue(0);
  player.Tick(2);
  EXPECT_TRUE(served.empty());
  EXPECT_FALSE(late->IsDone());

  EXPECT_THROW(AsyncInstantiateQueue::Instantiate(nullptr, nullptr, 0), std::invalid_argument);
}

}  // namespace
}  // namespace club::test
