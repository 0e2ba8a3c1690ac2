/*
 * Builds a small object tree, runs two frames, turns the engine's state into JSON text and parses
 * that text back to check it. The tree has a canvas with an inactive button below it, and a
 * separate object that survives scene loads, so the dump must hold two scenes. The checks then
 * walk down from the scenes to objects, components and fields.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

using engine::GameObject;

namespace {

// A later layer's component adds its own fields through the hook.
class Label : public engine::MonoBehaviour {
 public:
  std::string text = "Play";
  void DumpFields(nlohmann::json& fields) const override {
    // The base runs first, so this class adds to the inherited fields instead of replacing them.
    MonoBehaviour::DumpFields(fields);
    fields["text"] = text;
  }
};

// The returned pointer leads into the given JSON, so it is good only while that document lives
// unchanged. Null means that no component has the type. The object must have a "components" entry,
// since a const lookup does not create one.
const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
  for (const auto& component : object["components"]) {
    if (component["type"] == type) return &component;
  }
  return nullptr;
}

TEST(SceneDump, ParsesBackWithTheTreeComponentsAndFields) {
  engine::Player player;
  GameObject* canvas = GameObject::Create("Canvas");
  auto* rect = canvas->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({1080, 1920});
  GameObject* button = GameObject::Create("Button", canvas);
  button->AddComponent<Label>()->SetEnabled(false);
  button->SetActive(false);
  GameObject* keeper = GameObject::Create("Keeper \xff");  // broken UTF-8 must not break the dump
  engine::DontDestroyOnLoad(keeper);
  player.Tick(2);

  // The parser throws on malformed JSON and on invalid UTF-8, so this line is also the check on
  // the keeper's broken name.
  const nlohmann::json dump = nlohmann::json::parse(engine::SceneDump::ToText());
  EXPECT_EQ(dump["frame"], 2);
  EXPECT_EQ(dump["activeScene"], "Untitled");
  ASSERT_EQ(dump["scenes"].size(), 2u);
  const nlohmann::json& scene = dump["scenes"][0];
  EXPECT_EQ(scene["name"], "Untitled");
  EXPECT_TRUE(scene["active"].get<bool>());
  ASSERT_EQ(scene["objects"].size(), 1u);
  const nlohmann::json& canvasJson = scene["objects"][0];
  EXPECT_EQ(canvasJson["name"], "Canvas");
  EXPECT_EQ(canvasJson["id"], canvas->GetInstanceID());
  const nlohmann::json* rectJson = FindComponent(canvasJson, "RectTransform");
  ASSERT_NE(rectJson, nullptr);
  EXPECT_EQ((*rectJson)["fullType"], "engine.RectTransform");
  EXPECT_EQ((*rectJson)["fields"]["sizeDelta"], nlohmann::json::array({1080.0, 1920.0}));
  // The rectangle is relative to the pivot in its middle, so it starts at minus half the size:
  // -1080 / 2 = -540 and -1920 / 2 = -960.
  EXPECT_EQ((*rectJson)["fields"]["rect"], nlohmann::json::array({-540.0, -960.0, 1080.0, 1920.0}));

  ASSERT_EQ(canvasJson["children"].size(), 1u);
  const nlohmann::json& buttonJson = canvasJson["children"][0];
  EXPECT_FALSE(buttonJson["activeSelf"].get<bool>());
  EXPECT_FALSE(buttonJson["activeInHierarchy"].get<bool>());
  EXPECT_EQ(buttonJson["tag"], "Untagged");
  const nlohmann::json* labelJson = FindComponent(buttonJson, "Label");
  ASSERT_NE(labelJson, nullptr);
  // The short type name is dumped for this class too. Only the full name depends on registration.
  EXPECT_FALSE(labelJson->contains("fullType")) << "not a registered type";
  EXPECT_EQ((*labelJson)["fields"]["text"], "Play");
  EXPECT_EQ((*labelJson)["fields"]["enabled"], false);
  const nlohmann::json* transformJson = FindComponent(buttonJson, "Transform");
  ASSERT_NE(transformJson, nullptr);
  EXPECT_EQ((*transformJson)["fields"]["localScale"], nlohmann::json::array({1.0, 1.0, 1.0}));

  // The surviving objects are listed as a scene of their own, after the normal one.
  const nlohmann::json& survivors = dump["scenes"][1];
  EXPECT_TRUE(survivors["dontDestroyOnLoad"].get<bool>());
  ASSERT_EQ(survivors["objects"].size(), 1u);
}

}  // namespace
