/*
 * Provides a behaviour that turns engine callbacks into lines of a shared journal, so a test can
 * compare the order of steps across several objects. The frequent fixed-step and GUI entries are
 * left out until their flags are set.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace engine_test {

// A behaviour that writes each life-cycle step it receives as "<label>.<Step>" into a journal.
class Recorder : public engine::MonoBehaviour {
 public:
  // The journal is borrowed, not owned, and must outlive the recorder, whose OnDestroy still
  // writes to it.
  explicit Recorder(std::vector<std::string>* journal, std::string label = {}) : journal_(journal), label_(std::move(label)) {}

  // With no label, the name is looked up at each entry, so renaming the object changes later
  // lines.
  void Note(const std::string& step) { journal_->push_back((label_.empty() ? GetName() : label_) + "." + step); }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordFixed) Note("FixedUpdate");
  }
  void Update() override {
    // Noted before the hook runs, so whatever the hook records comes after this entry.
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override {
    if (recordGui) Note("OnGUI");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Note("Quit"); }
  void OnInvoke(const std::string& name) override { Note("Invoke:" + name); }

  std::function<void(Recorder&)> onUpdate;
  bool recordFixed = false;
  bool recordGui = false;

 private:
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace engine_test
