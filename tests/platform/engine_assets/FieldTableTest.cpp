// A field table's reader and writer: defaults kept, stored values read, the written form read back,
// references resolved in the tree, and a stored value of the wrong kind failing the template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/FieldTable.h"
#include "platform/engine/assets/TemplateCodec.h"

namespace {

using namespace engine;
using nlohmann::json;

// Registers a field table for a sample component once per suite, then drives it through
// TemplateCodec: JSON fields become a live object tree, the component's members are checked, and
// the tree is encoded and compared. Input passes through Stored, which wraps the fields in a
// template, and Decode, which keeps each root so that TearDown can destroy it. The defaults the
// tests expect are the member initialisers below, so changing one of those changes what the tests
// must expect.
struct Tuning {
  float gain = 0.5f;
  int steps = 3;
};

class FieldSample : public MonoBehaviour {
 public:
  enum class Mode { Off, Slow, Fast };
  FieldSample() = default;
  FieldSample(const FieldSample&) = default;
  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }

  // Counts its calls so that a test can tell a table that goes through the setter from one that
  // writes the member directly.
  void SetRadius(int value) {
    radius = value;
    ++radiusSets;
  }

  float speed = 1.5f;
  int count = 2;
  bool loop = true;
  std::string label = "none";
  Color tint{1, 0, 0, 1};
  Vector2 size{4, 3};
  Mode mode = Mode::Slow;
  int radius = 7;
  // Left out of the table, so it is neither stored nor read and shows purely how often the setter
  // ran.
  int radiusSets = 0;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> marks;
  // Null means no record; reading a stored object creates one.
  std::shared_ptr<Tuning> tuning;
};

// Finds no asset at all. References such as {"object": "Right"} still resolve in these tests,
// because they are looked up in the decoded tree and not through the resolver.
class NoAssets : public AssetResolver {
 public:
  std::shared_ptr<Object> Resolve(const json&, const TypeInfo*) override { return nullptr; }
};

class FieldTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterAssetTypes();
    TypeRegistry& types = TypeRegistry::Instance();
    // The registry outlives the suite, so a repeated run in the same process would find the type
    // already there; the check keeps it from being registered twice.
    if (types.Of<FieldSample>() == nullptr) types.Register<FieldSample, MonoBehaviour>("test.FieldSample");
    // The 3 given to Enum is the number of values: 0 to 2 are accepted, so a stored 2 reads as
    // Fast and a stored 3 is refused. The record's own fields come from a nested table.
    FieldTable<FieldSample>()
        .Enabled()
        .Value("speed", &FieldSample::speed)
        .Value("count", &FieldSample::count)
        .Value("loop", &FieldSample::loop)
        .Value("label", &FieldSample::label)
        .Value("tint", &FieldSample::tint)
        .Value("size", &FieldSample::size)
        .Enum("mode", &FieldSample::mode, 3)
        .Value("radius", &FieldSample::radius, &FieldSample::SetRadius)
        .Reference("target", &FieldSample::target)
        .Reference("marks", &FieldSample::marks)
        .Record("tuning", &FieldSample::tuning,
                FieldTable<Tuning>().Value("gain", &Tuning::gain).Value("steps", &Tuning::steps))
        .Register("test.FieldSample");
  }

  // A root carrying the sample with `fields`, and two children it may refer to.
  static json Stored(json fields) {
    // nlohmann makes an object of a brace list whose items are all pairs starting with a string.
    // The extra brace level around the single component is therefore what makes "components" an
    // array.
    return {{"kind", "template"},
            {"root",
             {{"name", "Root"},
              {"components", {{{"type", "test.FieldSample"}, {"fields", std::move(fields)}}}},
              {"children", {{{"name", "Left"}}, {{"name", "Right"}}}}}}};
  }

  // Returns null when decoding fails, and then there is nothing to keep for TearDown. A caller
  // that passes no error string gets a local one, so the message is dropped.
  std::shared_ptr<GameObject> Decode(json fields, std::string* error = nullptr) {
    std::string text;
    auto root = TemplateCodec::Decode(Stored(std::move(fields)), assets, error != nullptr ? error : &text);
    if (root != nullptr) roots.push_back(root);
    return root;
  }

  void TearDown() override {
    for (auto& root : roots) DestroyImmediate(root.get());
  }

  NoAssets assets;
  std::vector<std::shared_ptr<GameObject>> roots;
};

TEST_F(FieldTableTest, MissingFieldsKeepTheDefaults) {
  auto root = Decode(json::object());
  ASSERT_NE(root, nullptr);
  const auto* sample = root->GetComponent<FieldSample>();
  ASSERT_NE(sample, nullptr);
  // The enabled flag has a default too: with no "enabled" key the component is on.
  EXPECT_TRUE(sample->IsEnabled());
  EXPECT_FLOAT_EQ(sample->speed, 1.5f);
  EXPECT_EQ(sample->count, 2);
  EXPECT_TRUE(sample->loop);
  EXPECT_EQ(sample->label, "none");
  EXPECT_EQ(sample->mode, FieldSample::Mode::Slow);
  EXPECT_EQ(sample->radius, 7);
  EXPECT_EQ(sample->radiusSets, 1);  // a setter takes the read value, present or not
  EXPECT_EQ(sample->target.Get(), nullptr);
  EXPECT_TRUE(sample->marks.empty());
  EXPECT_EQ(sample->tuning, nullptr);
}

