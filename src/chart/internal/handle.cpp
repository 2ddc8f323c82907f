/*
 * Turns a failed call on a handle into a std::logic_error whose text names the handle and the
 * operation, with separate wording for an absent handle and an operation the object lacks.
 */
#include "chart/internal/handle.hpp"

#include <stdexcept>
#include <string>

namespace chart::internal {

void ThrowAbsent(const char* handle, const char* operation) {
  throw std::logic_error(std::string("chart::") + handle + "::" + operation +
                         " called on an absent handle");
}

void ThrowMissing(const char* handle, const char* operation) {
  throw std::logic_error(std::string("chart::") + handle + "::" + operation +
                         " called on an object that does not offer it");
}

}  // namespace chart::internal
