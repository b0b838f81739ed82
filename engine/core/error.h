#pragma once

#include <string>
#include <utility>

// Engine error codes: the program reports failures through these, never through exceptions.
enum class Error {
    OK,
    FAILED,
    ERR_FILE_NOT_FOUND,
    ERR_FILE_CANT_OPEN,
    ERR_FILE_CANT_READ,
    ERR_FILE_CANT_WRITE,
    ERR_FILE_CORRUPT,
    ERR_CANT_CREATE,
    ERR_PARSE_ERROR,
    ERR_INVALID_DATA,
    ERR_INVALID_PARAMETER,
    ERR_OUT_OF_MEMORY,
    ERR_ALREADY_IN_USE,
    ERR_ALREADY_EXISTS,
    ERR_DOES_NOT_EXIST,
    ERR_CANT_CONNECT,
    ERR_UNAVAILABLE,
    ERR_TIMEOUT,
    ERR_BUSY,
};

// A short readable text for logs and dialogs ("file not found").
const char* error_text(Error error);

// A value or an error with a message saying what went wrong.
template <class T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
    Result(Error error, std::string message) : value_(), error_(error), message_(std::move(message)) {
        if (error_ == Error::OK) error_ = Error::FAILED;
    }

    bool ok() const { return error_ == Error::OK; }
    explicit operator bool() const { return ok(); }
    Error error() const { return error_; }
    const std::string& message() const { return message_; }

    const T& value() const& { return value_; }
    T& value() & { return value_; }
    T take() { return std::move(value_); }

  private:
    T value_;
    Error error_ = Error::OK;
    std::string message_;
};

// An outcome without a value: Error::OK or an error with its message.
struct Status {
    Error error = Error::OK;
    std::string message;

    static Status success() { return {}; }
    static Status failure(Error e, std::string msg) {
        return {e == Error::OK ? Error::FAILED : e, std::move(msg)};
    }
    bool ok() const { return error == Error::OK; }
    explicit operator bool() const { return ok(); }
};
