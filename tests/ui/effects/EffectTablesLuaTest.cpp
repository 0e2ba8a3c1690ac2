// The pig icon's, blur fade's and coin bursts' script tables used from Lua as a script author
// would: the coin counts the movers get, the finish function called once, the pool's 3-second
// return, the blur fades, and the errors of misuse and of destroyed components.
#include <string>
#include <utility>
#include <vector>

#include "platform/bridge/Bridge.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "startup/LuaBinder.h"
#include "tests/support/LuaChunks.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/motion/CoinAnimationCSMonoBehaviour.h"
#include "ui/motion/OrvaneCoinParticleSystem.h"
#include "ui/motion/OrvanePtcMoveScript.h"
#include "ui/widgets/PigIcon.h"
#include "ui/effects/QGradBlurAnim.h"

namespace {

namespace texts = bridge::texts;
using club::CoinAnimationCSMonoBehaviour;
using club::OrvaneCoinParticleSystem;
using club::OrvanePtcMoveScript;
using engine::GameObject;
using engine::ParticleSystem;

// A quarter of a second is exact in binary, so twelve ticks add up to 3 s without rounding, which
// the checks just before and at a deadline rely on.
constexpr float kFrame = 0.25f;

// Adds a Lua state with the game's tables bound to the UI fixture. Tests hand engine objects over
// as globals, run chunks against them and check results from either side.
class EffectTablesLuaTest : public ui_components_test::UiComponentsTest {
 protected:
  EffectTablesLuaTest() {
    ClubFramework::LuaBinder::Bind(lua);
    // note looks up the global log at each call, so a test can start afresh by assigning a new
    // table to it. Entries are joined with commas, which shows their number and order.
    Run("log = {} function note(x) log[#log + 1] = tostring(x) end function joined() return table.concat(log, ',') end");
  }

  void Run(const std::string& code) { lua.DoString(code); }
  std::string Eval(const std::string& expression) { return test_support::LuaEval(lua, expression); }
  std::string ErrorOf(const std::string& code) { return test_support::LuaErrorOf(lua, code); }
  template <class T>
  void SetGlobal(const char* name, T* object) {
    // Leaves the wrapped object on top of the stack, where lua_setglobal takes it off again, so
    // the stack stays balanced.
    lua.PushObject(lua.GetMain(), object);
    lua_setglobal(lua.GetMain(), name);
  }
  // Every variable read or written without an object (on the class table) raises the frame's error
  // with its own name.
  void ExpectNilObjectErrors(const std::string& table, const std::vector<std::string>& names) {
    // Reads and writes are tried separately because they are separate accessors, and both must
    // give the same text with the variable's own name.
    for (const std::string& name : names) {
      const std::string text = "attempt to index " + name + " on a nil value";
      EXPECT_EQ(ErrorOf("local x = " + table + "." + name), text) << table;
      EXPECT_EQ(ErrorOf(table + "." + name + " = nil"), text) << table;
    }
  }

