/*
 * Rebuilds a label's text so that sprite tags become blank room with picture quads over it. Awake
 * caches the label, its settings and the child graphic; Run then takes the label's text, empties
 * the label and passes the text to AppendText, which puts it back piece by piece. Each picture is
 * placed by measuring what the label holds so far, so the pieces must go in from left to right.
 * The quads gather in m_sprites, and BuildMesh turns the whole list into one mesh when the text is
 * used up or a tag cannot be read.
 */
#include "ui/text/LineSpriteManager.h"

#include <charconv>
#include <cstdio>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Regex.h"
#include "platform/engine/ui/text/Text.h"
#include "ui/text/InlineTextSupport.h"
#include "ui/text/SpriteGraphic.h"

namespace club {

namespace {

// to_chars writes the shortest digits that read back as the same float and no terminating zero, so
// the string has to end at result.ptr.
std::string Number(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string VectorText(engine::Vector3 v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buffer;
}

std::string Trim(std::string_view text) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t from = text.find_first_not_of(blanks);
  if (from == std::string_view::npos) return {};
  return std::string(text.substr(from, text.find_last_not_of(blanks) - from + 1));
}

constexpr std::string_view kTag = "<sprite=";
constexpr const char* kRoom = "    ";

}  // namespace

void LineSpriteManager::Awake() {
  m_label = GetComponent<engine::UI::Text>();
  // AppendText uses these settings only for the scale and for measuring widths; for line layout it
  // asks the label again with the real rectangle size.
  if (engine::UI::Text* label = m_label.Get()) m_settings = label->GetGenerationSettings({0, 0});
  m_spriteGraphic = GetComponentInChildren<SpriteGraphic>();
}

void LineSpriteManager::Run() {
  engine::UI::Text* label = m_label.Get();
  if (label == nullptr) return;
  m_sourceText = label->GetText();
  label->SetText("");
  AppendText(m_sourceText);
}

void LineSpriteManager::AppendText(const std::string& text) {
  engine::UI::Text* label = m_label.Get();
  if (label == nullptr || !engine::IsAlive(m_spriteAsset) || m_spriteAsset->listSpriteInfor.empty()) return;
  engine::UI::TextGenerator& generator = label->GetCachedTextGeneratorForLayout();
  // Measured widths are divided by this, so a factor of zero or less is replaced by 1.
  const float scale = m_settings.scaleFactor > 0 ? m_settings.scaleFactor : 1.0f;
  std::string rest = text;
  // One piece per tag, in a loop (a long text of tags never deepens the stack).
  while (true) {
    const std::size_t begin = rest.find(kTag);
    if (begin == std::string::npos) {
      label->SetText(label->GetText() + rest);
      BuildMesh();
      return;
    }
    label->SetText(label->GetText() + rest.substr(0, begin));
    const std::string tag = rest.substr(begin);
    const std::size_t end = tag.find("/>");
    int id = 0;
    bool valid = end != std::string::npos;
    if (valid) {
      // For "<sprite= 12 />" the part between the 8-character opening and "/>" is " 12 ", trimmed
      // to "12". from_chars stops at the first non-digit, so the end pointer is compared too:
      // "12a" is refused, not read as 12.
      const std::string number = Trim(std::string_view(tag).substr(kTag.size(), end - kTag.size()));
      const auto parsed = std::from_chars(number.data(), number.data() + number.size(), id);
      valid = !number.empty() && parsed.ec == std::errc() && parsed.ptr == number.data() + number.size();
    }
    if (!valid) {
      engine::Console::LogWarning("Sprite tag without \"/>\" or a whole-number ID, kept as text: " + tag, this);
      // Here tag runs to the end of the text, so later tags stay plain text as well.
      label->SetText(label->GetText() + tag);
      BuildMesh();
      return;
    }
    const std::string current = label->GetText();
    const float width = label->GetPreferredWidth();
    const float height = label->GetPreferredHeight();
    engine::Console::Log("m_Text preferredWidth:" + Number(width) + "  m_Text preferredHeight:" + Number(height));
    const engine::RectTransform* rect = label->GetRectTransform();
    generator.Populate(current, label->GetGenerationSettings(rect != nullptr ? rect->GetRect().Size() : engine::Vector2()));
    for (const engine::UI::UILineInfo& line : generator.GetLines()) {
      const std::size_t from = engine::Regex::Utf8Offset(current, line.startCharIdx);
      std::size_t to = engine::Regex::Utf8Offset(current, line.startCharIdx + 1);
      if (to <= from) to = engine::Regex::Utf8Offset(current, line.startCharIdx + 2);
      engine::Console::Log("start char Index:" + std::to_string(line.startCharIdx) + "start char:" +
                           current.substr(from, to - from) + "     line height:" + Number(line.height));
    }
    const int lastLine = generator.GetLines().empty() ? 0 : generator.GetLines().back().startCharIdx;
    const std::string lastText = current.substr(engine::Regex::Utf8Offset(current, lastLine));
    // x is the width of the last line alone and y the height of the whole text, downwards: a
    // measured width of 240 at scale 2 with height 60 gives (120, -60, 0).
    const engine::Vector3 position(generator.GetPreferredWidth(lastText, m_settings) / scale, -height, 0);
    engine::Console::Log("text pos:" + VectorText(position));
    label->SetText(current + kRoom);
    engine::Console::Log("value:" + tag);
    // The position was measured before the spaces were added, so the square picture starts where
    // they start and is as wide as they are.
    AddSprite(position, generator.GetPreferredWidth(kRoom, m_settings) / scale, id);
    engine::Console::Log("sprite index:" + std::to_string(id));
    rest = tag.substr(end + 2);
  }
}

void LineSpriteManager::AddSprite(engine::Vector3 position, float size, int id) {
  const SpriteAsset* atlas = engine::IsAlive(m_spriteAsset) ? m_spriteAsset.get() : nullptr;
  // An unknown ID leaves entry null; the quad is still added, with zero texture coordinates.
  const SpriteAtlasEntry* entry = atlas != nullptr ? inline_text::FindEntryByID(*atlas, id) : nullptr;
  m_sprites.push_back(inline_text::MakeSpriteMesh(position, {size, size}, atlas, entry));
}

void LineSpriteManager::BuildMesh() {
  inline_text::FillSpriteMesh(m_sprites, mesh_);
  // Without an assigned renderer, the child graphic found in Awake takes the mesh.
  if (m_spriteRenderer == nullptr && m_spriteGraphic != nullptr) m_spriteRenderer = m_spriteGraphic.Get();
  if (engine::UI::Graphic* renderer = m_spriteRenderer.Get()) renderer->SetExternalMesh(mesh_);
  if (SpriteGraphic* graphic = m_spriteGraphic.Get()) graphic->UpdateMaterial();
}

void LineSpriteDemo::RemapReferences(const engine::CloneMap& map) {
  lsManager = map.Remap(lsManager);
}

void LineSpriteDemo::Start() {
  // Run does nothing unless the manager's Awake has already cached its label.
  if (LineSpriteManager* manager = lsManager.Get()) manager->Run();
}

}  // namespace club
