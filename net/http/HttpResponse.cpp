/*
 * Copies the body byte for byte into a string; an empty body gives "", a missing one throws.
 */
#include "net/http/HttpResponse.h"

#include <stdexcept>

namespace club {

std::string HttpResponse::Text() const {
  if (!data_) throw std::logic_error("HttpResponse.Text: the response has no data");
  return std::string(data_->begin(), data_->end());
}

}  // namespace club
