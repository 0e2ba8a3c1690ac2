#pragma once

#include "core/app/MonoBehaviourSingle.h"
#include "platform/engine/Task.h"

namespace club {

// The face mode's authorization: asks for what is missing of the camera and microphone (through
// the permission manager), then polls once a second of game time until both are granted and tells
// the scripts (event 100021). One authorization task at a time; it ends with the manager's object.
// Main thread only.
class FaceUnityManager : public TessorEngine::Utility::MonoBehaviourSingle<FaceUnityManager> {
 public:
  static constexpr int FaceModeEvent = 100021;

  bool HasCamPermission() const;
  bool HasMicrophonePermission() const;
  // The microphone first; the camera only when the microphone is granted.
  bool HasMicrophoneAndCam() const;
  // Replaces a running authorization task with a new one.
  void RequestAuthorization();
  // Raises the face-mode event for the scripts.
  void StartFaceMode();

 private:
  engine::Task AuthorizationTask();
  engine::Task authorization_;
};

}  // namespace club
