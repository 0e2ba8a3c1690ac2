/*
 * Runs a small chat window in which shortcodes in the typed text turn into inline picture tags.
 * Start wires the buttons and the scrollbar; Send and SayRandomEmoji both go through AddBubble,
 * which clones a template, sizes it to its text and stacks it below the previous bubble using
 * m_nextOffset. A bubble that was added sets m_scrollPending, and the scrollbar's next change
 * event uses that flag up to jump to the end.
 */
#include "ui/text/ChatDemo.h"

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/Regex.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

namespace {

// The lazy group stops at the first closing bracket, so "<#run><#die>" gives two matches instead
// of one long one. It needs at least one character, so a lone "<#>" stays as typed. Singleline
// lets the name span a line break.
const engine::Regex& ShortcodePattern() {
  static const engine::Regex pattern("<#(.+?)>", engine::Regex::Singleline);
  return pattern;
}

constexpr const char* kRandomNames[] = {"sick", "watermelon", "run", "die", "angry", "bleeding", "nurturing", "idle"};

}  // namespace

// m_nextOffset is left out and returns to 10, so a clone stacks its own bubbles from the top.
ChatDemo::ChatDemo(const ChatDemo& other)
    : MonoBehaviour(other),
      inputText(other.inputText),
      sendBtn(other.sendBtn),
      scrollbarVertical(other.scrollbarVertical),
      emojiPanel(other.emojiPanel),
      emojiButton(other.emojiButton),
      goRightBubble(other.goRightBubble),
      goLeftBubble(other.goLeftBubble),
      goContent(other.goContent),
      m_spacing(other.m_spacing) {}

// m_emojiButtons needs no remapping, because Start collects the buttons from the remapped
// emojiPanel.
void ChatDemo::RemapReferences(const engine::CloneMap& map) {
  inputText = map.Remap(inputText);
  sendBtn = map.Remap(sendBtn);
  scrollbarVertical = map.Remap(scrollbarVertical);
  emojiPanel = map.Remap(emojiPanel);
  emojiButton = map.Remap(emojiButton);
  goRightBubble = map.Remap(goRightBubble);
  goLeftBubble = map.Remap(goLeftBubble);
  goContent = map.Remap(goContent);
}

std::string ChatDemo::ReplaceShortcodes(const std::string& text) {
  return ShortcodePattern().Replace(text, [](const engine::RegexMatch& match) {
    return "<quad name=" + match.Group(1).value + " size=56 width=1 />";
  });
}

void ChatDemo::Start() {
  // The listeners hold this reference instead of a raw pointer and test it on each event, since a
  // button can outlive the demo.
  engine::Ref<ChatDemo> self(this);
  if (engine::UI::Button* button = sendBtn.Get()) {
    button->GetOnClick().AddListener([self] {
      if (ChatDemo* demo = self.Get()) demo->Send();
    });
  }
  if (engine::UI::Button* button = emojiButton.Get()) {
    button->GetOnClick().AddListener([self] {
      if (ChatDemo* demo = self.Get()) demo->ToggleEmojiPanel();
    });
  }
  m_emojiButtons.clear();
  if (engine::GameObject* panel = emojiPanel.Get()) {
    for (engine::UI::Button* button : panel->GetComponentsInChildren<engine::UI::Button>()) {
      // Buttons that are inactive or disabled at this moment get no click listener, even if they
      // are enabled later.
      if (button->IsActiveAndEnabled()) m_emojiButtons.emplace_back(button);
    }
  }
  OnEmojiButtonsFound(m_emojiButtons.size());
  if (engine::UI::Scrollbar* bar = scrollbarVertical.Get()) {
    bar->GetOnValueChanged().AddListener([self](float value) {
      if (ChatDemo* demo = self.Get()) demo->OnScrollChanged(value);
    });
  }
  for (const engine::Ref<engine::UI::Button>& entry : m_emojiButtons) {
    engine::UI::Button* button = entry.Get();
    if (button == nullptr) continue;
    engine::Ref<engine::GameObject> object(button->GetGameObject());
    button->GetOnClick().AddListener([self, object] {
      if (ChatDemo* demo = self.Get()) demo->OnEmojiClick(object.Get());
    });
  }
}

void ChatDemo::Update() {
  // Text made of blanks passes this test, but Send trims it and returns without adding a bubble.
  if (engine::Input::GetKeyDown(engine::KeyCode::Return) && inputText != nullptr && !inputText->GetText().empty()) {
    Send();
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::F1)) SayRandomEmoji();
}

