// The option table and the current values of the loaded module.
#include "projection/module_options.h"

#include <algorithm>

namespace ozkpro {

namespace {

constexpr std::array<const char*, 3> kHiddenValues{"show", "dashed", "hide"};
constexpr std::array<const char*, 2> kSmoothValues{"hide", "show"};
constexpr std::array<const char*, 2> kKindsValues{"all", "basic"};
constexpr std::array<const char*, 2> kCurvesValues{"splines", "exact"};
constexpr std::array<const char*, 2> kTextsValues{"upright", "plane"};
constexpr std::array<const char*, 2> kBlocksValues{"explode", "symbol"};

constexpr std::array<OptionDescription, kOptionCount> kOptions{{
    {OptionId::kHidden, "hidden", kHiddenValues, true},
    {OptionId::kSmooth, "smooth", kSmoothValues, true},
    {OptionId::kKinds, "kinds", kKindsValues, true},
    {OptionId::kCurves, "curves", kCurvesValues, true},
    {OptionId::kTexts, "texts", kTextsValues, true},
    {OptionId::kBlocks, "blocks", kBlocksValues, true},
}};

std::array<int, kOptionCount> currentValues{};
void (*changedHandler)() = nullptr;

void changed()
{
    if (changedHandler)
        changedHandler();
}

bool sameAscii(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

std::size_t slot(OptionId id)
{
    return static_cast<std::size_t>(id);
}

}  // namespace

std::span<const OptionDescription> optionDescriptions()
{
    return kOptions;
}

const OptionDescription* findOption(std::string_view name)
{
    for (const OptionDescription& option : kOptions)
        if (sameAscii(option.name, name))
            return &option;
    return nullptr;
}

const OptionDescription& describe(OptionId id)
{
    return kOptions[slot(id)];
}

int optionValueIndex(OptionId id)
{
    return currentValues[slot(id)];
}

const char* optionValue(OptionId id)
{
    return describe(id).values[static_cast<std::size_t>(optionValueIndex(id))];
}

bool setOptionValueIndex(OptionId id, int index)
{
    const OptionDescription& option = describe(id);
    if (index < 0 || static_cast<std::size_t>(index) >= option.values.size() || (!option.available && index != 0))
        return false;
    if (currentValues[slot(id)] != index) {
        currentValues[slot(id)] = index;
        changed();
    }
    return true;
}

int findValue(const OptionDescription& option, std::string_view value)
{
    for (std::size_t i = 0; i < option.values.size(); ++i)
        if (sameAscii(option.values[i], value))
            return static_cast<int>(i);
    return -1;
}

bool setOptionValue(OptionId id, std::string_view value)
{
    return setOptionValueIndex(id, findValue(describe(id), value));
}

void resetOptions()
{
    currentValues.fill(0);
    changed();
}

void setOptionsChangedHandler(void (*handler)())
{
    changedHandler = handler;
}

std::string listedValues(const OptionDescription& option)
{
    std::string list;
    for (const char* value : option.values)
        list += (list.empty() ? "" : ", ") + std::string(value);
    return list;
}

std::string listedNames()
{
    std::string list;
    for (const OptionDescription& option : kOptions)
        list += (list.empty() ? "" : ", ") + std::string(option.name);
    return list;
}

}  // namespace ozkpro
