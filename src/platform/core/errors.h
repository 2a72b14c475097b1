#pragma once
// The few named failure kinds of the engine and the game. Hooks raise them; the frame loop
// catches them per hook call, logs them and goes on with the next frame.
#include <stdexcept>
#include <string>
#include <vector>

namespace sky {

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A key looked up in a map that does not hold it (a pool tag, a blackboard key).
class MissingKeyError : public EngineError {
public:
    explicit MissingKeyError(const std::string& key) : EngineError("missing key: " + key) {}
};

// A key added twice where keys must be unique.
class DuplicateKeyError : public EngineError {
public:
    explicit DuplicateKeyError(const std::string& key) : EngineError("duplicate key: " + key) {}
};

// An argument outside its allowed range; the message names the argument.
class OutOfRangeError : public EngineError {
public:
    explicit OutOfRangeError(const std::string& argument)
        : EngineError("argument out of range: " + argument), argument_(argument) {}
    const std::string& argument() const { return argument_; }

private:
    std::string argument_;
};

// An index outside a list.
class IndexOutOfRangeError : public EngineError {
public:
    explicit IndexOutOfRangeError(const std::string& what)
        : EngineError("index out of range: " + what) {}
};

// A value of one type used as another.
class InvalidCastError : public EngineError {
public:
    explicit InvalidCastError(const std::string& what) : EngineError("invalid cast: " + what) {}
};

// Use of a reference whose object is gone (or was never set).
class MissingReferenceError : public EngineError {
public:
    explicit MissingReferenceError(const std::string& what)
        : EngineError("missing reference: " + what) {}
};

// Data that cannot be used: a level, a template, a scene or a settings file. The message names
// the file and the place in it; the command line turns it into exit code 3.
class DataError : public EngineError {
public:
    DataError(const std::string& file, const std::string& place, const std::string& message)
        : EngineError(Compose(file, place, message)),
          file_(file),
          place_(place),
          message_(message) {}
    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }
    // What is wrong, without the file and the place.
    const std::string& message() const { return message_; }

private:
    static std::string Compose(const std::string& file, const std::string& place,
                               const std::string& message) {
        std::string text = file;
        if (!place.empty()) {
            text += ": " + place;
        }
        return text + ": " + message;
    }
    std::string file_;
    std::string place_;
    std::string message_;
};

// Every problem found in one file that was read on past its first one (each field, component
// and object is read even when one before it is bad). It reads as its first problem, so that
// a caller that shows one message shows the first, as for a single DataError.
class DataErrorList : public DataError {
public:
    explicit DataErrorList(std::vector<DataError> all)
        : DataError(all.front()), all_(std::move(all)) {}
    const std::vector<DataError>& all() const { return all_; }

private:
    std::vector<DataError> all_;
};

}  // namespace sky
