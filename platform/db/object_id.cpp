// Handles in their hexadecimal text form, and the null id.
#include "db/object_id.h"

#include "db/object.h"

const AcDbObjectId AcDbObjectId::kNull;

AcDbHandle AcDbHandle::fromHex(std::string_view hex)
{
    // More than 16 digits cannot be a 64-bit handle; such a text is as invalid as a non-digit.
    if (hex.empty() || hex.size() > 16)
        return AcDbHandle();
    std::uint64_t value = 0;
    for (char c : hex) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return AcDbHandle();
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return AcDbHandle(value);
}

std::string AcDbHandle::toHex() const
{
    if (m_value == 0)
        return "0";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint64_t v = m_value; v != 0; v >>= 4)
        text.insert(text.begin(), kDigits[v & 15]);
    return text;
}

bool AcDbObjectId::isErased() const
{
    return m_stub && m_stub->object && m_stub->object->isErased();
}
