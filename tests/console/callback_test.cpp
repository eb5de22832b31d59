/*
 * Checks that console::FunctionRef<int(int)> can be built from a lambda, a function, a function
 * pointer or a function object, and that calling it runs that callable with its own state.
 */
#include "console/callback.h"

#include <gtest/gtest.h>

namespace {

int twice(int x) { return 2 * x; }

int apply(console::FunctionRef<int(int)> f, int x) { return f(x); }

TEST(FunctionRef, CallsLambdasWithTheirStateFunctionsAndFunctionObjects) {
    int calls = 0;
    auto counting = [&calls](int x) {
        ++calls;
        return x + 1;
    };
    EXPECT_EQ(apply(counting, 4), 5);
    EXPECT_EQ(apply(counting, 9), 10);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(apply(twice, 21), 42);
    EXPECT_EQ(apply(&twice, 5), 10);
    struct Offset {
        int by;
        int operator()(int x) const { return x + by; }
    };
    const Offset offset{100};
    EXPECT_EQ(apply(offset, 1), 101);
}

TEST(FunctionRef, ReferencesTheCallableItWasGiven) {
    int seen = 0;
    auto remember = [&seen](int x) {
        seen = x;
        return 0;
    };
    // Built from a named lambda, which stays alive for as long as ref is used.
    console::FunctionRef<int(int)> ref = remember;
    ref(7);
    EXPECT_EQ(seen, 7);
}

}  // namespace
