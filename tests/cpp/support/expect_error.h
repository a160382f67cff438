#pragma once

#include <gtest/gtest.h>

#include <string>

// Asserts that a statement throws exactly the exception type E with exactly the
// message text given (the library's error texts are fixed byte for byte).
#define EXPECT_THROW_MESSAGE(statement, E, message)                           \
    do {                                                                      \
        bool vellumThrown = false;                                            \
        try {                                                                 \
            statement;                                                        \
        } catch (const E& vellumError) {                                      \
            vellumThrown = true;                                              \
            EXPECT_EQ(std::string(vellumError.what()), std::string(message)); \
        } catch (...) {                                                       \
            ADD_FAILURE() << "threw an exception of another type than " #E;   \
            vellumThrown = true;                                              \
        }                                                                     \
        if (!vellumThrown) ADD_FAILURE() << "did not throw: " #statement;     \
    } while (0)
