#pragma once
// Thrown when the work a caller waits for was cancelled through its stop token.

#include <exception>

namespace ovra {

class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

}  // namespace ovra
