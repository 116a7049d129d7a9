// Groups of a record kept in their order, for the parts of an entity whose meaning hangs on their
// order and that the database keeps whole beside what it reads out of them (a multileader's context,
// a table's cells): each group's code and its value, typed as the DXF reference types the code.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ge/point3d.h"

struct OzkDataGroup {
    using Value = std::variant<std::int64_t, double, std::string>;
    OzkDataGroup() = default;
    OzkDataGroup(int c, std::int64_t v) : code(c), value(std::in_place_index<0>, v) {}
    OzkDataGroup(int c, double v) : code(c), value(std::in_place_index<1>, v) {}
    OzkDataGroup(int c, std::string v) : code(c), value(std::in_place_index<2>, std::move(v)) {}

    int code = 0;
    // Integers, reals, and texts (UTF-8; handles and binary data as their hexadecimal text).
    Value value;

    double real() const
    {
        if (const auto* d = std::get_if<double>(&value))
            return *d;
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return static_cast<double>(*i);
        return 0.0;
    }
    std::int64_t integer() const
    {
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return *i;
        if (const auto* d = std::get_if<double>(&value))
            return static_cast<std::int64_t>(*d);
        return 0;
    }
    const std::string& text() const
    {
        static const std::string empty;
        const auto* s = std::get_if<std::string>(&value);
        return s ? *s : empty;
    }
    bool operator==(const OzkDataGroup&) const = default;
};

using OzkDataGroups = std::vector<OzkDataGroup>;

// The point whose X is the group at index i, with its Y and Z right after it (Z may be missing);
// i moves past them.
AcGePoint3d ozkPointAt(const OzkDataGroups& groups, std::size_t& i);
