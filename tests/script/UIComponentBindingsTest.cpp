// The number, layer, effect, atlas-font and wheel tables and the number converter's, through real
// Lua chunks on the binder's tables.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/text/OrvaneNumberConverter.h"
#include "platform/bridge/Stack.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Clipping.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/VertexHelper.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/AtlasAsset.h"
#include "platform/tween/AnimationCurve.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/script/ScriptFixture.h"
#include "ui/widgets/LayerOrder.h"
#include "ui/motion/OrvaneAniFinishHandler.h"
#include "ui/widgets/OrvaneDynamicLayer.h"
#include "ui/text/OrvaneScrollNumberAnimationScript.h"
#include "ui/widgets/ParticleSystemPlayer.h"
#include "ui/motion/SpinRoot.h"
#include "ui/skeleton/SpineFontComponent.h"
#include "ui/UIComponentTypes.h"

namespace club::test {
namespace {

// Exercises the component bindings from Lua and compares the outcome with the C++ objects or with
// strings built in Lua. SetUp registers the component types and then runs the start-up task, so
// each test begins with a started Lua state. Global names a component for the scripts, after which
// Run changes it, Result reads it back and ExpectErrors checks refused calls. The converter's
// units are static state shared by the tests, and TearDown puts them back.
class UIComponentBindingsTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    // The registration sits between the base SetUp, which creates the Lua manager, and Start,
    // which runs that manager's start-up task.
    RegisterUIComponentTypes();
    Start();
  }
  void TearDown() override {
    // Scripts below replace these units, and one test ends with two Chinese characters in them.
    // Being static, they would carry over into the next test of the same process if they were not
    // reset here.
    OrvaneNumberConverter::units = {u'K', u'M', u'B', u'T', u'Q'};
    ScriptFixture::TearDown();
  }
  template <class T>
  T* Global(const char* name, engine::GameObject* object) {
    T* component = object->GetComponent<T>();
    // An existing component is reused, so an object made by MakeUi keeps the one the test already
    // holds. Adding a second would leave the script changing a different component from the one
    // the C++ checks look at.
    if (component == nullptr) component = object->AddComponent<T>();
    bridge::LuaState& state = *lua->GetState();
    bridge::Stack<T*>::Push(state.GetMain(), state, component);
    lua_setglobal(state.GetMain(), name);
    return component;
  }
  // Every chunk raises an error whose first line holds the text.
  void ExpectErrors(std::initializer_list<std::pair<const char*, const char*>> cases) {
    for (const auto& [code, text] : cases) {
      // ErrorOf returns an empty string for a chunk that runs, so a chunk that should fail but
      // does not is reported here as well, with its source in the message.
      const std::string error = ErrorOf(code);
      EXPECT_NE(error.find(text), std::string::npos) << code << " gave: " << error;
    }
  }
};