TEST_F(FieldTableTest, StoredValuesAndReferencesAreRead) {
  // The three marks cover a path, a null and an empty path.
  auto root = Decode({{"enabled", false},
                      {"speed", 2.25},
                      {"count", 9},
                      {"loop", false},
                      {"label", "gold"},
                      {"tint", {0, 0.5, 1, 0.25}},
                      {"size", {8, 6}},
                      {"mode", 2},
                      {"radius", 11},
                      {"target", {{"object", "Right"}}},
                      {"marks", {{{"object", "Left"}}, nullptr, {{"object", ""}}}},
                      {"tuning", {{"steps", 5}}}});
  ASSERT_NE(root, nullptr);
  const auto* sample = root->GetComponent<FieldSample>();
  ASSERT_NE(sample, nullptr);
  EXPECT_FALSE(sample->IsEnabled());
  EXPECT_FLOAT_EQ(sample->speed, 2.25f);
  EXPECT_EQ(sample->count, 9);
  EXPECT_FALSE(sample->loop);
  EXPECT_EQ(sample->label, "gold");
  EXPECT_FLOAT_EQ(sample->tint.b, 1);
  EXPECT_FLOAT_EQ(sample->tint.a, 0.25f);
  EXPECT_FLOAT_EQ(sample->size.x, 8);
  EXPECT_EQ(sample->mode, FieldSample::Mode::Fast);
  EXPECT_EQ(sample->radius, 11);
  ASSERT_NE(sample->target.Get(), nullptr);
  EXPECT_EQ(sample->target->GetName(), "Right");
  // A null entry keeps its place in the list, so the count is 3 and later entries do not move up.
  ASSERT_EQ(sample->marks.size(), 3u);
  EXPECT_EQ(sample->marks[0]->GetName(), "Left");
  EXPECT_EQ(sample->marks[1].Get(), nullptr);
  // An empty path names the root of the template itself.
  EXPECT_EQ(sample->marks[2].Get(), root.get());
  // A stored record starts from the record's defaults.
  ASSERT_NE(sample->tuning, nullptr);
  EXPECT_FLOAT_EQ(sample->tuning->gain, 0.5f);
  EXPECT_EQ(sample->tuning->steps, 5);
}

TEST_F(FieldTableTest, TheWrittenFormReadsBackTheSame) {
  auto root = Decode({{"speed", 3}, {"target", {{"object", "Left"}}}, {"marks", {{{"object", "Right"}}}},
                      {"tuning", {{"gain", 2}}}});
  ASSERT_NE(root, nullptr);
  const json written = TemplateCodec::Encode(*root);
  // The sample sits at index 1 although the input listed it alone, because the encoder writes
  // another component ahead of it.
  const json& fields = written["root"]["components"][1]["fields"];
  EXPECT_EQ(fields["target"], json({{"object", "Left"}}));
  EXPECT_EQ(fields["marks"], json::array({{{"object", "Right"}}}));
  // Just "gain" was stored; the encoder also writes "steps", with the default 3 the record started
  // from.
  EXPECT_EQ(fields["tuning"], json({{"gain", 2.0}, {"steps", 3}}));
  // An enum is written as its number: Slow, the default, is 1.
  EXPECT_EQ(fields["mode"], 1);
  EXPECT_EQ(fields["tint"], json::array({1.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(fields["label"], "none");
  EXPECT_EQ(fields["enabled"], true);

  NoAssets assets;
  std::string error;
  auto again = TemplateCodec::Decode(written, assets, &error);
  ASSERT_NE(again, nullptr) << error;
  // This root did not come through the fixture's Decode, so it is added by hand for TearDown to
  // destroy.
  roots.push_back(again);
  // Comparing two encodings covers each written field at once, including those with no check of
  // their own above.
  EXPECT_EQ(TemplateCodec::Encode(*again), written);

  // A missing record is written as null and read back as none.
  auto bare = Decode({{"tuning", nullptr}});
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(TemplateCodec::Encode(*bare)["root"]["components"][1]["fields"]["tuning"].is_null());
}

TEST_F(FieldTableTest, AStoredValueOfTheWrongKindFailsTheTemplate) {
  struct Case {
    const char* key;
    json value;
  };
  // Each value is close to valid: 1.5 is not whole, 1 is not a bool, the tint has two numbers of
  // four, mode 3 is one past the last value, and marks is a lone reference instead of a list. A
  // null radius fails although a missing one keeps its default.
  const std::vector<Case> cases = {{"speed", "fast"},      {"count", 1.5},   {"loop", 1},
                                   {"label", 4},           {"tint", {1, 2}}, {"mode", 3},
                                   {"target", "Right"},    {"marks", {{"object", "Left"}}},
                                   {"radius", nullptr}};
  for (const Case& bad : cases) {
    std::string error;
    EXPECT_EQ(Decode({{bad.key, bad.value}}, &error), nullptr) << bad.key;
    // The message has to name the field, so that the faulty entry can be found in a large
    // template.
    EXPECT_NE(error.find(bad.key), std::string::npos) << bad.key << ": " << error;
  }
}

}  // namespace