  // Declared in the derived class, so the Lua state is destroyed before the player and the canvas
  // in the base.
  bridge::LuaState lua;
};

// A pool over a burst template with three movers and an explosion, as panels carry it.
class CoinTablesLuaTest : public EffectTablesLuaTest {
 protected:
  CoinTablesLuaTest() {
    GameObject* root = GameObject::Create("CoinFly");
    // The template stays inactive; bursts are obtained from the pool, which hands them out active.
    root->SetActive(false);
    auto* burst = root->AddComponent<OrvaneCoinParticleSystem>();
    burst->mOrvanePtcMoveScript01 = Mover(root, "mover1");
    burst->mOrvanePtcMoveScript02 = Mover(root, "mover2");
    burst->mOrvanePtcMoveScript03 = Mover(root, "mover3");
    burst->m_particleSystem_bomb = GameObject::Create("bomb", root)->AddComponent<ParticleSystem>();
    GameObject* poolObject = GameObject::Create("lender");
    // Kept off until the parking object and the template are set, so that the pool is not enabled
    // while they are still null.
    poolObject->SetActive(false);
    pool = poolObject->AddComponent<CoinAnimationCSMonoBehaviour>();
    pool->m_GPool = GameObject::Create("parking");
    pool->m_GTemplate = burst;
    poolObject->SetActive(true);
    GameObject* origin = GameObject::Create("origin");
    GameObject* target = GameObject::Create("target");
    // The z values are neither 0 nor equal to the burst's depth, so a z copied from the origin
    // would show in the position check.
    origin->GetTransform()->SetPosition({30, 40, 7});
    target->GetTransform()->SetPosition({-100, 200, 9});
    SetGlobal("pool", pool);
    SetGlobal("origin", origin->GetTransform());
    SetGlobal("target", target->GetTransform());
    player.Tick(1, kFrame);
  }
  // Adds the particle system before the move script that works with it. Looping, playing on awake
  // and emission are off, so nothing runs until a test starts it.
  static OrvanePtcMoveScript* Mover(GameObject* root, const char* name) {
    GameObject* object = GameObject::Create(name, root);
    auto* system = object->AddComponent<ParticleSystem>();
    system->GetMain().loop = false;
    system->GetMain().playOnAwake = false;
    system->GetEmission().enabled = false;
    return object->AddComponent<OrvanePtcMoveScript>();
  }
  // Calls the Lua function current, which a test has to define first; defining it again points
  // this helper at another burst.
  OrvaneCoinParticleSystem* Burst() { return lua.CallGlobal<OrvaneCoinParticleSystem*>("current"); }

  CoinAnimationCSMonoBehaviour* pool = nullptr;
};

// Covers the counts handed to the movers, calls without an origin, a mover or a target, and the
// errors for wrong arguments.
TEST_F(CoinTablesLuaTest, SetParticleSystemGivesEachMoverItsCountAndReturnsTheSameBurst) {
  Run("burst = pool:GetCoinAnimationParticleSystem() function current() return burst end");
  OrvaneCoinParticleSystem* burst = Burst();
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->GetGameObject()->ActiveSelf());
  // Taking it enabled it, which hid the movers and the explosion until a start.
  EXPECT_FALSE(burst->mOrvanePtcMoveScript01->GetGameObject()->ActiveSelf());
  // Pairs of the count passed in and the coins for each mover. Up to 20 the count goes through as
  // it is, but 21 gives 11, so more coins asked for can mean fewer per mover.
  for (const auto& [count, coins] : std::vector<std::pair<int, int>>{{20, 20}, {21, 11}, {200, 29}, {10000, 80}, {0, 0}}) {
    EXPECT_EQ(Eval("burst:SetParticleSystem(origin, target, " + std::to_string(count) + ") == burst"), "true");
    for (const auto* mover : {burst->mOrvanePtcMoveScript01.Get(), burst->mOrvanePtcMoveScript02.Get(),
                              burst->mOrvanePtcMoveScript03.Get()}) {
      EXPECT_EQ(mover->GetParticleSystem()->GetMain().maxParticles, coins) << count;
    }
  }
  // A nil origin is accepted, and 2.9 is cut down to 2 rather than rounded to 3.
  EXPECT_EQ(Eval("rawequal(burst:SetParticleSystem(nil, target, 2.9), burst)"), "true");
  EXPECT_EQ(burst->mOrvanePtcMoveScript01->GetParticleSystem()->GetMain().maxParticles, 2);
  // Without an origin the burst stays where the earlier calls put it, at the origin's x of 30.
  EXPECT_EQ(burst->GetTransform()->GetPosition().x, 30);
  // The local depth is fixed at -200; the origin's z of 7 does not replace it.
  EXPECT_EQ(burst->GetTransform()->GetLocalPosition().z, -200);

