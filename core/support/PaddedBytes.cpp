#include "support/PaddedBytes.hpp"

#include <algorithm>
#include <cstring>

namespace ovra {

PaddedBytes::PaddedBytes(std::size_t size) : bytes_(new char[size + padding]), size_(size) {
    std::memset(bytes_.get() + size, 0, padding);
}

void PaddedBytes::truncate(std::size_t size) {
    size_ = std::min(size, size_);
    std::memset(bytes_.get() + size_, 0, padding);
}

}  // namespace ovra
