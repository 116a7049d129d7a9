// The choices kept per user from one session to the next, in the host's profile: the dialog's kind,
// axis angles, mirror and "выбрать элементы", the segment count, and every module option.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "projection/axonometry_type.h"

namespace ozkpro {

// What the dialog shows when it is made, and what it last left.
struct DialogChoices {
    AxonometryType kind = AxonometryType::kIsometric;
    std::array<double, 3> angles{180.0, 315.0, 90.0};  // X, Y, Z in degrees, for kCustomAngles
    bool mirror = false;
    bool selectEntities = true;
};

// The one record, alive while the module is loaded.
extern DialogChoices dialogChoices;

// At initialisation: the kept choices into the dialog's record, the projection settings (kind,
// angles, segment count, mirror sign) and the option table. What the profile lacks, or holds in a
// form the module does not take, keeps its default, and one line says so.
void loadKeptSettings();
// The dialog's record, the segment count and the options into the profile. A profile that cannot
// be written is said once a session; the run goes on.
void saveKeptSettings();

// An angle as a person types it: a finite number of degrees, with a point or a comma before its
// fraction, blanks around it allowed.
std::optional<double> parseAngle(std::string_view text);
// The shortest text that reads back as the same angle.
std::string angleText(double degrees);

}  // namespace ozkpro
