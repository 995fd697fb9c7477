// The error family of the widget layer: every error the layer raises is an
// Exception carrying a message; EAbort is the silent one that reports nothing.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Raised to leave a handler without a word: the dispatcher drops it.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// The stored description of a form was not found, or could not be read.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A picture or icon could not be decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
