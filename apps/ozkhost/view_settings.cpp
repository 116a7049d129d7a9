// The view's kept choices, in the program's Qt settings (the file the window keeps its recent
// drawings in).
#include "view_settings.h"

#include <QSettings>

namespace {

constexpr const char* kBackgroundKey = "view/background";

}  // namespace

bool ozkLightBackground()
{
    const QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("OzkPro"), QStringLiteral("ozkhost"));
    return s.value(QLatin1String(kBackgroundKey)).toString() == QLatin1String("light");
}

void ozkSetLightBackground(bool light)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("OzkPro"), QStringLiteral("ozkhost"));
    s.setValue(QLatin1String(kBackgroundKey), light ? QStringLiteral("light") : QStringLiteral("dark"));
}