TEST_F(UIComponentBindingsTest, RollingNumbersFromScripts) {
  engine::GameObject* panel = engine::GameObject::Create("panel");
  auto* roller = Global<OrvaneScrollNumberAnimationScript>("roller", panel);
  auto* text = Global<engine::UI::Text>("label", engine::GameObject::Create("label"));
  text->SetText("100");
  // The first step is written during the call itself: 100 becomes 102 before any tick. One tick of
  // 0.02 then adds the next step of 2, giving 104.
  Run("roller:NumberScrollChange(label, 200)");
  EXPECT_EQ(text->GetText(), "102");
  player.Tick(1, 0.02);
  EXPECT_EQ(text->GetText(), "104");
  // Start and target are both 5, so the roll ends within the call: the prefixed text is written,
  // the step callback gets it once and the finish callback runs, all without a tick.
  Run(R"(
    steps = {}
    roller:NumberScrollChange2(label, 5, 5, true, 'x', function() finished = true end, 3,
                               function(s) steps[#steps + 1] = s end, 0.5, 2)
  )");
  EXPECT_EQ(text->GetText(), "x5");
  // In Lua the joining operator binds tighter than "and", so this gives the step count and first
  // step, 1 and x5, only if finished was set; otherwise it would give nil.
  EXPECT_EQ(Result("finished and #steps .. steps[1]"), "1x5");
  EXPECT_FALSE(roller->IsScrolling(text));

  text->SetText("abc");
  // A label that holds no number does not raise a Lua error, which Run would let through as an
  // exception; it leaves one warning that quotes the text.
  Run("roller:NumberScrollChange(label, 10)");
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "FormatException!! Text : abc"), 1u);
  text->SetText("1,000");
  // The start value is read from a text with a thousands comma. Stopping the roll early writes the
  // given number, 7, and hands the same text to the callback.
  Run("roller:NumberScrollChange(label, 0, true); roller:StopTargetTextScroll(label, 7, function(s) done = s end)");
  EXPECT_EQ(Result("done"), "7");
  // No roll is running any more, so this stop does nothing: the callback is not called and the
  // label keeps 7 instead of taking 8.
  Run("done = nil; roller:StopTargetTextScroll(label, 8, function(s) done = s end)");
  EXPECT_EQ(Result("done"), "nil");
  EXPECT_EQ(text->GetText(), "7");
  Run("roller:NumberScrollChange2(label, 0, 100); roller:ClearScrollMap(label); roller:ClearScrollMap()");
  EXPECT_FALSE(roller->IsScrolling(text));

  // The static form called with a dot keeps every digit, highest first: 500 gives three entries,
  // with 5 at index 0 and 0 at index 2. The form called on the roller leaves just the 5, and 0
  // adds no entry, so the trimmed list still has one. Lists count from 0 here, unlike Lua tables.
  EXPECT_EQ(Result(R"((function()
    local all, trimmed = List_int.New(), List_int.New()
    OrvaneScrollNumberAnimationScript.SpliteNumber(500, all)
    roller:SpliteNumber(500, trimmed)
    roller:SpliteNumber(0, trimmed)
    return all.Count .. all[0] .. all[2] .. ':' .. trimmed.Count .. trimmed[0]
  end)())"),
            "350:15");
  // The digit counts are joined: 0 has 0 digits by this rule, 9 has 1, 10 has 2 and the 64-bit
  // value has 13.
  EXPECT_EQ(Result("OrvaneScrollNumberAnimationScript.GetFigure(0) .. OrvaneScrollNumberAnimationScript.GetFigure(9) "
                   ".. OrvaneScrollNumberAnimationScript.GetFigure(10) .. "
                   "OrvaneScrollNumberAnimationScript.GetFigure(int64.new('1000000000000'))"),
            "01213");
  // The value is built from a string because a Lua number is a double, and doubles of this size
  // are 128 apart: written as a plain number it would lose its last 16 units.
  EXPECT_EQ(Result("OrvaneScrollNumberAnimationScript.HelpGetMilliseconds(int64.new('621355968000010000'))"), "1");
  // A plain number is accepted as the argument, but the 64-bit result comes back as userdata, not
  // as a Lua number.
  EXPECT_EQ(Result("type(OrvaneScrollNumberAnimationScript.HelpGetMilliseconds(621355968000000000))"), "userdata");
  EXPECT_EQ(Result("OrvaneScrollNumberAnimationScript.GetStringLengthInText(label, '')"), "0");

  // Too few and too many arguments both end in the overload text. A nil label gets past the
  // overload choice and is refused with a text of its own, while a nil self gives the
  // null-reference text.
  ExpectErrors({
      {"roller:NumberScrollChange(label)",
       "invalid arguments to method: OrvaneScrollNumberAnimationScript.NumberScrollChange"},
      {"roller:NumberScrollChange(label, 1, false, '', nil, 50, nil, 0.02, 3, 4)",
       "invalid arguments to method: OrvaneScrollNumberAnimationScript.NumberScrollChange"},
      {"roller:NumberScrollChange2(label, 1)",
       "invalid arguments to method: OrvaneScrollNumberAnimationScript.NumberScrollChange2"},
      {"roller:NumberScrollChange(label, 1, 'yes')", "boolean"},
      {"roller:NumberScrollChange(nil, 1)", "the text is null"},
      {"roller.NumberScrollChange(nil, label, 1)", "object reference not set"},
      {"roller.ClearScrollMap(5)", "OrvaneScrollNumberAnimationScript expected"},
      {"roller:ClearScrollMap(label, 1)", "invalid arguments to method: OrvaneScrollNumberAnimationScript.ClearScrollMap"},
      {"roller:StopTargetTextScroll(label)",
       "invalid arguments to method: OrvaneScrollNumberAnimationScript.StopTargetTextScroll"},
      {"roller:SpliteNumber()", "invalid arguments to method: OrvaneScrollNumberAnimationScript.SpliteNumber"},
      {"OrvaneScrollNumberAnimationScript.SpliteNumber(5, nil)", "the list is null"},
      {"OrvaneScrollNumberAnimationScript.GetFigure('a')",
       "invalid arguments to method: OrvaneScrollNumberAnimationScript.GetFigure"},
      {"OrvaneScrollNumberAnimationScript.GetFigure(1, 2)",
       "invalid arguments to method: OrvaneScrollNumberAnimationScript.GetFigure"},
      {"OrvaneScrollNumberAnimationScript.GetStringLengthInText(nil, '1')", "the text is null"},
  });
  text->SetText("");
  EXPECT_EQ(ErrorOf("roller:NumberScrollChange(label, 5)"),
            "OrvaneNumberConverter.ConvertFrom(\"\"): the text is empty");
}

