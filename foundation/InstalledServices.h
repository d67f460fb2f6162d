#pragma once

// The one implementation of a services interface that a library above installs at start-up.
// Until it does (and in tests that install nothing) the interface's own answers serve: those of a
// program without the upper library. Use as the interface's base: class X : public
// qbInstalledServices<X>.
template <typename Services> class qbInstalledServices
{
public:
    // The installed services; without them, the interface's own answers.
    static Services& Get()
    {
        static Services withoutInstalled;
        return s_installed ? *s_installed : withoutInstalled;
    }
    // The caller keeps ownership; null takes the installed services away.
    static void Install(Services* services) { s_installed = services; }

private:
    static inline Services* s_installed = nullptr;
};
