#include "services/DecimalNumber.h"

#include <charconv>
#include <limits>

namespace DecimalNumber
{

namespace
{
    bool isDigit (char c) noexcept   { return c >= '0' && c <= '9'; }

    /** The number of digits from position on, which it moves past. */
    size_t skipDigits (std::string_view text, size_t& position) noexcept
    {
        const auto start = position;

        while (position < text.size() && isDigit (text[position]))
            ++position;

        return position - start;
    }

    void skipSign (std::string_view text, size_t& position) noexcept
    {
        if (position < text.size() && (text[position] == '+' || text[position] == '-'))
            ++position;
    }
}

bool hasBoundedForm (std::string_view text) noexcept
{
    constexpr auto digitLimit = static_cast<size_t> (maxDigits);
    size_t position = 0;
    skipSign (text, position);

    const auto wholeDigits = skipDigits (text, position);
    size_t fractionDigits = 0;

    if (position < text.size() && text[position] == '.')
        fractionDigits = skipDigits (text, ++position);

    if (wholeDigits + fractionDigits == 0 || wholeDigits > digitLimit || fractionDigits > digitLimit)
        return false;

    if (position < text.size() && (text[position] == 'e' || text[position] == 'E'))
    {
        skipSign (text, ++position);
        const auto exponentDigits = skipDigits (text, position);

        if (exponentDigits == 0 || exponentDigits > static_cast<size_t> (maxExponentDigits))
            return false;
    }

    return position == text.size();
}

std::optional<double> read (const juce::String& text)
{
    const auto trimmed = text.trim();
    const std::string_view number (trimmed.toRawUTF8(), trimmed.getNumBytesAsUTF8());

    if (! hasBoundedForm (number))
        return std::nullopt;

    // from_chars takes no plus sign, and is independent of the C locale like JUCE's reader.
    const auto* first = number.data() + (number.front() == '+' ? 1 : 0);
    const auto* last = number.data() + number.size();
    double value = 0.0;

    if (std::from_chars (first, last, value).ec == std::errc())
        return value;

    // Out of range. With the digit runs bounded, only the exponent's sign can have taken it
    // beyond a double's range (far above) or below it (far below).
    const auto exponent = number.find_first_of ("eE");
    const bool tiny = exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
    const bool negative = number.front() == '-';
    const auto magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

double toDouble (const juce::var& value)
{
    if (! value.isString())
        return static_cast<double> (value);

    // The words JUCE reads as numbers, after one sign.
    const auto text = value.toString().trim();
    const auto negative = text.startsWithChar ('-');
    const auto word = text.substring (negative || text.startsWithChar ('+') ? 1 : 0);

    if (word.startsWithIgnoreCase ("nan"))
        return std::numeric_limits<double>::quiet_NaN();

    if (word.startsWithIgnoreCase ("inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    return read (text).value_or (0.0);
}

} // namespace DecimalNumber
