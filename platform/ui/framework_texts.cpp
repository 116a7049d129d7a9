// The framework's texts and their Russian.
#include "ui/framework_texts.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

struct Text {
    const char* english;
    const char* russian;
};

constexpr Text kTexts[] = {
    {"Please enter an integer.", "Введите целое число."},
    {"You can only type a number here.", "Здесь можно вводить только число."},
};

}  // namespace

bool ozkUserLanguageIsRussian()
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        return std::string_view(value).starts_with("ru");
    }
    return false;
}

const char* ozkFrameworkText(const char* english)
{
    if (!ozkUserLanguageIsRussian())
        return english;
    for (const Text& t : kTexts)
        if (std::strcmp(t.english, english) == 0)
            return t.russian;
    return english;
}
