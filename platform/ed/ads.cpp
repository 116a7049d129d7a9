// Result buffers: making and freeing the linked values of the editor interface.
#include "ed/ads.h"

#include <limits>

resbuf* acutNewRb(int type)
{
    auto* rb = new resbuf;
    rb->restype = static_cast<short>(type);
    return rb;
}

int acutRelRb(resbuf* rb)
{
    while (rb) {
        resbuf* next = rb->rbnext;
        delete rb;
        rb = next;
    }
    return RTNORM;
}

resbuf* acutBuildInt(int value)
{
    if (value >= std::numeric_limits<short>::min() && value <= std::numeric_limits<short>::max()) {
        resbuf* rb = acutNewRb(RTSHORT);
        rb->resval.rint = static_cast<short>(value);
        return rb;
    }
    resbuf* rb = acutNewRb(RTLONG);
    rb->resval.rlong = value;
    return rb;
}

resbuf* acutBuildReal(double value)
{
    resbuf* rb = acutNewRb(RTREAL);
    rb->resval.rreal = value;
    return rb;
}

resbuf* acutBuildString(const std::string& value)
{
    resbuf* rb = acutNewRb(RTSTR);
    rb->resval.rstring = value;
    return rb;
}
