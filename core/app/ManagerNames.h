/*
 * Gathers the string names of the managers as compile-time constants, so a misspelt identifier
 * fails to compile where a misspelt literal would not. The class holds no mutable state and no
 * functions. The constants are plain character pointers, so compare them as text: == on two of
 * them compares addresses.
 */
#pragma once

namespace club {

// The names the app's managers are registered and looked up under in the app facade.
class ManagerNames {
 public:
  static constexpr const char* Lua = "LuaManager";
  static constexpr const char* Game = "GameManager";
  // The text is "TimeManager", without the r of the identifier, so a name cannot be derived by
  // adding "Manager" to the constant's name.
  static constexpr const char* Timer = "TimeManager";
  static constexpr const char* Sound = "SoundManager";
  static constexpr const char* Panel = "PanelManager";
  static constexpr const char* Network = "NetworkManager";
  static constexpr const char* Firebase = "FirebaseManager";
  static constexpr const char* Thread = "ThreadManager";
  static constexpr const char* ObjectPool = "ObjectPoolManager";
  static constexpr const char* Login = "LoginManager";
  static constexpr const char* NetManagertoLua = "NetManagertoLua";
  static constexpr const char* GameConfig = "GameConfigManager";
  static constexpr const char* EntityManagerToLua = "EntityManagerToLua";
  static constexpr const char* LocalDatabase = "LocalDatabaseManager";
  static constexpr const char* Loader = "LoaderManager";
  static constexpr const char* Agora = "AgoraManager";
  static constexpr const char* FaceUnity = "FaceUnityManager";
  static constexpr const char* Permission = "PermissionManager";
  static constexpr const char* Appsfly = "AppsflyManager";
  static constexpr const char* FirebaseRemote = "FirebaseRemoteManager";
  static constexpr const char* CdnDownLoad = "CdnDownLoadManager";
  static constexpr const char* AudioMgr = "AudioMgr";
  static constexpr const char* Td = "TdManager";
  static constexpr const char* Ad = "AdManager";
};

}  // namespace club
