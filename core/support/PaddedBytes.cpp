#include "support/PaddedBytes.hpp"

#include <algorithm>
#include <cstring>

#include "support/LargePages.hpp"

namespace ovra {

PaddedBytes::PaddedBytes(std::size_t size) : bytes_(new char[size + padding]), size_(size) {
    // A whole file is usually written over the block right away.
    adviseLargePages(bytes_.get(), size + padding);
    std::memset(bytes_.get() + size, 0, padding);
}

PaddedBytes PaddedBytes::copyOf(std::string_view text) {
    PaddedBytes bytes(text.size());
    if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

void PaddedBytes::truncate(std::size_t size) {
    size_ = std::min(size, size_);
    std::memset(bytes_.get() + size_, 0, padding);
}

}  // namespace ovra
