#pragma once

// The scene the video component tests play a shipped clip in: an inactive object with a media
// player and a video component, and an inactive child holding the surface it shows.
#include <filesystem>
#include <fstream>

#include "assets/video/PigVedio.h"
#include "platform/engine/Engine.h"
#include "platform/video/MediaPlayer.h"
#include "platform/video/VideoSurface.h"

namespace club::test {

struct PigVideoScene {
  engine::GameObject* root = nullptr;
  video::MediaPlayer* media = nullptr;
  engine::GameObject* shown = nullptr;
  video::VideoSurface* surface = nullptr;
  PigVedio* pig = nullptr;
};

// The objects stay inactive: the caller wires the component and activates the root.
inline PigVideoScene MakePigVideoScene() {
  PigVideoScene scene;
  scene.root = engine::GameObject::Create("pig");
  scene.root->SetActive(false);
  scene.media = scene.root->AddComponent<video::MediaPlayer>();
  scene.shown = engine::GameObject::Create("surface", scene.root);
  scene.shown->SetActive(false);
  scene.surface = scene.shown->AddComponent<video::VideoSurface>();
  scene.pig = scene.root->AddComponent<PigVedio>();
  return scene;
}

// The shipped clip "intro" under the streaming assets folder.
inline void WriteShippedClip(const std::filesystem::path& streaming) {
  std::filesystem::create_directories(streaming / "video");
  std::ofstream(streaming / "video/intro.mp4") << "clip";
}

}  // namespace club::test
