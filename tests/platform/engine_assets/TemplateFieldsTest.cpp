// UI and media components in a template: packed by bundletool, read back by the loader, instantiated
// into live components, written out again by the codec.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/media/MediaTypes.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/engine/ui/UITypes.h"
#include "tests/platform/engine_assets/AssetSources.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"
#include "tools/bundletool/BundleBuilder.h"

namespace {

using namespace engine;
using nlohmann::json;

// Writes asset sources to a temporary folder once per suite, packs them into two bundles with
// bundletool, and loads both bundles for each test. One test instantiates the panel template and
// checks its live components, one encodes it and decodes the result, and one loads templates that
// must fail. Icons go into one bundle and the rest into the other, so the panel's sprite crosses
// from one to the other. The tests reach objects by path and by child index, so names and order in
// the panel matter.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

json Component(const char* type, json fields) {
  return {{"type", type}, {"fields", std::move(fields)}};
}

// Builds the root node: Body holds Background and Label, Tabs holds First and Second, and Media
// stands alone. References are paths from this root and can point further down the tree, as the
// button on Body does to its own children and to Tabs/Second, so they can be resolved only once
// those nodes exist.
json Panel() {
  const json canvas =
      Component("engine.UI.Canvas", {{"renderMode", 0}, {"sortingOrder", 3}, {"overrideSorting", true}});
  const json scaler =
      Component("engine.UI.CanvasScaler",
                {{"uiScaleMode", 1}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 0.5}});
  // Two keys are called "type" here: the one inside the sprite reference names the asset's class,
  // while the one beside it is the image's draw type, where 1 reads back as Sliced.
  const json image = Component(
      "engine.UI.Image", {{"sprite", {{"asset", "Assets/Arts/ui/icon/gold.png"}, {"type", "engine.Sprite"}}},
                          {"type", 1},
                          {"color", {1, 0.5, 0.25, 1}},
                          {"raycastTarget", false}});
  // Alignment is stored as a number; 4 reads back as MiddleCenter.
  const json label = Component("engine.UI.Text", {{"text", "Sign in"},
                                                  {"font", {{"asset", "Assets/Fonts/Sans.ttf"}}},
                                                  {"fontSize", 24},
                                                  {"alignment", 4},
                                                  {"richText", false}});
  // The two listeners differ in target and argument: the first names a component and passes a
  // string, the second names just an object, so SetActive is called on the GameObject itself with
  // a bool.
  const json button = Component(
      "engine.UI.Button",
      {{"targetGraphic", {{"object", "Body/Background"}, {"component", "engine.UI.Image"}}},
       {"onClick",
        {{{"target", {{"object", "Body/Label"}, {"component", "engine.UI.Text"}}},
          {"method", "set_text"},
          {"argument", "pressed"}},
         {{"target", {{"object", "Tabs/Second"}}}, {"method", "SetActive"}, {"argument", false}}}}});
  // Starts off while First starts on, which suits a group that does not allow all of its toggles
  // to be off.
  const json tab =
      Component("engine.UI.Toggle",
                {{"isOn", false}, {"group", {{"object", "Tabs"}, {"component", "engine.UI.ToggleGroup"}}}});
  // With a clip and playOnAwake both set, the source should be playing as soon as the template is
  // instantiated.
  const json media = {
      {"name", "Media"},
      {"components",
       {Component("engine.AudioSource", {{"clip", {{"asset", "Assets/Audio/click.wav"}}},
                                         {"volume", 0.5},
                                         {"loop", true},
                                         {"playOnAwake", true}}),
        Component("engine.Animator",
                  {{"controller", {{"asset", "Assets/Arts/anim/hero.controller"}}}, {"speed", 2}})}}};
  json first = {{"name", "First"},
                {"components",
                 {Component("engine.UI.Toggle",
                            {{"isOn", true},
                             {"group", {{"object", "Tabs"}, {"component", "engine.UI.ToggleGroup"}}}})}}};
  // Order counts here: TheCodecWritesWhatItReads takes children[0] as Body, its children[0] as
  // Background, and components[1] as the component after the RectTransform.
  return {
      {"name", "p_signIn"},
      {"layer", 5},
      {"components", {Component("engine.RectTransform", {{"sizeDelta", {400, 300}}}), canvas, scaler}},
      {"children",
       {{{"name", "Body"},
         {"components", {Component("engine.RectTransform", json::object()), button}},
         {"children",
          {{{"name", "Background"},
            {"components", {Component("engine.RectTransform", json::object()), image}}},
           {{"name", "Label"}, {"components", {Component("engine.RectTransform", json::object()), label}}}}}},
        {{"name", "Tabs"},
         {"components", {Component("engine.UI.ToggleGroup", {{"allowSwitchOff", false}})}},
         {"children", {first, {{"name", "Second"}, {"components", {tab}}}}}},
        media}}};
}

