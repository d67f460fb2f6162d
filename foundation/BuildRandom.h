#pragma once

#include <random>

// The one source of the random choices a book build makes (pairing ids of element objects and the
// like). It is seeded from the system once per run, so that ids made in different sessions do not
// repeat one another; a test seeds it to see the same ids on every run.
std::mt19937& BuildRandomGenerator();
void SeedBuildRandom(unsigned seed);
