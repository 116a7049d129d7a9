// The view's kept choices, in the host's profile of the user.
#include "view_settings.h"

#include <string>

#include "ed/user_profile.h"

namespace {

constexpr const char* kBackgroundName = "view.background";

}  // namespace

bool ozkLightBackground()
{
    OzkUserProfile& profile = ozkUserProfile();
    profile.openDefaultOnce();
    std::string value;
    return profile.value(kBackgroundName, value) && value == "light";
}

void ozkSetLightBackground(bool light)
{
    OzkUserProfile& profile = ozkUserProfile();
    profile.openDefaultOnce();
    std::string error;
    profile.setValue(kBackgroundName, light ? "light" : "dark", error);
}
