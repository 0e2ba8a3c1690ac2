#pragma once

#include <string>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
namespace UI {
class Button;
class InputField;
class Scrollbar;
}  // namespace UI
}  // namespace engine

namespace club {

// The chat window of the inline-picture test scenes: typed "<#name>" shortcodes become quad tags in
// a right-hand bubble, F1 makes the other speaker say a random picture, the emoji panel's buttons
// type shortcodes, and the scroll view jumps to the newest bubble. The two demos differ only in the
// text their bubble templates carry.
class ChatDemo : public engine::MonoBehaviour {
 public:
  ChatDemo() = default;
  // Copies keep the references set in the template; what they found or placed starts afresh.
  ChatDemo(const ChatDemo& other);

  engine::Ref<engine::UI::InputField> inputText;
  engine::Ref<engine::UI::Button> sendBtn;
  engine::Ref<engine::UI::Scrollbar> scrollbarVertical;
  engine::Ref<engine::GameObject> emojiPanel;
  engine::Ref<engine::UI::Button> emojiButton;
  std::vector<engine::Ref<engine::UI::Button>> m_emojiButtons;
  engine::Ref<engine::GameObject> goRightBubble;
  engine::Ref<engine::GameObject> goLeftBubble;
  engine::Ref<engine::GameObject> goContent;
  bool m_scrollPending = false;
  float m_nextOffset = 10;
  float m_spacing = 64;

  // "<#name>" becomes "<quad name=name size=56 width=1 />".
  static std::string ReplaceShortcodes(const std::string& text);

  void Send();
  void SayRandomEmoji();
  void OnEmojiClick(engine::GameObject* button);
  void ToggleEmojiPanel();
  void OnScrollChanged(float value);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;
  // After the emoji buttons were collected.
  virtual void OnEmojiButtonsFound(std::size_t /*count*/) {}

 private:
  // A bubble from the template with the text, placed at x and below the previous one; false (and
  // logged) when there is no template, no content object or no text in the template.
  bool AddBubble(engine::GameObject* bubbleTemplate, float x, const std::string& text);
};

// The chat demo whose bubbles carry InlieText.
class InlieTextChatDemo : public ChatDemo {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

// The chat demo whose bubbles carry InlieSpriteText; it also logs how many emoji buttons it found.
class SpriteTextChatDemo : public ChatDemo {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnEmojiButtonsFound(std::size_t count) override;
};

}  // namespace club