// Each of these fails the whole template (the rest of the bundle stays usable).
struct BadTemplate {
  // Serves as the prefab's file name and as its root's name, so it must be unique and valid in a
  // path.
  const char* name;
  json component;
  // Must not occur in another case's error: the test counts matches over one console capture
  // shared by the whole loop, and expects exactly one.
  const char* reason;  // in the logged error
};
// SetUpTestSuite writes a prefab for each entry and the test loops over the same list, so a new
// case needs just a line here. The list is built on the first call and then kept.
const std::vector<BadTemplate>& BadTemplates() {
  // Each entry has a single fault and is otherwise valid. The listener without a method, for
  // example, has a proper target, the empty path for the root, so its error can come only from the
  // missing method.
  static const std::vector<BadTemplate> cases = {
      {"enum_out_of_range", Component("engine.UI.Image", {{"type", 9}}), "type must be 0..3"},
      {"text_not_a_string", Component("engine.UI.Text", {{"text", 5}}), "text is not text"},
      {"colour_too_short", Component("engine.UI.Image", {{"color", {1, 0}}}), "color needs 4 numbers"},
      {"volume_as_text", Component("engine.AudioSource", {{"volume", "loud"}}), "volume is not a number"},
      {"clip_as_number", Component("engine.AudioSource", {{"clip", 7}}), "clip is not an asset reference"},
      {"listener_without_method",
       Component("engine.UI.Button", {{"onClick", {{{"target", {{"object", ""}}}}}}}), "without a method"},
      {"listener_bad_mode",
       Component("engine.UI.Button", {{"onClick", {{{"method", "Press"}, {"mode", "often"}}}}}),
       "unknown mode often"},
      {"group_not_a_reference", Component("engine.UI.Toggle", {{"group", "Tabs"}}),
       "group is not a reference"},
      {"particles_negative", Component("engine.ParticleSystem", {{"maxParticles", -1}}),
       "maxParticles is negative"},
  };
  return cases;
}

// Resolves the stored references of the codec's output against the loaded bundles.
class LoadedBundles : public AssetResolver {
 public:
  std::shared_ptr<Object> Resolve(const json& reference, const TypeInfo* expected) override {
    // A reference with no "bundle" key is taken to lie in ui/signin.bundle, the bundle the panel
    // itself comes from.
    AssetBundle* bundle = AssetBundle::FindLoaded(reference.value("bundle", std::string("ui/signin.bundle")));
    if (bundle == nullptr) return nullptr;
    const TypeInfo* type = expected;
    // A type stored in the reference takes precedence over the one the field expects.
    if (reference.contains("type"))
      type = TypeRegistry::Instance().FindByFullName(reference["type"].get<std::string>());
    Object* asset = bundle->LoadAsset(reference["asset"].get<std::string>(), type);
    // Shares the ownership the asset already has; wrapping the raw pointer in a new shared_ptr
    // would create a second owner and a double delete.
    return asset != nullptr ? asset->shared_from_this() : nullptr;
  }
};

