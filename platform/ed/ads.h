// The editor's value types: status codes, result types, entity and selection names, points and
// result buffers (the linked values that LISP arguments and system variables travel in).
#pragma once

#include <cstdint>
#include <string>

// Status codes of editor calls.
inline constexpr int RTNORM = 5100;
inline constexpr int RTERROR = -5001;
inline constexpr int RTCAN = -5002;
inline constexpr int RTREJ = -5003;
inline constexpr int RTFAIL = -5004;
inline constexpr int RTKWORD = -5005;
inline constexpr int RTINPUTTRUNCATED = -5008;

// Results of a LISP function handler.
inline constexpr int RSRSLT = 1;
inline constexpr int RSERR = 3;

// Result buffer types.
inline constexpr short RTNONE = 5000;
inline constexpr short RTREAL = 5001;
inline constexpr short RTPOINT = 5002;
inline constexpr short RTSHORT = 5003;
inline constexpr short RTANG = 5004;
inline constexpr short RTSTR = 5005;
inline constexpr short RTENAME = 5006;
inline constexpr short RTPICKS = 5007;
inline constexpr short RTORINT = 5008;
inline constexpr short RT3DPOINT = 5009;
inline constexpr short RTLONG = 5010;
inline constexpr short RTVOID = 5014;
inline constexpr short RTLB = 5016;
inline constexpr short RTLE = 5017;
inline constexpr short RTDOTE = 5018;
inline constexpr short RTNIL = 5019;
inline constexpr short RTDXF0 = 5020;
inline constexpr short RTT = 5021;

using ads_real = double;
using ads_point = ads_real[3];
using ads_matrix = ads_real[4][4];

// An entity or selection-set name: an opaque pair of numbers, (0, 0) for none.
struct ads_name {
    std::int64_t id[2] = {0, 0};
    bool isNull() const { return id[0] == 0 && id[1] == 0; }
    bool operator==(const ads_name&) const = default;
};

// One value of a linked list of values. The list is owned by whoever made it
// (acutNewRb/acutRelRb for lists the caller makes; acedGetArgs lists belong to the host).
struct resbuf {
    resbuf* rbnext = nullptr;
    short restype = RTNONE;
    struct Value {
        ads_real rreal = 0.0;
        ads_point rpoint = {0.0, 0.0, 0.0};
        short rint = 0;
        std::int32_t rlong = 0;
        std::string rstring;
        ads_name rlname;
    } resval;
};

resbuf* acutNewRb(int type);
// Frees the whole list starting at rb.
int acutRelRb(resbuf* rb);
resbuf* acutBuildInt(int value);     // RTSHORT when it fits 16 bits, else RTLONG
resbuf* acutBuildReal(double value);
resbuf* acutBuildString(const std::string& value);
