/*
 * Exposes the socket client GameSocketClient and NetManager, which derives from it, to Lua
 * scripts. Most entries bind a member directly; small free functions stand in where a member has
 * several forms, where nil needs its own treatment, or where Lua's collector must be told about
 * memory. Byte buffers cross the border as shared ByteArray objects, with ToArray and FromArray
 * mapping a missing buffer to a null array and back. The delegate types are registered by name,
 * and those of NetManager also get constructors that scripts can call, added by RegisterDelegates.
 */
#include "bindings/net/NetWraps.h"
#include "net/socket/NetManager.h"

namespace club::bindings {

namespace {

using QVNetwork::NetManager;

// Leaves the timeout to the member itself, so no number for it is repeated here. Together with
// DisconnectWithin it gives Overloads one plain function for each argument count.
void DisconnectDefault(NetManager* manager) { manager->DisconnectServer(); }
void DisconnectWithin(NetManager* manager, int timeoutMs) { manager->DisconnectServer(timeoutMs); }

// Settles the handler type, so the call to Register with a plain Lua function has an address of
// its own, apart from the delegate form in RegisterHandler.
void RegisterFunction(NetManager* manager, int id, const bridge::FunctionHolder& function) {
  manager->Register(id, function);
}
void RegisterHandler(NetManager* manager, int id, const NetManager::MsgStreamCallbackDelegate& handler) {
  manager->Register(id, handler);
}

// Takes the time as a double, which holds whole numbers exactly up to 2^53; ServerTimeOfInt64
// passes a 64-bit integer on without that conversion.
float ServerTimeOfNumber(NetManager* manager, double serverTime) { return manager->GetRealTimeFromServerTime(serverTime); }
float ServerTimeOfInt64(NetManager* manager, std::int64_t serverTime) {
  return manager->GetRealTimeFromServerTime(serverTime);
}

void SendBuffer(NetManager* manager, int id, const bridge::Bytes& payload, bool isWait) {
  manager->SendBuffer(id, payload, isWait);
}

// The payload is a byte array: nil is no array at all, not an empty payload.
void LuaToCsDisposeMessage(NetManager* manager, const std::string& key,
                           const std::shared_ptr<bridge::ByteArray>& payload) {
  // The array is dereferenced below, so a null one has to stop here. An array with zero items
  // passes the check and reaches the manager as an empty payload.
  if (!payload) throw engine::NullReferenceError(std::string(bridge::texts::kNullReference));
  manager->LuaToCsDisposeMessage(key, payload->items);
}

using Tessor::Engine::QVNetwork::GameSocketClient;
using Bytes = GameSocketClient::Bytes;

// A connection fills the client's packet pools, which Lua's collector cannot see: it hears of them,
// so that clients scripts dropped are collected (and their connections closed) before memory runs out.
bool ConnectServer(GameSocketClient* client, const std::string& host, int port, lua_State* L) {
  // The order matters: HeldBytes is read after the connection attempt, since an earlier reading
  // would miss the pools it fills. The amount is reported even when started is false.
  const bool started = client->ConnectServer(host, port);
  bridge::NoteHeldMemory(L, client->HeldBytes());
  return started;
}
// Does for the manager's gateway connection what ConnectServer does for a plain client.
bool ConnectGameServerGateway(NetManager* manager, lua_State* L) {
  const bool started = manager->ConnectGameServerGateway();
  bridge::NoteHeldMemory(L, manager->HeldBytes());
  return started;
}

// Keeps "no buffer" apart from "empty buffer": nullopt gives a null pointer, while zero bytes give
// a real array of length 0. A new array object is made at each call, so two reads of a property
// give two distinct arrays.
std::shared_ptr<bridge::ByteArray> ToArray(std::optional<Bytes> bytes) {
  if (!bytes) return nullptr;
  return std::make_shared<bridge::ByteArray>(std::move(*bytes));
}
// Copies the items instead of moving them, because the script may still hold the same array and go
// on using it.
std::optional<Bytes> FromArray(const std::shared_ptr<bridge::ByteArray>& array) {
  if (!array) return std::nullopt;
  return array->items;
}

}  // namespace

void QVNetwork_NetManagerWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using bridge::Defaults;
  using bridge::Fixed;
  using bridge::Overloads;
  using Tessor::Engine::QVNetwork::GameSocketClient;
  // Naming GameSocketClient as the base ties this class to the one registered further down.
  L.BeginClass<NetManager, GameSocketClient>("NetManager", "QVNetwork.NetManager");
  L.Function("GetInstance", Fixed<&NetManager::GetInstance>);
  L.Function("GetServerZone", Fixed<&NetManager::GetServerZone>);
  L.Function("SetTimeDiff", Fixed<&NetManager::SetTimeDiff>);
  L.Function("GetRealTimeFromServerTime",
             Overloads<Case<&ServerTimeOfNumber, 2>, Case<&ServerTimeOfInt64, 2>>);
  L.Function("GetCurServerTime", Fixed<&NetManager::GetCurServerTime>);
  L.Function("UpdateDefultTimeout", Fixed<&NetManager::UpdateDefultTimeout>);
  // Binds the free function above, not the member, so that the held memory is reported; binding
  // the member directly would lose that.
  L.Function("ConnectGameServerGateway", Fixed<&ConnectGameServerGateway>);
  L.Function("UpdateNetwork", Fixed<&NetManager::UpdateNetwork>);
  L.Function("TimeSync", Fixed<&NetManager::TimeSync>);
  L.Function("DisconnectServer", Overloads<Case<&DisconnectDefault>, Case<&DisconnectWithin>>);
  L.Function("RegisterCsToLua", Fixed<&NetManager::RegisterCsToLua>);
  L.Function("Register", Overloads<Case<&RegisterFunction, 3>, Case<&RegisterHandler, 3>>);
  // LuaToCsRegister is overloaded, so its bare address would be ambiguous as a template argument.
  // The cast picks the form that takes a key and a Lua callback delegate.
  L.Function("LuaToCsRegister",
             Fixed<static_cast<void (NetManager::*)(const std::string&, const NetManager::MsgLuaCallbackDelegate&)>(
                 &NetManager::LuaToCsRegister)>);
  L.Function("LuaRegister", Fixed<&NetManager::LuaRegister>);
  L.Function("CsToLuaRegister", Fixed<&NetManager::CsToLuaRegister>);
  L.Function("Send", Fixed<&NetManager::Send>);
  // A script that passes just an id and a payload gets isWait as true; it must pass false
  // explicitly to turn that off.
  L.Function("SendBuffer", Overloads<Defaults<&SendBuffer, true>>);
  L.Function("ClearUnRspMsgList", Fixed<&NetManager::ClearUnRspMsgList>);
  L.Function("CsToLuaDisposeMessage", Fixed<&NetManager::CsToLuaDisposeMessage>);
  L.Function("LuaToCsDisposeMessage", Fixed<&LuaToCsDisposeMessage>);
  L.Function("DisposeMessage", Fixed<&NetManager::DisposeMessage>);
  L.Function("SendLocalMsgCode", Fixed<&NetManager::SendLocalMsgCode>);
  L.Function("AddWaitResponseFunc", Fixed<&NetManager::AddWaitResponseFunc>);
  L.Function("DoWaitResponseFuncs", Fixed<&NetManager::DoWaitResponseFuncs>);
  L.Function("ClearWaitResponseFuncs", Fixed<&NetManager::ClearWaitResponseFuncs>);
  L.Function("New", bridge::New<NetManager>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("PingValue", bridge::Field<&NetManager::PingValue>);
  L.EndClass();
}

// Registers the delegate types first and then adds their constructors to the table, so a script
// can build a handler of a chosen type, for example to pass to Register.
void QVNetwork_NetManagerWrap::RegisterDelegates(bridge::LuaState& L) {
  L.RegisterDelegate<NetManager::MsgStreamCallbackDelegate>("QVNetwork.NetManager.MsgStreamCallbackDelegate");
  L.RegisterDelegate<NetManager::MsgLuaCallbackDelegate>("QVNetwork.NetManager.MsgLuaCallbackDelegate");
  L.RegisterDelegate<NetManager::MsgCallbackDelegate>("QVNetwork.NetManager.MsgCallbackDelegate");
  // This must be the same short name that BeginClass was given, so that the constructors land
  // beside the class's own functions.
  L.BeginStaticLibrary("NetManager");
  L.Function("MsgStreamCallbackDelegate", bridge::DelegateConstructor<NetManager::MsgStreamCallbackDelegate>);
  L.Function("MsgLuaCallbackDelegate", bridge::DelegateConstructor<NetManager::MsgLuaCallbackDelegate>);
  L.Function("MsgCallbackDelegate", bridge::DelegateConstructor<NetManager::MsgCallbackDelegate>);
  L.EndStaticLibrary();
}

void Tessor_Engine_QVNetwork_GameSocketClientWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using bridge::Fixed;
  using bridge::Get;
  using bridge::Overloads;
  using bridge::Set;
  using MessageToBytes = GameSocketClient::MessageToBytes;
  // Registered before the class because the funcMessageToBytes property passes values of this type
  // in both directions.
  L.RegisterDelegate<MessageToBytes>("Tessor.Engine.QVNetwork.GameSocketClient.MessageToBytes", false);
  L.BeginClass<GameSocketClient>("GameSocketClient", "Tessor.Engine.QVNetwork.GameSocketClient");
  L.Function("DestroyThread", Fixed<&GameSocketClient::DestroyThread>);
  L.Function("ResetData", Fixed<&GameSocketClient::ResetData>);
  L.Function("GetTotalRecvLength", Fixed<&GameSocketClient::GetTotalRecvLength>);
  L.Function("GetTotalSendLength", Fixed<&GameSocketClient::GetTotalSendLength>);
  L.Function("ConnectServer", Fixed<&ConnectServer>);
  L.Function("IsConnected", Fixed<&GameSocketClient::IsConnected>);
  L.Function("DisconnectServer",
             Overloads<Case<[](GameSocketClient* client) { client->DisconnectServer(); }>,
                       Case<[](GameSocketClient* client, int timeoutMs) { client->DisconnectServer(timeoutMs); }>>);
  L.Function("New", bridge::Constructor<GameSocketClient, int, std::shared_ptr<club::SocketBase>>);
  L.Function("__tostring", &bridge::ObjectToString);
  // The process-wide builder: reads push the stored delegate itself (the same proxy each time).
  L.Variable("funcMessageToBytes", Get<[]() { return GameSocketClient::funcMessageToBytes.Get(); }>,
             Set<[](MessageToBytes builder) { GameSocketClient::funcMessageToBytes.Set(std::move(builder)); }>);
  // Reads and writes go through accessor functions of the client, which is why a getter and a
  // setter are paired here instead of a field pointer.
  L.Variable("m_SocketBase", Get<[](GameSocketClient& c) { return c.m_SocketBase(); }>,
             Set<[](GameSocketClient& c, std::shared_ptr<club::SocketBase> t) { c.SetSocketBase(std::move(t)); }>);
  // An absent buffer is read as a null array, and assigning a null array stores nullopt, so a
  // script can clear the buffer as well as replace it.
  L.Variable("m_RecvBuffer", Get<[](GameSocketClient& c) { return ToArray(c.m_RecvBuffer()); }>,
             Set<[](GameSocketClient& c, std::shared_ptr<bridge::ByteArray> b) { c.SetRecvBuffer(FromArray(b)); }>);
  L.Variable("m_SendBuffer", Get<[](GameSocketClient& c) { return ToArray(c.m_SendBuffer()); }>,
             Set<[](GameSocketClient& c, std::shared_ptr<bridge::ByteArray> b) { c.SetSendBuffer(FromArray(b)); }>);
  L.Variable("isDestroy", Get<[](GameSocketClient& c) { return c.isDestroy(); }>,
             Set<[](GameSocketClient& c, bool value) { c.SetDestroy(value); }>);
  // This is a plain data member, so a field binding is enough and no accessor pair is needed.
  L.Variable("isApplicationPause", bridge::Field<&GameSocketClient::isApplicationPause>);
  L.Variable("pollSeconds", Get<[](GameSocketClient& c) { return c.pollSeconds(); }>,
             Set<[](GameSocketClient& c, int wait) { c.SetPollSeconds(wait); }>);
  L.Variable("BiRecvBuffer", Get<[](GameSocketClient& c) { return c.BiRecvBuffer(); }>,
             Set<[](GameSocketClient& c, int value) { c.SetBiRecvBuffer(value); }>);
  L.Variable("BiSendBuffer", Get<[](GameSocketClient& c) { return c.BiSendBuffer(); }>,
             Set<[](GameSocketClient& c, int value) { c.SetBiSendBuffer(value); }>);
  // The null setter leaves this property and the next one without a way for scripts to assign
  // them.
  L.Variable("isAlive", Get<[](GameSocketClient& client) { return client.isAlive(); }>, nullptr);
  L.Variable("NetConnectedMsgID", Get<[](GameSocketClient& c) { return c.NetConnectedMsgID; }>, nullptr);
  L.EndClass();
}

}  // namespace club::bindings