TEST_F(UIComponentBindingsTest, TheWheelFromScripts) {
  engine::GameObject* object = engine::GameObject::Create("wheel");
  auto* wheel = Global<SpinRoot>("wheel", object);
  Global<engine::Animator>("lights", object);
  // One curve that stays at 1 from time 0 to 1. The scripts below add one speed and one duration
  // to match it.
  wheel->aniCurves->items = {std::make_shared<tween::AnimationCurve>(tween::AnimationCurve::Linear(0, 1, 1, 1))};

  EXPECT_EQ(Result("wheel.ratio .. ' ' .. tostring(wheel.curState) .. ' ' .. wheel.EndAngle"), "1.5 None 0");
  // The state's values have no table of their own; the text anchor has one in module engine.
  EXPECT_EQ(Result("type(SpinState) .. type(SpinRoot.SpinState)"), "nilnil");
  // The enum reads as a name, and IntToEnum turns 8 into the last anchor, LowerRight.
  EXPECT_EQ(Result("tostring(engine.TextAnchor.MiddleCenter) .. tostring(engine.TextAnchor.IntToEnum(8))"),
            "MiddleCenterLowerRight");
  Run(R"(
    wheel.EndAngle = 30
    a = wheel.EndAngle
    wheel.EndAngle = -30
    b = wheel.EndAngle
    wheel.EndAngle = 800
    c = wheel.EndAngle
  )");
  // The angle does not read back as written. The results fit its magnitude less 720: 30 and -30
  // both give -690, and 800 gives 80.
  EXPECT_EQ(Result("a .. ' ' .. b .. ' ' .. c"), "-690 -690 80");
  // Setting a callback adds to those already there. The last one carries a table, which the
  // function receives as its first argument and from which it reads the name.
  Run(R"(
    calls = 0
    local count = function() calls = calls + 1 end
    wheel:SetOnFinishCallback(count)
    wheel:SetOnFinishCallback(count)
    wheel:SetOnFinishCallback(nil)
    wheel:SetOnFinishCallback(SpinRoot.OnFinishCallback(nil))
    wheel:SetOnFinishCallback(SpinRoot.OnFinishCallback(function(t) seen = t.name end, {name = 'prize'}))
    wheel.speeds:Add(9)
    wheel.durations:Add(0.1)
    wheel.outlightAni = lights
    wheel.EndAngle = 90
    wheel:StartSpin()
  )");
  // Five calls leave four entries: the same function counts twice, and one of the two nil forms
  // adds nothing. The other nil form is kept and must not disturb the callbacks around it.
  EXPECT_EQ(wheel->GetFinishCallbackCount(), 4);
  EXPECT_EQ(Result("wheel:GetSpinSpeed() .. ' ' .. tostring(wheel.curState)"), "0 Start");
  // The bound of 2000 ticks, 40 units of simulated time, keeps a wheel that never rests from
  // hanging the test; the assertion after the loop then reports it.
  for (int i = 0; i < 2000 && wheel->curState != SpinRoot::SpinState::None; ++i) player.Tick(1, 0.02);
  ASSERT_EQ(wheel->curState, SpinRoot::SpinState::None);
  // One more tick is allowed before the callbacks are checked, so they need not run in the very
  // tick that brings the wheel to rest.
  player.Tick(1, 0.02);
  EXPECT_EQ(Result("calls .. seen"), "2prize");

  // A stopped wheel, written from a value read earlier; setup faults as Lua errors.
  Run("none = wheel.curState; wheel:StartSpin(); wheel.curState = none");
  EXPECT_EQ(wheel->curState, SpinRoot::SpinState::None);
  // StartSpin accepts empty speeds although there is still one curve; the mismatch is raised by
  // the first FixedUpdate.
  Run("wheel.speeds:Clear(); wheel:StartSpin()");
  EXPECT_NE(ErrorOf("wheel:FixedUpdate()").find("one entry per speed curve"), std::string::npos);
  Run("wheel.curState = none");
  // The argument count includes self, so StartSpin(1) is reported as 2 arguments. A callback made
  // for the animation handler is refused even though it too wraps a plain function.
  ExpectErrors({
      {"wheel.curState = nil", "object reference not set"},
      {"wheel:StartSpin(1)", "no overload for method takes '2' arguments"},
      {"wheel.SetOnFinishCallback(nil, function() end)", "object reference not set"},
      {"wheel:SetOnFinishCallback(OrvaneAniFinishHandler.OnFinishCallback(function() end))", "expected"},
      {"wheel.EndAngle = 'far'", "number"},
  });
  // The Lua global outlives the component. Reading or writing a variable through it must then give
  // the index error and not touch the destroyed object.
  engine::DestroyImmediate(wheel);
  ExpectErrors({{"return wheel.EndAngle", "attempt to index EndAngle on a nil value"},
                {"wheel.EndAngle = 1", "attempt to index EndAngle on a nil value"}});
}

