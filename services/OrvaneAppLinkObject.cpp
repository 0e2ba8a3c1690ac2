/*
 * Takes deep links from the engine, both the one that launched the app and those arriving while it
 * runs, and keeps the decoded "_p" query value of links on the configured host in
 * CachedSingularDDLMessage. The host check and the parameter lookup use the same splitter, so they
 * agree on where host and query end. Awake registers the listener and OnDestroy removes it; a
 * second instance destroys its own game object before registering anything.
 */
#include "services/OrvaneAppLinkObject.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "core/app/AppConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/web/WebRequest.h"

namespace club {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

struct LinkParts {
  std::string host;   // lower case
  std::string query;  // after "?", before "#"
};

// "scheme://[user@]host[:port][/path][?query][#fragment]"; none for anything else.
std::optional<LinkParts> SplitLink(std::string_view url) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  for (char c : url.substr(0, schemeEnd)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  const std::string_view rest = url.substr(schemeEnd + 3);
  const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view host = rest.substr(0, authorityEnd);
  // The user part goes before the port search, otherwise the colon in "user:pw@host" would be
  // taken for the port's and leave "user" as the host.
  if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  // A bracketed IPv6 host keeps its brackets and inner colons: "[::1]:80" gives "[::1]".
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = host.substr(0, close + 1);
  } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty()) return std::nullopt;
  LinkParts parts;
  parts.host = Lower(host);
  const std::string_view tail = rest.substr(authorityEnd);
  // A "?" behind the "#" belongs to the fragment: in "/a#b?c" it stands at 4 and the hash at 2, so
  // the query stays empty.
  if (const std::size_t question = tail.find('?'); question != std::string_view::npos &&
                                                   question < std::min(tail.find('#'), tail.size())) {
    std::string_view query = tail.substr(question + 1);
    query = query.substr(0, std::min(query.find('#'), query.size()));
    parts.query = std::string(query);
  }
  return parts;
}

bool OnHost(const std::string& host, const std::string& linkHost) {
  if (linkHost.empty()) return false;
  if (host == linkHost) return true;
  // Subdomains need the dot: for link host "ex.com", "a.ex.com" has it at index 8 - 6 - 1 = 1 and
  // passes, while "badex.com" has "d" at index 2 and fails.
  return host.size() > linkHost.size() + 1 && host.ends_with(linkHost) &&
         host[host.size() - linkHost.size() - 1] == '.';
}

// Percent escapes decoded as UTF-8: a malformed escape stays as written, bytes that are no UTF-8
// become U+FFFD.
std::string Decode(std::string_view value) {
  return engine::Utf16ToUtf8(engine::Utf8ToUtf16(engine::WebRequest::UnEscapeURL(value)));
}

}  // namespace

void OrvaneAppLinkObject::Awake() {
  if (instance_ && instance_.Get() != this) {
    engine::Destroy(GetGameObject());
    return;
  }
  instance_ = this;
  engine::Ref<OrvaneAppLinkObject> self(this);
  // The lambda holds a Ref and looks the object up at each call, so a link is dropped when Get
  // gives null.
  listener_ = engine::Application::AddDeepLinkActivatedListener([self](const std::string& url) {
    if (OrvaneAppLinkObject* live = self.Get()) live->OnDeepLinkActivated(url);
  });
  const std::string launchUrl = engine::Application::GetAbsoluteURL();
  if (!launchUrl.empty()) OnDeepLinkActivated(launchUrl);
  engine::DontDestroyOnLoad(GetGameObject());
}

void OrvaneAppLinkObject::OnDestroy() {
  if (listener_ != 0) engine::Application::RemoveDeepLinkActivatedListener(listener_);
  listener_ = 0;
}

void OrvaneAppLinkObject::OnDeepLinkActivated(const std::string& url) {
  const std::optional<LinkParts> parts = SplitLink(url);
  const std::string linkHost = Lower(AppConfig::AppLinkHost);
  if (!parts) {
    engine::Console::LogWarning("deep link ignored: no scheme and host in it");
  } else if (OnHost(parts->host, linkHost)) {
    const std::string raw = GetQueryParameter(url, "_p");
    engine::Console::LogWarning("_p: " + raw + " host: " + linkHost);
    // Decoding follows the split at "&", so an escaped "%26" stays inside the value. A matching
    // link without "_p" replaces the earlier message with an empty one.
    CachedSingularDDLMessage = Decode(raw);
    engine::Console::LogWarning("CachedSingularDDLMessage : " + CachedSingularDDLMessage);
  }
  engine::Console::LogWarning("onDeepLinkActivated:" + url);
}

std::string OrvaneAppLinkObject::GetQueryParameter(const std::string& url, const std::string& name) {
  const std::optional<LinkParts> parts = SplitLink(url);
  if (!parts) return {};
  std::string_view query = parts->query;
  while (!query.empty()) {
    const std::size_t amp = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, amp);
    const std::size_t equals = std::min(pair.find('='), pair.size());
    // The first match wins, and the name is compared undecoded. "_p=a=b" gives "a=b"; a bare "_p"
    // gives empty, just like a missing one.
    if (pair.substr(0, equals) == name) return std::string(equals < pair.size() ? pair.substr(equals + 1) : "");
    // Capped at the size, so the last pair, which has no "&" after it, empties the query and ends
    // the loop.
    query.remove_prefix(std::min(amp + 1, query.size()));
  }
  return {};
}

void OrvaneAppLinkObject::ResetForTests() {
  instance_.Reset();
  CachedSingularDDLMessage.clear();
}

}  // namespace club