bool ChatDemo::AddBubble(engine::GameObject* bubbleTemplate, float x, const std::string& text) {
  engine::GameObject* content = goContent.Get();
  if (bubbleTemplate == nullptr || content == nullptr) {
    engine::Console::LogWarning(content == nullptr ? "chat demo has no content object for its bubbles"
                                                   : "chat demo has no bubble template",
                                this);
    return false;
  }
  engine::GameObject* bubble = engine::Instantiate(bubbleTemplate, content->GetTransform());
  if (bubble == nullptr) return false;
  bubble->GetTransform()->SetLocalScale({1, 1, 1});
  engine::Transform* child = bubble->GetTransform()->Find("Text");
  auto* label = child != nullptr ? child->GetGameObject()->GetComponent<engine::UI::Text>() : nullptr;
  auto* rect = bubble->GetComponent<engine::RectTransform>();
  if (label == nullptr || rect == nullptr) {
    engine::Console::LogWarning("chat bubble template has no \"Text\" child with a text", bubbleTemplate);
    return false;
  }
  label->SetText(text);
  // The preferred sizes depend on the text, so they are read after SetText.
  const float pw = label->GetPreferredWidth();
  const float ph = label->GetPreferredHeight();
  const engine::RectTransform* labelRect = label->GetRectTransform();
  const float dx = labelRect != nullptr ? labelRect->GetSizeDelta().x : 0;
  // The bubble is at least 105 wide; beyond that, the smaller of text width and label width
  // counts, plus 20. A text of 60 gives 105; a text of 200 gives 180 in a label 160 wide, and 220
  // in one 240 wide.
  const float width = pw + 20 < 105 ? 105 : (dx < pw + 20 ? dx + 20 : pw + 20);
  rect->SetSizeDelta({width, ph + 50});
  bubble->SetActive(true);
  label->SetVerticesDirty();
  rect->SetAnchoredPosition({x, -m_nextOffset});
  // Advances by the bubble's height, the spacing and 10 more: from 10, a text 30 high with spacing
  // 64 leads to 10 + 30 + 50 + 64 + 10 = 164. The position above uses the negated offset because y
  // grows upwards.
  m_nextOffset += ph + 50 + m_spacing + 10;
  if (auto* contentRect = content->GetComponent<engine::RectTransform>()) {
    const engine::Vector2 size = contentRect->GetSizeDelta();
    // The content grows to hold the new bubble but isn't shrunk, and its width is kept.
    if (m_nextOffset > size.y) contentRect->SetSizeDelta({size.x, m_nextOffset});
  }
  return true;
}

void ChatDemo::Send() {
  engine::UI::InputField* input = inputText.Get();
  if (input == nullptr) return;
  const std::string typed = input->GetText();
  const std::string_view trimmed = engine::TrimWhiteSpace(typed);
  if (trimmed.empty()) return;
  // The typed message stays in the field when no bubble could show it.
  if (!AddBubble(goRightBubble.Get(), -10, ReplaceShortcodes(std::string(trimmed)))) return;
  m_scrollPending = true;
  input->SetText("");
}

void ChatDemo::SayRandomEmoji() {
  // The upper bound of an integer range is exclusive, so the pick stays inside the array.
  const int pick = engine::Random::Range(0, static_cast<int>(std::size(kRandomNames)));
  if (AddBubble(goLeftBubble.Get(), 10,
                std::string("按下F1,我会自动说话:<quad name=") + kRandomNames[pick] +
                    " size=56 width=1 />,show一个emoji"))
    m_scrollPending = true;
}

void ChatDemo::OnEmojiClick(engine::GameObject* button) {
  if (button == nullptr) return;
  engine::Console::Log(button->GetName());
  // The button's object name serves as the shortcode: clicking "run" after "hi" leaves "hi<#run>"
  // in the field, which Send later turns into a tag.
  if (engine::UI::InputField* input = inputText.Get()) input->SetText(input->GetText() + "<#" + button->GetName() + ">");
}

void ChatDemo::ToggleEmojiPanel() {
  if (engine::GameObject* panel = emojiPanel.Get()) panel->SetActive(!panel->ActiveSelf());
}

void ChatDemo::OnScrollChanged(float /*value*/) {
  if (!m_scrollPending) return;
  // Cleared before the value is set, so a change event raised by SetValue itself returns at the
  // test above. Later scrolling by the user is left alone until another bubble is added.
  m_scrollPending = false;
  if (engine::UI::Scrollbar* bar = scrollbarVertical.Get()) bar->SetValue(0);
}

void SpriteTextChatDemo::OnEmojiButtonsFound(std::size_t count) {
  engine::Console::Log(std::to_string(count));
}

}  // namespace club