// An end angle or a slowing rate that is no finite number would leave the wheel slowing for ever,
// its finish callbacks never called: both are refused, naming the member, and the setting stays.
TEST_F(UIComponentBindingsTest, TheWheelRefusesAnEndAngleOrRateThatIsNoFiniteNumber) {
  engine::GameObject* object = engine::GameObject::Create("wheel");
  auto* wheel = Global<SpinRoot>("wheel", object);
  Global<engine::Animator>("lights", object);
  Run("wheel.EndAngle = 30 wheel.ratio = 2");
  // 1e39 is finite as a Lua number but above the largest float, about 3.4e38, so it arrives as
  // Infinity and is refused like 1/0.
  for (const auto& [code, error] : std::initializer_list<std::pair<const char*, const char*>>{
           {"wheel.EndAngle = 0/0", "SpinRoot.EndAngle: the angle NaN is no finite number"},
           {"wheel.EndAngle = 1/0", "SpinRoot.EndAngle: the angle Infinity is no finite number"},
           {"wheel.EndAngle = -1/0", "SpinRoot.EndAngle: the angle -Infinity is no finite number"},
           {"wheel.EndAngle = 1e39", "SpinRoot.EndAngle: the angle Infinity is no finite number"},
           {"wheel.ratio = 0/0", "SpinRoot.ratio: the rate NaN is no finite number"},
           {"wheel.ratio = 1/0", "SpinRoot.ratio: the rate Infinity is no finite number"},
           {"wheel.ratio = -1e39", "SpinRoot.ratio: the rate -Infinity is no finite number"},
       }) {
    EXPECT_EQ(ErrorOf(code), error) << code;
  }
  // -690 is the 30 set before the loop, as the property reads it back; none of the refused writes
  // changed either setting.
  EXPECT_EQ(Result("wheel.EndAngle .. ' ' .. wheel.ratio"), "-690 2");

  // The settings kept, a spin still comes to rest and calls back.
  wheel->aniCurves->items = {std::make_shared<tween::AnimationCurve>(tween::AnimationCurve::Linear(0, 1, 1, 1))};
  Run(R"(
    done = false
    wheel:SetOnFinishCallback(function() done = true end)
    wheel.speeds:Add(9)
    wheel.durations:Add(0.1)
    wheel.outlightAni = lights
    wheel:StartSpin()
  )");
  for (int i = 0; i < 2000 && wheel->curState != SpinRoot::SpinState::None; ++i) player.Tick(1, 0.02);
  player.Tick(1, 0.02);
  EXPECT_EQ(Result("done"), "true");
}

// The atlas font is a maskable graphic: masks above clip it until a script takes it out.
TEST_F(UIComponentBindingsTest, TheAtlasFontIsAMaskableGraphic) {
  engine::UI::Canvas* canvas = ui_test::MakeCanvas();
  auto* holder = ui_test::MakeUi<engine::UI::Image>("Holder", canvas->GetGameObject(), {0, 0, 50, 20});
  holder->GetGameObject()->AddComponent<engine::UI::RectMask2D>();
  // The font is twice as wide as the masked holder above it, and as the holder's child it falls
  // under that mask.
  auto* font = ui_test::MakeUi<SpineFontComponent>("Font", holder->GetGameObject(), {0, 0, 100, 20});
  Global<SpineFontComponent>("font", font->GetGameObject());
  engine::Rect clip;
  EXPECT_EQ(Result("font.maskable"), "true");
  EXPECT_TRUE(engine::UI::Clipping::ScreenClipRect(*font, nullptr, clip));
  Run("font.maskable = false");
  EXPECT_FALSE(font->GetMaskable());
  EXPECT_FALSE(engine::UI::Clipping::ScreenClipRect(*font, nullptr, clip));
  // The holder carries the mask itself and is still clipped, so switching the font off affected
  // the font alone.
  EXPECT_TRUE(engine::UI::Clipping::ScreenClipRect(*holder, nullptr, clip))
      << "a plain graphic stays clipped";
  // The setter takes a real boolean only; Lua's rule that 1 counts as true is not applied.
  EXPECT_NE(ErrorOf("font.maskable = 1").find("boolean expected, got number"), std::string::npos);
}

