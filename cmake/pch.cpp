// Carries the precompiled toolkit header that every other target reuses.
