/*
 * Keeps one generator for the whole process, seeded at first use.
 */
#include "foundation/BuildRandom.h"

std::mt19937& BuildRandomGenerator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void SeedBuildRandom(unsigned seed)
{
    BuildRandomGenerator().seed(seed);
}