TEST_F(UIComponentBindingsTest, TheAtlasFontFromScripts) {
  engine::Texture2D* page = engine::Texture2D::New(64, 16);
  engine::Material* material = engine::Material::New(nullptr);
  material->SetMainTexture(page);
  // The material joins the list through its own shared_from_this, which shares the existing
  // ownership. A new shared_ptr made from the raw pointer would be a second owner and delete the
  // material twice.
  const auto atlas = std::make_shared<skeleton::AtlasAsset>(
      "digits",
      skeleton::Atlas::Parse(R"({"pages": [{"name": "d.png", "width": 64, "height": 16, "regions": [
        {"name": "one", "x": 0, "y": 0, "width": 10, "height": 8},
        {"name": "two", "x": 10, "y": 0, "width": 20, "height": 8}]}]})"),
      std::vector<std::shared_ptr<engine::Material>>{
          std::static_pointer_cast<engine::Material>(material->shared_from_this())});
  // Shares the parsed atlas but has no material; it serves the texture failure near the end of the
  // test.
  const auto bare = std::make_shared<skeleton::AtlasAsset>(
      "bare", atlas->GetAtlas(), std::vector<std::shared_ptr<engine::Material>>{});
  engine::UI::Canvas* canvas = ui_test::MakeCanvas();
  auto* font = ui_test::MakeUi<SpineFontComponent>("Font", canvas->GetGameObject(), {0, 0, 100, 20});
  font->atlasAsset = atlas;
  // Maps characters to region names: 1 draws the region 10 wide, 2 the one 20 wide. The other font
  // below gets no map until a script gives it one.
  font->regionMap->items = {{u'1', "one"}, {u'2', "two"}};
  Global<SpineFontComponent>("font", font->GetGameObject());
  auto* other = ui_test::MakeUi<SpineFontComponent>("Other", canvas->GetGameObject(), {0, 0, 100, 20});
  other->atlasAsset = atlas;
  Global<SpineFontComponent>("other", other->GetGameObject());
  bridge::LuaState& state = *lua->GetState();
  // The script draws straight into this local object, so it has to outlive every chunk that uses
  // vh. The region pushed next likewise belongs to the atlas, which the test holds to its end.
  engine::UI::VertexHelper builder;
  bridge::Stack<engine::UI::VertexHelper*>::Push(state.GetMain(), state, &builder);
  lua_setglobal(state.GetMain(), "vh");
  bridge::Stack<const skeleton::AtlasRegion*>::Push(state.GetMain(), state, atlas->GetAtlas()->FindRegion("two"));
  lua_setglobal(state.GetMain(), "region");
  Global<engine::UI::Text>("label", engine::GameObject::Create("label"));

  EXPECT_EQ(Result("font.fontScale .. font.bestFitMax .. tostring(font.bestFit) .. tostring(font.str) .. "
                   "tostring(font.alignment) .. font.regionMap.Count"),
            "11falsenilUpperLeft2");
  // The field waits for another redraw; the property asks for one. Both read the same text.
  engine::UI::Canvas::ForceUpdateCanvases();
  // A Lua number is accepted for the text and stored as the string 12.
  Run("font.str = 12");
  EXPECT_FALSE(font->IsVerticesDirty());
  EXPECT_EQ(Result("font.content"), "12");
  Run("font.content = '21'");
  EXPECT_TRUE(font->IsVerticesDirty());
  engine::UI::Canvas::ForceUpdateCanvases();
  // Two characters make 12 vertices, 6 for each glyph.
  EXPECT_EQ(font->GetMesh().vertices.size(), 12u);
  EXPECT_EQ(Result("font.str"), "21");
  Run("font.content = nil");
  EXPECT_EQ(Result("font.str"), "nil");

  // Best fit lowers the stored scale at the next redraw; the anchor's column places the line.
  Run(R"(
    font.fontScale = 3
    font.bestFit = true
    font.alignment = engine.TextAnchor.LowerRight
    font.space = Vector2.New(5, 7)
    font.content = '1'
  )");
  EXPECT_EQ(Result("font.fontScale"), "3");
  // The scale still reads 3 until this redraw and 1 after it, which is the value of bestFitMax. At
  // 1 the glyph is 10 by 8 and fits the box of 100 by 20.
  engine::UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Result("font.fontScale .. tostring(font.alignment) .. font.space.x .. font.space.y"),
            "1LowerRight57");
  EXPECT_FLOAT_EQ(font->GetMesh().vertices.at(1).position.x, 0);  // right-aligned: the line ends at 0

  // Entries cross as values: a new map made from another map's entry draws only that glyph.
  Run("local map = List_CharRegion.New(); map:Add(font.regionMap[1]); other.regionMap = map; "
      "other.content = '122'");
  engine::UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(other->GetMesh().vertices.size(), 12u);
  EXPECT_EQ(font->regionMap->items.size(), 2u);
  Run("font:DrawRegion(vh, region, Vector2.New(30, 0), 0.5)");
  ASSERT_EQ(builder.GetCurrentVertCount(), 6);
  EXPECT_EQ(Result("font.mainTexture == nil"), "false");

  // Missing arguments, nil arguments and swapped ones each fail with a different text. The count
  // of 4 includes self, and assigning mainTexture is refused as read-only, whatever the value.
  ExpectErrors({
      {"font.bestFit = nil", "boolean expected, got nil"},
      {"font.alignment = nil", "object reference not set"},
      {"font.fontScale = 'big'", "number"},
      {"font.regionMap = List_float.New()", "expected"},
      {"font:DrawRegion(vh, region, Vector2.New(0, 0))", "no overload for method takes '4' arguments"},
      {"font:DrawRegion(nil, region, Vector2.New(0, 0), 1)", "the mesh builder is null"},
      {"font:DrawRegion(vh, nil, Vector2.New(0, 0), 1)", "the atlas region is null"},
      {"font:DrawRegion(region, vh, Vector2.New(0, 0), 1)", "expected"},
      {"font.DrawRegion(nil, vh, region, Vector2.New(0, 0), 1)", "object reference not set"},
      {"font.DrawRegion(label, vh, region, Vector2.New(0, 0), 1)", "SpineFontComponent expected"},
      {"font.mainTexture = nil", "SpineFontComponent.mainTexture is read-only"},
      {"List_CharRegion.New():Add(nil)", "object reference not set"},
  });
  // Without an atlas, or with one that has no material, the texture is the host's failure, not the
  // nil-object text.
  font->atlasAsset = bare;
  EXPECT_NE(ErrorOf("return font.mainTexture").find("has no material"), std::string::npos);
  Run("font.atlasAsset = nil");
  const std::string noAtlas = ErrorOf("return font.mainTexture");
  EXPECT_NE(noAtlas.find("the atlas asset is null"), std::string::npos) << noAtlas;
  // The index text is what a destroyed object gives, so it must not appear while the font itself
  // is alive and only its atlas is missing.
  EXPECT_EQ(noAtlas.find("attempt to index"), std::string::npos) << noAtlas;
  engine::DestroyImmediate(font);
  // After the font is destroyed, its variables report an index on nil, while its method reports a
  // destroyed object.
  ExpectErrors({{"return font.mainTexture", "attempt to index mainTexture on a nil value"},
                {"font.content = 'x'", "attempt to index content on a nil value"},
                {"font:DrawRegion(vh, region, Vector2.New(0, 0), 1)", "destroyed"}});
}

