// (ozkpro-option NAME [VALUE]): the option table seen from LISP.
#include "runs/option_entry.h"

#include <string>

#include "ed/ads.h"
#include "ed/editor.h"
#include "ed/lisp.h"
#include "projection/module_options.h"
#include "runs/kept_settings.h"

namespace ozkpro {

namespace {

int refuse(const std::string& line)
{
    acutPrintf("\n%s\n", line.c_str());
    return acedRetNil();
}

bool isString(const resbuf* rb)
{
    return rb && rb->restype == RTSTR;
}

}  // namespace

int lispOzkproOption()
{
    const resbuf* args = acedGetArgs();
    const resbuf* value = args ? args->rbnext : nullptr;
    if (!isString(args) || (value && (!isString(value) || value->rbnext)))
        return refuse("Использование: (ozkpro-option ИМЯ [ЗНАЧЕНИЕ]); параметры: " + listedNames());
    const OptionDescription* option = findOption(args->resval.rstring);
    if (!option)
        return refuse("Нет параметра \"" + args->resval.rstring + "\"; параметры: " + listedNames());
    if (value) {
        const int index = findValue(*option, value->resval.rstring);
        if (index < 0)
            return refuse("Недопустимое значение параметра " + std::string(option->name) + ": \"" +
                          value->resval.rstring + "\"; допустимы: " + listedValues(*option));
        if (!setOptionValueIndex(option->id, index))
            return refuse("Параметр " + std::string(option->name) + " в этой версии модуля не действует; его значение " +
                          optionValue(option->id));
        saveKeptSettings();
    }
    return acedRetStr(optionValue(option->id));
}

}  // namespace ozkpro
