#pragma once
// Strict JSON reading for every data file of the model.
//
// Rules: keys exactly as written; unknown keys are ignored; a null optional
// equals a missing one; a missing or null required key fails; no coercion
// (an integer field accepts only integer literals within signed 64 bits, a
// double field also accepts integer literals); enumerations by exact raw
// value; every decoded string is normalised to NFC; a leading UTF-8
// byte-order mark is accepted and invalid UTF-8 fails.
//
// Errors carry the key path of the failing value, as in
// "artworks[12].license". Paths are assembled while the error travels up
// through the accessors of Object and Array, so navigate nested values with
// the callback forms (decode, optDecode, list, optList, map, forEach) to get
// the whole path. Values are views into their Document and must not outlive it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/Enum.hpp"
#include "support/PaddedBytes.hpp"
#include "support/Url.hpp"

namespace ovra::json {

class JsonError : public std::exception {
public:
    JsonError(std::string path, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    const char* what() const noexcept override { return message_.c_str(); }

    void prependKey(std::string_view key);
    void prependIndex(std::size_t index);

private:
    void rebuild();
    std::string path_;
    std::string reason_;
    std::string message_;
};

class Object;
class Array;

class Value {
public:
    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    // "null", "boolean", "integer", "number", "string", "array" or "object".
    const char* typeName() const;

    Object object() const;
    Array array() const;
    // NFC-normalised copy.
    std::string string() const;
    // The text as stored, not normalised; valid while the document lives.
    std::string_view rawString() const;
    std::int64_t int64() const;
    double number() const;
    bool boolean() const;
    Url url() const;

    template <RawEnum E>
    E enumeration() const {
        const std::string_view raw = rawString();
        if (auto value = enumFromRaw<E>(raw)) return *value;
        throw JsonError({}, "unknown value \"" + std::string(raw) + "\"");
    }

private:
    friend class Object;
    friend class Array;
    friend class Document;
    friend class Parser;
    alignas(8) unsigned char storage_[16]{};
};

namespace detail {
template <class F>
auto wrapKey(std::string_view key, F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (JsonError& error) {
        error.prependKey(key);
        throw;
    }
}
template <class F>
auto wrapIndex(std::size_t index, F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (JsonError& error) {
        error.prependIndex(index);
        throw;
    }
}
}  // namespace detail

class Array {
public:
    std::size_t size() const;
    // The element at `index`; walks the array, so prefer map or forEach.
    Value at(std::size_t index) const;

    // Decodes every element with `f`; an error names the element's index.
    template <class F>
    auto map(F&& f) const -> std::vector<std::decay_t<decltype(f(std::declval<const Value&>()))>> {
        std::vector<std::decay_t<decltype(f(std::declval<const Value&>()))>> out;
        out.reserve(size());
        visit([&](std::size_t i, const Value& element) {
            out.push_back(detail::wrapIndex(i, [&] { return f(element); }));
        });
        return out;
    }

    template <class F>
    void forEach(F&& f) const {
        visit([&](std::size_t i, const Value& element) { detail::wrapIndex(i, [&] { f(i, element); }); });
    }

private:
    friend class Value;
    using Visitor = void (*)(void*, std::size_t, const Value&);
    void visitImpl(void* context, Visitor visitor) const;
    template <class F>
    void visit(F&& f) const {
        visitImpl(&f, [](void* context, std::size_t i, const Value& v) {
            (*static_cast<std::remove_reference_t<F>*>(context))(i, v);
        });
    }
    alignas(8) unsigned char storage_[16]{};
};

class IndexedObject;

class Object {
public:
    Object() = default;
    // A copy looks its keys up itself, whatever the original used.
    Object(const Object& other) noexcept;
    Object& operator=(const Object& other) noexcept;

    // The value of `key` when it is present and not null.
    std::optional<Value> find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).has_value(); }
    // The value of `key`; missing or null fails with "missing required key".
    Value required(std::string_view key) const;
    std::size_t size() const;

    template <class F>
    auto decode(std::string_view key, F&& f) const -> decltype(f(std::declval<const Value&>())) {
        const Value value = required(key);
        return detail::wrapKey(key, [&] { return f(value); });
    }
    template <class F>
    auto optDecode(std::string_view key, F&& f) const
        -> std::optional<std::decay_t<decltype(f(std::declval<const Value&>()))>> {
        auto value = find(key);
        if (!value) return std::nullopt;
        return detail::wrapKey(key, [&] { return f(*value); });
    }
    // A required array, each element decoded with `f`.
    template <class F>
    auto list(std::string_view key, F&& f) const {
        return decode(key, [&](const Value& v) { return v.array().map(f); });
    }
    // An optional array: missing or null gives the empty list.
    template <class F>
    auto optList(std::string_view key, F&& f) const {
        auto result = optDecode(key, [&](const Value& v) { return v.array().map(f); });
        using List = typename decltype(result)::value_type;
        return result ? std::move(*result) : List{};
    }

