/*
 * Passes the scripts' analytics calls to the Firebase and TD managers. Every call goes through
 * Reach, which finds the manager or logs a warning under the call's name, so a null result simply
 * ends the call.
 */
#include "services/AnalyticsFacade.h"

#include "platform/engine/Console.h"
#include "services/FirebaseManager.h"
#include "services/TdManager.h"

namespace club {

namespace {

// The live manager, made when needed; null (with a warning) once it has been released.
template <class Manager>
Manager* Reach(const char* call) {
  // IsReleased is asked first, so that GetInstance is not called for a manager that has already
  // been released.
  Manager* manager = Manager::IsReleased() ? nullptr : Manager::GetInstance();
  if (manager == nullptr)
    engine::Console::LogWarning(std::string("AnalyticsFacade.") + call + ": the manager is released");
  return manager;
}

}  // namespace

void AnalyticsFacade::LogFirebaseEvent(const std::string& name, const Parameters& parameters) {
  if (FirebaseManager* manager = Reach<FirebaseManager>("LogFirebaseEvent"))
    manager->LogEvent(name, parameters);
}

void AnalyticsFacade::TraceTDEvent(const std::string& name, const Parameters& parameters) {
  if (TdManager* manager = Reach<TdManager>("TraceTDEvent")) manager->Track(name, parameters);
}

void AnalyticsFacade::TraceTDUserSet(const Parameters& properties) {
  if (TdManager* manager = Reach<TdManager>("TraceTDUserSet")) manager->UserSetProperties(properties);
}

}  // namespace club
