#include "support/ValidationError.hpp"

#include <utility>

namespace ovra {

ValidationError::ValidationError(std::string heading, std::vector<std::string> issues)
    : issues_(std::move(issues)), message_(std::move(heading)) {
    for (const std::string& issue : issues_) message_ += "\n" + issue;
}

}  // namespace ovra
