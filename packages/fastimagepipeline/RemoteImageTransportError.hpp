#pragma once
// A download that failed below HTTP: refused, reset or closed connections,
// time-outs, bodies cut short, answers that are no HTTP at all. New tries
// may help, so downloads retry these.

#include <exception>
#include <string>
#include <utility>

namespace ovra {

class RemoteImageTransportError : public std::exception {
public:
    // `code` is the network library's error number; `message` its description.
    RemoteImageTransportError(int code, std::string message) : code_(code), message_(std::move(message)) {}
    int code() const { return code_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    int code_;
    std::string message_;
};

}  // namespace ovra
