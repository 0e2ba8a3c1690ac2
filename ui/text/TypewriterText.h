#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/events/ClientEvent.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {
class Text;
}

namespace club {

// Reveals the text of the text component on its object one character per step, at
// charsPerSecond, with rich-text tags present from the first step. Client event 3003 starts every
// typewriter on its current text, 3004 shows every one's whole text; the typewriter that reveals
// its last character pushes 3004 itself. Hidden from enabling until the next 3003. Positions are
// UTF-16 units of the text; a surrogate pair is revealed in one step.
class TypewriterText : public engine::MonoBehaviour {
 public:
  static constexpr std::int32_t kPlayEvent = 3003;
  static constexpr std::int32_t kFinishEvent = 3004;

  TypewriterText() = default;
  // Copies keep the settings and listeners stored with the template.
  TypewriterText(const TypewriterText& other)
      : MonoBehaviour(other), myEvent(other.myEvent), charsPerSecond(other.charsPerSecond) {}

  // Raised when the text is complete.
  engine::UI::UIEvent<> myEvent;
  std::int32_t charsPerSecond = 0;

  void Play(TessorEngine::ClientEvents::ClientEvent& event);
  void Finish(TessorEngine::ClientEvents::ClientEvent& event);

  // The display text for a text: every tag copied whole, every other unit a space whose position
  // goes to `positions`; only spaces, and no positions, when the "<" and ">" counts differ.
  static std::u16string BuildMask(const std::u16string& text, std::vector<std::int32_t>& positions);
  // Appends every position of the character from `start` on.
  static void CollectIndices(std::vector<std::int32_t>& list, const std::u16string& text, char16_t character,
                             std::size_t start);

  bool IsPlaying() const { return m_isPlaying; }
  const std::vector<std::int32_t>& GetVisiblePositions() const { return m_visiblePositions; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override { myEvent.RemapReferences(map); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Step();
  void PushFinish();

  bool m_isPlaying = false;
  float m_timer = 0;
  std::string m_fullText;
  std::u16string m_fullUnits;
  engine::Ref<engine::UI::Text> m_target;
  std::int32_t m_nextPosition = 0;
  std::u16string m_mask;
  std::vector<std::int32_t> m_visiblePositions;
  float m_secondsPerChar = 1;
  // Whether a 3003 took the text since the last enable (3004 restores only such a text).
  bool m_captured = false;
  bool m_listening = false;
};

}  // namespace club