class TemplateFields : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Stored components name their types as strings, so the UI and media types are registered
    // before anything is built or loaded.
    UI::RegisterUITypes();
    RegisterMediaTypes();
    dir = new test_support::TempDir();
    assets_test::AssetSources src(dir->Path() / "src");
    src.WritePng("Assets/Arts/ui/icon/gold.png", 8, 4);
    // Import settings sit beside the asset, under its full file name with .import.json added.
    src.WriteJson("Assets/Arts/ui/icon/gold.png.import.json", {{"sprite", {{"border", {2, 2, 2, 2}}}}});
    // The font is read from the system path above, so the machine that runs the suite needs that
    // file.
    src.WriteBytes("Assets/Fonts/Sans.ttf", assets_test::ReadAll(kFontFile));
    // This family name is what the loaded font reports as its name, in place of the file name
    // Sans.
    src.WriteJson("Assets/Fonts/Sans.ttf.import.json", {{"familyNames", {"Club Sans"}}});
    src.WriteWav("Assets/Audio/click.wav", 8000, 4000);
    src.WriteJson("Assets/Arts/anim/walk.anim", {{"length", 1.5}, {"wrapMode", "loop"}});
    // The state name Walk is what the animator is asked for later; it differs from the clip's file
    // name in case.
    src.WriteJson("Assets/Arts/anim/hero.controller",
                  {{"clips", {{{"asset", "Assets/Arts/anim/walk.anim"}}}}, {"states", {{{"name", "Walk"}}}}});
    src.WriteJson("Assets/Arts/ui/panel/p_signIn.prefab", {{"kind", "template"}, {"root", Panel()}});
    // The bad templates are packed together with the good panel. They are refused when loaded, not
    // when built, and the bundle holding them still opens.
    for (const BadTemplate& bad : BadTemplates()) {
      src.WriteJson(std::string("Assets/Arts/ui/bad/") + bad.name + ".prefab",
                    {{"kind", "template"}, {"root", {{"name", bad.name}, {"components", {bad.component}}}}});
    }
    bundletool::BuildOptions options;
    options.sourceDir = src.Root();
    options.outDir = dir->Path() / "out";
    // Assets are listed by folder, so a new file in one of these folders is packed with no change
    // here.
    options.description = {{"manifest", "AssetBundle"},
                           {"bundles",
                            {{{"name", "common/icons.bundle"}, {"assets", {"Assets/Arts/ui/icon"}}},
                             {{"name", "ui/signin.bundle"},
                              {"assets",
                               {"Assets/Arts/ui/panel", "Assets/Arts/ui/bad", "Assets/Fonts", "Assets/Audio",
                                "Assets/Arts/anim"}}}}}};
    bundletool::Build(options);
  }
  // The folder is a plain pointer held by the class, so it is deleted here; resetting it lets a
  // repeated run start again.
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }

  void SetUp() override {
    // The panel's sprite lives in this bundle, so it has to be loaded before a test loads the
    // prefab.
    icons = AssetBundle::LoadFromFile(dir->Path() / "out/common/icons.bundle");
    panel = AssetBundle::LoadFromFile(dir->Path() / "out/ui/signin.bundle");
    ASSERT_NE(icons, nullptr);
    ASSERT_NE(panel, nullptr);
  }
  // Loaded bundles are found through a static lookup, so they would otherwise outlive the test.
  // TearDown runs before the members are destroyed, so the player still exists while the bundles
  // are unloaded.
  void TearDown() override { AssetBundle::UnloadAllAssetBundles(true); }

  static inline test_support::TempDir* dir = nullptr;
  Player player;
  test_support::ConsoleCapture console{false};
  AssetBundle* icons = nullptr;
  AssetBundle* panel = nullptr;
};

// Gets a component by its object's path under root; an empty path means root itself. A wrong path
// and a missing component both give null, so callers assert on the result before using it.
template <class T>
T* At(GameObject* root, const char* path) {
  Transform* t = path[0] == '\0' ? root->GetTransform() : root->GetTransform()->Find(path);
  return t != nullptr ? t->GetGameObject()->GetComponent<T>() : nullptr;
}

