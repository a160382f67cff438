#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace vellum {

// A failure of the console session. what() is the engine's fixed message;
// cause() says in English what was found, when that is known (for example
// "standard input is not a terminal (fd 0 is a pipe)"), for the person
// reading the error.
class ConsoleError : public std::runtime_error {
public:
    ConsoleError(const char* message, std::string cause)
        : std::runtime_error(message), cause_(std::move(cause)) {}

    const std::string& cause() const noexcept { return cause_; }

private:
    std::string cause_;
};

}  // namespace vellum
