/*
 * Encodes form parts as a request body in one of two formats, chosen by whether a binary part
 * exists. The Add methods only append to parts_; Encode and GetContentType work from that list
 * when asked, with nothing cached. In the multipart case both call Boundary and get the same text,
 * as long as the form does not change between the two calls.
 */
#include "platform/engine/web/WebForm.h"

#include <algorithm>
#include <random>

#include "platform/engine/web/WebRequest.h"

namespace engine {
namespace {

void Append(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

bool Contains(const std::vector<std::uint8_t>& data, const std::string& needle) {
  return std::search(data.begin(), data.end(), needle.begin(), needle.end()) != data.end();
}

// Quotes in a part's name or file name would end the quoted text early.
std::string QuoteSafe(std::string text) {
  for (char& c : text) {
    if (c == '"' || c == '\r' || c == '\n') c = '_';
  }
  return text;
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
  parts_.push_back({std::move(name), std::vector<std::uint8_t>(value.begin(), value.end()), {}, {}, false});
}

// One such part, even with no bytes, turns the whole form into multipart, text fields included.
void WebForm::AddBinaryData(std::string name, std::vector<std::uint8_t> data, std::string fileName,
                            std::string mimeType) {
  parts_.push_back({std::move(name), std::move(data), std::move(fileName), std::move(mimeType), true});
}

bool WebForm::HasBinary() const {
  return std::any_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.binary; });
}

std::string WebForm::Boundary() const {
  // Derived from the content, so that Encode and GetContentType agree without state, and
  // lengthened until no part contains it.
  std::size_t seed = parts_.size();
  // One part named "a" with 3 bytes gives 1 * 31 + 3 + 1 = 35. The unsigned sum may wrap around,
  // as it only has to repeat for the same form.
  for (const Part& part : parts_) seed = seed * 31 + part.data.size() + part.name.size();
  std::mt19937_64 random(seed);
  static constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string boundary = "----ClubFormBoundary";
  for (;;) {
    // The - 1 leaves out the literal's closing zero byte, so 62 characters can be drawn. A first
    // try is 20 + 16 = 36 characters long; a clash adds 16 more.
    for (int i = 0; i < 16; ++i) boundary += alphabet[random() % (sizeof(alphabet) - 1)];
    bool clash = false;
    for (const Part& part : parts_) clash = clash || Contains(part.data, boundary);
    if (!clash) return boundary;
  }
}

std::vector<std::uint8_t> WebForm::Encode() const {
  std::vector<std::uint8_t> out;
  if (!HasBinary()) {
    for (const Part& part : parts_) {
      // Each part writes at least its "=", so out is empty only before the first one.
      if (!out.empty()) out.push_back('&');
      Append(out, WebRequest::EscapeURL(part.name));
      out.push_back('=');
      Append(out, WebRequest::EscapeURL(
                      std::string_view(reinterpret_cast<const char*>(part.data.data()), part.data.size())));
    }
    return out;
  }
  const std::string boundary = Boundary();
  for (const Part& part : parts_) {
    Append(out,
           "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + QuoteSafe(part.name) + "\"");
    if (part.binary) {
      Append(out, "; filename=\"" + QuoteSafe(part.fileName.empty() ? part.name + ".dat" : part.fileName) +
                      "\"\r\n");
      Append(out, "Content-Type: " + (part.mimeType.empty() ? std::string("application/octet-stream")
                                                            : QuoteSafe(part.mimeType)));
    } else {
      Append(out, "\r\nContent-Type: text/plain; charset=utf-8");
    }
    Append(out, "\r\n\r\n");
    out.insert(out.end(), part.data.begin(), part.data.end());
    // This line break belongs to the delimiter that follows, not to the part's data.
    Append(out, "\r\n");
  }
  Append(out, "--" + boundary + "--\r\n");
  return out;
}

std::string WebForm::GetContentType() const {
  if (!HasBinary()) return "application/x-www-form-urlencoded";
  return "multipart/form-data; boundary=" + Boundary();
}

}  // namespace engine
