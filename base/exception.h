#pragma once
// Base of every error the system raises with its own message text.

#include <stdexcept>
#include <string>

namespace lumivex {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

}  // namespace lumivex
