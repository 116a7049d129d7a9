// The module's values in the host's profile: their names, their text forms, and the checks each one
// passes before the module takes it.
#include "runs/kept_settings.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "ed/editor.h"
#include "ed/user_profile.h"
#include "projection/module_options.h"
#include "projection/projection_settings.h"

namespace ozkpro {

DialogChoices dialogChoices;

namespace {

constexpr const char* kKindName = "OzkPro.Kind";
constexpr const char* kAnglesName = "OzkPro.Angles";
constexpr const char* kSegmentsName = "OzkPro.Segments";
constexpr const char* kMirrorName = "OzkPro.Mirror";
constexpr const char* kSelectName = "OzkPro.SelectEntities";

std::string optionName(const OptionDescription& option)
{
    return std::string("OzkPro.Option.") + option.name;
}

std::optional<long long> parseInteger(std::string_view text)
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> parseSwitch(std::string_view text)
{
    if (text == "0" || text == "1")
        return text == "1";
    return std::nullopt;
}

// "X,Y,Z": three angles as angleText writes them.
std::optional<std::array<double, 3>> parseAngles(std::string_view text)
{
    std::array<double, 3> angles{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t comma = i < 2 ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        const std::optional<double> angle = parseAngle(text.substr(0, comma));
        if (!angle)
            return std::nullopt;
        angles[i] = *angle;
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    if (!text.empty())
        return std::nullopt;
    return angles;
}

std::string anglesText(const std::array<double, 3>& angles)
{
    return angleText(angles[0]) + "," + angleText(angles[1]) + "," + angleText(angles[2]);
}

// Takes each value the profile has; the names of those it holds in a form the module refuses, with
// the reason, go into refused.
class ProfileReader {
public:
    bool anyFound() const { return m_found; }
    const std::vector<std::string>& refused() const { return m_refused; }

    // take returns an empty string when it accepted the text, else the reason.
    void read(const std::string& name, const std::function<std::string(const std::string&)>& take)
    {
        std::string text;
        if (acedGetEnv(name.c_str(), text) != RTNORM)
            return;
        m_found = true;
        if (std::string why = take(text); !why.empty())
            m_refused.push_back(name + ": " + why);
    }

private:
    bool m_found = false;
    std::vector<std::string> m_refused;
};

void readSwitch(ProfileReader& reader, const char* name, bool& target)
{
    reader.read(name, [&target](const std::string& text) -> std::string {
        const std::optional<bool> on = parseSwitch(text);
        if (!on)
            return "0 или 1";
        target = *on;
        return {};
    });
}

void readChoices(ProfileReader& reader)
{
    reader.read(kKindName, [](const std::string& text) -> std::string {
        const std::optional<long long> kind = parseInteger(text);
        if (!kind || *kind < 0 || *kind > static_cast<long long>(AxonometryType::kCustomAngles))
            return "тип аксонометрии — от 0 до 5";
        dialogChoices.kind = static_cast<AxonometryType>(*kind);
        return {};
    });
    reader.read(kAnglesName, [](const std::string& text) -> std::string {
        const std::optional<std::array<double, 3>> angles = parseAngles(text);
        if (!angles)
            return "три конечных числа градусов через запятую";
        dialogChoices.angles = *angles;
        return {};
    });
    reader.read(kSegmentsName, [](const std::string& text) -> std::string {
        const std::optional<long long> count = parseInteger(text);
        if (!count || !isSoundSegmentCount(*count))
            return kSegmentCountBoundsMessage;
        projectionSettings.segmentCount = static_cast<std::int32_t>(*count);
        return {};
    });
    readSwitch(reader, kMirrorName, dialogChoices.mirror);
    readSwitch(reader, kSelectName, dialogChoices.selectEntities);
    for (const OptionDescription& option : optionDescriptions()) {
        reader.read(optionName(option), [&option](const std::string& text) -> std::string {
            const int index = findValue(option, text);
            if (index < 0)
                return "допустимы " + listedValues(option);
            if (!setOptionValueIndex(option.id, index))
                return "в этой версии модуля не действует";
            return {};
        });
    }
}

std::string printablePath(const OzkUserProfile& profile)
{
    return profile.path().empty() ? std::string("пользователя") : profile.path();
}

// The one line about the profile, when it gave the module less than all it keeps.
void reportProfile(const OzkUserProfile& profile, const ProfileReader& reader)
{
    const std::string path = printablePath(profile);
    switch (profile.state()) {
    case OzkUserProfile::State::kUnreadable:
        acutPrintf("\nПрофиль %s не прочитан (%s): настройки OzkPro по умолчанию\n", path.c_str(),
                   profile.problem().c_str());
        return;
    case OzkUserProfile::State::kDamaged: {
        const std::string where = profile.problemLine() > 0 ? "строка " + std::to_string(profile.problemLine()) + ": " : "";
        acutPrintf("\nПрофиль %s повреждён (%s%s): настройки OzkPro по умолчанию, прежний файл останется как %s.damaged\n",
                   path.c_str(), where.c_str(), profile.problem().c_str(), path.c_str());
        return;
    }
    case OzkUserProfile::State::kMissing:
    case OzkUserProfile::State::kRead: break;
    }
    if (!reader.anyFound()) {
        acutPrintf("\nНастройки OzkPro не найдены в профиле %s: взяты значения по умолчанию\n", path.c_str());
        return;
    }
    if (reader.refused().empty())
        return;
    std::string list;
    for (const std::string& item : reader.refused())
        list += (list.empty() ? "" : "; ") + item;
    acutPrintf("\nНастройки OzkPro в профиле %s не приняты (%s): для них взяты значения по умолчанию\n", path.c_str(),
               list.c_str());
}

bool saveFailureSaid = false;

}  // namespace

std::optional<double> parseAngle(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::string number(text);
    if (const std::size_t comma = number.find(','); comma != std::string::npos)
        number[comma] = '.';
    if (!number.empty() && number.front() == '+')
        number.erase(0, 1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string angleText(double degrees)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, degrees);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void loadKeptSettings()
{
    dialogChoices = DialogChoices{};
    saveFailureSaid = false;
    OzkUserProfile& profile = ozkUserProfile();
    profile.openDefaultOnce();
    ProfileReader reader;
    readChoices(reader);
    projectionSettings.axonometryType = dialogChoices.kind;
    projectionSettings.axisAngles = dialogChoices.angles;
    projectionSettings.mirrorSign = dialogChoices.mirror ? -1 : +1;
    reportProfile(profile, reader);
}

void saveKeptSettings()
{
    std::map<std::string, std::string> values{
        {kKindName, std::to_string(static_cast<int>(dialogChoices.kind))},
        {kAnglesName, anglesText(dialogChoices.angles)},
        {kSegmentsName, std::to_string(projectionSettings.segmentCount)},
        {kMirrorName, dialogChoices.mirror ? "1" : "0"},
        {kSelectName, dialogChoices.selectEntities ? "1" : "0"},
    };
    for (const OptionDescription& option : optionDescriptions())
        values[optionName(option)] = optionValue(option.id);
    std::string error;
    if (ozkUserProfile().setValues(values, error) || saveFailureSaid)
        return;
    saveFailureSaid = true;
    acutPrintf("\nНастройки OzkPro не сохранены: %s\n", error.c_str());
}

}  // namespace ozkpro