    std::string string(std::string_view key) const;
    std::optional<std::string> optString(std::string_view key) const;
    std::int64_t int64(std::string_view key) const;
    std::optional<std::int64_t> optInt64(std::string_view key) const;
    double number(std::string_view key) const;
    std::optional<double> optNumber(std::string_view key) const;
    bool boolean(std::string_view key) const;
    std::optional<bool> optBoolean(std::string_view key) const;
    Url url(std::string_view key) const;
    std::optional<Url> optUrl(std::string_view key) const;

    template <RawEnum E>
    E enumeration(std::string_view key) const {
        return decode(key, [](const Value& v) { return v.enumeration<E>(); });
    }
    template <RawEnum E>
    std::optional<E> optEnumeration(std::string_view key) const {
        return optDecode(key, [](const Value& v) { return v.enumeration<E>(); });
    }
    template <RawEnum E>
    std::vector<E> enumerationList(std::string_view key) const {
        return list(key, [](const Value& v) { return v.enumeration<E>(); });
    }
    std::vector<std::string> stringList(std::string_view key) const;
    std::vector<std::string> optStringList(std::string_view key) const;

    // Visits every member in file order, nulls included; an error names the key.
    template <class F>
    void forEach(F&& f) const {
        visit([&](std::string_view key, const Value& value) { detail::wrapKey(key, [&] { f(key, value); }); });
    }

private:
    friend class Value;
    friend class IndexedObject;
    using Visitor = void (*)(void*, std::string_view, const Value&);
    void visitImpl(void* context, Visitor visitor) const;
    template <class F>
    void visit(F&& f) const {
        visitImpl(&f, [](void* context, std::string_view key, const Value& v) {
            (*static_cast<std::remove_reference_t<F>*>(context))(key, v);
        });
    }
    alignas(8) unsigned char storage_[16]{};
    const IndexedObject* index_ = nullptr;
};

// An object whose keys are listed once, for a decoder that looks up many of
// them: each lookup then reads the list instead of walking the object.
// Lookups give exactly what Object gives (the first member of a repeated key;
// null counts as missing). Use it through object(), within its lifetime.
class IndexedObject {
public:
    explicit IndexedObject(const Object& object);
    explicit IndexedObject(const Value& value) : IndexedObject(value.object()) {}
    IndexedObject(const IndexedObject&) = delete;
    IndexedObject& operator=(const IndexedObject&) = delete;

    const Object& object() const { return object_; }

private:
    friend class Object;
    // Objects with more members, and keys this long or longer, are looked up
    // by walking the object.
    static constexpr std::size_t capacity = 32;
    static constexpr std::size_t longKey = 32;

    // Whether the list answers for `key`; then `found` is set when a member has it.
    bool lookup(std::string_view key, const unsigned char*& found) const;

    Object object_;
    bool listed_ = false;
    std::uint32_t count_ = 0;
    // Bit i of byLength[n] is set when member i's key has n bytes.
    std::uint32_t byLength_[longKey]{};
    const char* keys_[capacity];
    alignas(8) unsigned char values_[capacity][16];
};

// A parsed JSON document. Values taken from it stay valid while it lives.
class Document {
public:
    // Fails with a JsonError (empty path) on invalid UTF-8 or invalid JSON.
    static Document parse(std::string_view bytes);

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    Value root() const;

private:
    Document();
    struct Impl;
    Impl* impl_ = nullptr;
};

// A parser that keeps its buffers from one document to the next, for
// loading several files in a row. Padded bytes are parsed where they are,
// without a copy.
class Parser {
public:
    Parser();
    Parser(Parser&&) noexcept;
    Parser& operator=(Parser&&) noexcept;
    ~Parser();

    // The root of `bytes`, valid while `bytes` lives and until this parser
    // parses again. Fails as Document::parse does.
    Value parse(const PaddedBytes& bytes);

private:
    friend class PiecewiseObject;
    // The root of `size` bytes at `data`, followed by readable padding.
    Value parseInPlace(const char* data, std::size_t size);
    struct Impl;
    Impl* impl_ = nullptr;
};

