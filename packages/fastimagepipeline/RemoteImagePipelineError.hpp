#pragma once
// Failures of the remote image pipeline that reach its callers.

#include <exception>

namespace ovra {

class RemoteImagePipelineError : public std::exception {
public:
    enum class Kind {
        badResponse,              // carries the HTTP status, 0 when the response is not HTTP
        invalidImageData,         // the bytes or file do not open as an image source
        decodeFailed,             // the source has no decodable image
        missingPersistentSource,  // a write found neither a file nor bytes to store
    };

    static RemoteImagePipelineError badResponse(int statusCode) { return {Kind::badResponse, statusCode}; }
    static RemoteImagePipelineError invalidImageData() { return {Kind::invalidImageData, 0}; }
    static RemoteImagePipelineError decodeFailed() { return {Kind::decodeFailed, 0}; }
    static RemoteImagePipelineError missingPersistentSource() { return {Kind::missingPersistentSource, 0}; }

    Kind kind() const { return kind_; }
    int statusCode() const { return statusCode_; }
    const char* what() const noexcept override;

    friend bool operator==(const RemoteImagePipelineError& a, const RemoteImagePipelineError& b) {
        return a.kind_ == b.kind_ && a.statusCode_ == b.statusCode_;
    }

private:
    RemoteImagePipelineError(Kind kind, int statusCode) : kind_(kind), statusCode_(statusCode) {}
    Kind kind_;
    int statusCode_;
};

}  // namespace ovra
