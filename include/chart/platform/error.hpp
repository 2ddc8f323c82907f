// The error value returned by every fallible operation of the library: the exact message text.
#pragma once

#include <string>
#include <utility>

namespace chart::platform {

class Error {
 public:
  Error() = default;
  explicit Error(std::string message) : message_(std::move(message)) {}

  const std::string& message() const noexcept { return message_; }

  friend bool operator==(const Error&, const Error&) = default;

 private:
  std::string message_;
};

}  // namespace chart::platform
