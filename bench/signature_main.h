#pragma once
// The main of an engine's bench: the signature line first (the ctest of the
// signature reads it), then the benchmarks asked for.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

inline int run_bench_with_signature(int argc, char** argv, uint64_t signature, const char* unit) {
    std::printf("bench signature: %llu%s\n", static_cast<unsigned long long>(signature), unit);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
