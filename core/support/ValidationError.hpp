#pragma once
// A loaded file broke one or more consistency rules of its content. Every
// issue is one English sentence, in a fixed order; the message is a heading
// naming the file's content followed by one issue per line.

#include <exception>
#include <string>
#include <vector>

namespace ovra {

class ValidationError : public std::exception {
public:
    ValidationError(std::string heading, std::vector<std::string> issues);

    const std::vector<std::string>& issues() const { return issues_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // Equal issues; the heading is not compared.
    friend bool operator==(const ValidationError& a, const ValidationError& b) { return a.issues_ == b.issues_; }

private:
    std::vector<std::string> issues_;
    std::string message_;
};

}  // namespace ovra
