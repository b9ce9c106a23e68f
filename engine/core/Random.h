#pragma once

#include <random>

namespace engine {

// A pseudo-random generator whose one operation is a uniform draw from 0 to n - 1.
// Default-constructed generators are seeded from the system's entropy, so no two games draw
// alike; tests seed one or derive from it to script the draws.
class Random {
public:
    Random() : engine_(std::random_device{}()) {}
    explicit Random(unsigned seed) : engine_(seed) {}
    virtual ~Random() = default;

    // A uniformly distributed integer from 0 to n - 1 (0 when n < 1).
    virtual int Next(int n) {
        if (n < 1)
            return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }

private:
    std::mt19937 engine_;
};

}  // namespace engine
