#pragma once
// The errors of the application's image pipeline that reach its callers.

#include <exception>

namespace ovra {

class ImagePipelineError : public std::exception {
public:
    enum class Kind { notPersisted };  // a required image file was not written
    explicit ImagePipelineError(Kind kind = Kind::notPersisted) : kind_(kind) {}
    Kind kind() const { return kind_; }
    const char* what() const noexcept override { return "image pipeline: image not persisted"; }

private:
    Kind kind_;
};

}  // namespace ovra
