// The dialog's controls of the module's options (group "Параметры"): which control shows which value of
// which option. State, enabling and tips all follow the option table, so a control is enabled exactly
// while the module draws by its option.
#pragma once

#include <optional>
#include <span>

#include "projection/module_options.h"

namespace ozkpro {

struct OptionControl {
    int id;
    OptionId option;
    // The value the control stands for: a radio button chooses it, a check box shows it checked and
    // the option's other value cleared.
    const char* value;
    bool radio;
    const char* tip;  // what the value does
};

std::span<const OptionControl> optionControls();
const OptionControl* findOptionControl(int id);

// The position of the control's value in its option's list (-1 when the table lacks it), and the value
// a check box in the given state stands for.
int controlValueIndex(const OptionControl& control);
std::optional<int> valueIndexFor(const OptionControl& control, bool checked);

// The control's tip: what it does, and that it does nothing yet while its option is not available.
std::string optionControlTip(const OptionControl& control);

}  // namespace ozkpro
