#pragma once

#include <string_view>

#include <QString>

namespace ovra {

// Text of the model (UTF-8) as Qt text.
inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace ovra
