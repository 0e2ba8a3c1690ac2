#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/ui/text/TextGenerator.h"
#include "ui/text/SpriteAsset.h"
#include "ui/text/SpriteTextRecords.h"

namespace engine::UI {
class Graphic;
class Text;
}  // namespace engine::UI

namespace club {

class SpriteGraphic;

// A test of pictures placed after text: rebuilds the text of its text component piece by piece,
// replacing each "<sprite=ID/>" by four spaces and drawing the atlas entry with that ID there (at the
// end of the last line, at the bottom of the text block), logging its measurements as it goes.
class LineSpriteManager : public engine::MonoBehaviour {
 public:
  LineSpriteManager() = default;
  LineSpriteManager(const LineSpriteManager& other) : MonoBehaviour(other), m_spriteAsset(other.m_spriteAsset) {}

  engine::Ref<engine::UI::Text> m_label;
  engine::UI::TextGenerationSettings m_settings;
  engine::Ref<SpriteGraphic> m_spriteGraphic;
  engine::Ref<engine::UI::Graphic> m_spriteRenderer;
  std::shared_ptr<SpriteAsset> m_spriteAsset;
  std::vector<SpriteMeshInfo> m_sprites;
  std::string m_sourceText;

  void Run();
  // A tag without "/>" or with an ID that is not a whole number is logged and kept as plain text.
  void AppendText(const std::string& text);
  void AddSprite(engine::Vector3 position, float size, int id);
  void BuildMesh();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;

 private:
  engine::Mesh mesh_;
};

// Starts its LineSpriteManager once, at its first frame.
class LineSpriteDemo : public engine::MonoBehaviour {
 public:
  engine::Ref<LineSpriteManager> lsManager;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
};

}  // namespace club
