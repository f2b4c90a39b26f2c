#include "support/Json.hpp"

#include <simdjson.h>

#include <bit>
#include <cstring>

#include "support/Text.hpp"

namespace ovra::json {
namespace {

static_assert(sizeof(simdjson::dom::element) == 16);
static_assert(sizeof(simdjson::dom::array) == 16);
static_assert(sizeof(simdjson::dom::object) == 16);

template <class T>
T load(const unsigned char* storage) {
    T value;
    std::memcpy(static_cast<void*>(&value), storage, sizeof(T));
    return value;
}
template <class T>
void store(unsigned char* storage, const T& value) {
    std::memcpy(storage, static_cast<const void*>(&value), sizeof(T));
}

const char* nameOf(simdjson::dom::element_type type) {
    using simdjson::dom::element_type;
    switch (type) {
    case element_type::ARRAY: return "array";
    case element_type::OBJECT: return "object";
    case element_type::INT64:
    case element_type::UINT64: return "integer";
    case element_type::DOUBLE: return "number";
    case element_type::STRING: return "string";
    case element_type::BOOL: return "boolean";
    case element_type::NULL_VALUE: return "null";
    }
    return "value";
}

}  // namespace

JsonError::JsonError(std::string path, std::string reason) : path_(std::move(path)), reason_(std::move(reason)) {
    rebuild();
}

void JsonError::prependKey(std::string_view key) {
    std::string path(key);
    if (!path_.empty() && path_.front() != '[') path.push_back('.');
    path += path_;
    path_ = std::move(path);
    rebuild();
}

void JsonError::prependIndex(std::size_t index) {
    std::string path = "[" + std::to_string(index) + "]";
    if (!path_.empty() && path_.front() != '[') path.push_back('.');
    path += path_;
    path_ = std::move(path);
    rebuild();
}

void JsonError::rebuild() { message_ = path_.empty() ? reason_ : path_ + ": " + reason_; }

// MARK: - Value

namespace {
simdjson::dom::element elementOf(const unsigned char* storage) { return load<simdjson::dom::element>(storage); }

[[noreturn]] void wrongType(const char* expected, simdjson::dom::element element) {
    throw JsonError({}, std::string("expected ") + expected + ", found " + nameOf(element.type()));
}
}  // namespace

bool Value::isNull() const { return elementOf(storage_).is_null(); }
bool Value::isObject() const { return elementOf(storage_).is_object(); }
bool Value::isArray() const { return elementOf(storage_).is_array(); }
bool Value::isString() const { return elementOf(storage_).is_string(); }
const char* Value::typeName() const { return nameOf(elementOf(storage_).type()); }

Object Value::object() const {
    const auto element = elementOf(storage_);
    simdjson::dom::object object;
    if (element.get_object().get(object)) wrongType("an object", element);
    Object out;
    store(out.storage_, object);
    return out;
}

Array Value::array() const {
    const auto element = elementOf(storage_);
    simdjson::dom::array array;
    if (element.get_array().get(array)) wrongType("an array", element);
    Array out;
    store(out.storage_, array);
    return out;
}

std::string_view Value::rawString() const {
    const auto element = elementOf(storage_);
    std::string_view text;
    if (element.get_string().get(text)) wrongType("a string", element);
    return text;
}

std::string Value::string() const { return text::nfc(rawString()); }

std::int64_t Value::int64() const {
    const auto element = elementOf(storage_);
    switch (element.type()) {
    case simdjson::dom::element_type::INT64: return element.get_int64().value_unsafe();
    case simdjson::dom::element_type::UINT64: throw JsonError({}, "integer out of the signed 64-bit range");
    case simdjson::dom::element_type::DOUBLE:
        throw JsonError({}, "expected an integer, found a number with a fraction or exponent (or beyond 64 bits)");
    default: wrongType("an integer", element);
    }
}

double Value::number() const {
    const auto element = elementOf(storage_);
    switch (element.type()) {
    case simdjson::dom::element_type::INT64: return static_cast<double>(element.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64: return static_cast<double>(element.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE: return element.get_double().value_unsafe();
    default: wrongType("a number", element);
    }
}

bool Value::boolean() const {
    const auto element = elementOf(storage_);
    bool value = false;
    if (element.get_bool().get(value)) wrongType("a boolean", element);
    return value;
}

Url Value::url() const {
    // A URL is ASCII, which is its own NFC, so the stored text is parsed
    // without a normalised copy. Text that fails may still become a URL
    // through NFC (U+212A KELVIN SIGN composes to "K").
    const std::string_view raw = rawString();
    if (auto url = Url::parse(raw)) return std::move(*url);
    const std::string text = text::nfc(raw);
    if (text != raw) {
        if (auto url = Url::parse(text)) return std::move(*url);
    }
    throw JsonError({}, "not a valid URL: \"" + text + "\"");
}

// MARK: - Array

std::size_t Array::size() const { return load<simdjson::dom::array>(storage_).size(); }

Value Array::at(std::size_t index) const {
    std::size_t i = 0;
    for (simdjson::dom::element element : load<simdjson::dom::array>(storage_)) {
        if (i++ == index) {
            Value out;
            store(out.storage_, element);
            return out;
        }
    }
    throw JsonError("[" + std::to_string(index) + "]", "index out of range");
}

void Array::visitImpl(void* context, Visitor visitor) const {
    std::size_t i = 0;
    for (simdjson::dom::element element : load<simdjson::dom::array>(storage_)) {
        Value value;
        store(value.storage_, element);
        visitor(context, i++, value);
    }
}

// MARK: - Object

Object::Object(const Object& other) noexcept { std::memcpy(storage_, other.storage_, sizeof storage_); }

Object& Object::operator=(const Object& other) noexcept {
    std::memcpy(storage_, other.storage_, sizeof storage_);
    index_ = nullptr;
    return *this;
}

std::optional<Value> Object::find(std::string_view key) const {
    simdjson::dom::element element;
    const unsigned char* listed = nullptr;
    if (index_ != nullptr && index_->lookup(key, listed)) {
        if (listed == nullptr) return std::nullopt;
        element = load<simdjson::dom::element>(listed);
    } else if (load<simdjson::dom::object>(storage_).at_key(key).get(element)) {
        return std::nullopt;
    }
    if (element.is_null()) return std::nullopt;
    Value out;
    store(out.storage_, element);
    return out;
}

Value Object::required(std::string_view key) const {
    if (auto value = find(key)) return *value;
    throw JsonError(std::string(key), "missing required key");
}

std::size_t Object::size() const { return load<simdjson::dom::object>(storage_).size(); }

IndexedObject::IndexedObject(const Object& object) : object_(object) {
    object_.index_ = this;
    const auto members = load<simdjson::dom::object>(object_.storage_);
    std::uint32_t count = 0;
    for (auto it = members.begin(), end = members.end(); it != end; ++it) {
        if (count == capacity) return;  // too many: lookups walk the object
        const std::uint32_t length = it.key_length();
        if (length < longKey) byLength_[length] |= std::uint32_t{1} << count;
        keys_[count] = it.key_c_str();
        store(values_[count], it.value());
        ++count;
    }
    count_ = count;
    listed_ = true;
}

namespace {

// Whether the `n` bytes (fewer than 32) at `a` and `b` are equal, read as a
// few overlapping words instead of through a call to memcmp.
bool sameShortBytes(const char* a, const char* b, std::size_t n) {
    const auto word = [](const char* p, std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, p + at, sizeof w);
        return w;
    };
    const auto half = [](const char* p, std::size_t at) {
        std::uint32_t w;
        std::memcpy(&w, p + at, sizeof w);
        return w;
    };
    if (n >= 16) {
        return ((word(a, 0) ^ word(b, 0)) | (word(a, 8) ^ word(b, 8)) | (word(a, n - 16) ^ word(b, n - 16)) |
                (word(a, n - 8) ^ word(b, n - 8))) == 0;
    }
    if (n >= 8) return ((word(a, 0) ^ word(b, 0)) | (word(a, n - 8) ^ word(b, n - 8))) == 0;
    if (n >= 4) return ((half(a, 0) ^ half(b, 0)) | (half(a, n - 4) ^ half(b, n - 4))) == 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

bool IndexedObject::lookup(std::string_view key, const unsigned char*& found) const {
    if (!listed_ || key.size() >= longKey) return false;
    found = nullptr;
    // The members whose key has this length, first member first.
    for (std::uint32_t candidates = byLength_[key.size()]; candidates != 0; candidates &= candidates - 1) {
        const int i = std::countr_zero(candidates);
        if (sameShortBytes(keys_[i], key.data(), key.size())) {
            found = values_[i];
            return true;
        }
    }
    return true;
}

void Object::visitImpl(void* context, Visitor visitor) const {
    for (auto member : load<simdjson::dom::object>(storage_)) {
        Value value;
        store(value.storage_, member.value);
        visitor(context, member.key, value);
    }
}

std::string Object::string(std::string_view key) const {
    return decode(key, [](const Value& v) { return v.string(); });
}
std::optional<std::string> Object::optString(std::string_view key) const {
    return optDecode(key, [](const Value& v) { return v.string(); });
}
std::int64_t Object::int64(std::string_view key) const {
    return decode(key, [](const Value& v) { return v.int64(); });
}
std::optional<std::int64_t> Object::optInt64(std::string_view key) const {
    return optDecode(key, [](const Value& v) { return v.int64(); });
}
double Object::number(std::string_view key) const {
    return decode(key, [](const Value& v) { return v.number(); });
}
std::optional<double> Object::optNumber(std::string_view key) const {
    return optDecode(key, [](const Value& v) { return v.number(); });
}
bool Object::boolean(std::string_view key) const {
    return decode(key, [](const Value& v) { return v.boolean(); });
}
std::optional<bool> Object::optBoolean(std::string_view key) const {
    return optDecode(key, [](const Value& v) { return v.boolean(); });
}
Url Object::url(std::string_view key) const {
    return decode(key, [](const Value& v) { return v.url(); });
}
std::optional<Url> Object::optUrl(std::string_view key) const {
    return optDecode(key, [](const Value& v) { return v.url(); });
}
std::vector<std::string> Object::stringList(std::string_view key) const {
    return list(key, [](const Value& v) { return v.string(); });
}
std::vector<std::string> Object::optStringList(std::string_view key) const {
    return optList(key, [](const Value& v) { return v.string(); });
}

// MARK: - Document

struct Document::Impl {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
};

namespace {
void throwOnParseError(simdjson::error_code error) {
    if (error == simdjson::UTF8_ERROR) throw JsonError({}, "invalid UTF-8");
    if (error == simdjson::NUMBER_ERROR) {
        throw JsonError({}, std::string("invalid number: ") + simdjson::error_message(error));
    }
    if (error) throw JsonError({}, std::string("invalid JSON: ") + simdjson::error_message(error));
}
}  // namespace

Document::Document() : impl_(new Impl) {}
Document::Document(Document&& other) noexcept : impl_(other.impl_) { other.impl_ = nullptr; }
Document& Document::operator=(Document&& other) noexcept {
    if (this != &other) {
        delete impl_;
        impl_ = other.impl_;
        other.impl_ = nullptr;
    }
    return *this;
}
Document::~Document() { delete impl_; }

Document Document::parse(std::string_view bytes) {
    // An empty view may carry a null pointer, which the parser would copy from.
    if (bytes.empty()) bytes = std::string_view("", 0);
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes.remove_prefix(3);
    }
    Document document;
    const auto error = document.impl_->parser.parse(bytes.data(), bytes.size(), true).get(document.impl_->root);
    throwOnParseError(error);
    return document;
}

struct Parser::Impl {
    simdjson::dom::parser parser;
};

Parser::Parser() : impl_(new Impl) {}
Parser::Parser(Parser&& other) noexcept : impl_(other.impl_) { other.impl_ = nullptr; }
Parser& Parser::operator=(Parser&& other) noexcept {
    if (this != &other) {
        delete impl_;
        impl_ = other.impl_;
        other.impl_ = nullptr;
    }
    return *this;
}
Parser::~Parser() { delete impl_; }

Value Parser::parse(const PaddedBytes& bytes) {
    static_assert(PaddedBytes::padding >= simdjson::SIMDJSON_PADDING);
    std::string_view text = bytes.view();
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        text.remove_prefix(3);
    }
    simdjson::dom::element root;
    throwOnParseError(impl_->parser.parse(text.data(), text.size(), false).get(root));
    Value out;
    store(out.storage_, root);
    return out;
}

Value Parser::parseInPlace(const char* data, std::size_t size) {
    simdjson::dom::element root;
    throwOnParseError(impl_->parser.parse(data, size, false).get(root));
    Value out;
    store(out.storage_, root);
    return out;
}

Value Document::root() const {
    Value out;
    store(out.storage_, impl_->root);
    return out;
}

}  // namespace ovra::json
