/*
 * Sends queued requests one after another from a coroutine: Send appends to the shared State, and
 * SendLoop takes the front task, awaits its web request and gives the built response to the task's
 * channel. Close clears the State's manager pointer, which ends the loop, and starts a fresh
 * State, so an old loop cannot take requests of the next opening.
 */
#include "net/http/NoThreadHttpManager.h"

#include <cctype>
#include <exception>

#include "core/app/CoroutineHost.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/web/WebRequest.h"

namespace club {

NoThreadHttpManager::~NoThreadHttpManager() {
  Close();
  state_->manager = nullptr;
  channels_.DetachAll();
}

void NoThreadHttpManager::Send(const std::shared_ptr<HttpChannel>& channel,
                               const std::shared_ptr<HttpRequest>& request) {
  // Also works before Open: the request waits in state_, which Open keeps.
  state_->queue.push_back(HttpTask{channel, request, nullptr});
}

void NoThreadHttpManager::Open() {
  // Set before the loop starts, because SendLoop's first test would end it on a null manager.
  state_->manager = this;
  engine::MonoBehaviour* host = CoroutineHost::Create(HostName);
  host_ = host;
  CreateDefaultChannel();
  host->StartCoroutine(SendLoop(state_));
}

void NoThreadHttpManager::Close() {
  if (engine::MonoBehaviour* host = host_.Get()) engine::Destroy(host->GetGameObject());
  host_ = nullptr;
  channels_.ClearAll();
  // The old loop may wake up once more before its object is gone; it finds no way back and ends.
  state_->manager = nullptr;
  // Requests still queued stay behind in the old State and get no response.
  state_ = std::make_shared<State>();
}

void NoThreadHttpManager::CreateDefaultChannel() {
  SetDefaultChannel(std::make_shared<HttpChannel>());
}

std::shared_ptr<engine::WebRequest> NoThreadHttpManager::CreateWebRequest(const HttpChannel& /*channel*/,
                                                                          const HttpRequest& request) {
  std::string method = request.Method();
  for (char& c : method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto web = engine::WebRequest::Create(request.GetUrl(), method);
  // Whole seconds, rounded down: 2500 ms gives 2, and 400 ms gives 1 instead of 0.
  web->SetTimeout(request.Timeout() >= 1000 ? request.Timeout() / 1000 : 1);
  for (const auto& [name, value] : request.Headers()) web->SetRequestHeader(name, value);
  // A body that is present but empty is still set.
  if (auto body = request.GetBody()) web->SetUploadData(std::move(*body), request.ContentType());
  return web;
}

// Static and given its own shared_ptr, so the coroutine keeps the State alive even when the
// manager is gone.
engine::Task NoThreadHttpManager::SendLoop(std::shared_ptr<State> state) {
  while (state->manager != nullptr) {
    if (state->queue.empty()) {
      co_await engine::NextFrame{};
      continue;
    }
    // Taken off before the wait, so QueuedRequestCount leaves out the request in flight.
    HttpTask task = std::move(state->queue.front());
    state->queue.pop_front();
    std::shared_ptr<engine::WebRequest> web;
    try {
      web = state->manager->CreateWebRequest(*task.channel, *task.request);
      web->SendWebRequest();
    } catch (const std::exception& error) {
      engine::Console::LogError(std::string("http request could not be made: ") + error.what());
      task.channel->OnResponse(task.request,
                               task.channel->BuildResponse(HttpErrorCode::ERR_SYSTEM, 0, {}, std::nullopt));
      continue;
    }
    co_await web;
    // The manager may have closed during the wait; the answer is then dropped.
    if (state->manager == nullptr) co_return;
    const auto status = static_cast<std::int32_t>(web->GetResponseCode());
    if (task.request->Gzip()) engine::Console::LogError("Gzip not support!");
    // BuildResponse turns a body that the response type cannot read into a system error, so one
    // bad reply never ends this loop.
    auto response =
        task.channel->BuildResponse(status == 200 ? HttpErrorCode::ERR_NO : HttpErrorCode::ERR_HTTP, status,
                                    web->GetResponseHeaders(), web->GetData());
    task.channel->OnResponse(task.request, response);
    web->Dispose();
  }
}

}  // namespace club