TEST_F(UIComponentBindingsTest, TheNumberConverterFromScripts) {
  struct Case {
    const char* expression;
    const char* result;
  };
  // Digits are cut, not rounded: 12345 gives 12.34K and 999999 gives 999.99K. The second argument
  // is the digit count above which a number is shortened: 500 has three digits, so a limit of 2
  // gives 0.50K, while 999999 with a limit of 6 keeps its commas. For uint64 that argument is a
  // boolean instead. Reading is case-sensitive, so 3k gives -1.
  for (const Case& c : {Case{"OrvaneNumberConverter.ConvertTo(999)", "999"},
                        Case{"OrvaneNumberConverter.ConvertTo(12345)", "12.34K"},
                        Case{"OrvaneNumberConverter.ConvertTo(1000000)", "1M"},
                        Case{"OrvaneNumberConverter.ConvertTo(1500000)", "1.50M"},
                        Case{"OrvaneNumberConverter.ConvertTo(-2500)", "-2.50K"},
                        Case{"OrvaneNumberConverter.ConvertTo(500, 2)", "0.50K"},
                        Case{"OrvaneNumberConverter.ConvertTo(999999, 6)", "999,999"},
                        Case{"OrvaneNumberConverter.ConvertTo(int64.new('999999'))", "999.99K"},
                        Case{"OrvaneNumberConverter.ConvertTo(uint64.new('999998'))", "999,998"},
                        Case{"OrvaneNumberConverter.ConvertTo(uint64.new('500'), false)", "0.50K"},
                        Case{"OrvaneNumberConverter.ConvertFrom('1,234,567')", "1234567"},
                        Case{"OrvaneNumberConverter.ConvertFrom('2.5M')", "2500000"},
                        Case{"OrvaneNumberConverter.ConvertFrom('3k')", "-1"},
                        Case{"type(OrvaneNumberConverter.ConvertFrom('1'))", "userdata"},
                        Case{"OrvaneNumberConverter.ConvertToWithComma('1234567')", "1,234,567"},
                        Case{"OrvaneNumberConverter.ConvertToWithComma('12')", "12"},
                        Case{"OrvaneNumberConverter.ConvertToWithComma(uint64.new('1000'))", "1,000"},
                        Case{"OrvaneNumberConverter.ConvertToWithFirstTwo(1234567)", "1.20M"},
                        Case{"OrvaneNumberConverter.CalculateGrid(3)[2].z", "-14"},
                        Case{"OrvaneNumberConverter.CalculateGridFast(4)[3].x", "4"},
                        Case{"OrvaneNumberConverter.units.Length", "5"}}) {
    EXPECT_EQ(Result(c.expression), c.result) << c.expression;
  }
  // Formatting takes up the new units at once, but reading does not follow them: 1.5k is still
  // answered with -1.
  Run("OrvaneNumberConverter.units = 'kmbtq'");
  EXPECT_EQ(Result("OrvaneNumberConverter.ConvertTo(12345)"), "12.34k");
  EXPECT_EQ(Result("OrvaneNumberConverter.ConvertFrom('1.5k')"), "-1");
  // Nil is a legal value and reads back as nil; the failure comes later, when a number is large
  // enough to need a unit.
  Run("OrvaneNumberConverter.units = nil");
  EXPECT_EQ(Result("OrvaneNumberConverter.units"), "nil");
  ExpectErrors({
      {"OrvaneNumberConverter.ConvertTo(12345)", "units is empty"},
      {"OrvaneNumberConverter.ConvertTo()", "invalid arguments to method: OrvaneNumberConverter.ConvertTo"},
      {"OrvaneNumberConverter.ConvertTo('many')", "invalid arguments to method: OrvaneNumberConverter.ConvertTo"},
      {"OrvaneNumberConverter.ConvertTo(uint64.new('5'), 2)",
       "invalid arguments to method: OrvaneNumberConverter.ConvertTo"},
      {"OrvaneNumberConverter.ConvertToWithComma(1, 2)",
       "invalid arguments to method: OrvaneNumberConverter.ConvertToWithComma"},
      {"OrvaneNumberConverter.ConvertToWithComma(nil)", "null"},
      {"OrvaneNumberConverter.ConvertFrom('')", ""},
      {"OrvaneNumberConverter.ConvertFrom(nil)", "null"},
      {"OrvaneNumberConverter.CalculateGrid()", "no overload for method takes '0' arguments"},
      {"OrvaneNumberConverter.New(1)", "invalid arguments to ctor method: OrvaneNumberConverter.New"},
      {"OrvaneNumberConverter.New():SetText('x')", "label"},
      {"OrvaneNumberConverter.New():SetAudio(nil)", "audio"},
  });
  // A new converter counts as true, so the expression yields the string. It puts units back after
  // the nil and shows that New works without arguments.
  Run("OrvaneNumberConverter.units = OrvaneNumberConverter.New() and 'KMBTQ'");
  EXPECT_EQ(Result("OrvaneNumberConverter.ConvertTo(2000)"), "2K");
}

