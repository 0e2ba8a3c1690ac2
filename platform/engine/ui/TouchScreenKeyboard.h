#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine::UI {

// The on-screen keyboard. There is no screen here: opening one is recorded, and tests (or a
// driver) type into it, move its selection and close it, as the player would.
class TouchScreenKeyboard {
 public:
  enum class Status { Visible, Done, Canceled, LostFocus };
  struct Selection {
    int start = 0;
    int length = 0;
    bool operator==(const Selection&) const = default;
  };
  struct Request {
    std::string text;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    int characterLimit = 0;
  };

  static std::shared_ptr<TouchScreenKeyboard> Open(const Request& request);
  // Every request since the last clear, oldest first.
  static const std::vector<Request>& GetRecordedRequests();
  static void ClearRecordedRequests();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Selection GetSelection() const { return selection_; }
  void SetSelection(Selection selection) { selection_ = selection; }
  Status GetStatus() const { return status_; }
  bool IsActive() const { return status_ == Status::Visible; }
  // The player pressed done / cancelled / the keyboard lost focus.
  void Close(Status status) { status_ = status; }

 private:
  std::string text_;
  Selection selection_;
  Status status_ = Status::Visible;
};

}  // namespace engine::UI
