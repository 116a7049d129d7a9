// The offscreen Qt application.
#include "render/qt/offscreen_application.h"

#include <QGuiApplication>

namespace ozk::render {
namespace {

// QGuiApplication keeps references to argc and argv for its whole life, and takes the options it
// knows out of them: they are laid out again before each application.
int g_argc = 3;
char g_name[] = "ozkpro";
char g_platformFlag[] = "-platform";
char g_platform[] = "offscreen";
char* g_argv[] = {g_name, g_platformFlag, g_platform, nullptr};

}  // namespace

OffscreenApplication::OffscreenApplication()
{
    if (QGuiApplication::instance())
        return;
    g_argc = 3;
    g_argv[0] = g_name;
    g_argv[1] = g_platformFlag;
    g_argv[2] = g_platform;
    g_argv[3] = nullptr;
    m_app = std::make_unique<QGuiApplication>(g_argc, g_argv);
}

OffscreenApplication::~OffscreenApplication() = default;

}  // namespace ozk::render