// A document whose root is an object, read without parsing it as a whole:
// each large member (an array or object) is parsed in slices of whole
// elements, so the parser's working space is that of one slice rather than
// that of the document. Use it through decodePiecewise.
class PiecewiseObject {
public:
    // Thrown when the document is not one the slices can read (invalid JSON,
    // a repeated or missing member, a member of another type, a deep
    // nesting); decodePiecewise then reads the whole document instead.
    struct Unreadable {};

    // Slices hold about this many bytes (at least one element each).
    static constexpr std::size_t defaultSliceBytes = std::size_t{1} << 18;

    // Locates the members of `bytes`; throws Unreadable. The bytes are
    // changed while a slice is parsed and restored before it is decoded.
    PiecewiseObject(PaddedBytes& bytes, Parser& parser, std::size_t sliceBytes = defaultSliceBytes);
    PiecewiseObject(const PiecewiseObject&) = delete;
    PiecewiseObject& operator=(const PiecewiseObject&) = delete;

    // The number of elements (or members) of the array (or object) member `key`.
    std::size_t size(std::string_view key) const;
    // Calls `f(element)` for every element of the array member `key`, in order.
    template <class F>
    void forEachElement(std::string_view key, F&& f) {
        visitSlices(key, '[', &f, [](void* context, const Value& slice) {
            slice.array().forEach([&](std::size_t, const Value& element) {
                (*static_cast<std::remove_reference_t<F>*>(context))(element);
            });
        });
    }
    // The elements of the array member `key`, each decoded with `f`.
    template <class F>
    auto list(std::string_view key, F&& f) -> std::vector<std::decay_t<decltype(f(std::declval<const Value&>()))>> {
        std::vector<std::decay_t<decltype(f(std::declval<const Value&>()))>> out;
        out.reserve(size(key));
        forEachElement(key, [&](const Value& element) { out.push_back(f(element)); });
        return out;
    }
    // Calls `f(key, value)` for every member of the object member `key`, in file order.
    template <class F>
    void forEachMember(std::string_view key, F&& f) {
        visitSlices(key, '{', &f, [](void* context, const Value& slice) {
            slice.object().forEach([&](std::string_view name, const Value& value) {
                (*static_cast<std::remove_reference_t<F>*>(context))(name, value);
            });
        });
    }
    // Checks that the members not read are valid JSON; throws Unreadable.
    void finish();

private:
    struct Member {
        std::string key;
        std::size_t begin = 0;
        std::size_t end = 0;
        // Positions of the commas between the elements of an array or object value.
        std::vector<std::size_t> separators;
        std::size_t count = 0;
        bool read = false;
    };
    using SliceVisitor = void (*)(void*, const Value&);
    Member& member(std::string_view key);
    const Member& member(std::string_view key) const;
    void visitSlices(std::string_view key, char open, void* context, SliceVisitor visitor);
    void visitSlices(Member& member, void* context, SliceVisitor visitor);

    PaddedBytes& bytes_;
    Parser& parser_;
    std::size_t sliceBytes_;
    std::vector<Member> members_;
};

// Decodes `bytes`, whose root should be an object, with `pieces` reading a
// PiecewiseObject. Whenever the pieces cannot be read or decoding fails, the
// whole document is parsed and decoded by `whole` from its root value, so the
// result or the error is always exactly that of decoding the whole document.
template <class Pieces, class Whole>
auto decodePiecewise(PaddedBytes& bytes, Parser& parser, Pieces&& pieces, Whole&& whole,
                     std::size_t sliceBytes = PiecewiseObject::defaultSliceBytes)
    -> decltype(whole(std::declval<const Value&>())) {
    try {
        PiecewiseObject root(bytes, parser, sliceBytes);
        auto result = pieces(root);
        root.finish();
        return result;
    } catch (const PiecewiseObject::Unreadable&) {
    } catch (const JsonError&) {}
    return whole(parser.parse(bytes));
}

// Parses `bytes` and decodes its root value with `f`.
template <class F>
auto decode(std::string_view bytes, F&& f) {
    const Document document = Document::parse(bytes);
    return f(document.root());
}

}  // namespace ovra::json

namespace ovra {

// The JSON decoder of a record type, specialised in the record's own
// "<Record>Json.hpp" so that the record header stays free of JSON; the
// matching encoder is the overload toJson(const Record&) declared there.
template <class T>
T fromJson(const json::Value& value);

}  // namespace ovra