TEST_F(TemplateFields, PanelAndMediaComeBackAsLiveComponents) {
  auto* prefab = panel->LoadAsset<GameObject>("Assets/Arts/ui/panel/p_signIn.prefab");
  ASSERT_NE(prefab, nullptr);
  // A quiet load shows that nothing in the panel, the sprite in the other bundle included, was
  // reported as a problem.
  EXPECT_EQ(console.Count(LogType::Warning), 0u);
  // Loaded separately so that the image's sprite can be compared by pointer: the template has to
  // share the bundle's asset, not hold its own copy.
  auto* sprite = icons->LoadAsset<Sprite>("Assets/Arts/ui/icon/gold.png");
  ASSERT_NE(sprite, nullptr);

  GameObject* copy = Instantiate(prefab);
  ASSERT_NE(copy, nullptr);

  auto* canvas = At<UI::Canvas>(copy, "");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetSortingOrder(), 3);
  EXPECT_TRUE(canvas->GetOverrideSorting());
  auto* scaler = At<UI::CanvasScaler>(copy, "");
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->GetUIScaleMode(), UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->GetReferenceResolution(), Vector2(1280, 720));
  EXPECT_FLOAT_EQ(scaler->GetMatchWidthOrHeight(), 0.5f);

  auto* image = At<UI::Image>(copy, "Body/Background");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetSprite(), sprite);  // from the other bundle
  EXPECT_EQ(image->GetType(), UI::Image::Type::Sliced);
  EXPECT_FLOAT_EQ(image->GetColor().g, 0.5f);
  EXPECT_FALSE(image->GetRaycastTarget());

  auto* label = At<UI::Text>(copy, "Body/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), "Sign in");
  ASSERT_NE(label->GetFont(), nullptr);
  EXPECT_EQ(label->GetFont()->GetName(), "Club Sans");
  EXPECT_EQ(label->GetFont(), At<UI::Text>(prefab, "Body/Label")->GetFont());  // one family per asset
  EXPECT_EQ(label->GetFontSize(), 24);
  EXPECT_EQ(label->GetAlignment(), UI::TextAnchor::MiddleCenter);
  EXPECT_FALSE(label->GetSupportRichText());

  // The button's references point into the copy; pressing it runs the stored listeners there.
  auto* button = At<UI::Button>(copy, "Body");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetTargetGraphic(), image);
  ASSERT_EQ(button->GetOnClick().GetPersistentEventCount(), 2);
  // Comparing with the copy's label shows that the listener's target was redirected on
  // instantiation and does not still point into the prefab.
  EXPECT_EQ(button->GetOnClick().GetPersistentCall(0)->target.Get(), label);
  GameObject* second = copy->GetTransform()->Find("Tabs/Second")->GetGameObject();
  // Both listeners run inside this call, so their effects are checked with no tick between.
  button->Press();
  EXPECT_EQ(label->GetText(), "pressed");
  EXPECT_FALSE(second->ActiveSelf());
  // The press changed the copy's label, and the prefab must keep its stored text for later
  // instances.
  EXPECT_EQ(At<UI::Text>(prefab, "Body/Label")->GetText(), "Sign in");
  // Undoes what the press did, so that Second is active again for the toggle checks.
  second->SetActive(true);

  // Toggles in their group: the copy's group, one on at a time.
  auto* group = At<UI::ToggleGroup>(copy, "Tabs");
  auto* first = At<UI::Toggle>(copy, "Tabs/First");
  auto* other = At<UI::Toggle>(copy, "Tabs/Second");
  ASSERT_NE(group, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(first->GetGroup(), group);
  EXPECT_EQ(other->GetGroup(), group);
  EXPECT_TRUE(first->GetIsOn());
  // Turning Second on switches First off at once, through the group they share.
  other->SetIsOn(true);
  EXPECT_FALSE(first->GetIsOn());

  auto* audio = At<AudioSource>(copy, "Media");
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->GetClip(), panel->LoadAsset<AudioClip>("Assets/Audio/click.wav"));
  EXPECT_FLOAT_EQ(audio->GetVolume(), 0.5f);
  EXPECT_TRUE(audio->GetLoop());
  // No tick has passed since Instantiate, so playback began during it.
  EXPECT_TRUE(audio->IsPlaying());  // played on awake
  auto* animator = At<Animator>(copy, "Media");
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetRuntimeAnimatorController(),
            panel->LoadAsset<RuntimeAnimatorController>("Assets/Arts/anim/hero.controller"));
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 2);
  // The state is named only in the controller file, so finding it shows that the controller's
  // content was read, not just its reference.
  EXPECT_TRUE(animator->HasState(0, "Walk"));
}

TEST_F(TemplateFields, TheCodecWritesWhatItReads) {
  auto* prefab = panel->LoadAsset<GameObject>("Assets/Arts/ui/panel/p_signIn.prefab");
  ASSERT_NE(prefab, nullptr);
  const json stored = TemplateCodec::Encode(*prefab);
  const json& body = stored["root"]["children"][0];
  const json& image = body["children"][0]["components"][1]["fields"];
  // The source gave just an asset path; the encoder adds the bundle, without which a sprite from
  // another bundle could not be found again.
  EXPECT_EQ(image["sprite"]["bundle"], "common/icons.bundle");
  const json& onClick = body["components"][1]["fields"]["onClick"];
  ASSERT_EQ(onClick.size(), 2u);
  // Targets are written back as paths from the root, in the same form the panel used.
  EXPECT_EQ(onClick[0]["target"], json({{"object", "Body/Label"}, {"component", "engine.UI.Text"}}));
  EXPECT_EQ(onClick[0]["argument"], "pressed");
  EXPECT_EQ(onClick[1]["argument"], false);

  // Decoding the written form gives the same written form again.
  LoadedBundles resolver;
  std::string error;
  std::shared_ptr<GameObject> again = TemplateCodec::Decode(stored, resolver, &error);
  ASSERT_NE(again, nullptr) << error;
  EXPECT_EQ(TemplateCodec::Encode(*again), stored);
  // The fixture does not keep this tree, so it is destroyed here, before TearDown unloads the
  // assets it refers to.
  DestroyImmediate(again.get());
}

TEST_F(TemplateFields, ABadFieldValueFailsTheTemplateCleanly) {
  for (const BadTemplate& bad : BadTemplates()) {
    // Adds the case's name to a failure message, since the checks are the same for each case.
    SCOPED_TRACE(bad.name);
    EXPECT_EQ(panel->LoadAsset<GameObject>(std::string("Assets/Arts/ui/bad/") + bad.name + ".prefab"),
              nullptr);
    // Exactly one error: a failure that is logged twice, or not at all, is caught as well.
    EXPECT_EQ(console.CountContaining(LogType::Error, bad.reason), 1u);
  }
  // The good panel is loaded after the failures and from the same bundle, which shows that they
  // left the bundle usable.
  EXPECT_NE(panel->LoadAsset<GameObject>("Assets/Arts/ui/panel/p_signIn.prefab"), nullptr);
}

}  // namespace
