#include "fastimagepipeline/HostNameResolver.hpp"

#include <system_error>
#include <thread>
#include <utility>

#include <netdb.h>
#include <sys/socket.h>

namespace ovra {

namespace {

bool resolvesNow(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    const bool resolves = result == 0 && found != nullptr;
    if (found) freeaddrinfo(found);
    return resolves;
}

class SystemHostNameResolver final : public HostNameResolver {
public:
    void resolve(std::string host, Answer answer) const override {
        try {
            std::thread([host = std::move(host), answer]() mutable {
                const bool resolves = resolvesNow(host);
                answer(resolves);
            }).detach();
        } catch (const std::system_error&) {
            answer(true);
        }
    }
};

}  // namespace

const HostNameResolver& HostNameResolver::system() {
    static const SystemHostNameResolver resolver;
    return resolver;
}

}  // namespace ovra
