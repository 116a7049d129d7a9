// The table of the option controls, ids 215..222 of template 200.
#include "dialog/option_controls.h"

#include <array>
#include <string>

#include "dialog/axonometry_dialog.h"

namespace ozkpro {

namespace {

constexpr std::array<OptionControl, 8> kControls{{
    {IDC_HIDDEN_SHOW, OptionId::kHidden, "show", true, "невидимые части рёбер и очерков тел рисуются как видимые"},
    {IDC_HIDDEN_DASHED, OptionId::kHidden, "dashed", true, "невидимые части рёбер и очерков тел рисуются штриховыми линиями"},
    {IDC_HIDDEN_HIDE, OptionId::kHidden, "hide", true, "невидимые части рёбер и очерков тел не рисуются"},
    {IDC_SMOOTH, OptionId::kSmooth, "show", false, "рисовать рёбра плавных переходов между гранями (границы скруглений)"},
    {IDC_ALL_KINDS, OptionId::kKinds, "all", false,
     "рисовать и многострочные тексты, штриховки, размеры, выноски, сплайны, точки, сети, полосы и таблицы"},
    {IDC_EXACT_CURVES, OptionId::kCurves, "exact", false,
     "окружности и эллипсы (и их дуги) как точные эллипсы, а не сплайны по точкам"},
    {IDC_TEXTS_IN_PLANE, OptionId::kTexts, "plane", false,
     "тексты лежат в изображении своей плоскости, а не стоят прямо в своих точках"},
    {IDC_BLOCKS_AS_SYMBOLS, OptionId::kBlocks, "symbol", false,
     "блоки рисуются как знаки: без искажения, в точке вставки, по изображению оси X"},
}};

}  // namespace

std::span<const OptionControl> optionControls()
{
    return kControls;
}

const OptionControl* findOptionControl(int id)
{
    for (const OptionControl& control : kControls)
        if (control.id == id)
            return &control;
    return nullptr;
}

int controlValueIndex(const OptionControl& control)
{
    return findValue(describe(control.option), control.value);
}

std::optional<int> valueIndexFor(const OptionControl& control, bool checked)
{
    const int own = controlValueIndex(control);
    if (own < 0)
        return std::nullopt;
    if (checked || control.radio)
        return own;
    // Cleared, a check box stands for the option's other value; it has one other only.
    const auto& values = describe(control.option).values;
    if (values.size() != 2)
        return std::nullopt;
    return own == 0 ? 1 : 0;
}

std::string optionControlTip(const OptionControl& control)
{
    const OptionDescription& option = describe(control.option);
    std::string tip = std::string(control.tip) + " (" + option.name + " " + control.value + ")";
    if (!option.available)
        tip += "; в этой версии модуля не действует";
    return tip;
}

}  // namespace ozkpro