// A grid is refused above its bound before anything is allocated; units are characters, not bytes;
// the digits follow the integer rule (2^31 clamps, so nothing is abbreviated).
TEST_F(UIComponentBindingsTest, TheNumberConverterBoundsGridsAndReadsUnitsAsCharacters) {
  // The first message shows the clamp: 2^31 arrives as 2147483647. The unit in the last case is
  // one character of four UTF-8 bytes, which lies above U+FFFF and cannot fit one char16_t.
  for (const auto& [code, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"OrvaneNumberConverter.CalculateGrid(2^31)",
            "OrvaneNumberConverter.CalculateGrid: the count 2147483647 is above the limit of 100000"},
           {"OrvaneNumberConverter.CalculateGridFast(100001)",
            "OrvaneNumberConverter.CalculateGridFast: the count 100001 is above the limit of 100000"},
           {"OrvaneNumberConverter.CalculateGrid(-1)", "OrvaneNumberConverter.CalculateGrid: the count -1 is negative"},
           {"OrvaneNumberConverter.units = '\\240\\159\\152\\128'",
            "OrvaneNumberConverter.units: a unit must be a character up to U+FFFF"},
       }) {
    EXPECT_EQ(ErrorOf(code), text) << code;
  }
  // Exactly 100000 is still allowed; 100001 was refused above.
  EXPECT_EQ(Result("OrvaneNumberConverter.CalculateGridFast(100000).Length"), "100000");
  // The limit clamps to 2147483647, far above the nine digits of this number, so it keeps its
  // commas. The negative limit below is under any digit count, so the same number is shortened to
  // 123.45M.
  EXPECT_EQ(Result("OrvaneNumberConverter.ConvertTo(123456789, 2^31)"), "123,456,789");
  EXPECT_EQ(Result("OrvaneNumberConverter.ConvertTo(123456789, -2^31)"), "123.45M");
  // Each of these characters takes three bytes in UTF-8, so reading bytes would give six units
  // instead of two.
  Run("OrvaneNumberConverter.units = '万亿'");
  EXPECT_EQ(OrvaneNumberConverter::units, (std::vector<char16_t>{u'万', u'亿'}));
  EXPECT_EQ(Result("OrvaneNumberConverter.ConvertTo(1500)"), "1.50万");
  // Each unit stands for a further factor of 1000, whatever its character. With only two units the
  // division stops at a million, so 2500000000 becomes 2500 of the second.
  EXPECT_EQ(Result("OrvaneNumberConverter.ConvertTo(2500000000)"), "2500亿");
  // Read back as the array of its characters (U+4E07, U+4EBF), which writes back as the same units.
  for (const auto& [expression, result] : std::initializer_list<std::pair<const char*, const char*>>{
           {"OrvaneNumberConverter.units.Length", "2"},
           {"OrvaneNumberConverter.units[0]", "19975"},
           {"OrvaneNumberConverter.units[1]", "20159"},
           {"bridge.tolstring(OrvaneNumberConverter.units)", "万亿"},
       }) {
    EXPECT_EQ(Result(expression), result) << expression;
  }
  // Here the setter is given the array it handed out, not a string, and must arrive at the same
  // two units.
  Run("OrvaneNumberConverter.units = OrvaneNumberConverter.units");
  EXPECT_EQ(OrvaneNumberConverter::units, (std::vector<char16_t>{u'万', u'亿'}));
}

