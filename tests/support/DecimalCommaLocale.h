#pragma once

#include <clocale>
#include <cstring>
#include <string>

namespace quobe::test {

// Switches the C library, and with it the toolkit's printf-style formatting, to
// a locale that writes "1,5" for the life of the object, then restores the
// locale that was active before (the C locale in the test programs).
//
//     DecimalCommaLocale locale;
//     ASSERT_TRUE(locale.IsActive()) << DecimalCommaLocale::MissingMessage();
class DecimalCommaLocale
{
public:
    DecimalCommaLocale()
    {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        m_previous = previous ? previous : "C";
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
                   std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool IsActive() const { return m_active; }
    static const char* MissingMessage()
    {
        return "the locale de_DE.UTF-8 (decimal comma) is not available; scripts/setup-deps.sh generates it";
    }

private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace quobe::test