  // Here the count goes to one mover unchanged. A nil mover is passed over without an error, even
  // though a target is given.
  Run("burst:SetParticleSystemFly(burst.mOrvanePtcMoveScript02, target, 7) burst:SetParticleSystemFly(nil, target, 7)");
  EXPECT_EQ(burst->mOrvanePtcMoveScript02->GetParticleSystem()->GetMain().maxParticles, 7);
  // Calls OnEnable from Lua like an ordinary method, after which the movers and the explosion must
  // be hidden again.
  Run("burst:OnEnable() burst:Clear()");
  EXPECT_FALSE(burst->mOrvanePtcMoveScript03->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(burst->m_particleSystem_bomb->GetGameObject()->ActiveSelf());

  // No target is refused once a mover is set; without movers nothing needs one.
  EXPECT_EQ(ErrorOf("burst:SetParticleSystem(origin, nil, 5)"), "SetParticleSystemFly: the target is null");
  EXPECT_EQ(ErrorOf("burst:SetParticleSystemFly(burst.mOrvanePtcMoveScript01, nil, 5)"),
            "SetParticleSystemFly: the target is null");
  // Clears the movers because the target is checked per mover: with none left, the same nil target
  // raises nothing.
  Run("burst.mOrvanePtcMoveScript01 = nil burst.mOrvanePtcMoveScript02 = nil burst.mOrvanePtcMoveScript03 = nil");
  EXPECT_EQ(ErrorOf("burst:SetParticleSystem(origin, nil, 5)"), "");
  // Called with a colon, so the burst itself counts: burst, origin and target make the 3 in the
  // error. For the same reason the count is argument #4 in the next one.
  EXPECT_EQ(ErrorOf("burst:SetParticleSystem(origin, target)"), texts::NoOverload(3));
  EXPECT_EQ(ErrorOf("burst:SetParticleSystem(origin, target, 'many')"),
            "bad argument #4 to 'SetParticleSystem' (number expected, got string)");
  // Called with a dot on the class table, nil takes the place of the object.
  EXPECT_EQ(ErrorOf("OrvaneCoinParticleSystem.OnFinish(nil)"), texts::kNullReference);
  EXPECT_EQ(Eval("burst.duration .. ' ' .. burst.explosionTime"), "0.5 0.5");
  Run("burst._target = target burst.duration = 10");
  EXPECT_FLOAT_EQ(burst->duration, 10);
  EXPECT_EQ(Eval("burst._target == target"), "true");
}

// Checks the two ways a burst ends: its finish function, called by hand or after its duration, and
// the pool taking it back on a clock of its own.
TEST_F(CoinTablesLuaTest, OnFinishCallsTheFunctionOnceAndThePoolTakesTheBurstBackAfterThreeSeconds) {
  Run(R"(
    burst = pool:GetCoinAnimationParticleSystem() function current() return burst end
    burst.onFinish = function() note('done') end
    kept = burst.onFinish
  )");
  // Reading the variable twice gives equal values, so a script can compare the function it stored.
  EXPECT_EQ(Eval("kept ~= nil and kept == burst.onFinish"), "true");
  // The first call uses the function up, so the second finds none and the log holds one entry.
  Run("burst:OnFinish() burst:OnFinish()");
  EXPECT_EQ(Eval("joined()"), "done");
  EXPECT_EQ(Eval("burst.onFinish"), "nil");
  Run("burst.onFinish = nil burst:OnFinish()");
  EXPECT_EQ(Eval("joined()"), "done");

  // After duration seconds the burst calls it by itself; a new start moves the finish on.
  Run("log = {} burst.onFinish = function() note('late') end burst:SetParticleSystem(origin, target, 10)");
  // Half of the burst's 0.5 s has passed when the next call starts it again and the wait begins
  // anew.
  player.Tick(1, kFrame);
  Run("burst:SetParticleSystem(origin, target, 10)");
  player.Tick(1, kFrame);
  // By now 0.5 s have gone since the first start but 0.25 s since the second, so the function must
  // not have run. The next tick completes the second wait.
  EXPECT_EQ(Eval("joined()"), "");
  player.Tick(1, kFrame);
  EXPECT_EQ(Eval("joined()"), "late");

  // The pool takes the burst back 3 s after it was taken, however long its flight.
  Run("log = {} other = pool:GetCoinAnimationParticleSystem() other.duration = 10 "
      "other.onFinish = function() note('other') end other:SetParticleSystem(origin, target, 50)");
  // Points Burst() at the second burst, whose 10 s duration outlasts the pool's 3 s.
  Run("function current() return other end");
  // 11 x 0.25 s is 2.75 s, the last frame before the return; one more makes 3 s.
  player.Tick(11, kFrame);
  EXPECT_TRUE(Burst()->GetGameObject()->ActiveSelf()) << "2.75 s";
  player.Tick(1, kFrame);
  EXPECT_FALSE(Burst()->GetGameObject()->ActiveSelf()) << "3 s";
  // Taken back means parked under the pool's object, not destroyed, so the burst can still be read
  // here.
  EXPECT_EQ(Burst()->GetTransform()->GetParent(), pool->m_GPool->GetTransform());
  // Being taken back does not count as finishing: the 10 s were not reached and the function was
  // not called.
  EXPECT_EQ(Eval("joined()"), "");
  EXPECT_EQ(Eval("pool.m_GTemplate ~= nil and pool.m_GPool ~= nil"), "true");
}

// Covers the icon's list, which is shared with the script until it is replaced, and then the
// blur's fades, driven by calling its frame methods from Lua.
TEST_F(EffectTablesLuaTest, PigIconFieldsReadBackAndTheBlurFadesFromItsStartsAndResetsWhenEnabled) {
  GameObject* iconObject = GameObject::Create("pig");
  auto* icon = iconObject->AddComponent<club::PigIcon>();
  SetGlobal("icon", icon);
  SetGlobal("sale", GameObject::Create("sale"));
  SetGlobal("anim", iconObject->AddComponent<engine::Animator>());
  Run(R"(
    icon:ClickGoto()
    empty = icon.pigStates.Count
    states = System.Collections.Generic.List_GameObject.New()
    states:Add(sale) states:Add(sale)
    icon.pigStates = states
    icon.saleObj = sale icon.tipObj = nil icon.effectAni = anim
  )");
  // Counted before a list was assigned, so an untouched icon offers an empty list and not nil.
  EXPECT_EQ(Eval("empty"), "0");
  // The sale object was added twice and both entries stay; the list does not merge duplicates.
  ASSERT_EQ(icon->pigStates->items.size(), 2u);
  EXPECT_EQ(Eval("icon.pigStates[1] == sale and icon.pigStates.Count == 2"), "true");
  EXPECT_EQ(Eval("icon.saleObj == sale and icon.tipObj == nil and icon.effectAni == anim"), "true");
  // The list read is the icon's own: changes through it stay, and later reads see them.
  Run("icon.pigStates:Add(anim.gameObject) icon.pigStates:RemoveAt(0) states:Add(sale)");
  // The script's states is the same list as the icon's. From two sale entries, adding the pig and
  // removing the first leaves sale, pig; the add through states makes three, with the pig at index
  // 1.
  ASSERT_EQ(icon->pigStates->items.size(), 3u);
  EXPECT_EQ(icon->pigStates->items[1].Get(), iconObject);
  EXPECT_EQ(Eval("icon.pigStates.Count .. ' ' .. tostring(icon.pigStates[1] == icon.gameObject)"), "3 true");
  // Writing nil gives the icon a new empty list instead of emptying the shared one, so states
  // keeps its three entries and later calls on icon.pigStates still work.
  Run("icon.pigStates = nil");
  EXPECT_TRUE(icon->pigStates->items.empty());
  EXPECT_EQ(Eval("states.Count"), "3") << "a list written before stays the script's own";
  EXPECT_EQ(ErrorOf("icon.pigStates:Add(5)"),
            "bad argument #2 to 'Add' (engine.GameObject expected, got number)");

  auto* image = ui_test::MakeUi<engine::UI::Image>("Blur", canvas->GetGameObject(), {0, 0, 10, 10});
  // The image gets a material before the blur is added; what the blur then draws with is checked
  // as the image's override.
  image->SetMaterial(engine::Material::New(nullptr));
  auto* blur = image->GetGameObject()->AddComponent<club::QGradBlurAnim>();
  SetGlobal("blur", blur);
  // The start values are set before Awake and OnEnable are called, so the material can be checked
  // against them straight afterwards.
  Run("blur.m_ColorFrom = Color.New(1, 0, 0, 0) blur.m_SizeFrom = 1 blur.m_SizeTo = 4 blur.m_Duration = 0.5 "
      "blur:Awake() blur:OnEnable()");
  engine::Material* material = blur->GetMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(image->GetMaterialOverride(), material);
  EXPECT_EQ(material->GetColor("_Color"), (engine::Color{1, 0, 0, 0}));
  EXPECT_FLOAT_EQ(material->GetFloat("_Size"), 1);
  EXPECT_EQ(Eval("blur.m_ColorFrom.r .. ' ' .. blur.m_ColorFrom.a .. ' ' .. blur.m_SizeTo .. ' ' .. blur.m_Duration"),
            "1 0 4 0.5");

  // An odd progress beforehand shows that FadeIn starts from 0 and does not carry on from 0.6.
  blur->SetProgress(0.6f);
  Run("blur:FadeIn()");
  EXPECT_FLOAT_EQ(blur->GetProgress(), 0);
  // 32 frames at 60 a second are about 0.533 s, just over the 0.5 s duration, so the fade has
  // ended and rounding cannot leave it a frame short.
  player.Tick(32, 1.0 / 60);
  EXPECT_FLOAT_EQ(blur->GetProgress(), 1);
  EXPECT_FLOAT_EQ(material->GetFloat("_Size"), 4);
  // The test never sets an end colour, so this green of about 0.643 is the component's own; the
  // start colour had 0.
  EXPECT_FLOAT_EQ(material->GetColor("_Color").g, 164.0f / 255);
  // The same for the way back: FadeOut begins at 1, whatever the progress was, and ends at the
  // start size of 1.
  blur->SetProgress(0.3f);
  Run("blur:FadeOut()");
  EXPECT_FLOAT_EQ(blur->GetProgress(), 1);
  player.Tick(32, 1.0 / 60);
  EXPECT_FLOAT_EQ(material->GetFloat("_Size"), 1);
  // Leaves the blur at its end state, so that OnEnable has something to reset.
  blur->SetProgress(1);
  Run("blur:OnEnable()");
  EXPECT_EQ(material->GetColor("_Color"), (engine::Color{1, 0, 0, 0}));
  EXPECT_FLOAT_EQ(material->GetFloat("_Size"), 1);

  // The object counts as an argument here too, so one extra value makes 2. When a variable is
  // written, the value is argument #2 in the same way.
  EXPECT_EQ(ErrorOf("blur:FadeIn(1)"), texts::NoOverload(2));
  EXPECT_EQ(ErrorOf("blur.m_Duration = 'slow'"), "bad argument #2 to 'm_Duration' (number expected, got string)");
  EXPECT_EQ(ErrorOf("icon.saleObj = 5"), "bad argument #2 to 'saleObj' (engine.GameObject expected, got number)");
  EXPECT_EQ(ErrorOf("QGradBlurAnim.FadeOut(nil)"), texts::kNullReference);
}

// Goes through the variables of the four tables without an object, then through components whose
// object has been destroyed while Lua still holds them.
TEST_F(CoinTablesLuaTest, EveryVariableWithoutAnObjectRaisesItsOwnName) {
  ExpectNilObjectErrors("PigIcon", {"pigStates", "saleObj", "tipObj", "effectAni"});
  ExpectNilObjectErrors("QGradBlurAnim", {"m_ColorFrom", "m_SizeFrom", "m_SizeTo", "m_Duration"});
  ExpectNilObjectErrors("OrvaneCoinParticleSystem",
                        {"duration", "_target", "explosionTime", "mOrvanePtcMoveScript01", "mOrvanePtcMoveScript02",
                         "mOrvanePtcMoveScript03", "m_particleSystem_bomb", "onFinish"});
  ExpectNilObjectErrors("CoinAnimationCSMonoBehaviour", {"m_GPool", "m_GTemplate"});
  GameObject* object = GameObject::Create("effects");
  SetGlobal("icon", object->AddComponent<club::PigIcon>());
  SetGlobal("burst", object->AddComponent<OrvaneCoinParticleSystem>());
  SetGlobal("lender", object->AddComponent<CoinAnimationCSMonoBehaviour>());
  // The object goes at once, without waiting for a frame, while the three globals keep their
  // references.
  engine::DestroyImmediate(object);
  EXPECT_EQ(ErrorOf("burst:OnFinish()"), texts::kDestroyedObject);
  EXPECT_EQ(ErrorOf("lender:GetCoinAnimationParticleSystem()"), texts::kDestroyedObject);
  // Methods on a destroyed component report the destroyed object, but reading a variable gives the
  // same error as having no object, with the variable's name.
  EXPECT_EQ(ErrorOf("local x = icon.pigStates"), "attempt to index pigStates on a nil value");
}

}  // namespace