TEST_F(UIComponentBindingsTest, LayersParticleColoursAndAnimationEndsFromScripts) {
  engine::GameObject* panel = engine::GameObject::Create("panel");
  panel->AddComponent<engine::UI::Canvas>();
  engine::GameObject* child = engine::GameObject::Create("child");
  child->GetTransform()->SetParent(panel->GetTransform());
  child->AddComponent<engine::UI::Canvas>()->SetSortingOrder(2);
  auto* dynamic = Global<OrvaneDynamicLayer>("dynamic", panel);
  dynamic->AutoUpdateLayer = false;
  player.Tick(1);  // start collects the canvases
  // The shift is added to the current order on each call: 2 + 5 + 5 gives 12.
  Run("dynamic:UpdateSortingOrder(5); dynamic:UpdateSortingOrder(5)");
  EXPECT_EQ(child->GetComponent<engine::UI::Canvas>()->GetSortingOrder(), 12);
  // The largest order a script can give stops the shift at the end of the range instead of wrapping.
  Run("dynamic:UpdateSortingOrder(2147483647)");
  EXPECT_EQ(child->GetComponent<engine::UI::Canvas>()->GetSortingOrder(), 2147483647);
  // Two calls are needed to reach the lower end: from 2147483647 the first leads to -1, and the
  // second would pass the minimum and stops there. The minimum is written as a subtraction because
  // 2147483648 does not fit an int.
  Run("dynamic:UpdateSortingOrder(-2147483647 - 1); dynamic:UpdateSortingOrder(-2147483647 - 1)");
  EXPECT_EQ(child->GetComponent<engine::UI::Canvas>()->GetSortingOrder(), -2147483647 - 1);
  EXPECT_EQ(Result("dynamic.AutoUpdateLayer"), "false");

  auto* layer = Global<LayerOrder>("layer", engine::GameObject::Create("layered"));
  Run("layer.order = 7; layer.layerName = 'UI'");
  EXPECT_EQ(layer->order, 7);
  EXPECT_EQ(Result("layer.order .. layer.layerName .. tostring(layer.isUI)"), "7UItrue");
  // Writing order and layerName only sets the fields; this explicit call is followed by the check
  // that the canvas has order 7.
  Run("layer:OnEnable()");
  auto* layerCanvas = layer->GetGameObject()->GetComponent<engine::UI::Canvas>();
  EXPECT_EQ(layerCanvas->GetSortingOrder(), 7);
  // Nil reads back as nil and leaves the layer as it is.
  const int uiLayer = layerCanvas->GetSortingLayerID();
  // The new order of 3 reaches the canvas although the name is nil, so a missing name skips the
  // layer only.
  Run("layer.layerName = nil; layer.order = 3; layer:OnEnable()");
  EXPECT_EQ(Result("layer.layerName"), "nil");
  EXPECT_EQ(layerCanvas->GetSortingOrder(), 3);
  EXPECT_EQ(layerCanvas->GetSortingLayerID(), uiLayer);

  Global<ParticleSystemPlayer>("bare", engine::GameObject::Create("bare"));
  engine::GameObject* sparks = engine::GameObject::Create("sparks");
  auto* system = sparks->AddComponent<engine::ParticleSystem>();
  // This object had its particle system before the player was added, and the field finds it. The
  // bare object has none, so its field reads nil and setting a colour there is an error.
  Global<ParticleSystemPlayer>("colours", sparks);
  Run("colours:SetStartColor(Color.New(1, 0.5, 0, 1))");
  EXPECT_FLOAT_EQ(system->GetMain().startColor.g, 0.5f);
  EXPECT_EQ(Result("bare.m_ParticleSystem"), "nil");
  EXPECT_EQ(Result("colours.m_ParticleSystem == nil"), "false");

  auto* ends = Global<OrvaneAniFinishHandler>("ends", engine::GameObject::Create("ends"));
  // The same callback object added twice is kept twice and runs twice, while nil adds nothing, so
  // both the count and the hits are 2.
  Run(R"(
    hits = 0
    local cb = OrvaneAniFinishHandler.OnFinishCallback(function() hits = hits + 1 end)
    ends:SetOnFinishCallback(cb)
    ends:SetOnFinishCallback(cb)
    ends:SetOnFinishCallback(nil)
    ends:AniFinish()
  )");
  EXPECT_EQ(ends->GetCallbackCount(), 2);
  EXPECT_EQ(Result("hits"), "2");

  // A wheel's callback is refused by the animation handler, the reverse of the check in the wheel
  // test: the two callback types do not stand in for each other.
  ExpectErrors({
      {"bare:SetStartColor(Color.New(1, 1, 1, 1))", "no particle system"},
      {"dynamic:UpdateSortingOrder()", "no overload for method takes '1' arguments"},
      {"layer.isUI = nil", "boolean"},
      {"ends:SetOnFinishCallback(SpinRoot.OnFinishCallback(function() end))", "expected"},
      {"ends.AniFinish(nil)", "object reference not set"},
      {"colours.m_ParticleSystem = nil", ""},
  });
}

}  // namespace
}  // namespace club::test
